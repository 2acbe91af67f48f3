#pragma once
// One row of the server client's routing table: where an operation goes, how it is sent, which
// analytics it reports and what it logs. The operations differ only in these values and their
// form fields.
#include "platform/http/HttpTypes.h"

#include <string_view>

namespace Korvane {

enum class ApiBase { BeforeAuth, AfterAuth };

/// Which analytics events an operation sends: none, only the outcome, or the request as well.
enum class ApiAnalytics { None, Result, RequestAndResult };

/// What an operation logs when the transport or the server fails.
enum class ApiFailureLog {
    ErrorText,  ///< the error text
    AutoLogin,  ///< "After : " + address on every reply; the reply body before the error text
    ReplyBody,  ///< the reply body instead of the error text
    Nothing,
};

struct ApiRoute {
    std::string_view endpoint;
    ApiBase base = ApiBase::AfterAuth;
    platform::HttpMethod verb = platform::HttpMethod::Post;
    ApiAnalytics analytics = ApiAnalytics::RequestAndResult;
    std::string_view successLine;  ///< empty: nothing logged on success
    bool successLineWithReply = false;
    ApiFailureLog failureLog = ApiFailureLog::ErrorText;
    /// Non-empty: the form body goes to the remote log with this prefix before the request.
    std::string_view remoteLogPrefix;
    /// Names the task in the line logged when the failure analytics event throws; empty: the
    /// exception is left to the task runner.
    std::string_view guardedTaskName;
};

}  // namespace Korvane
