/*
 * Composes a picture from the sprites and text of three widgets and writes it out as a PNG.
 * SetShareImage first puts the rank, period and player name into the widgets; SaveShareImage then
 * paints whatever they hold, so calling it alone repeats the last choice. The painting goes into
 * rtPoster, and a second, opaque copy of it is what reaches the disk.
 */
#include "screens/ShareRank.h"

#include "core/GameConstants.h"
#include "platform/engine/DataFolder.h"
#include "platform/engine/Log.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/render/PicturePainter.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"

#include <fmt/format.h>

#include <chrono>
#include <ctime>

namespace Korvane::UI {
namespace {

// One tick is 100 nanoseconds, so a second holds ten million of them.
constexpr long long TICKS_PER_SECOND = 10'000'000;
// 719,162 days lie between 0001-01-01 and 1970-01-01; times 86,400 seconds and 10,000,000 ticks
// that gives this number.
constexpr long long TICKS_AT_UNIX_EPOCH = 621'355'968'000'000'000;  ///< 1970-01-01 in ticks

// Where the period picture and the name sit on the poster, in poster pixels from the top left.
constexpr platform::Rect PERIOD_AREA{24, 24, 128, 128};
// The area is 448 wide and starts at 32, so it ends at 480 and leaves the same 32 pixel margin on
// the right of the 512 pixel poster.
constexpr platform::Rect NAME_AREA{32, 400, 448, 72};
constexpr int NAME_PIXELS = 44;

}  // namespace

void ShareRank::OnCreate() {
    instance = this;
    rtPoster = platform::Picture(POSTER_SIZE, POSTER_SIZE, platform::Color::Black());
}

void ShareRank::OnDestroy() {
    // Another instance may have taken the slot since, and its pointer must survive this one's end.
    if (instance == this) instance = nullptr;
}

void ShareRank::SetShareImage(int64_t rank, int filter) {
    // The lower bound is tested before the cast to size_t, where a negative rank would turn into a
    // huge number. Ranks count from 1 and the list from 0, so rank 2 takes sprite 1.
    if (rank >= 1 && rank <= 3 && static_cast<size_t>(rank) <= rankShareSprites.size() &&
        shareRankBg)
        shareRankBg->SetSprite(rankShareSprites[static_cast<size_t>(rank - 1)]);
    if (filter < 0 || filter > 2) return;
    if (shareRankTime && static_cast<size_t>(filter) < rankShareTimeSprites.size())
        shareRankTime->SetSprite(rankShareTimeSprites[static_cast<size_t>(filter)]);
    myRank = static_cast<int>(rank);
    if (shareRankName) shareRankName->SetText(GameConstants::PlayerName);
}

void ShareRank::PaintPoster() {
    // Starting from a fresh black picture removes the previous poster. The draws then stack in
    // order, the background first, so that it can't cover the period picture or the name.
    rtPoster = platform::Picture(POSTER_SIZE, POSTER_SIZE, platform::Color::Black());
    const float size = static_cast<float>(POSTER_SIZE);
    if (shareRankBg && !shareRankBg->sprite.empty())
        platform::PicturePainter::Draw(
            rtPoster, platform::PicturePainter::Load(shareRankBg->sprite), {0, 0, size, size});
    if (shareRankTime && !shareRankTime->sprite.empty())
        platform::PicturePainter::Draw(
            rtPoster, platform::PicturePainter::Load(shareRankTime->sprite), PERIOD_AREA);
    if (shareRankName)
        platform::PicturePainter::DrawText(rtPoster, shareRankName->text, "bold", NAME_PIXELS,
                                           NAME_AREA, platform::Color::White());
}

std::string ShareRank::SaveShareImage() {
    PaintPoster();
    // The shared file is opaque RGB, read from the poster's full size.
    platform::Picture picture(POSTER_SIZE, POSTER_SIZE);
    // Forces the alpha byte to 0xFF and keeps the colour bits: 0x80123456 becomes 0xFF123456.
    for (int y = 0; y < POSTER_SIZE; ++y)
        for (int x = 0; x < POSTER_SIZE; ++x)
            picture.SetArgb(x, y, 0xFF000000u | (rtPoster.GetArgb(x, y) & 0x00FFFFFFu));
    // The rank follows the ticks without a separator, so rank 2 simply adds a final digit 2.
    const std::string path =
        fmt::format("{}/{}{}.png", platform::DataFolder::Path().string(), LocalTicks(), myRank);
    if (!picture.SavePng(path)) return {};
    platform::Log::Info("Saved file to: {}", path);
    return path;
}

long long ShareRank::LocalTicks() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    // Only the UTC offset is taken from the local calendar time; the fraction of a second comes
    // from now.
    localtime_r(&seconds, &local);
    const long long sinceEpoch =
        duration_cast<duration<long long, std::ratio<1, TICKS_PER_SECOND>>>(now.time_since_epoch())
            .count();
    // tm_gmtoff is in seconds east of UTC, daylight saving included. One hour ahead adds
    // 36,000,000,000 ticks.
    return TICKS_AT_UNIX_EPOCH + sinceEpoch +
           static_cast<long long>(local.tm_gmtoff) * TICKS_PER_SECOND;
}

}  // namespace Korvane::UI

using Korvane::UI::ShareRank;
KV_REGISTER_COMPONENT(ShareRank, f.Field("rankShareSprites", &ShareRank::rankShareSprites),
                      f.Field("rankShareTimeSprites", &ShareRank::rankShareTimeSprites),
                      f.Field("shareRankBg", &ShareRank::shareRankBg),
                      f.Field("shareRankTime", &ShareRank::shareRankTime),
                      f.Field("shareRankName", &ShareRank::shareRankName),
                      f.Field("myRank", &ShareRank::myRank));
