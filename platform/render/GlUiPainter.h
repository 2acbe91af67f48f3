#pragma once
// Draws the UI's draw list over the frame: every batch bottom-up, each graphic with its theme
// look (rounded fills, gradients, borders, shadows; pictures; text in runs with the markup's
// colours), the canvas groups' alpha, the pressed and disabled looks of the widget on the
// graphic's object, and a blinking caret in a focused input field.
#include "platform/engine/Color.h"
#include "platform/render/GlProgram.h"
#include "platform/render/GlTextCache.h"
#include "platform/render/GlTextureCache.h"
#include "platform/widgets/TextRun.h"
#include "platform/widgets/UiPlacement.h"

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

    /// `seconds` drives the caret's blink.
    void Draw(const UiDrawList& list, int width, int height, double seconds);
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
    void DrawQuad(const Rect& rect, const Affine2D& toScreen);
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
    /// Binds the program of a mode; uniforms then go to it.
    GlProgram& Use(Mode mode);

    GlProgram programs[MODES];
    GlProgram* current = nullptr;
    int screenWidth = 0;  ///< pixels, of the frame being drawn
    int screenHeight = 0;
    unsigned vao = 0;
    unsigned vbo = 0;
    GlTextCache texts;
    GlTextureCache images;
    const UiTheme& theme;
    double now = 0;
};

}  // namespace platform
