/*
 * Fills a reply's paging frame; 25 records at page 2, size 10, give skip 10, max page 3, "Y".
 */
#include "server/core/Paging.h"

namespace KorvaneServer {

void Paging::WriteTo(nlohmann::json& data) const {
    data["page"] = page;
    data["page_size"] = pageSize;
    data["skip_records"] = Skip();
    data["total_records"] = total;
    data["max_page_num"] = MaxPage();
    data["is_have_more_records"] = HasMore() ? "Y" : "N";
}

}  // namespace KorvaneServer
