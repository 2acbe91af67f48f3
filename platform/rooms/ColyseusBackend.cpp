/*
 * Carries room traffic between the main thread and one I/O thread. Public calls post tasks that
 * look up a Connection by session id; a Connection asks for a seat over HTTP, opens a socket and
 * pushes tagged events into the Inbox, which Poll() empties on the main thread. For a channel,
 * Poll() passes the events of the current session and the final event of one closed through
 * Close(), and drops the rest. The connections map belongs to the I/O thread, the slots and the
 * closing set to the main thread.
 */
#include "platform/rooms/ColyseusBackend.h"

#include "platform/engine/Log.h"
#include "platform/engine/NetworkActivity.h"
#include "platform/rooms/ColyseusHttp.h"
#include "platform/rooms/ColyseusMatchmaking.h"
#include "platform/rooms/ColyseusSocket.h"
#include "platform/rooms/MsgpackReader.h"
#include "platform/rooms/RoomCodec.h"
#include "platform/rooms/RoomProtocol.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <nlohmann/json.hpp>

#include <array>
#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace platform {

using namespace rooms;
namespace asio = boost::asio;

namespace {

constexpr uint64_t ANSWER_ALWAYS = ~uint64_t{0};  ///< a session id whose events always pass

// Milliseconds on the steady clock, which does not jump when the system time is set. The value has
// no meaning as a date or on another machine.
double SteadyMillis() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

struct Tagged {
    uint64_t session;
    BackendEvent event;
};

// The main thread looks every frame (a loop that waits for a reply, all the time): it takes the
// lock only when something came, so the I/O thread's push does not find it held and sleep.
class Inbox {
public:
    void Push(uint64_t session, BackendEvent event) {
        std::lock_guard lock(mutex);
        items.push_back({session, std::move(event)});
        waiting.store(true, std::memory_order_release);
    }
    void Take(std::vector<Tagged>& out) {
        if (!waiting.load(std::memory_order_acquire)) return;
        std::lock_guard lock(mutex);
        // The swap hands over the whole batch and leaves the old contents of `out` in the queue,
        // so `out` must come in empty. The flag is cleared under the same lock: a Push cannot come
        // between the two and have its flag wiped out.
        out.swap(items);
        waiting.store(false, std::memory_order_relaxed);
    }

private:
    std::mutex mutex;
    std::vector<Tagged> items;
    std::atomic<bool> waiting{false};
};

// One lobby or room connection, on the I/O thread: the matchmaking request, then the socket.
// Until the first message (the snapshot, or the lobby's list) every failure is a JoinFailed;
// afterwards the end of the socket is a Closed.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(asio::io_context& context, const ColyseusBackend::Settings& s, Channel c,
               uint64_t sessionId, Inbox& events, WireTraffic& counts,
               std::function<void(uint64_t)> onEnd)
        : io(context),
          traffic(counts),
          settings(s),
          which(c),
          id(sessionId),
          inbox(events),
          ended(std::move(onEnd)),
          leaveTimer(context) {}

    void Start(std::string path, std::string body, std::string token,
               NetworkActivity::Scope scope) {
        activity.emplace(std::move(scope));
        reconnectionToken = std::move(token);
        HttpRequest request{settings.host,   std::to_string(settings.port), true, std::move(path),
                            std::move(body), settings.requestTimeout};
        // The callback holds a shared_ptr, so the connection outlives the request even when End()
        // has already taken it out of the map; OnReservation then sees `finished` and stops.
        StartHttp(
            io, std::move(request),
            [self = shared_from_this()](std::optional<HttpReply> reply, const std::string& error) {
                self->OnReservation(std::move(reply), error);
            });
    }

    void Write(std::vector<uint8_t> frame) {
        // A frame sent before the socket exists or after the end is dropped, not queued.
        if (socket && !finished) socket->Write(std::move(frame));
    }

    void Close(CloseMode mode) {
        if (finished) return;
        if (!joined) {
            // Nothing to leave yet: the join is given up. A cut connection reads as a failed join.
            cancelled = true;
            if (mode == CloseMode::Abort)
                Emit(JoinFailed{which, 0, "connection lost while joining", true});
            else
                Emit(Closed{which, wsclose::CONSENTED});
            if (socket) socket->Abort();
            return End();
        }
        // `joined` is set only by a message from the socket, so the socket exists from here on.
        if (mode == CloseMode::Abort) return socket->Abort();
        if (mode == CloseMode::Inactive) return socket->Close(wsclose::NORMAL);
        // A consented leave asks the service to close. The timer cuts the socket if that takes
        // longer than leaveTimeout; End() cancels the wait, and the handler then gets an error
        // code and does nothing.
        socket->Write({frame::LEAVE_ROOM});
        leaveTimer.expires_after(settings.leaveTimeout);
        leaveTimer.async_wait([self = shared_from_this()](boost::system::error_code ec) {
            if (!ec && self->socket) self->socket->Abort();
        });
    }

