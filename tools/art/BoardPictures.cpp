/*
 * Paints the leaderboard pictures from simple shapes with fixed pixel coordinates. BoardPictures
 * pairs each output path with a function that paints it, so nothing is drawn until such a function
 * is called. Medal is shared by the small medal pictures and the posters, and Badge supplies the
 * disc under every period badge. Later fills cover earlier ones, so the order of the calls is part
 * of each picture, and y grows downwards.
 */
#include "tools/art/BoardPictures.h"

#include <array>
#include <cmath>

namespace Korvane::Art {
namespace {

constexpr int MEDAL_SIZE = 96;    ///< pixels, square
constexpr int POSTER_SIZE = 512;  ///< pixels, square
constexpr int BADGE_SIZE = 160;   ///< pixels, square
constexpr float PI = 3.14159265f;

// Set through Rgba::Hex, which is not constexpr, so the painters must not be called from another
// file's static initialiser.
const Rgba WHITE = Rgba::Hex("#FFFFFF");
const Rgba NIGHT = Rgba::Hex("#0A1228");

struct MedalLook {
    const char* light;
    const char* dark;
};
// Indexed by place - 1. The colours stay as text so that the table can be constexpr; Medal
// converts them.
constexpr std::array<MedalLook, 3> MEDALS{
    {{"#FFD966", "#E0A100"}, {"#E6EBF2", "#9AA6B8"}, {"#F0A872", "#B2612A"}}};

// A digit 1, 2 or 3 from strokes, `height` pixels tall, centred on `at`.
Shape Digit(int digit, Point at, float height, float thickness) {
    const float w = height * 0.55f, h = height / 2;
    // Maps a grid with x from -0.5 to 0.5 and y from -1 (top) to 1 (bottom) to pixels. At height
    // 30.6 the digit is 30.6 * 0.55 = 16.8 pixels wide.
    auto p = [&](float x, float y) { return Point{at.x + x * w, at.y + y * h}; };
    auto stroke = [&](Point a, Point b) { return Segment(a, b, thickness); };
    if (digit == 1)
        return Union(stroke(p(0.1f, -1), p(0.1f, 1)), stroke(p(-0.35f, -0.6f), p(0.1f, -1)));
    const Shape top = stroke(p(-0.5f, -1), p(0.5f, -1));
    if (digit == 2)
        return Union(Union(top, stroke(p(0.5f, -1), p(0.5f, 0))),
                     Union(Union(stroke(p(0.5f, 0), p(-0.5f, 0)), stroke(p(-0.5f, 0), p(-0.5f, 1))),
                           stroke(p(-0.5f, 1), p(0.5f, 1))));
    // Any digit other than 1 and 2 ends up here and is drawn as a 3.
    return Union(Union(top, stroke(p(0.5f, -1), p(0.5f, 1))),
                 Union(stroke(p(-0.3f, 0), p(0.5f, 0)), stroke(p(-0.5f, 1), p(0.5f, 1))));
}

// A medal on a ribbon, centred on `at`, `radius` pixels, with its place written on it.
void Medal(Canvas& canvas, Point at, float radius, int place) {
    // `place` must be 1 to 3; there is no check before the lookup.
    const MedalLook& look = MEDALS[static_cast<size_t>(place - 1)];
    const float r = radius;
    // The ribbons come before the disc, which hides their lower ends: those corners are at most
    // about 0.67 r from the centre.
    canvas.Fill(Polygon({{at.x - r * 0.75f, at.y - r * 1.9f},
                         {at.x - r * 0.2f, at.y - r * 1.9f},
                         {at.x + r * 0.25f, at.y - r * 0.6f},
                         {at.x - r * 0.3f, at.y - r * 0.6f}}),
                Rgba::Hex("#2F55C4"));
    canvas.Fill(Polygon({{at.x + r * 0.75f, at.y - r * 1.9f},
                         {at.x + r * 0.2f, at.y - r * 1.9f},
                         {at.x - r * 0.25f, at.y - r * 0.6f},
                         {at.x + r * 0.3f, at.y - r * 0.6f}}),
                Rgba::Hex("#FF7A1A"));
    canvas.FillVertical(Circle(at, r), Rgba::Hex(look.light), Rgba::Hex(look.dark), at.y - r,
                        at.y + r);
    canvas.Fill(Ring(at, r * 0.78f, r * 0.08f), WHITE.WithAlpha(0.55f));
    canvas.Fill(Digit(place, at, r * 0.9f, r * 0.1f), NIGHT);
}

Canvas MedalPicture(int place) {
    Canvas canvas(MEDAL_SIZE, MEDAL_SIZE);
    // With radius 34 the ribbon starts at 58 - 1.9 * 34 = -6.6, above the canvas, so it runs off
    // the top edge, while the disc ends at 92 of 96.
    Medal(canvas, {48, 58}, 34, place);
    return canvas;
}

// A poster of a place: a night sky with rays behind a large medal and a band for the name.
Canvas Poster(int place) {
    Canvas canvas(POSTER_SIZE, POSTER_SIZE);
    const Shape all = RoundBox({256, 256}, {256, 256}, 0);
    canvas.FillVertical(all, Rgba::Hex("#1B3478"), NIGHT, 0, POSTER_SIZE);
    for (int ray = 0; ray < 16; ++ray) {
        // Rays start every pi/8 and are pi/16 wide, so rays and gaps are equal and 16 of them
        // close the circle. Their length of 420 reaches past the farthest corner, about 387 away.
        const float a = static_cast<float>(ray) * PI / 8, b = a + PI / 16;
        canvas.Fill(Polygon({{256, 290},
                             {256 + 420 * std::cos(a), 290 + 420 * std::sin(a)},
                             {256 + 420 * std::cos(b), 290 + 420 * std::sin(b)}}),
                    WHITE.WithAlpha(0.06f));
    }
    Medal(canvas, {256, 300}, 92, place);
    canvas.Fill(RoundBox({256, 436}, {230, 38}, 19), Rgba::Hex("#FF7A1A"));
    constexpr float CELL = 16;
    // The divisor has to match CELL: 512 / 16 = 32 columns fill the width, and two rows fill y =
    // 480 to 512.
    for (int column = 0; column < POSTER_SIZE / 16; ++column)
        for (int row = 0; row < 2; ++row)
            canvas.Fill(RoundBox({CELL * (static_cast<float>(column) + 0.5f),
                                  480 + CELL * (static_cast<float>(row) + 0.5f)},
                                 {CELL / 2, CELL / 2}, 0),
                        (row + column) % 2 == 0 ? WHITE : NIGHT);
    return canvas;
}

// The period badges: a sun for the day, a week of bars, a month's calendar.
Canvas Badge() {
    Canvas canvas(BADGE_SIZE, BADGE_SIZE);
    canvas.FillVertical(Circle({80, 80}, 78), Rgba::Hex("#FFFFFF"), Rgba::Hex("#DCE4F5"), 0,
                        BADGE_SIZE);
    return canvas;
}

Canvas DailyBadge() {
    Canvas canvas = Badge();
    for (int ray = 0; ray < 8; ++ray) {
        const float a = static_cast<float>(ray) * PI / 4;
        canvas.Fill(Segment({80 + 34 * std::cos(a), 80 + 34 * std::sin(a)},
                            {80 + 54 * std::cos(a), 80 + 54 * std::sin(a)}, 5),
                    Rgba::Hex("#F2A100"));
    }
    canvas.Fill(Circle({80, 80}, 24), Rgba::Hex("#FFC83D"));
    return canvas;
}

Canvas WeeklyBadge() {
    Canvas canvas = Badge();
    for (int day = 0; day < 7; ++day) {
        const float x = 38 + static_cast<float>(day) * 14;
        // The remainder gives uneven but fixed heights: the tops are 104, 67, 80, 93, 56, 69 and
        // 82 above a base at 112. The shortest bar has a half height of 4, just enough for its
        // corner radius.
        const float top = 104 - static_cast<float>((day * 37) % 50);
        canvas.Fill(RoundBox({x, (top + 112) / 2}, {5, (112 - top) / 2}, 4),
                    day == 6 ? Rgba::Hex("#FF7A1A") : Rgba::Hex("#2F55C4"));
    }
    return canvas;
}

Canvas MonthlyBadge() {
    Canvas canvas = Badge();
    canvas.Fill(RoundBox({80, 84}, {46, 40}, 8), Rgba::Hex("#2F55C4"));
    // Starts at y = 64 while the blue body starts at 44, which leaves a 20 pixel header.
    canvas.Fill(RoundBox({80, 92}, {40, 28}, 4), WHITE);
    // Four columns by three rows, with integer division picking the row. Cell 9 is column 1, row
    // 2, so the highlighted day is centred on (71, 108).
    for (int cell = 0; cell < 12; ++cell)
        canvas.Fill(RoundBox({53 + static_cast<float>(cell % 4) * 18,
                              76 + static_cast<float>(cell / 4) * 16},
                             {6, 5}, 2),
                    cell == 9 ? Rgba::Hex("#FF7A1A") : Rgba::Hex("#9AA6B8"));
    canvas.Fill(Segment({60, 38}, {60, 50}, 4), NIGHT);
    canvas.Fill(Segment({100, 38}, {100, 50}, 4), NIGHT);
    return canvas;
}

}  // namespace

std::vector<Picture> BoardPictures() {
    return {
        {"boards/Medal1.png", [] { return MedalPicture(1); }},
        {"boards/Medal2.png", [] { return MedalPicture(2); }},
        {"boards/Medal3.png", [] { return MedalPicture(3); }},
        {"boards/Poster1.png", [] { return Poster(1); }},
        {"boards/Poster2.png", [] { return Poster(2); }},
        {"boards/Poster3.png", [] { return Poster(3); }},
        {"boards/PeriodDaily.png", DailyBadge},
        {"boards/PeriodWeekly.png", WeeklyBadge},
        {"boards/PeriodMonthly.png", MonthlyBadge},
    };
}

}  // namespace Korvane::Art
