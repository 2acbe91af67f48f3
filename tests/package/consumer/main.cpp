// Runs one simulated second of an engine from the installed package.
#include "core/AppInfo.h"
#include "platform/engine/Simulation.h"

#include <cstdio>

int main() {
    platform::Simulation sim;
    sim.Simulate(1);
    std::printf("consumer ran %llu frames with korvane %s\n",
                static_cast<unsigned long long>(sim.engine().time.frameCount),
                std::string(Korvane::BuildVersion()).c_str());
    return sim.engine().time.frameCount == 60 ? 0 : 1;
}