private:
    void Emit(BackendEvent event) { inbox.Push(id, std::move(event)); }

    // Takes effect once per connection. `ended` comes last because it erases the map's reference;
    // the callers hold their own shared_ptr, so the object lives until they return.
    void End() {
        if (finished) return;
        finished = true;
        activity.reset();
        leaveTimer.cancel();
        ended(id);
    }

    void OnReservation(std::optional<HttpReply> reply, const std::string& error) {
        if (finished) return;
        if (!reply) {
            Emit(JoinFailed{which, 0, "matchmaking: " + error, true});
            return End();
        }
        auto result = ReadReservation(reply->status, reply->body);
        if (JoinFailed* refused = std::get_if<JoinFailed>(&result)) {
            // ReadReservation does not know the channel and fills in Room, so a lobby's refusal
            // gets its channel here.
            refused->channel = which;
            Emit(std::move(*refused));
            return End();
        }
        const SeatReservation& seat = std::get<SeatReservation>(result);
        roomId = seat.roomId;
        std::string host = settings.host;
        std::string port = std::to_string(settings.port);
        // A reservation may name another host for the socket. "node-a:2570" gives host "node-a"
        // and port "2570"; "node-a" without a colon keeps the configured port, as substr(0, npos)
        // is the whole text.
        if (seat.publicAddress) {
            const size_t colon = seat.publicAddress->rfind(':');
            host = seat.publicAddress->substr(0, colon);
            if (colon != std::string::npos) port = seat.publicAddress->substr(colon + 1);
        }
        // Weak: the connection owns the socket, so the socket's callbacks must not own it back.
        ColyseusSocket::Handler handler;
        handler.frame = [weak = weak_from_this()](std::span<const uint8_t> f) {
            if (auto self = weak.lock()) self->OnFrame(f);
        };
        handler.closed = [weak = weak_from_this()](int code, bool wasOpen, bool timedOut) {
            if (auto self = weak.lock()) self->OnClosed(code, wasOpen, timedOut);
        };
        socket = ColyseusSocket::Make(io, std::move(handler),
                                      {settings.requestTimeout, settings.idleTimeout}, &traffic);
        socket->Open(host, port, SeatTarget(seat, reconnectionToken));
    }

    void OnFrame(std::span<const uint8_t> bytes) {
        if (finished || bytes.empty()) return;
        try {
            switch (bytes[0]) {
                case frame::JOIN_ROOM: {
                    const JoinRoomFrame join = DecodeJoinRoom(bytes);
                    // The seat is reported with its reconnection token, but the join is not
                    // complete yet: `joined` waits for the snapshot.
                    if (which == Channel::Room) Emit(Seated{which, roomId, join.reconnectionToken});
                    // Until the ack the room holds back every message for this client.
                    socket->Write({frame::JOIN_ROOM});
                    return;
                }
                case frame::ERROR: {
                    const ErrorFrame error = DecodeErrorFrame(bytes);
                    // The refusal is the join's result, so it is told now, and the flag keeps
                    // OnClosed from sending a second failure. The connection stays in the map
                    // until its socket closes.
                    refused = true;
                    Emit(JoinFailed{which, error.code, error.message, false});
                    activity.reset();
                    return;
                }
                case frame::ROOM_DATA:
                case frame::ROOM_DATA_BYTES:
                    OnRoomData(bytes);
                    return;
                default:
                    Log::Error("rooms: unknown frame code {}", bytes[0]);
            }
        } catch (const MsgpackError& e) {
            Log::Error("rooms: dropped an unreadable frame of type {}: {}",
                       bytes.size() > 1 ? bytes[1] : 0, e.what());
        }
    }

    void OnRoomData(std::span<const uint8_t> bytes) {
        std::optional<ServerMessage> message =
            DecodeRoomData(bytes, SteadyMillis() + settings.clockOffsetMs);
        if (!message) return;
        if (!joined) {
            // What completes a join is the snapshot for a room and the room list for a lobby.
            // Anything decoded earlier is dropped; this first message itself is passed on below.
            const bool first = which == Channel::Room
                                   ? std::holds_alternative<Snapshot>(*message)
                                   : std::holds_alternative<rooms::RoomList>(*message);
            if (!first) return;
            joined = true;
            activity.reset();
        }
        Emit(Inbound{which, std::move(*message)});
    }

    void OnClosed(int code, bool wasOpen, bool timedOut) {
        if (finished) return;
        // Sends nothing after a refusal already told, Closed after a completed join, and
        // JoinFailed before one. If the socket never opened, the failure carries 0 instead of a
        // close code.
        if (!refused) {
            if (joined)
                Emit(Closed{which, code, timedOut});
            else
                Emit(JoinFailed{which, wasOpen ? code : 0,
                                "the room's connection closed before joining", !wasOpen});
        }
        End();
    }

    asio::io_context& io;
    WireTraffic& traffic;
    const ColyseusBackend::Settings& settings;
    const Channel which;
    const uint64_t id;
    Inbox& inbox;
    std::function<void(uint64_t)> ended;
    asio::steady_timer leaveTimer;
    std::optional<NetworkActivity::Scope> activity;
    std::shared_ptr<ColyseusSocket> socket;
    std::string reconnectionToken;
    std::string roomId;
    bool joined = false;
    bool refused = false;
    bool cancelled = false;
    bool finished = false;
};

}  // namespace

