#include "api/APIManager.h"

#include "api/AcceptAllCertificatesSignedWithASpecificKeyPublicKey.h"
#include "api/ApiServiceHooks.h"
#include "core/AppInfo.h"
#include "core/GameConstants.h"
#include "platform/device/DeviceInfo.h"
#include "platform/engine/BuildSettings.h"
#include "platform/engine/Log.h"
#include "platform/engine/Redaction.h"
#include "platform/engine/SingleInstance.h"
#include "platform/http/HttpClient.h"
#include "platform/prefabs/ComponentRegistry.h"

#include <exception>
#include <utility>

namespace Korvane {

using platform::Log;
using platform::Redaction;

namespace {

// Asked again before every send: the push service may have registered the device since
// start-up. Without a push service no id can exist: a placeholder goes out, nothing is stored.
std::string CurrentDeviceToken() {
    if (!ApiServiceHooks::pushId) return std::string(APIManager::NO_DEVICE_TOKEN);
    std::string pushId = ApiServiceHooks::pushId();
    GameConstants::DeviceToken = pushId;
    return pushId;
}

}  // namespace

APIManager::APIManager() : useStaginAPI(platform::BuildSettings::GetBool("useStaginAPI")) {}

void APIManager::OnCreate() {
    // Published from here rather than from the constructor, because the field may be changed
    // between the two. It is also written before the instance claim, so a component that loses the
    // claim still sets it, whereas useAPI is left to the holder.
    GameConstants::isStagingBuild = useStaginAPI;
    if (!platform::ClaimSingleInstance(Instance, this)) return;
    useAPI = platform::BuildSettings::GetBool("useAPI", true);
}

void APIManager::OnDestroy() {
    platform::ReleaseSingleInstance(Instance, this);
}

std::string APIManager::ServerBase() const {
    std::string base =
        platform::BuildSettings::GetString(useStaginAPI ? "stagingBaseUrl" : "productionBaseUrl");
    // Callers append a path that starts with a slash, so a setting written with trailing slashes
    // must lose them to avoid a double one. An empty setting stays empty.
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base;
}

std::string APIManager::BEFORE_AUTH() const {
    return ServerBase() + "/beforeauth/";
}

std::string APIManager::AFTER_AUTH() const {
    return ServerBase() + "/afterauth/";
}

platform::FormBody APIManager::AfterAuthForm() {
    platform::FormBody form;
    form.Add("auth_key", GameConstants::AuthKey.Get());
    return form;
}

std::string APIManager::DeviceType() {
    // Any platform other than Android reports "I", desktop builds included.
    return platform::DeviceInfo::Current().IsAndroid() ? "A" : "I";
}

std::string APIManager::AppVersion() {
    // BuildVersion() is the fallback for a build without the appVersion setting.
    return platform::BuildSettings::GetString("appVersion", BuildVersion());
}

void APIManager::AddDeviceBlock(platform::FormBody& form, bool autoLogin) {
    const platform::DeviceInfo& device = platform::DeviceInfo::Current();
    form.Add("device_type", DeviceType());
    // Auto-login sends the app version where the others send the push id.
    if (autoLogin)
        form.Add("app_version", AppVersion());
    else
        form.Add("device_token", CurrentDeviceToken());
    form.Add("device_name", device.deviceName)
        .Add("device_model", device.deviceModel)
        .Add("os_version", device.operatingSystem)
        .Add("app_version", AppVersion())
        .Add("device_unique_id", device.deviceUniqueId)
        .Add("processor_type", device.processorType)
        .Add("system_memory", static_cast<long long>(device.systemMemorySize));
}

void APIManager::Post(const ApiRoute& route, std::optional<platform::FormBody> form,
                      Callback onSuccess, Callback onFailed) {
    // The task can outlive this call. The form and callbacks are moved into it, but the route is
    // passed as a pointer, so the ApiRoute must stay alive until the task ends; a temporary would
    // dangle.
    StartTask(Send(&route, std::move(form), std::move(onSuccess), std::move(onFailed)));
}

void APIManager::SendAnalytics(std::string_view endpoint, std::string_view key,
                               std::string_view value) {
    if (ApiServiceHooks::customEvent)
        ApiServiceHooks::customEvent(endpoint, {{std::string(key), Redaction::Redact(value)}});
}

platform::Task<void> APIManager::Send(const ApiRoute* route, std::optional<platform::FormBody> form,
                                      Callback onSuccess, Callback onFailed) {
    // Encoded before the form is moved into the request below, since the log and analytics steps
    // need the text. Without a form it is empty.
    const std::string body = form ? form->Encoded() : std::string();
    // Request bodies are tracked for this one analytics mode; the other modes except None track
    // just the result.
    if (route->analytics == ApiAnalytics::RequestAndResult && form) {
        Log::Info("deserilizeData: {}", Redaction::Redact(body));
        SendAnalytics(route->endpoint, "APIData", body);
    }
    if (!route->remoteLogPrefix.empty())
        AddLog(std::string(route->remoteLogPrefix) + Redaction::Redact(body));

    const std::string url = (route->base == ApiBase::BeforeAuth ? BEFORE_AUTH() : AFTER_AUTH()) +
                            std::string(route->endpoint);
    platform::HttpResponse response;
    if (platform::HttpClient* client = platform::HttpClient::Current()) {
        platform::HttpRequest request;
        request.method = route->verb;
        request.url = url;
        // A POST without a form still gets an empty form body, while other verbs ignore a form
        // that was passed in.
        if (route->verb == platform::HttpMethod::Post)
            request.form = form ? std::move(*form) : platform::FormBody();
        request.certificateHandler =
            std::make_shared<AcceptAllCertificatesSignedWithASpecificKeyPublicKey>();
        response = co_await client->Send(std::move(request));
    } else {
        // A missing transport is treated as a failed response, so it takes the same path as a
        // network error and onFailed still hears of it.
        response.error = std::string(NO_TRANSPORT);
    }

    // Written after the answer for both outcomes, on routes with the auto-login log style.
    if (route->failureLog == ApiFailureLog::AutoLogin) Log::Info("After : {}", url);
    if (response.Succeeded()) {
        ReportSuccess(*route, response.body, onSuccess);
        co_return;
    }
    // The most specific text wins: the transport's error, then the HTTP status line, then a fixed
    // phrase. onFailed therefore never receives an empty string.
    std::string error = !response.error.empty()        ? response.error
                        : !response.statusLine.empty() ? response.statusLine
                                                       : std::string("request failed");
    ReportFailure(*route, response, error, onFailed);
}

void APIManager::ReportSuccess(const ApiRoute& route, const std::string& body,
                               const Callback& onSuccess) {
    if (!route.successLine.empty()) {
        if (route.successLineWithReply)
            Log::Info("{}{}", route.successLine, Redaction::Redact(body));
        else
            Log::Info("{}", route.successLine);
    }
    // The callback gets a view into the response held by Send, so one that keeps the text must
    // copy it. It runs before analytics, so the caller has its reply even if tracking throws.
    if (onSuccess) onSuccess(body);
    if (route.analytics != ApiAnalytics::None) SendAnalytics(route.endpoint, "success", body);
}

void APIManager::ReportFailure(const ApiRoute& route, const platform::HttpResponse& response,
                               const std::string& error, const Callback& onFailed) {
    // Each route chooses what a failure leaves in the log. Reply bodies are redacted because they
    // may echo account data; the error text is written as it stands.
    switch (route.failureLog) {
        case ApiFailureLog::ErrorText:
            Log::Error("{}", error);
            break;
        case ApiFailureLog::AutoLogin:
            Log::Error("{}", Redaction::Redact(response.body));
            Log::Error("{}", error);
            break;
        case ApiFailureLog::ReplyBody:
            Log::Error("{}", Redaction::Redact(response.body));
            break;
        case ApiFailureLog::Nothing:
            break;
    }
    // The caller is told whatever the log and analytics settings are, and before tracking starts.
    if (onFailed) onFailed(error);
    if (route.analytics == ApiAnalytics::None) return;
    // Without a task name, an exception from tracking leaves through Send. With one, it is caught
    // below and logged under that name.
    if (route.guardedTaskName.empty()) {
        SendAnalytics(route.endpoint, "failure", error);
        return;
    }
    try {
        SendAnalytics(route.endpoint, "failure", error);
    } catch (const std::exception& e) {
        Log::Error("{0}: Catch block API error: {1}", route.guardedTaskName, e.what());
    }
}

}  // namespace Korvane

// Registers the class by name and exposes useStaginAPI as a field, which lets a scene override the
// default taken from the build setting.
KV_REGISTER_COMPONENT_AS(Korvane::APIManager, APIManager,
                         f.Field("useStaginAPI", &Korvane::APIManager::useStaginAPI));
