/*
 * Paints the avatars, switches, invitation card, theme thumbnails and chevron tile, and joins them
 * with the board pictures in one list. AllPictures stores functions, so a picture is painted only
 * when its entry is called. Avatars start from Disc and themes from ThemeCard, which takes the
 * scenery as a callback; Helmet serves both an avatar and the invitation. Shapes are layered in
 * call order, so moving a fill can hide or uncover another.
 */
#include "tools/art/Pictures.h"

#include "tools/art/BoardPictures.h"

#include <cmath>
#include <tuple>

namespace Korvane::Art {
namespace {

constexpr int AVATAR_SIZE = 192;                        ///< pixels, square
constexpr float MID = AVATAR_SIZE / 2.0f;               ///< pixels
constexpr int SWITCH_WIDTH = 192, SWITCH_HEIGHT = 96;   ///< pixels
constexpr int CARD_WIDTH = 256, CARD_HEIGHT = 160;      ///< pixels
constexpr int THEME_WIDTH = 240, THEME_HEIGHT = 160;    ///< pixels
// Shared by ThemeCard and the sceneries, so moving it shifts ground, road top and most of the
// scenery together; the plain numbers in the shapes stay where they are.
constexpr float HORIZON = 108;                          ///< pixels from the top
constexpr int CHEVRON_WIDTH = 32, CHEVRON_HEIGHT = 16;  ///< pixels, one tile of a band

const Rgba WHITE = Rgba::Hex("#FFFFFF");
const Rgba NIGHT = Rgba::Hex("#0A1228");
const Rgba GOLD = Rgba::Hex("#FFC83D");

/// A side view of a racing helmet around the origin, facing right, about 120 px across.
void Helmet(Canvas& canvas, Point at, float scale, bool facingLeft, Rgba shell, Rgba stripe) {
    // The shapes are built around the origin facing right and only then scaled, mirrored and moved
    // by Placed. Dome and chin span x = -62 to 58, hence 120 pixels at scale 1 and about 74 at
    // 0.62.
    const Shape dome = Intersect(Circle({-4, 0}, 58), Above(34));
    const Shape body = Union(dome, RoundBox({26, 24}, {32, 14}, 12));
    const Shape band = Intersect(Intersect(dome, Ring({-4, 0}, 42, 14)), Above(-2));
    // The circle is 6 pixels smaller than the dome's and shares its centre, so a rim of shell
    // stays visible in front of the visor.
    const Shape visor = Intersect(RoundBox({28, -2}, {30, 15}, 13), Circle({-4, 0}, 52));
    auto place = [&](const Shape& shape) { return Placed(shape, at, scale, facingLeft); };
    // The shadow is the body moved down, painted first so that the shell covers all but its lower
    // edge. The offset is scaled too, to suit small helmets.
    canvas.Fill(Placed(body, {at.x, at.y + 5 * scale}, scale, facingLeft), NIGHT.WithAlpha(0.25f));
    canvas.Fill(place(body), shell);
    canvas.Fill(place(band), stripe);
    canvas.Fill(place(visor), NIGHT);
    canvas.Fill(place(RoundBox({32, -8}, {14, 3.5f}, 3.5f)), WHITE.WithAlpha(0.4f));
}

/// The avatar's round backdrop: a disc with a soft vertical gradient.
Canvas Disc(const char* top, const char* bottom) {
    Canvas canvas(AVATAR_SIZE, AVATAR_SIZE);
    // One pixel less than half the canvas, which leaves room for the smoothed edge.
    canvas.FillVertical(Circle({MID, MID}, MID - 1), Rgba::Hex(top), Rgba::Hex(bottom), 0,
                        AVATAR_SIZE);
    return canvas;
}

Canvas HelmetAvatar() {
    Canvas canvas = Disc("#FF7A1A", "#F25C05");
    Helmet(canvas, {MID - 4, MID + 2}, 1.0f, false, WHITE, Rgba::Hex("#2F55C4"));
    return canvas;
}

Canvas SmileAvatar() {
    Canvas canvas = Disc("#2BC48A", "#1E9E6E");
    canvas.Fill(Circle({MID, MID}, 62), GOLD);
    canvas.Fill(Circle({76, 82}, 9), NIGHT);
    canvas.Fill(Circle({116, 82}, 9), NIGHT);
    // Only the part of the ring below y = 106 is kept, 8 pixels under its centre, which leaves a
    // smiling arc.
    canvas.Fill(Intersect(Ring({MID, 98}, 32, 10), Below(106)), NIGHT);
    return canvas;
}

Canvas StarAvatar() {
    Canvas canvas = Disc("#7B4DFF", "#5A2FD6");
    std::vector<Point> corners;
    for (int i = 0; i < 10; ++i) {
        const float radius = i % 2 == 0 ? 64.0f : 27.0f;
        // Starts at -90 degrees, straight up as y grows downwards, and turns 36 degrees per
        // corner. Even corners are tips and odd ones notches: corner 0 is (96, 38), corner 1 about
        // (112, 80).
        const float angle = -1.5707963f + static_cast<float>(i) * 0.6283185f;
        // The centre sits 6 pixels low because a five-pointed star reaches less far down than up:
        // it then spans y = 38 to about 154, even around the middle.
        corners.push_back({MID + radius * std::cos(angle), MID + 6 + radius * std::sin(angle)});
    }
    canvas.Fill(Polygon(corners), GOLD);
    return canvas;
}

Canvas BoltAvatar() {
    Canvas canvas = Disc("#2F55C4", "#24449E");
    canvas.Fill(
        Polygon({{106, 30}, {60, 104}, {90, 104}, {76, 162}, {136, 82}, {104, 82}, {128, 30}}),
        GOLD);
    return canvas;
}

Canvas FlagAvatar() {
    Canvas canvas = Disc("#E5484D", "#B8323A");
    canvas.Fill(Segment({58, 44}, {58, 156}, 6), WHITE);
    constexpr float LEFT = 66, TOP = 48, CELL = 19;  ///< pixels
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column) {
            // Cells touch without gaps: the first is centred on (75.5, 57.5), and the flag covers
            // x = 66 to 142 and y = 48 to 105.
            const Point center{LEFT + CELL * (static_cast<float>(column) + 0.5f),
                               TOP + CELL * (static_cast<float>(row) + 0.5f)};
            canvas.Fill(RoundBox(center, {CELL / 2, CELL / 2}, 0),
                        (row + column) % 2 == 0 ? WHITE : NIGHT);
        }
    return canvas;
}

Canvas WheelAvatar() {
    Canvas canvas = Disc("#7C8AB0", "#56628A");
    const Point center{MID, MID};
    canvas.Fill(Ring(center, 54, 18), WHITE);
    canvas.Fill(Segment({44, MID}, {148, MID}, 8), WHITE);
    canvas.Fill(Segment(center, {MID, 148}, 8), WHITE);
    canvas.Fill(Circle(center, 18), WHITE);
    canvas.Fill(Circle(center, 9), Rgba::Hex("#FF7A1A"));
    return canvas;
}

Canvas CrownAvatar() {
    Canvas canvas = Disc("#FF5C9A", "#D63A78");
    canvas.Fill(
        Polygon({{48, 134}, {46, 70}, {74, 100}, {96, 56}, {118, 100}, {146, 70}, {144, 134}}),
        GOLD);
    // Its top at y = 130 overlaps the crown's lower edge at 134, so no seam shows between them.
    canvas.Fill(RoundBox({MID, 140}, {50, 10}, 4), GOLD);
    // Each ball sits 4 pixels above a point of the crown and comes last, to lie over the gold.
    for (const Point tip : {Point{46, 66}, Point{96, 52}, Point{146, 66}})
        canvas.Fill(Circle(tip, 8), WHITE);
    return canvas;
}

Canvas InitialAvatar() {
    Canvas canvas = Disc("#19B5D9", "#0F8DB0");
    canvas.Fill(Segment({72, 54}, {72, 138}, 12), WHITE);
    canvas.Fill(Segment({80, 98}, {124, 54}, 12), WHITE);
    // Begins close to the upper arm, which passes through (88, 90), so the strokes join into one
    // letter.
    canvas.Fill(Segment({88, 92}, {126, 138}, 12), WHITE);
    return canvas;
}

/// The settings switch: green with the knob on the right when on, grey with it on the left
/// when off, and the I / O marks so that the state does not rest on colour alone.
Canvas Switch(bool on) {
    Canvas canvas(SWITCH_WIDTH, SWITCH_HEIGHT);
    // A corner radius equal to the half height makes the ends full half circles, centred on x = 48
    // and x = 144.
    const Shape track = RoundBox({96, 48}, {94, 46}, 46);
    if (on)
        canvas.FillVertical(track, Rgba::Hex("#34D399"), Rgba::Hex("#1E9E6E"), 0, SWITCH_HEIGHT);
    else
        canvas.FillVertical(track, Rgba::Hex("#5A6180"), Rgba::Hex("#444A66"), 0, SWITCH_HEIGHT);
    // The knob shares its centre with the track's end, which leaves an even 8 pixel rim. The mark
    // goes at the opposite end, where the knob does not cover it.
    const float knobX = on ? 144.0f : 48.0f;
    if (on)
        canvas.Fill(Segment({50, 32}, {50, 64}, 5), WHITE);
    else
        canvas.Fill(Ring({144, 48}, 14, 6), Rgba::Hex("#C9CEE0"));
    canvas.Fill(Circle({knobX, 51}, 38), NIGHT.WithAlpha(0.3f));
    canvas.Fill(Circle({knobX, 48}, 38), WHITE);
    return canvas;
}

/// The picture shared with an invitation: two riders' helmets face to face over a bolt, on a
/// card with a chequered edge.
Canvas InviteCard() {
    Canvas canvas(CARD_WIDTH, CARD_HEIGHT);
    const Shape card = RoundBox({128, 80}, {127, 79}, 24);
    canvas.FillVertical(card, Rgba::Hex("#2F55C4"), Rgba::Hex("#1B3478"), 0, CARD_HEIGHT);
    constexpr float CELL = 16;  ///< pixels
    for (int column = 0; column < CARD_WIDTH / 16; ++column)
        for (int row = 0; row < 2; ++row) {
            const Point center{CELL * (static_cast<float>(column) + 0.5f),
                               128 + CELL * (static_cast<float>(row) + 0.5f)};
            // Cutting each cell to the card keeps the bottom corners round.
            canvas.Fill(Intersect(card, RoundBox(center, {CELL / 2, CELL / 2}, 0)),
                        (row + column) % 2 == 0 ? WHITE : NIGHT);
        }
    Helmet(canvas, {66, 66}, 0.62f, false, Rgba::Hex("#FF7A1A"), WHITE);
    // Mirrored around x = 128, as 66 and 190 are both 62 away. The helmets leave about x = 102 to
    // 154 free, and the bolt takes 112 to 146.
    Helmet(canvas, {190, 66}, 0.62f, true, WHITE, Rgba::Hex("#FF7A1A"));
    canvas.Fill(
        Polygon({{132, 28}, {112, 70}, {126, 70}, {118, 106}, {146, 60}, {132, 60}, {144, 28}}),
        GOLD);
    return canvas;
}

/// A theme's thumbnail: its sky and its ground on a rounded card, the scenery drawn over them.
Canvas ThemeCard(const char* skyTop, const char* skyBottom, const char* ground,
                 const std::function<void(Canvas&)>& scenery) {
    Canvas canvas(THEME_WIDTH, THEME_HEIGHT);
    const Shape card = RoundBox({120, 80}, {119, 79}, 18);
    // The gradient fills the whole card but ends at the horizon; the ground then covers what lies
    // below.
    canvas.FillVertical(card, Rgba::Hex(skyTop), Rgba::Hex(skyBottom), 0, HORIZON);
    canvas.Fill(Intersect(card, Below(HORIZON)), Rgba::Hex(ground));
    // Called once, after the ground and before the road, so the road runs over the scenery.
    // Scenery is not cut to the card, so new shapes have to keep clear of the rounded corners.
    scenery(canvas);
    // The road every theme shares, narrowing to the horizon.
    canvas.Fill(Intersect(card, Polygon({{104, HORIZON}, {136, HORIZON}, {176, 160}, {64, 160}})),
                Rgba::Hex("#3A3F55"));
    // The nearer mark is wider and longer than the far one, to match the road, which widens from
    // 32 to 112 pixels.
    canvas.Fill(Polygon({{118, 120}, {122, 120}, {123, 132}, {117, 132}}), WHITE);
    canvas.Fill(Polygon({{116, 142}, {124, 142}, {126, 158}, {114, 158}}), WHITE);
    return canvas;
}

Canvas CityTheme() {
    return ThemeCard("#4A7BD8", "#A9C8F5", "#5B6B7A", [](Canvas& canvas) {
        const Rgba tower = Rgba::Hex("#2B3552");
        // Each entry is centre x, top y and half width. The box runs from the top to the horizon:
        // for top 46 its centre is 77 and its half height 31.
        for (const auto& [x, top, half] : std::vector<std::tuple<float, float, float>>{
                 {34, 46, 16}, {70, 28, 14}, {168, 38, 18}, {206, 56, 16}})
            canvas.Fill(RoundBox({x, (top + HORIZON) / 2}, {half, (HORIZON - top) / 2}, 2), tower);
        // Gives window rows at y = 60, 74 and 88; 102 is already excluded. The columns belong to
        // the towers at x = 34 and 168, and the other two stay dark.
        for (float y = 60; y < HORIZON - 6; y += 14)
            for (const float x : {30.0f, 38.0f, 164.0f, 172.0f})
                canvas.Fill(RoundBox({x, y}, {2.5f, 3}, 1), GOLD);
    });
}

Canvas ForestTheme() {
    return ThemeCard("#6FB6E8", "#CDEBF7", "#2F7D3A", [](Canvas& canvas) {
        // Spaced 32 apart, with 120 left out because the road meets the horizon there.
        for (const float x : {24.0f, 56.0f, 88.0f, 152.0f, 184.0f, 216.0f}) {
            // The trunk spans y = 94 to 110: the foliage, painted next, hides its top 4 pixels,
            // and its foot stands just below the horizon.
            canvas.Fill(RoundBox({x, HORIZON - 6}, {3, 8}, 1), Rgba::Hex("#6B4A2B"));
            canvas.Fill(
                Polygon({{x, HORIZON - 58}, {x + 18, HORIZON - 10}, {x - 18, HORIZON - 10}}),
                Rgba::Hex("#1F6B32"));
        }
    });
}

Canvas SnowTheme() {
    return ThemeCard("#8FA8C8", "#DCE6F2", "#F4F8FC", [](Canvas& canvas) {
        canvas.Fill(Polygon({{0, HORIZON}, {60, 40}, {120, HORIZON}}), Rgba::Hex("#7D8FAF"));
        canvas.Fill(Polygon({{90, HORIZON}, {170, 30}, {240, HORIZON}}), Rgba::Hex("#6A7C9C"));
        // The cap follows the slopes: 16 pixels below the peak the mountain is about 14 wide on
        // either side, hence 46 and 74.
        canvas.Fill(Polygon({{60, 40}, {74, 56}, {46, 56}}), WHITE);
        canvas.Fill(Polygon({{170, 30}, {188, 50}, {152, 50}}), WHITE);
    });
}

Canvas DesertTheme() {
    return ThemeCard("#F2A34A", "#FBE3A8", "#E0B36A", [](Canvas& canvas) {
        canvas.Fill(Circle({188, 44}, 18), Rgba::Hex("#FFF3C4"));
        const Rgba cactus = Rgba::Hex("#3F8A4A");
        // The foot is 6 pixels below the horizon, so the cactus stands on the ground and not on
        // its edge.
        canvas.Fill(Segment({46, HORIZON - 40}, {46, HORIZON + 6}, 6), cactus);
        canvas.Fill(Segment({36, HORIZON - 28}, {36, HORIZON - 14}, 4), cactus);
        canvas.Fill(Segment({36, HORIZON - 14}, {46, HORIZON - 14}, 4), cactus);
        canvas.Fill(Polygon({{150, HORIZON}, {196, 84}, {240, HORIZON}}), Rgba::Hex("#C98F4A"));
    });
}

/// One tile of a band of chevrons pointing right, gold on clear; tiles side by side seamlessly.
Canvas Chevron() {
    Canvas canvas(CHEVRON_WIDTH, CHEVRON_HEIGHT);
    // The shape keeps to x = 6 to 24 and y = 2 to 14, so no chevron is cut at a tile's edge, and
    // neighbours are 14 clear pixels apart from tip to back corner.
    canvas.Fill(Polygon({{6, 2}, {14, 2}, {24, 8}, {14, 14}, {6, 14}, {16, 8}}), GOLD);
    return canvas;
}

}  // namespace

std::vector<Picture> AllPictures() {
    std::vector<Picture> pictures{
        {"avatars/Helmet.png", HelmetAvatar},
        {"avatars/Smile.png", SmileAvatar},
        {"avatars/Star.png", StarAvatar},
        {"avatars/Bolt.png", BoltAvatar},
        {"avatars/Flag.png", FlagAvatar},
        {"avatars/Wheel.png", WheelAvatar},
        {"avatars/Crown.png", CrownAvatar},
        {"avatars/Initial.png", InitialAvatar},
        {"settings/SwitchOn.png", [] { return Switch(true); }},
        {"settings/SwitchOff.png", [] { return Switch(false); }},
        {"Invite.png", InviteCard},
        {"themes/City.png", CityTheme},
        {"themes/Forest.png", ForestTheme},
        {"themes/Snow.png", SnowTheme},
        {"themes/Desert.png", DesertTheme},
        {"ui/Chevron.png", Chevron},
    };
    // The returned list is a temporary that lives until the loop ends, so its entries can be moved
    // out instead of copied.
    for (Picture& board : BoardPictures())
        pictures.push_back(std::move(board));
    return pictures;
}

}  // namespace Korvane::Art
