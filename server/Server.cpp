/*
 * Brings the server up in two stages and takes it down again. The constructor settles the
 * settings, opens and seeds the database and builds what needs no port; Start then binds,
 * registers the routes and starts two threads, one listening and one sweeping. Requests reach the
 * endpoint modules held by services, while SweepLoop applies race time-outs through the same
 * settlement object that the race modules are given. Stop, which the destructor also calls, joins
 * both threads before the members they use are destroyed.
 */
#include "server/Server.h"

#include "server/accounts/AccountService.h"
#include "server/accounts/DevOutbox.h"
#include "server/accounts/SessionStore.h"
#include "server/content/ConfigurationService.h"
#include "server/content/ContentService.h"
#include "server/content/LogService.h"
#include "server/core/ServiceContext.h"
#include "server/db/Database.h"
#include "server/db/Seeder.h"
#include "server/http/AddressLimiter.h"
#include "server/http/ApiRouter.h"
#include "server/http/HttpServer.h"
#include "server/leaderboards/BoardTotals.h"
#include "server/leaderboards/DevSeed.h"
#include "server/leaderboards/LeaderboardService.h"
#include "server/payments/PaymentService.h"
#include "server/races/EntryCatalog.h"
#include "server/races/MatchmakingService.h"
#include "server/races/PrivateRoomService.h"
#include "server/races/RaceService.h"
#include "server/races/RaceSettlement.h"
#include "server/races/RoomReportService.h"
#include "server/wallet/WalletService.h"
#include "server/withdrawals/WithdrawalService.h"

#include <httplib.h>
#include <spdlog/spdlog.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace KorvaneServer {
namespace {

// Every endpoint module, owned together.
struct Services {
    // A new module needs a member, an initialiser here and a call in Register. The settlement
    // object given to races and roomReports is the one SweepNow uses as well.
    explicit Services(const ServiceContext& ctx, const RaceSettlement& settlement)
        : accounts(ctx),
          wallet(ctx),
          entries(ctx),
          matchmaking(ctx),
          privateRooms(ctx),
          races(ctx, settlement),
          roomReports(ctx, settlement),
          payments(ctx),
          withdrawals(ctx),
          leaderboards(ctx),
          content(ctx),
          configuration(ctx),
          logs(ctx) {}

    void Register(ApiRouter& router) {
        accounts.Register(router);
        wallet.Register(router);
        entries.Register(router);
        matchmaking.Register(router);
        privateRooms.Register(router);
        races.Register(router);
        roomReports.Register(router);
        payments.Register(router);
        withdrawals.Register(router);
        leaderboards.Register(router);
        content.Register(router);
        configuration.Register(router);
        logs.Register(router);
    }

    AccountService accounts;
    WalletService wallet;
    EntryCatalog entries;
    MatchmakingService matchmaking;
    PrivateRoomService privateRooms;
    RaceService races;
    RoomReportService roomReports;
    PaymentService payments;
    WithdrawalService withdrawals;
    LeaderboardService leaderboards;
    ContentService content;
    ConfigurationService configuration;
    LogService logs;
};

// The room service's secret from its file (trailing white space dropped); the settings may
// also carry it. Never logged.
void LoadRoomSecret(const ServerOptions& options, ServerConfig& config) {
    // A file that cannot be opened is an error only when it is required; otherwise the secret
    // already in config stays.
    std::ifstream file(options.roomSecretPath);
    if (!file) {
        if (options.roomSecretRequired) {
            throw std::runtime_error("--room-secret " + options.roomSecretPath +
                                     ": cannot be read");
        }
        return;
    }
    std::stringstream text;
    text << file.rdbuf();
    std::string secret = text.str();
    // Drops the line end an editor leaves: "abc\r\n" becomes "abc", while white space in front or
    // in the middle stays. The cast is needed because std::isspace is undefined for negative char
    // values.
    while (!secret.empty() && std::isspace(static_cast<unsigned char>(secret.back())))
        secret.pop_back();
    // A file with nothing but white space leaves the secret from the settings in place; any other
    // content wins over it.
    if (!secret.empty()) config.roomServiceSecret = secret;
}

}  // namespace

// The class declares options before config, so options is filled when Defaults reads options.dev;
// opts is moved from and must not be used in the body. Later sources override earlier ones:
// defaults, settings file, then the secret's own file.
Server::Server(ServerOptions opts)
    : options(std::move(opts)), config(ServerConfig::Defaults(options.dev)) {
    if (!options.configPath.empty()) config.OverlayFile(options.configPath);
    LoadRoomSecret(options, config);
    if (config.roomServiceSecret.empty()) {
        if (!options.dev) {
            throw std::runtime_error(
                "config: roomServiceSecret is not set; give --room-secret FILE (scripts/setup "
                "writes var/rooms.secret)");
        }
        spdlog::warn(
            "no room service secret: races get no join ticket and room reports are "
            "refused");
    }
    if (const std::string problems = config.Problems(); !problems.empty()) {
        throw std::runtime_error("config: " + problems +
                                 "set them in a --config file (or start with --dev)");
    }
    if (config.roomServiceSecret.empty()) {
        if (!options.dev) {
            throw std::runtime_error(
                "config: roomServiceSecret is not set; give --room-secret FILE (scripts/setup "
                "writes var/rooms.secret)");
        }
        spdlog::warn(
            "no room service secret: races get no join ticket and room reports are "
            "refused");
    }
    if (config.crashDuringSettlement && !options.dev) {
        throw std::runtime_error("config: crashDuringSettlement is only allowed with --dev");
    }
    // The settings are checked above this line, so a start refused over them never opens the
    // database.
    db = std::make_unique<Database>(options.dbPath);
    Seeder::Seed(*db, config);
    BoardTotals::Prepare(*db, config.timezoneOffsetMinutes);
    if (options.seedPlayers > 0 || options.seedRaces > 0) {
        if (!options.dev) throw std::runtime_error("seeding players and races needs --dev");
        DevSeed::Run(*db, config, clock.Now(),
                     {options.seedPlayers, options.seedRaces, options.seedRandom});
    }
    sessions = std::make_unique<SessionStore>(*db, clock, config.loginKeyIdleSeconds);
    limiter = std::make_unique<AddressLimiter>(clock, config.addressRequestsPerMinute);
    outbox = std::make_unique<DevOutbox>(options.dev,
                                         static_cast<std::size_t>(config.maxOutboxMessages));
    http = std::make_unique<HttpServer>(
        options.certPath, options.keyPath,
        HttpServer::ConnectionLimits{config.threads, config.keepAliveSeconds,
                                     config.tlsHandshakeSeconds, config.requestReadSeconds,
                                     config.maxConnections},
        options.accessLog);
    settlement =
        std::make_unique<RaceSettlement>(config, options.dev && config.crashDuringSettlement);
}

