// Resident memory of the client in a rendered race: the car race scene of the game with two
// networked cars (RaceBenchScene.h) drawn at 720x1280 offscreen with the in-race screen, for a
// race's worth of frames (KORVANE_BENCH_SECONDS, default 60 s at 60 fps). A program of its own,
// so that nothing but this scene is resident. Counters in MB: rss (at the end), peak (the
// process's high-water mark), and where the end's pages are: llvm (libLLVM's code and data,
// llvmpipe's shader compiler), heap (malloc's main heap), anon (other anonymous mappings:
// malloc's thread arenas and large blocks, thread stacks, llvmpipe's buffers), files (every
// other mapped file); malloc_used and malloc_free (what malloc hands out and what it holds
// unused, over all arenas); threads; textures (rendered text pieces held). The budget: peak at
// most 150 MB with llvmpipe's own thread count (no LP_NUM_THREADS set).
//
// Measured 2027-01-02 on a 15-core VM, 60 s races, three runs each interleaved, MB:
//   before: peak 151.5-152.8 (rss 149.5-151.0; llvm 54, files 42, heap 38, anon 17;
//           malloc_used 62.3, malloc_free 7.3)
//   after:  peak 144.2-145.5 (rss 142.4-143.8; anon 9.5, malloc_used 51.2)
// heaptrack of a 10 s race (peak heap 60 MB): 35 MB in Mesa (the hidden window's colour and
// depth buffers 7.6, the frame's own target 7.4, llvmpipe's binned scenes ~13), 18 MB of
// compiled shaders, 4.5 MB Bullet's pools. What did not matter here: MALLOC_ARENA_MAX=1
// (149.8 against 150.6 rss), LP_NUM_THREADS=2 against the default 15 (151.6 against 152.4
// peak), malloc_trim after the start (under 1 MB). LP_NUM_THREADS=0 reads 139 but draws on one
// thread. So the program sets no variable; the window and the pools are smaller instead.
#include "bench/RenderedRaceBench.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using namespace platform;

/// A "Name:   value kB" line of /proc/self/status, in MB.
double StatusMb(const std::string& name) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(name + ":", 0) == 0) return std::stod(line.substr(name.size() + 1)) / 1024;
    return 0;
}

struct Resident {
    double llvm = 0, heap = 0, anon = 0, files = 0;  ///< MB
};

Resident ResidentByMapping() {
    Resident out;
    std::ifstream in("/proc/self/smaps");
    std::string line, mapping;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        if (std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < 17) {
            std::istringstream fields(line);
            std::string range, perms, offset, device, inode;
            fields >> range >> perms >> offset >> device >> inode;
            mapping.clear();
            std::getline(fields >> std::ws, mapping);
            continue;
        }
        if (line.rfind("Rss:", 0) != 0) continue;
        const double mb = std::stod(line.substr(4)) / 1024;
        if (mapping.find("libLLVM") != std::string::npos)
            out.llvm += mb;
        else if (mapping == "[heap]")
            out.heap += mb;
        else if (mapping.empty() || mapping[0] == '[')
            out.anon += mb;
        else
            out.files += mb;
    }
    return out;
}

void BM_RaceMemory(benchmark::State& state) {
    Korvane::Bench::RenderedRaceBench race;
    const std::string failure = race.Start();
    if (!failure.empty()) return state.SkipWithError(failure.c_str());
    Korvane::Bench::RaceBenchScene& scene = race.scene;
    platform::GlRenderer& renderer = *race.renderer;
    const char* seconds = std::getenv("KORVANE_BENCH_SECONDS");
    const int frames = Korvane::Bench::RaceBenchScene::FPS * (seconds ? std::atoi(seconds) : 60);
    for (auto _ : state) {
        for (int i = 0; i < frames; ++i)
            scene.Frame();
        renderer.Finish();
    }
    const Resident resident = ResidentByMapping();
    const struct mallinfo2 heap = mallinfo2();
    state.counters["rss"] = StatusMb("VmRSS");
    state.counters["peak"] = StatusMb("VmHWM");
    state.counters["llvm"] = resident.llvm;
    state.counters["heap"] = resident.heap;
    state.counters["anon"] = resident.anon;
    state.counters["files"] = resident.files;
    state.counters["malloc_used"] = static_cast<double>(heap.uordblks + heap.hblkhd) / (1 << 20);
    state.counters["malloc_free"] = static_cast<double>(heap.fordblks) / (1 << 20);
    state.counters["threads"] = StatusMb("Threads") * 1024;
    state.counters["textures"] = static_cast<double>(renderer.textPieces());
    Connectivity::SetCurrent(nullptr);
    const char* threads = std::getenv("LP_NUM_THREADS");
    state.SetLabel(std::string("LP_NUM_THREADS=") + (threads ? threads : "(unset)"));
}
BENCHMARK(BM_RaceMemory)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
