// Idle, half-open and slow connections hold no worker: a real client is answered at once, and
// connections that never finish their handshake are dropped.
#include "tests/server/ServerFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace KorvaneServer::Testing {
namespace {

class ServerConnections : public ServerFixture {
protected:
    ServerConnections() { settings = {{"tlsHandshakeSeconds", 1}, {"threads", 8}}; }
    ~ServerConnections() override {
        for (int fd : raw)
            close(fd);
    }

    /// A TCP connection that sends `bytes` and then nothing.
    int OpenRaw(const std::string& bytes) {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(Port()));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            close(fd);
            return -1;
        }
        if (!bytes.empty()) {
            EXPECT_EQ(send(fd, bytes.data(), bytes.size(), 0), ssize_t(bytes.size()));
        }
        raw.push_back(fd);
        return fd;
    }

    std::vector<int> raw;
};

TEST_F(ServerConnections, IdleAndHalfOpenConnectionsLeaveTheWorkersFree) {
    const std::string partialHello("\x16\x03\x01\x02\x00\x01", 6);
    for (int i = 0; i < 200; ++i)
        ASSERT_GE(OpenRaw(i % 2 == 0 ? "" : partialHello), 0) << i;
    // Twice as many keep-alive clients as workers, each idle after one request, and then one
    // more client: all are answered at once.
    const auto begin = std::chrono::steady_clock::now();
    std::vector<std::unique_ptr<ApiClient>> idle;
    for (int i = 0; i < 16; ++i) {
        idle.push_back(NewClient());
        ASSERT_EQ(idle.back()->Get("/health").Status(), 1);
    }
    std::unique_ptr<ApiClient> client = NewClient();
    EXPECT_EQ(client->Get("/health").Status(), 1);
    EXPECT_EQ(client->Before("get_cms_page", {{"page_code", "GAME_RULES"}}).Status(), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(2));

    // Each connection that never finished its handshake is closed by the server.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int fd : raw) {
        pollfd one{fd, POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            giveUp - std::chrono::steady_clock::now());
        ASSERT_GT(poll(&one, 1, static_cast<int>(std::max<std::int64_t>(0, left.count()))), 0);
        char byte = 0;
        EXPECT_LE(recv(fd, &byte, 1, 0), 0);
    }
    EXPECT_EQ(client->Get("/health").Status(), 1);
}

TEST_F(ServerConnections, ConnectionsBeyondTheCapAreClosedAtOnceAndSlotsComeBack) {
    Restart({{"maxConnections", 4}});
    for (int i = 0; i < 4; ++i)
        ASSERT_GE(OpenRaw(""), 0);
    const int beyond = OpenRaw("");
    ASSERT_GE(beyond, 0);
    pollfd one{beyond, POLLIN, 0};
    ASSERT_GT(poll(&one, 1, 10000), 0);
    char byte = 0;
    EXPECT_LE(recv(beyond, &byte, 1, 0), 0);
    // The four never finish their handshake; once they are dropped a client is served again.
    for (int i = 0; i < 4; ++i) {
        pollfd held{raw[static_cast<std::size_t>(i)], POLLIN, 0};
        ASSERT_GT(poll(&held, 1, 20000), 0);
    }
    EXPECT_EQ(NewClient()->Get("/health").Status(), 1);
}

}  // namespace
}  // namespace KorvaneServer::Testing
