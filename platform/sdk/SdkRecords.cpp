/*
 * Parses a file line by line into JSON values, in file order.
 */
#include "platform/sdk/SdkRecords.h"

#include <fstream>
#include <string>

namespace platform {

std::vector<nlohmann::json> SdkRecords::Read(const std::filesystem::path& file) {
    std::vector<nlohmann::json> records;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        // With exceptions off, an empty or cut line gives a discarded value.
        nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
        if (!record.is_discarded()) records.push_back(std::move(record));
    }
    return records;
}

}  // namespace platform
