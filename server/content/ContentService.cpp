/*
 * Serves the FAQ, page and support texts out of the content object in the settings, through routes
 * registered to run before login. Each handler copies its section on every request and falls back
 * to an empty value when a key is missing. The fallback covers missing keys only: a field present
 * with a non-text value makes value() throw.
 */
#include "server/content/ContentService.h"

#include "server/core/Paging.h"
#include "server/core/ServerConfig.h"

namespace KorvaneServer {

void ContentService::Register(ApiRouter& router) {
    router.BeforeAuth("get_faqs", [this](const ApiRequest& f) { return Faqs(f); });
    router.BeforeAuth("get_cms_page", [this](const ApiRequest& f) { return CmsPage(f); });
    router.BeforeAuth(
        "get_support_details", [this](const ApiRequest&) { return Support(); }, true);
}

ApiReply ContentService::Faqs(const ApiRequest& form) {
    const nlohmann::json faqs = ctx.config.content.value("faqs", nlohmann::json::array());
    Paging paging;
    paging.page = form.Page();
    paging.pageSize = ctx.config.historyPageSize;
    paging.total = static_cast<std::int64_t>(faqs.size());
    nlohmann::json records = nlohmann::json::array();
    // Stops at the end of the page or of the list, whichever comes first. With 23 entries, a page
    // size of 10 and a skip of 20, it yields entries 20 to 22; a page past the end yields no
    // records.
    for (std::int64_t i = paging.Skip(); i < paging.total && i < paging.Skip() + paging.pageSize;
         ++i) {
        // Indexing a const JSON array out of range is undefined, so the bound against total in the
        // loop must stay.
        const nlohmann::json& faq = faqs[static_cast<std::size_t>(i)];
        records.push_back(
            {{"faq_question", faq.value("question", "")}, {"faq_answer", faq.value("answer", "")}});
    }
    nlohmann::json data{{"records", records}};
    paging.WriteTo(data);
    return ApiReply::Ok("FAQ", data);
}

ApiReply ContentService::CmsPage(const ApiRequest& form) {
    const std::string code = form.Text("page_code", 64);
    const nlohmann::json pages = ctx.config.content.value("cmsPages", nlohmann::json::object());
    // contains() is false when the section is not an object, and the second test keeps value()
    // below from throwing on a page that is not one. Both cases answer as an unknown page.
    if (!pages.contains(code) || !pages.at(code).is_object())
        return ApiReply::Fail("Page not found");
    const nlohmann::json& page = pages.at(code);
    return ApiReply::Ok("Page", {{"page_code", code},
                                 {"page_title", page.value("title", "")},
                                 {"page_content", page.value("content", "")}});
}

ApiReply ContentService::Support() {
    const nlohmann::json support = ctx.config.content.value("support", nlohmann::json::object());
    return ApiReply::Ok("Support details", {{"email", support.value("email", "")},
                                            {"phone", support.value("phone", "")}});
}

}  // namespace KorvaneServer