struct ColyseusBackend::Impl {
    explicit Impl(Settings s) : settings(std::move(s)), work(asio::make_work_guard(io)) {
        thread = std::thread([this] { Run(); });
    }

    // A request usually follows a reply within microseconds (the game answers from its
    // callback): after any work the thread keeps polling for a short while instead of going to
    // sleep, so the next write does not wait for the thread to be woken.
    void Run() {
        constexpr auto SPIN = std::chrono::microseconds(150);
        auto lastWork = std::chrono::steady_clock::now();
        while (!io.stopped()) {
            if (io.poll() > 0) {
                lastWork = std::chrono::steady_clock::now();
                continue;
            }
            if (std::chrono::steady_clock::now() - lastWork < SPIN) continue;
            io.run_one();
            lastWork = std::chrono::steady_clock::now();
        }
    }
    ~Impl() {
        // The connections are touched only on the I/O thread, so the shutdown runs there too.
        // join() waits for it, and only then are the members destroyed that the tasks reach
        // through raw pointers.
        asio::post(io, [this] {
            // Closing ends each connection, which takes it out of the map: close from a copy.
            auto all = std::move(connections);
            connections.clear();
            for (auto& [id, connection] : all)
                connection->Close(CloseMode::Abort);
            io.stop();
        });
        thread.join();
    }

    // The one I/O thread runs tasks in the order posted, so a Send posted after Join finds its
    // connection already in the map, unless that has ended.
    template <typename F>
    void Post(F f) {
        asio::post(io, std::move(f));
    }

    /// I/O thread.
    std::shared_ptr<Connection> Find(uint64_t id) {
        auto it = connections.find(id);
        return it == connections.end() ? nullptr : it->second;
    }

