// korvane-art: paints the built-in pictures (tools/art/Pictures.h) into a folder, normally
// data/pictures. The PNGs are kept in the repository; nothing at build or test time runs this.
//     korvane-art OUT_DIR
#include "tools/art/Pictures.h"

#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: korvane-art OUT_DIR\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    for (const Korvane::Art::Picture& picture : Korvane::Art::AllPictures()) {
        const std::filesystem::path file = folder / picture.file;
        std::error_code error;
        std::filesystem::create_directories(file.parent_path(), error);
        if (!picture.paint().Save(file.string())) {
            std::cerr << "korvane-art: cannot write " << file.string() << "\n";
            return 1;
        }
        std::cout << file.string() << ": " << std::filesystem::file_size(file, error) << " bytes\n";
    }
    return 0;
}