Server::~Server() {
    Stop();
}

// Call this once per object: assigning to a std::thread that is still joinable ends the process,
// and stopping is never set back to false, so a sweeper started after Stop would leave at once.
int Server::Start() {
    port = http->Bind(options.host, options.port);
    if (port < 0) {
        throw std::runtime_error("cannot listen on " + options.host + ":" +
                                 std::to_string(options.port));
    }
    // Built only now because the base address contains the bound port: with options.port 0 that
    // number is not known before Bind.
    context = std::make_unique<ServiceContext>(
        ServiceContext{config, clock, *db, *outbox, *sessions, options.dev,
                       "https://" + options.host + ":" + std::to_string(port)});
    RegisterEndpoints();
    // The routes are registered by now, so the first request finds them. listenerDone tells Stop
    // that Run has returned, even if it never got as far as listening; without it Stop could wait
    // forever.
    listener = std::thread([this] {
        http->Run();
        listenerDone = true;
    });
    sweeper = std::thread([this] { SweepLoop(); });
    return port;
}

// A thread that was never started, or was joined by an earlier call, is not joinable and is
// skipped, so Stop also works after a failed Start.
void Server::Stop() {
    {
        // The flag changes under the mutex so that it cannot slip in between the sweeper's check
        // and its wait; the wake-up would be missed and the sweeper would sleep out its second.
        std::lock_guard lock(sweepMutex);
        stopping = true;
    }
    sweepWake.notify_all();
    if (sweeper.joinable()) sweeper.join();
    if (listener.joinable()) {
        // stop() only acts on a running listener: wait until it runs (or gave up).
        while (!http->IsRunning() && !listenerDone.load())
            std::this_thread::yield();
        http->Stop();
        listener.join();
    }
}

// Uses only what the constructor built, so it can run before Start.
int Server::SweepNow() {
    Transaction tx(*db);
    const int changed = settlement->SweepTimeouts(tx, clock.Now());
    tx.Commit();
    return changed;
}

void Server::SweepLoop() {
    std::unique_lock lock(sweepMutex);
    for (int tick = 1; !stopping; ++tick) {
        sweepWake.wait_for(lock, std::chrono::seconds(1));
        if (stopping) break;
        // The mutex is released during the work, so Stop can set its flag while a sweep is
        // running.
        lock.unlock();
        db->Checkpoint();
        // Ticks count from 1: with an interval of 5 the sweep runs at ticks 5, 10 and 15, about
        // every five seconds plus the time the work takes.
        if (tick % config.sweepIntervalSeconds == 0) {
            // A failed sweep is logged and the loop goes on; the next try comes at the next
            // multiple of the interval.
            try {
                SweepNow();
            } catch (const std::exception& e) {
                spdlog::error("time-out sweep failed: {}", e.what());
            }
        }
        lock.lock();
    }
}

void Server::RegisterEndpoints() {
    ApiRouter router(http->Routes(), *sessions, *limiter);
    // Handlers may hold a raw this, as those of AccountService do, so the modules get their final
    // address before Register runs.
    auto modules = std::make_shared<Services>(*context, *settlement);
    modules->Register(router);
    // A shared_ptr<void> remembers how to destroy a Services, so the header can own the modules
    // without knowing the type.
    services = modules;
    http->Routes().Get("/health", [](const httplib::Request&, httplib::Response& response) {
        ApiRouter::Write(response, ApiReply::Ok("ok"));
    });
    // An empty folder setting skips the mount silently; a folder that cannot be mounted only costs
    // a warning.
    if (!options.contentDir.empty() && !http->MountContent(options.contentDir)) {
        spdlog::warn("content folder {} does not exist; /content/ is not served",
                     options.contentDir);
    }
    if (options.dev) RegisterDevEndpoints(router);
}

void Server::RegisterDevEndpoints(ApiRouter& router) {
    outbox->Register(router);
    router.Post("/dev/clock/advance", [this](const ApiRequest& form, const httplib::Request&) {
        // The largest jump is 315,360,000 seconds, ten years of 365 days. The sweep that follows
        // settles time-outs made due by the jump before the reply goes out.
        clock.Advance(form.Integer("seconds", 0, 10LL * 365 * 86400));
        const int changed = SweepNow();
        return ApiReply::Ok(
            "Clock advanced",
            {{"now", clock.Now()}, {"offset", clock.Offset()}, {"races_changed", changed}});
    });
    router.Get("/dev/clock", [this](const ApiRequest&, const httplib::Request&) {
        return ApiReply::Ok("Clock", {{"now", clock.Now()}, {"offset", clock.Offset()}});
    });
}

}  // namespace KorvaneServer
