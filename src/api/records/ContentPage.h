#pragma once
// A content page kept on the server (terms, game rules, withdrawal instructions).
#include "api/records/JsonRecord.h"

#include <string>

namespace Korvane {

struct ContentPage {
    std::string PageCode;
    std::string PageTitle;
    std::string PageContent;

    bool operator==(const ContentPage&) const = default;
};
KV_JSON_RECORD(ContentPage, (PageCode, "page_code"), (PageTitle, "page_title"),
               (PageContent, "page_content"));

}  // namespace Korvane
