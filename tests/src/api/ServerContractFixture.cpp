/*
 * Starts a server inside the test process, points the client's build settings at it and runs
 * client operations to their end. SetUp writes the certificate, the room secret and any settings
 * to files before the server starts, and takes the port from Start before the base address can be
 * set. Call turns the callbacks into a returned reply, and SignUpThroughTheClient uses it to leave
 * a signed-in player in GameConstants. The raw client talks to the same server beside the
 * APIManager.
 */
#include "tests/src/api/ServerContractFixture.h"

#include "api/records/SignUpDataParser.h"
#include "api/records/VerifyOtpDataParser.h"
#include "server/testing/TestCertificate.h"
#include "tests/src/api/CertificatePin.h"

#include <spdlog/spdlog.h>

#include <filesystem>
#include <fstream>

namespace Korvane::Tests {

void ServerContract::SetUp() {
    ApiTest::SetUp();
    spdlog::set_level(spdlog::level::warn);
    const std::filesystem::path dir = folder.Root() / "server";
    std::filesystem::create_directories(dir);
    const auto certificate = KorvaneServer::Testing::TestCertificate::Create(dir.string());
    KorvaneServer::ServerOptions options;
    options.dev = true;
    // Port 0 lets the system pick a free one; Start returns the port really used.
    options.port = 0;
    options.dbPath = (dir / "server.db").string();
    options.certPath = certificate.certPath;
    options.keyPath = certificate.keyPath;
    // A secret shared with a room service, so race requests come with their join ticket.
    options.roomSecretPath = (dir / "rooms.secret").string();
    options.roomSecretRequired = true;
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // server reads it.
    std::ofstream(options.roomSecretPath) << std::string(64, 'c') << "\n";
    if (!settings.empty()) {
        options.configPath = (dir / "settings.json").string();
        std::ofstream(options.configPath) << settings.dump();
    }
    // The release build's identity, so the server is asked as the shipped client asks it.
    std::ifstream buildFile(platform::BuildSettings::DefaultBuildFile());
    // The last two arguments turn exceptions off and allow comments. An unreadable file therefore
    // gives a discarded value, which the is_object check below catches.
    const nlohmann::json release = nlohmann::json::parse(buildFile, nullptr, false, true);
    ASSERT_TRUE(release.is_object()) << platform::BuildSettings::DefaultBuildFile();
    for (const char* key : {"certificateFingerprint", "applicationKey", "appVersion", "packageId"})
        platform::BuildSettings::Set(key, release.value(key, nlohmann::json()));
    server = std::make_unique<KorvaneServer::Server>(options);
    const int port = server->Start();
    const std::string base = "https://127.0.0.1:" + std::to_string(port);
    platform::BuildSettings::Set("productionBaseUrl", base);
    platform::BuildSettings::Set("stagingBaseUrl", base);
    // The pin is taken from the certificate made for this run, so it has to be set again whenever
    // a new one is created.
    platform::BuildSettings::Set("pinnedPublicKeys", {PinOfCertificateFile(certificate.certPath)});
    raw = std::make_unique<Raw>(port, certificate.certPath);
}

void ServerContract::TearDown() {
    // The client side goes first, while the server can still answer; the server ends last, after
    // the raw client.
    ApiTest::TearDown();
    raw.reset();
    server.reset();
}

std::optional<std::string> ServerContract::Call(const Start& start) {
    Outcome outcome;
    start(Manager(), outcome.OnSuccess(), outcome.OnFailed());
    // Pump runs until one of the two callbacks has come or it gives up. A reply that refuses the
    // request still counts as success here; judging its status is left to the caller.
    if (!Pump([&] { return outcome.Done(); })) {
        ADD_FAILURE() << "no answer";
        return std::nullopt;
    }
    EXPECT_EQ(outcome.failures, 0) << outcome.text;
    if (outcome.failures > 0) return std::nullopt;
    return outcome.text;
}

std::int64_t ServerContract::SignUpThroughTheClient(const std::string& phone,
                                                    const std::string& playerName) {
    GameConstants::UserMobileNumber = phone;
    const Korvane::SignUp form{"Player " + playerName, playerName, phone,
                               playerName + "@example.com", ""};
    const auto sent =
        Read<SignUpDataParser>(Call([&](APIManager& m, auto s, auto f) { m.SignUp(form, s, f); }));
    // value_or gives an empty record if there is no payload, so a failed sign-up shows as a
    // mismatch and not as a crash.
    EXPECT_EQ(sent.Data.value_or(SignupData{}).Phone, phone);
    const std::string code = raw->OutboxCode(phone);
    EXPECT_FALSE(code.empty()) << "no code in the outbox for " << phone;
    const auto verified = Read<VerifyOtpDataParser>(
        Call([&](APIManager& m, auto s, auto f) { m.VerifyOTP(code, s, f); }));
    const VerifyOtpData data = verified.Data.value_or(VerifyOtpData{});
    EXPECT_FALSE(data.AuthKey.empty());
    EXPECT_GT(data.UserId, 0);
    // Later operations act for this player through these globals, so they are set only once the
    // code has been verified.
    GameConstants::AuthKey = data.AuthKey;
    GameConstants::UserId = std::to_string(data.UserId);
    GameConstants::PlayerName = data.PlayerName;
    return data.UserId;
}

ServerContract::Raw::Player ServerContract::Opponent(const std::string& phone,
                                                     const std::string& rupees) {
    // The name ends in the last four digits: "9123400012" gives "rival0012". The number must have
    // at least four characters, or substr throws.
    Raw::Player player = raw->SignUp(phone, "rival" + phone.substr(phone.size() - 4));
    raw->Deposit(player, rupees);
    return player;
}

}  // namespace Korvane::Tests
