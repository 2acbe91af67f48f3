#pragma once
// Draws the UI's draw list over the frame: every batch bottom-up, each graphic with its theme
// look (rounded fills, gradients, borders, shadows; pictures; text in runs with the markup's
// colours), the canvas groups' alpha, the pressed and disabled looks of the widget on the
// graphic's object, and a blinking caret in a focused input field. A frame is recorded as a
// list of quads first and drawn from it, so the renderer can keep a frame whose list has not
// changed instead of filling every pixel of it again.
#include "platform/engine/Color.h"
#include "platform/render/GlProgram.h"
#include "platform/render/GlTextCache.h"
#include "platform/render/GlTextureCache.h"
#include "platform/render/GlUiCommand.h"
#include "platform/widgets/TextRun.h"
#include "platform/widgets/UiPlacement.h"

#include <optional>
#include <vector>

namespace platform {

class Graphic;
class Image;
class RawImage;
class Text;
class UiTheme;
struct UiDrawList;
struct UiLook;

class GlUiPainter {
public:
    /// Needs a current GL context; `error` set when the shaders do not build.
    explicit GlUiPainter(std::string& error);
    ~GlUiPainter();
    GlUiPainter(const GlUiPainter&) = delete;
    GlUiPainter& operator=(const GlUiPainter&) = delete;

    /// Record() then Play(). `seconds` drives the caret's blink.
    void Draw(const UiDrawList& list, int width, int height, double seconds);
    /// Turns the draw list into this frame's quads (making the text and picture textures it
    /// needs, so a current context is still needed), drawing nothing.
    void Record(const UiDrawList& list, int width, int height, double seconds);
    /// Pixels of the frame, x0 and y0 in, x1 and y1 out (origin lower left).
    struct PixelBox {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool Empty() const { return x1 <= x0 || y1 <= y0; }
    };
    /// Draws the recorded quads over the current framebuffer; with `only`, just the quads
    /// reaching into that box, cut to it.
    void Play(const PixelBox* only = nullptr);
    /// Where the recorded quads paint differently from those played last: empty when they
    /// are the same, nothing when the frame's size changed or nothing was played yet.
    std::optional<PixelBox> ChangedPixels() const;
    GlTextCache& text() { return texts; }
    GlTextureCache& pictures() { return images; }

private:
    struct Shape {
        Rect box;          ///< local units
        Color color;       ///< top (or flat) colour
        Color bottom;      ///< bottom colour of a gradient
        float radius = 0;  ///< local units
        float border = 0;  ///< local units
        Color borderColor;
        unsigned texture = 0;
        float uv[4] = {0, 0, 1, 1};  ///< offset and scale in the texture
        int fillMethod = -1;         ///< -1: no fill cut
        int fillOrigin = 0;
        float fillAmount = 1;
        bool fillClockwise = true;
    };

    void DrawImage(const Image& image, const UiPlacement& placement, float alpha);
    void DrawRawImage(const RawImage& image, const UiPlacement& placement, float alpha);
    /// Returns the caret's place: the end of the last line, in local units (x, bottom, height).
    Rect DrawText(const Text& text, const UiPlacement& placement, float alpha);
    /// The label's font size in canvas units: its own, or its style's when it keeps the default.
    int FontUnits(const Text& text) const;
    GlTextCache::FontKey FontKeyFor(const Text& text, const TextRun& run, int pixels) const;
    /// Text::PreferredHeight with these fonts: the lines at that width times the line height.
    float MeasureHeight(const Text& text, float widthUnits);
    void DrawCaretIfFocused(const Text& text, const UiPlacement& placement, const Rect& caret,
                            float alpha);
    void DrawShape(const Shape& shape, const Affine2D& toScreen);
    void DrawShadow(const Rect& box, float radius, float softness, Color color,
                    const Affine2D& toScreen);
    /// The quad's corners and its map to the screen.
    void DrawQuad(GlUiCommand& command, const Rect& rect, const Affine2D& toScreen);
    Color FillOf(const Graphic& graphic, const UiLook* look) const;

    /// The shader's modes, then a rounded shape and a picture cut to a fill amount.
    enum Mode {
        ROUNDED = 0,
        PICTURE = 1,
        TEXT = 2,
        SHADOW = 3,
        SQUARE = 4,
        ROUNDED_FILLED = 5,
        PICTURE_FILLED = 6,
        MODES = 7
    };
    /// Where each uniform of a program lives (-1: not used by it).
    struct Locations {
        int screen = -1, texture = -1, rect = -1, linear = -1, offset = -1, pixelsPerUnit = -1,
            box = -1, radius = -1, color = -1, bottom = -1, border = -1, borderColor = -1,
            softness = -1, uv = -1, fill = -1, fillAmount = -1;
    };
    /// A new quad of `mode` and `kind` in the recorded list, clipped as the current item.
    GlUiCommand& Add(Mode mode, GlUiCommand::Kind kind);
    /// Binds the program of a mode while playing; uniforms then go to it.
    const Locations& Use(int mode);
    void PlayOne(const GlUiCommand& command, const Locations& at);
    /// The pixels a quad can touch: its corners on the screen, cut to its clip.
    PixelBox Bounds(const GlUiCommand& command) const;

    GlProgram programs[MODES];
    Locations locations[MODES];
    int currentMode = -1;
    int screenWidth = 0;  ///< pixels, of the frame being recorded
    int screenHeight = 0;
    int playedWidth = 0;  ///< pixels, of the frame played last
    int playedHeight = 0;
    bool playedAny = false;
    std::vector<GlUiCommand> recorded;
    std::vector<GlUiCommand> played;
    bool clipped = false;  ///< the clip of the item being recorded
    int clip[4] = {0, 0, 0, 0};
    unsigned vao = 0;
    unsigned vbo = 0;
    GlTextCache texts;
    GlTextureCache images;
    const UiTheme& theme;
    double now = 0;
};

}  // namespace platform
