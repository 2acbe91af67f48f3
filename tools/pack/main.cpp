// korvane-pack: the pack build (platform/assets/PackBuild.h) as a build step.
//     korvane-pack CONTENT_ROOT OUT_DIR [CATALOG_ID]
#include "platform/assets/PackBuild.h"

#include <iostream>

// Runs the pack build once from the command line and prints the pack count and catalog version, or
// the error on stderr, exiting with 2 for too few arguments and 1 for a failed build.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: korvane-pack CONTENT_ROOT OUT_DIR [CATALOG_ID]\n";
        return 2;
    }
    auto built = argc > 3 ? platform::PackBuild::Run(argv[1], argv[2], argv[3])
                          : platform::PackBuild::Run(argv[1], argv[2]);
    if (!built) {
        std::cerr << "korvane-pack: " << built.Error() << "\n";
        return 1;
    }
    std::cout << "korvane-pack: " << built.Value().packs.size() << " packs, catalog version "
              << built.Value().version << "\n";
    return 0;
}
