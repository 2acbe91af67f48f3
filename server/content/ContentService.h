#pragma once

#include "server/core/ServiceContext.h"
#include "server/http/ApiRouter.h"

namespace KorvaneServer {

// The information pages: questions and answers, the four content pages and the support contact,
// all taken from the settings, so editing the config file edits them.
class ContentService {
public:
    explicit ContentService(const ServiceContext& context) : ctx(context) {}
    void Register(ApiRouter& router);

private:
    ApiReply Faqs(const ApiRequest& form);
    ApiReply CmsPage(const ApiRequest& form);
    ApiReply Support();

    ServiceContext ctx;
};

}  // namespace KorvaneServer
