#pragma once
// The order of the in-race rank panel, the same for cars and bikes: the vehicle further along the
// road first, each with the share of the road it has covered. Works on any vehicle component
// that has a Transform and the owner's PlayerName().
#include "platform/engine/Transform.h"

#include <cmath>
#include <string>
#include <vector>

namespace Korvane {

struct RankOrder {
    struct Rank {
        std::string name;    ///< empty: nobody in this place
        float progress = 0;  ///< 0 to 1 of the road
    };
    Rank first, second;

    /// `racers` in the scene (at most two are ranked) on a road of `blocks` blocks of 100 units.
    template <typename Vehicle>
    static RankOrder Of(const std::vector<Vehicle*>& racers, int blocks) {
        const float length = static_cast<float>(blocks) * 100.0f;
        auto rank = [length](const Vehicle& vehicle) {
            const float z = std::fabs(vehicle.transform().position().z);
            return Rank{vehicle.PlayerName(), length == 0 ? 0.0f : z / length};
        };
        RankOrder order;
        if (!racers.empty() && racers[0]) order.first = rank(*racers[0]);
        if (racers.size() >= 2 && racers[1]) {
            order.second = rank(*racers[1]);
            if (order.second.progress >= order.first.progress) std::swap(order.first, order.second);
        }
        return order;
    }
};

}  // namespace Korvane
