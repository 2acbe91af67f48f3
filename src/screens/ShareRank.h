#pragma once
// The rank poster a leaderboard shares: a medal background for ranks 1 to 3, a picture of the
// period and the player's name, painted into a 512 x 512 picture and saved as a PNG in the data
// folder. One per scene that shows leaderboards, reachable as `instance`.
#include "platform/engine/Component.h"
#include "platform/render/Picture.h"

#include <string>
#include <vector>

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace Korvane::UI {

class ShareRank : public platform::Component {
public:
    static constexpr int POSTER_SIZE = 512;  ///< pixels, square

    static inline ShareRank* instance = nullptr;

    std::vector<std::string> rankShareSprites;      ///< backgrounds of ranks 1 to 3
    std::vector<std::string> rankShareTimeSprites;  ///< pictures of the periods 0 to 2
    platform::Image* shareRankBg = nullptr;
    platform::Image* shareRankTime = nullptr;
    platform::Text* shareRankName = nullptr;
    platform::Picture rtPoster;  ///< what the poster was last painted into
    int myRank = 0;

    /// Takes a rank of 1 to 3 and a period filter of 0 to 2; other values leave the poster.
    void SetShareImage(int64_t rank, int filter);
    /// Paints the poster, saves it as "<data folder>/<local time in ticks><rank>.png" and
    /// returns that path (empty when it cannot be written).
    std::string SaveShareImage();

    void OnCreate() override;
    void OnDestroy() override;

    /// The local time as ticks: 100-nanosecond steps since 0001-01-01 00:00 local time.
    static long long LocalTicks();

private:
    void PaintPoster();
};

}  // namespace Korvane::UI