    void Get(const char* path,
             std::function<void(std::optional<HttpReply>, const std::string&)> done) {
        HttpRequest request{settings.host,          std::to_string(settings.port), false, path, "",
                            settings.requestTimeout};
        StartHttp(io, std::move(request), std::move(done));
    }

    const Settings settings;
    Inbox inbox;
    WireTraffic traffic;
    // main thread
    uint64_t nextId = 0;
    uint64_t connectId = 0;
    std::array<uint64_t, 2> current{};  ///< the open session of each channel, 0 = none
    std::set<uint64_t> closing;         ///< closed by this client; their Closed still comes
    std::vector<Tagged> taken;
    // I/O thread
    asio::io_context io;
    // Without outstanding work the context would stop itself and Run() would leave its loop; the
    // guard counts as work.
    asio::executor_work_guard<asio::io_context::executor_type> work;
    std::map<uint64_t, std::shared_ptr<Connection>> connections;
    std::thread thread;
};

ColyseusBackend::ColyseusBackend(Settings settings)
    : impl(std::make_unique<Impl>(std::move(settings))) {}

const WireTraffic& ColyseusBackend::Traffic() const {
    return impl->traffic;
}

ColyseusBackend::~ColyseusBackend() = default;

void ColyseusBackend::Attach(Engine&) {}

double ColyseusBackend::LocalMillis() const {
    return SteadyMillis() + impl->settings.clockOffsetMs;
}

void ColyseusBackend::Connect() {
    // Only the newest attempt counts: a second Connect() replaces connectId, and Poll() drops a
    // later answer to the first.
    const uint64_t id = impl->connectId = ++impl->nextId;
    // The scope begins on the calling thread, before the I/O thread gets to the task. Get() takes
    // a std::function, which needs a copyable callback, so the scope is shared through a
    // shared_ptr.
    impl->Post([i = impl.get(), id, scope = std::make_shared<NetworkActivity::Scope>()]() mutable {
        i->Get("/health", [i, id, scope](std::optional<HttpReply> reply,
                                         const std::string& error) mutable {
            scope.reset();
            if (reply && reply->status == 200)
                i->inbox.Push(id, Connected{});
            else
                i->inbox.Push(
                    id, ConnectFailed{reply ? "HTTP " + std::to_string(reply->status) : error});
        });
    });
}

void ColyseusBackend::Join(Channel channel, MatchRequest request) {
    uint64_t& slot = impl->current[static_cast<size_t>(channel)];
    // A channel has one open session. The old one is closed without an entry in `closing`, and its
    // slot goes to the new id, so Poll() drops whatever the old one still sends.
    if (slot) {
        impl->Post([i = impl.get(), old = slot] {
            if (auto c = i->Find(old)) c->Close(CloseMode::Consented);
        });
    }
    const uint64_t id = slot = ++impl->nextId;
    std::string path = MatchmakePath(request);
    std::string body = MatchmakeBody(request);
    std::string token =
        request.method == MatchRequest::Method::Rejoin ? request.reconnectionToken : "";
    impl->Post([i = impl.get(), id, channel, path = std::move(path), body = std::move(body),
                token = std::move(token),
                scope = std::make_shared<NetworkActivity::Scope>()]() mutable {
        auto connection =
            std::make_shared<Connection>(i->io, i->settings, channel, id, i->inbox, i->traffic,
                                         [i](uint64_t done) { i->connections.erase(done); });
        // Entered before Start(), so that End() has an entry to erase however early the join
        // fails.
        i->connections[id] = connection;
        connection->Start(std::move(path), std::move(body), std::move(token), std::move(*scope));
    });
}

void ColyseusBackend::Send(Channel channel, ClientRequest request) {
    const uint64_t id = impl->current[static_cast<size_t>(channel)];
    if (!id) return;
    if (std::holds_alternative<TimeRequest>(request)) {
        // Stamped as it leaves, on the I/O thread, so the round trip is the network's alone.
        impl->Post([i = impl.get(), id] {
            if (auto c = i->Find(id))
                c->Write(EncodeRequest(TimeRequest{}, SteadyMillis() + i->settings.clockOffsetMs));
        });
        return;
    }
    impl->Post([i = impl.get(), id, frame = EncodeRequest(request)]() mutable {
        if (auto c = i->Find(id)) c->Write(std::move(frame));
    });
}

