#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>

namespace KorvaneServer {

// The paging frame of the history and list replies.
struct Paging {
    std::int64_t page = 1;  ///< first page is 1
    std::int64_t pageSize = 10;
    std::int64_t total = 0;  ///< records in all pages

    std::int64_t Skip() const { return (page - 1) * pageSize; }
    /// At least 1, so a client that bounds its page between 1 and this never asks for page 0.
    std::int64_t MaxPage() const { return total == 0 ? 1 : (total + pageSize - 1) / pageSize; }
    bool HasMore() const { return page < MaxPage(); }

    /// Writes page, page_size, skip_records, total_records, max_page_num, is_have_more_records.
    void WriteTo(nlohmann::json& data) const;
};

}  // namespace KorvaneServer
