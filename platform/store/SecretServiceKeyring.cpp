#include "platform/store/SecretServiceKeyring.h"

#include <libsecret/secret.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace platform {
namespace {

/// After the time-out a cancelled call normally ends at once; this is how long it may take.
constexpr int CANCEL_GRACE_MS = 100;

const SecretSchema& Schema() {
    static const SecretSchema schema = [] {
        SecretSchema s{};
        s.name = "org.korvane.SecureStoreKey";
        s.flags = SECRET_SCHEMA_NONE;
        s.attributes[0].name = "name";
        s.attributes[0].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
        return s;
    }();
    return schema;
}

/// One asynchronous call, filled by its completion, which may come after the caller gave up:
/// the completion owns a reference.
struct Pending {
    bool done = false;
    bool ok = false;  ///< the keyring answered (lookup) or stored the value (store)
    bool found = false;
    bool timedOut = false;  ///< cancelled after the time-out (it may still have ended since)
    std::string secret;
    std::string error;
};
using Holder = std::shared_ptr<Pending>;

std::string TakeError(GError* error) {
    std::string text = error ? error->message : "";
    if (error) g_error_free(error);
    return text;
}

void OnLookup(GObject*, GAsyncResult* result, gpointer data) {
    std::unique_ptr<Holder> holder(static_cast<Holder*>(data));
    Pending& call = **holder;
    GError* error = nullptr;
    gchar* value = secret_password_lookup_finish(result, &error);
    call.ok = error == nullptr;
    call.error = TakeError(error);
    if (value) {
        call.found = true;
        call.secret = value;
        secret_password_free(value);
    }
    call.done = true;
}

void OnStore(GObject*, GAsyncResult* result, gpointer data) {
    std::unique_ptr<Holder> holder(static_cast<Holder*>(data));
    Pending& call = **holder;
    GError* error = nullptr;
    call.ok = secret_password_store_finish(result, &error) && error == nullptr;
    call.error = TakeError(error);
    call.done = true;
}

gboolean Expire(gpointer flag) {
    *static_cast<bool*>(flag) = true;
    return G_SOURCE_REMOVE;
}

/// Runs `context` until the call is done or `ms` have passed; false when it is still running.
bool Await(GMainContext* context, const Pending& call, int ms) {
    bool expired = false;
    GSource* timer = g_timeout_source_new(static_cast<guint>(ms));
    g_source_set_callback(timer, &Expire, &expired, nullptr);
    g_source_attach(timer, context);
    while (!call.done && !expired)
        g_main_context_iteration(context, TRUE);
    g_source_destroy(timer);
    g_source_unref(timer);
    return call.done;
}

/// Starts a call on the keyring's own main context and waits for it at most `ms`; a call still
/// running then is cancelled.
template <class Start>
Holder Call(GMainContext* context, int ms, Start start) {
    auto pending = std::make_shared<Pending>();
    g_main_context_push_thread_default(context);
    GCancellable* cancellable = g_cancellable_new();
    start(cancellable, new Holder(pending));
    if (!Await(context, *pending, ms)) {
        pending->timedOut = true;
        g_cancellable_cancel(cancellable);
        Await(context, *pending, CANCEL_GRACE_MS);
    }
    g_object_unref(cancellable);
    g_main_context_pop_thread_default(context);
    return pending;
}

}  // namespace

struct SecretServiceKeyring::Calls {
    GMainContext* context = g_main_context_new();
    bool connected = false;  ///< libsecret holds a connection to let go of
    /// A call failed: the connection may still be starting (a bus that does not answer), and
    /// letting go of it would wait for that.
    bool failed = false;
    ~Calls() {
        if (connected && !failed) secret_service_disconnect();
        g_main_context_unref(context);
    }
};

SecretServiceKeyring::SecretServiceKeyring(int timeout)
    : calls(std::make_unique<Calls>()), timeoutMs(timeout) {}

SecretServiceKeyring::~SecretServiceKeyring() = default;

bool SecretServiceKeyring::SessionBusConfigured() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return true;
    // Without either, GLib would try to launch a bus of its own.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return false;
    struct stat st {};
    const std::string socket = std::string(runtime) + "/bus";
    return ::stat(socket.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

bool SecretServiceKeyring::Usable() {
    if (!problem.empty()) return false;
    if (!SessionBusConfigured()) {
        problem = "no D-Bus session bus";
        return false;
    }
    calls->connected = true;
    return true;
}

void SecretServiceKeyring::Failed(const std::string& error, bool timedOut) {
    calls->failed = true;
    problem =
        timedOut || error.empty() ? "no answer in " + std::to_string(timeoutMs) + " ms" : error;
}

Keyring::Status SecretServiceKeyring::Load(std::string_view name, std::string& secret) {
    if (!Usable()) return Status::Unavailable;
    const std::string attribute(name);
    const Holder call = Call(calls->context, timeoutMs, [&](GCancellable* cancel, Holder* h) {
        secret_password_lookup(&Schema(), cancel, &OnLookup, h, "name", attribute.c_str(),
                               static_cast<const char*>(nullptr));
    });
    if (!call->done || !call->ok) {
        Failed(call->error, call->timedOut);
        return Status::Unavailable;
    }
    if (!call->found) return Status::Missing;
    secret.swap(call->secret);
    return Status::Found;
}

bool SecretServiceKeyring::Store(std::string_view name, std::string_view label,
                                 std::string_view secret) {
    if (!Usable()) return false;
    const std::string attribute(name), text(label), value(secret);
    const Holder call = Call(calls->context, timeoutMs, [&](GCancellable* cancel, Holder* h) {
        secret_password_store(&Schema(), SECRET_COLLECTION_DEFAULT, text.c_str(), value.c_str(),
                              cancel, &OnStore, h, "name", attribute.c_str(),
                              static_cast<const char*>(nullptr));
    });
    if (!call->done || !call->ok) {
        Failed(call->error, call->timedOut);
        return false;
    }
    return true;
}

}  // namespace platform
