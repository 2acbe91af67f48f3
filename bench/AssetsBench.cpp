// A 50 MB pack from the reference server over loopback: the content system's whole path
// (download to the cache, SHA-256 check, opening the pack, reading its entry) beside the same
// load from the cache, a bare HTTP download of the same file to disk and hashing the file
// alone, all in the same run.
#include "platform/assets/ContentCatalog.h"
#include "platform/assets/ContentSystem.h"
#include "platform/assets/PackHash.h"
#include "platform/engine/Log.h"
#include "platform/engine/Simulation.h"
#include "platform/http/HttpClient.h"
#include "server/Server.h"
#include "server/testing/TestCertificate.h"

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace platform;

// 52,428,800 bytes of payload. The zip file is slightly larger because of its headers; the
// throughput figures count the payload.
constexpr std::uint64_t PACK_BYTES = 50ull * 1024 * 1024;

// The server's certificate is generated for the run by TestCertificate, so the benchmarks' clients
// take whatever certificate the loopback server presents.
class AcceptAny : public CertificateHandler {
public:
    bool ValidateCertificate(std::span<const std::uint8_t>) override { return true; }
};

// One server and one 50 MB pack for the whole run.
struct Site {
    fs::path folder;
    std::unique_ptr<KorvaneServer::Server> server;
    std::string base;
    ContentCatalog catalog;

