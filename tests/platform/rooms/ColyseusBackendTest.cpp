// The connection's ends on the real service: nobody listening, and the service stopping and
// starting again on its port.
#include "platform/rooms/ColyseusBackend.h"
#include "platform/rooms/RoomClient.h"
#include "platform/rooms/RoomProtocol.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "ColyseusWorld.h"
#include "RoomServiceProcess.h"
#include "RoomWatch.h"

namespace platform::test {
namespace {

/// A loopback port that nothing listens on.
uint16_t UnusedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed port asks the system to pick a free one at bind; getsockname then tells which.
    // The socket never listens, so a connection to that port finds nobody.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    // getsockname reads this as the buffer's size and writes back the length it used.
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    // The socket address holds the port in network byte order.
    return ntohs(address.sin_port);
}

std::unique_ptr<RoomClient> ClientOn(Engine& engine, uint16_t port) {
    ColyseusBackend::Settings settings;
    settings.port = port;
    auto client = std::make_unique<RoomClient>(engine, std::make_unique<ColyseusBackend>(settings));
    client->joinTicket = RoomServiceProcess::Ticket();
    return client;
}

TEST(ColyseusBackendIntegration, NobodyListeningIsAnExceptionOnConnect) {
    Engine engine;
    auto client = ClientOn(engine, UnusedPort());
    // Attached before Connect, so that no event of the attempt is missed.
    RoomWatch watch(*client);
    // True means only that the attempt began; the failure arrives later, while the engine is
    // ticked.
    ASSERT_TRUE(client->Connect());
    ASSERT_TRUE(PumpRealtime(
        engine, [&] { return !watch.disconnects.empty(); }, 5));
    EXPECT_EQ(watch.disconnects.back(), DisconnectCause::ExceptionOnConnect);
    EXPECT_EQ(client->State(), ClientState::Disconnected);
}

TEST(ColyseusBackendIntegration, AStoppedServiceDisconnectsAndAPlainReconnectFollowsItsRestart) {
    auto service = RoomServiceProcess::Start();
    // A machine without the service's tools skips the test instead of failing it.
    if (!service)
        GTEST_SKIP() << "the room service did not start (it needs node and npm ci in rooms/)";
    // Kept for the restart: the client's settings hold this port for good, so the new service must
    // come up on it.
    const uint16_t port = service->Port();
    Engine engine;
    auto client = ClientOn(engine, port);
    RoomWatch watch(*client);
    client->appVersion = "restart-" + std::to_string(::getpid());
    ASSERT_TRUE(client->Connect());
    ASSERT_TRUE(PumpRealtime(
        engine, [&] { return client->IsConnectedAndReady(); }, 5));
    RoomOptions options;
    options.playerTtl = 60000;
    ASSERT_TRUE(client->CreateRoom(std::nullopt, options));
    ASSERT_TRUE(PumpRealtime(
        engine, [&] { return client->InRoom(); }, 5));
    // Copied while the client is still in the room, since the rejoin needs the name after the
    // connection is gone.
    const std::string name = client->CurrentRoom()->name;

    // An exit status of 0 means the service shut down by itself; a child killed by a signal does
    // not report 0.
    EXPECT_EQ(service->Stop(), 0);
    ASSERT_TRUE(PumpRealtime(
        engine, [&] { return !watch.disconnects.empty(); }, 5));
    EXPECT_EQ(watch.disconnects.back(), DisconnectCause::DisconnectByServerLogic)
        << "closed with 4201";
    ASSERT_TRUE(client->Reconnect());
    // Waits for a second entry, because the list is no longer empty after the first disconnect and
    // its last cause would be the old one.
    ASSERT_TRUE(PumpRealtime(
        engine, [&] { return watch.disconnects.size() == 2; }, 5));
    EXPECT_EQ(watch.disconnects.back(), DisconnectCause::ExceptionOnConnect);

    // The old process was stopped above, so its port is free before the new one starts; the
    // assignment then drops the old object.
    service = RoomServiceProcess::Start(port);
    ASSERT_TRUE(service) << "the port was taken meanwhile";
    ASSERT_TRUE(client->Reconnect());
    ASSERT_TRUE(PumpRealtime(
        engine, [&] { return client->IsConnectedAndReady(); }, 5));
    // The request is accepted, and the refusal comes back as a join failure event.
    ASSERT_TRUE(client->RejoinRoom(name));
    ASSERT_TRUE(PumpRealtime(
        engine, [&] { return !watch.joinFailures.empty(); }, 5));
    EXPECT_EQ(watch.joinFailures.back(), rooms::matchmaking::ROOM_UNAVAILABLE)
        << "the room went with the service";
}

}  // namespace
}  // namespace platform::test