void ColyseusBackend::Close(Channel channel, CloseMode mode) {
    uint64_t& slot = impl->current[static_cast<size_t>(channel)];
    if (!slot) return;
    const uint64_t id = slot;
    slot = 0;
    // The final event may already be in the inbox when the client closes, or come later from the
    // task below. Either way this entry lets it through Poll() although the slot is now 0.
    impl->closing.insert(id);
    impl->Post([i = impl.get(), id, mode] {
        if (auto c = i->Find(id)) c->Close(mode);
    });
}

void ColyseusBackend::Disconnect() {
    for (size_t ch = 0; ch < impl->current.size(); ++ch) {
        const uint64_t id = impl->current[ch];
        if (!id) continue;
        impl->current[ch] = 0;
        // A joined room's socket is closed without a LEAVE_ROOM frame; a joined lobby sends one
        // first.
        const CloseMode mode =
            ch == static_cast<size_t>(Channel::Room) ? CloseMode::Inactive : CloseMode::Consented;
        impl->Post([i = impl.get(), id, mode] {
            if (auto c = i->Find(id)) c->Close(mode);
        });
    }
    // With empty slots, no closing entries and connectId 0, Poll() drops what earlier sessions
    // still send. Online counts still pass, since they belong to no session.
    impl->closing.clear();
    impl->connectId = 0;
}

void ColyseusBackend::QueryOnline() {
    impl->Post([i = impl.get()] {
        i->Get("/online", [i](std::optional<HttpReply> reply, const std::string&) {
            if (!reply || reply->status != 200) return;
            // Parsing without exceptions gives a discarded value for bad text, which is no object,
            // so both counts become -1. {"players": 12, "rooms": 3} is passed on; {"players": 12}
            // leaves rooms at -1 and nothing is sent.
            const auto json = nlohmann::json::parse(reply->body, nullptr, false);
            const auto count = [&](const char* key) {
                const auto it = json.is_object() ? json.find(key) : json.end();
                return it != json.end() && it->is_number_integer() ? it->get<int>() : -1;
            };
            const Online counts{count("players"), count("rooms")};
            if (counts.players < 0 || counts.rooms < 0) return;
            i->inbox.Push(ANSWER_ALWAYS, Inbound{Channel::Lobby, counts});
        });
    });
}

void ColyseusBackend::Poll(std::vector<BackendEvent>& out) {
    // Take() leaves the vector untouched when nothing came, so the items of the last call must go
    // first.
    impl->taken.clear();
    impl->inbox.Take(impl->taken);
    for (Tagged& item : impl->taken) {
        const BackendEvent& e = item.event;
        if (item.session == ANSWER_ALWAYS) {
            out.push_back(std::move(item.event));
            continue;
        }
        if (std::holds_alternative<Connected>(e) || std::holds_alternative<ConnectFailed>(e)) {
            if (item.session == impl->connectId) out.push_back(std::move(item.event));
            continue;
        }
        const bool ends =
            std::holds_alternative<Closed>(e) || std::holds_alternative<JoinFailed>(e);
        const Channel channel = std::visit(
            [](const auto& v) -> Channel {
                if constexpr (requires { v.channel; }) return v.channel;
                return Channel::Room;
            },
            e);
        uint64_t& slot = impl->current[static_cast<size_t>(channel)];
        if (slot == item.session) {
            if (ends) slot = 0;
            out.push_back(std::move(item.event));
        } else if (ends && impl->closing.erase(item.session)) {
            // erase() succeeds once per id, so a session closed by the client gives a single final
            // event, while its other late messages are dropped.
            out.push_back(std::move(item.event));
        }
    }
}

}  // namespace platform