    // The order matters: the pack has to be on disk before its size and hash are taken, the
    // catalog needs both, and the server starts last, on a content folder that is already
    // complete.
    Site() {
        spdlog::set_level(spdlog::level::warn);
        Log::SetConsoleEnabled(false);
        // The random suffix gives a run its own folder, so the destructor of one run does not
        // delete the files of another.
        folder = fs::temp_directory_path() /
                 ("korvane-assets-bench-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder / "content/packs");
        WritePack(folder / "content/packs/Big.zip");
        ContentCatalog::Pack pack;
        pack.name = "Big";
        pack.address = "/content/packs/Big.zip";
        pack.size = fs::file_size(folder / "content/packs/Big.zip");
        pack.sha256 = PackHash::OfFile(folder / "content/packs/Big.zip").Value();
        catalog.id = "bench";
        catalog.packs.emplace("Big", pack);
        // The key is the name LoadAssets is called with; it leads to the pack "Big", and the zip
        // entry inside that pack has the same name.
        catalog.keys.emplace("big/blob.bin", "Big");
        // Computed once the pack and the key are in the catalog, and before ToJson writes the
        // catalog out.
        catalog.version = catalog.ComputeVersion();
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the server starts.
        std::ofstream(folder / "content/catalog.json") << catalog.ToJson();

        const auto certificate = KorvaneServer::Testing::TestCertificate::Create(folder.string());
        KorvaneServer::ServerOptions options;
        options.dev = true;
        // Port 0 is the usual way to ask the system for a free port, so the base address is built
        // from the port that Start returns.
        options.port = 0;
        options.dbPath = (folder / "server.db").string();
        options.certPath = certificate.certPath;
        options.keyPath = certificate.keyPath;
        options.contentDir = (folder / "content").string();
        server = std::make_unique<KorvaneServer::Server>(options);
        base = "https://127.0.0.1:" + std::to_string(server->Start());
    }
    // The server goes first because its database, certificate and content all lie in the folder
    // that is removed next.
    ~Site() {
        server.reset();
        fs::remove_all(folder);
    }

    // Stored, not deflated: random bytes do not compress, and the point is the transfer.
    static void WritePack(const fs::path& file) {
        // zip_source_buffer is called with 0 as its last argument, so it neither copies nor frees
        // these bytes; they must stay alive until zip_close has written the archive.
        static std::string bytes(PACK_BYTES, '\0');
        // A fixed seed makes the pack's bytes, and so the work, the same in each run.
        std::mt19937_64 random(1);
        // Fills eight bytes per draw. The size is a multiple of 8, so 6,553,600 draws cover the
        // buffer and leave no zero tail.
        for (size_t i = 0; i + 8 <= bytes.size(); i += 8) {
            const std::uint64_t value = random();
            std::memcpy(&bytes[i], &value, 8);
        }
        int error = 0;
        zip* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        const zip_int64_t index = zip_file_add(archive, "big/blob.bin", source, 0);
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
        // libzip writes the archive out here, so the file's size and hash can be taken only after
        // this call.
        zip_close(archive);
    }
};

// Built by whichever benchmark calls it first, before that benchmark's timed loop, then shared by
// the others until the process exits.
Site& TheSite() {
    static Site site;
    return site;
}

// Alternates a wait of at most 2 ms for the transport with one simulation step until done() is
// true. It has no time limit of its own, so the condition must become true on failure as well as
// on success.
template <typename Done>
void Pump(Simulation& sim, HttpClient& client, Done done) {
    while (!done()) {
        client.WaitForCompletion(0.002);
        sim.Step();
    }
}

void BM_ContentSystemDownloadAndVerify(benchmark::State& state) {
    Site& site = TheSite();
    Simulation sim(60);
    HttpClient client(sim.engine());
    for (auto _ : state) {
        state.PauseTiming();
        // Without this, a later iteration would find the pack left by the one before and measure
        // no download.
        fs::remove_all(site.folder / "cache");
        ContentSystemOptions options;
        options.baseAddress = site.base;
        options.cacheFolder = site.folder / "cache";
        options.http = &client;
        options.certificateHandler = [] { return std::make_shared<AcceptAny>(); };
        ContentSystem content(sim.engine(), options);
        auto update = content.UpdateCatalogs({"bench"});
        // The catalog update is finished while the clock is paused, so the timed part starts with
        // the catalog known and covers the pack alone.
        Pump(sim, client, [&] { return update.IsDone(); });
        state.ResumeTiming();
        auto load = content.LoadAssets({"big/blob.bin"});
        Pump(sim, client, [&] { return load.IsDone(); });
        if (!load.Result().Ok()) state.SkipWithError(load.Result().Error().c_str());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * PACK_BYTES));
}
// Wall time is the measure here, because the CPU time of the calling thread would leave out the
// time spent waiting for the transfer.
BENCHMARK(BM_ContentSystemDownloadAndVerify)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same load from a cache filled by the benchmark above, in a new run: the hash check and
// reading the 50 MB entry, without the transfer.
void BM_ContentSystemLoadFromCache(benchmark::State& state) {
    // Nothing here clears the cache or updates the catalogs, so this relies on the download
    // benchmark having run earlier in the same process. Benchmarks run in the order they are
    // registered; a filter that selects this one alone leaves the cache unfilled.
    Site& site = TheSite();
    Simulation sim(60);
    HttpClient client(sim.engine());
    for (auto _ : state) {
        state.PauseTiming();
        ContentSystemOptions options;
        options.baseAddress = site.base;
        options.cacheFolder = site.folder / "cache";
        options.http = &client;
        options.certificateHandler = [] { return std::make_shared<AcceptAny>(); };
        ContentSystem content(sim.engine(), options);
        state.ResumeTiming();
        auto load = content.LoadAssets({"big/blob.bin"});
        Pump(sim, client, [&] { return load.IsDone(); });
        if (!load.Result().Ok()) state.SkipWithError(load.Result().Error().c_str());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * PACK_BYTES));
}
BENCHMARK(BM_ContentSystemLoadFromCache)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareHttpDownload(benchmark::State& state) {
    Site& site = TheSite();
    Simulation sim(60);
    HttpClient client(sim.engine());
    // Iterations write to the same path, outside the cache folder, so the content system's files
    // are not touched.
    const fs::path target = site.folder / "bare.zip";
    for (auto _ : state) {
        HttpRequest request;
        request.method = HttpMethod::Get;
        request.url = site.base + "/content/packs/Big.zip";
        request.downloadPath = target.string();
        request.certificateHandler = std::make_shared<AcceptAny>();
        // Empty until the callback runs, so it doubles as the completion flag. The callback holds
        // it by reference, which is why Pump has to finish before the iteration's scope ends.
        std::optional<HttpResponse> reply;
        client.Send(std::move(request), [&](HttpResponse r) { reply = std::move(r); });
        Pump(sim, client, [&] { return reply.has_value(); });
        if (!reply->Succeeded()) state.SkipWithError(reply->error.c_str());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * PACK_BYTES));
}
BENCHMARK(BM_BareHttpDownload)->Unit(benchmark::kMillisecond)->UseRealTime();

// Hashes the file in the server's content folder directly, so neither the network nor the cache
// takes part.
void BM_HashOnly(benchmark::State& state) {
    Site& site = TheSite();
    for (auto _ : state)
        benchmark::DoNotOptimize(PackHash::OfFile(site.folder / "content/packs/Big.zip"));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * PACK_BYTES));
}
BENCHMARK(BM_HashOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
