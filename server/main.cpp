// korvane-server: the reference game server the client runs against on one machine.
#include "server/Server.h"
#include "server/admin/AdminCommand.h"

#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#include <pthread.h>
#include <csignal>
#include <cstdio>
#include <iostream>

namespace {

bool ParseListen(const std::string& text, std::string& host, int& port) {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    host = text.substr(0, colon);
    try {
        std::size_t used = 0;
        port = std::stoi(text.substr(colon + 1), &used);
        // stoi stops at the first character that is not a digit, so "8443x" uses 4 of 5 characters
        // and is refused here. An empty or overflowing port makes stoi throw instead.
        return used == text.size() - colon - 1 && port >= 0 && port <= 65535;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Handled before CLI11 sees the arguments: the command gets what follows "admin" and the
    // server is never started.
    if (argc > 1 && std::string(argv[1]) == "admin") {
        return KorvaneServer::AdminCommand::Run({argv + 2, argv + argc}, std::cout, std::cerr);
    }
    CLI::App app{
        "korvane-server: the reference game server (korvane-server admin --help: the "
        "operator's withdrawal decisions)"};
    KorvaneServer::ServerOptions options;
    std::string listen = "127.0.0.1:8443";
    app.add_flag("--dev", options.dev,
                 "development mode: outbox, gateway simulator, clock and withdrawal endpoints");
    app.add_option("--listen", listen, "address and port to listen on (port 0: any free port)");
    app.add_option("--db", options.dbPath, "SQLite database file");
    app.add_option("--content", options.contentDir, "folder served at /content/");
    app.add_option("--config", options.configPath, "JSON settings laid over the built-in ones");
    app.add_option("--cert", options.certPath, "TLS certificate (PEM)");
    app.add_option("--key", options.keyPath, "TLS private key (PEM)");
    // The callback runs only when the option is given, which is how an explicitly named secret
    // file becomes required while the default path does not.
    app.add_option("--room-secret", options.roomSecretPath,
                   "file with the secret shared with the room service (default "
                   "var/rooms.secret)")
        ->each([&options](const std::string&) { options.roomSecretRequired = true; });
    app.add_flag("--access-log", options.accessLog, "log method, path and status of each request");
    app.add_option("--seed-players", options.seedPlayers,
                   "with --dev: seed this many players (once per database)")
        ->check(CLI::Range(std::int64_t{0}, std::int64_t{10'000'000}));
    app.add_option("--seed-races", options.seedRaces,
                   "with --dev: completed races for money between the seeded players")
        ->check(CLI::Range(std::int64_t{0}, std::int64_t{100'000'000}));
    app.add_option("--seed-random", options.seedRandom, "the seed of the seeded players and races");
    CLI11_PARSE(app, argc, argv);
    if (!ParseListen(listen, options.host, options.port)) {
        std::fprintf(stderr, "korvane-server: --listen wants HOST:PORT, got %s\n", listen.c_str());
        return 2;
    }

    // Signals are taken by one thread with sigwait, never by a handler inside the server.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Must come before the Server is built: threads inherit the mask of the thread that creates
    // them, and an unblocked one could receive SIGTERM and end the process without Stop.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // Otherwise writing to a connection the peer has closed could kill the process; ignored, the
    // write fails with an error.
    std::signal(SIGPIPE, SIG_IGN);

    try {
        KorvaneServer::Server server(options);
        const int port = server.Start();
        std::printf("korvane-server listening on https://%s:%d%s\n", options.host.c_str(), port,
                    options.dev ? " (dev)" : "");
        // Stdout is fully buffered when it is a pipe, so without the flush a waiting parent
        // process would not see this line while main sits in sigwait.
        std::fflush(stdout);
        int received = 0;
        sigwait(&signals, &received);
        spdlog::info("stopping on signal {}", received);
        server.Stop();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "korvane-server: %s\n", e.what());
        return 1;
    }
    return 0;
}
