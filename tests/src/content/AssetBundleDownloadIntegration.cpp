// The whole download path against the real reference server on loopback, serving the game's
// own pack build: a fresh cache downloads with rising progress and passes on, a second run
// finds nothing to download and passes at once, and the road of a race comes from the pack.
#include "content/GameContent.h"
#include "platform/assets/PackHold.h"
#include "platform/engine/GameObject.h"
#include "server/Server.h"
#include "server/testing/TestCertificate.h"
#include "tests/src/api/CertificatePin.h"
#include "tests/src/content/DownloadSceneFixture.h"
#include "track/BlockGenerator.h"
#include "track/ThemeLoader.h"

#include <spdlog/spdlog.h>

namespace Korvane::ContentTest {
namespace {

using UISystem::ScreenName;

// Adds a real KorvaneServer to the download scene. SetUp fills `base` and `pin` but starts no
// content system, so a test calls StartContent(base, pin) itself before it asks for content or
// loads the scene.
class AssetBundleDownloadIntegration : public DownloadSceneFixture {
protected:
    void SetUp() override {
        // The base fixture comes first because it makes the folder and builds the packs the server
        // is about to serve.
        DownloadSceneFixture::SetUp();
        spdlog::set_level(spdlog::level::warn);
        fs::create_directories(folder / "server");
        const auto certificate =
            KorvaneServer::Testing::TestCertificate::Create((folder / "server").string());
        KorvaneServer::ServerOptions options;
        options.dev = true;
        // Port 0 lets the system pick a free port; Start() returns the number that goes into
        // `base`.
        options.port = 0;
        options.dbPath = (folder / "server/server.db").string();
        options.certPath = certificate.certPath;
        options.keyPath = certificate.keyPath;
        options.contentDir = Packs().string();
        server = std::make_unique<KorvaneServer::Server>(options);
        base = "https://127.0.0.1:" + std::to_string(server->Start());
        pin = Korvane::Tests::PinOfCertificateFile(certificate.certPath);
        ASSERT_FALSE(pin.empty());
    }
    void TearDown() override {
        // The hook is static, so a loader wired by one test would otherwise stay in place for the
        // next.
        ThemeLoader::instantiateByKey = nullptr;
        // The base fixture destroys the content system, so this runs while the server it talks to
        // still exists.
        DownloadSceneFixture::TearDown();
        server.reset();
    }

    std::unique_ptr<KorvaneServer::Server> server;
    std::string base;
    std::string pin;
};

TEST_F(AssetBundleDownloadIntegration, AFreshCacheDownloadsThenPassesAndASecondRunPassesAtOnce) {
    StartContent(base, pin);
    LoadScene();
    float last = 0;
    bool sawMegabytes = false;
    // The condition runs once before each frame. It compares progress with the previous frame's
    // value, so `last` ends as the progress seen when the screen passed on.
    ASSERT_TRUE(RunUntil([&] {
        const float now = AssetBundlePreLoader::Instance->progress;
        EXPECT_GE(now, last);
        last = now;
        // Or-ing keeps a single sighting of the slash, even if later texts have none.
        sawMegabytes |= Shown("Percent").find('/') != std::string::npos;
        return Current(ScreenName::SignupScreen);
    })) << Shown("Log")
        << " " << AssetBundlePreLoader::Instance->failure;
    EXPECT_FLOAT_EQ(last, 1.0f);
    EXPECT_TRUE(sawMegabytes);

    StartContent(base, pin);  // a later run over the same cache
    auto size = content->GetDownloadSize({"Themes", "Vehicles"});
    ASSERT_TRUE(RunUntil([&] { return size.IsDone(); }));
    ASSERT_TRUE(size.Result().Ok()) << size.Result().Error();
    // Zero is expected because StartContent replaced the content system but kept the cache folder
    // the first run filled.
    EXPECT_EQ(size.Result().Value(), 0u);
    LoadScene();
    // The catalog check takes as many frames as the machine's load makes it: count the others.
    int framesNotOnTheNetwork = 0;
    ASSERT_TRUE(RunUntil([&] {
        // Frames with a request in flight are left out, so a slow catalog answer cannot use up the
        // limit of 10 below.
        if (client.InFlight() == 0) ++framesNotOnTheNetwork;
        return Current(ScreenName::SignupScreen);
    }));
    EXPECT_LE(framesNotOnTheNetwork, 10) << "nothing to download, yet the screen waited";
    EXPECT_EQ(AssetBundlePreLoader::Instance->totalDownloadSize, "") << "a download ran";
}

TEST_F(AssetBundleDownloadIntegration, TheRoadOfARaceComesFromTheDownloadedPack) {
    StartContent(base, pin);
    GameContent::WireThemeLoader();
    // No scene and so no preloader runs here; the test does the catalog steps by hand, and the
    // update takes the list the check returned.
    auto check = content->CheckForCatalogUpdates();
    ASSERT_TRUE(RunUntil([&] { return check.IsDone(); }));
    ASSERT_TRUE(check.Result().Ok()) << check.Result().Error();
    auto update = content->UpdateCatalogs(check.Result().Value());
    ASSERT_TRUE(RunUntil([&] { return update.IsDone(); }));
    ASSERT_TRUE(update.Result().Ok()) << update.Result().Error();

    platform::GameObject* holder = platform::GameObject::Create("ThemeLoader");
    auto* loader = holder->AddComponent<ThemeLoader>();
    BlockGenerator* generator = nullptr;
    std::string failure;
    bool done = false;
    // The lambda captures nothing and gets pointers as parameters: the closure is a temporary that
    // is gone after this statement, while parameters are copied into the coroutine's frame and
    // survive each suspension.
    loader->StartTask([](ThemeLoader* themes, BlockGenerator** out, std::string* why,
                         bool* finished) -> platform::Task<void> {
        auto made = co_await themes->SetTheme(ThemeType::City);
        if (made)
            *out = made.Value();
        else
            *why = made.Error();
        *finished = true;
    }(loader, &generator, &failure, &done));
    // `done` is set last in the task, so once it is true either `generator` or `failure` has been
    // filled in.
    ASSERT_TRUE(RunUntil([&] { return done; }));
    ASSERT_NE(generator, nullptr) << failure;
    EXPECT_NE(generator->gameObject().GetComponent<platform::PackHold>(), nullptr)
        << "the generator was not made from a pack";
}

}  // namespace
}  // namespace Korvane::ContentTest
