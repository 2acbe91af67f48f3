/*
 * Turns a UI draw list into flat quad records, then draws those records with one GL program per
 * shading mode. Recording walks the items in paint order, resolves style colours, fonts and
 * textures, and appends commands; playing sends each command's uniforms and draws a unit square.
 * The clip of the current item is held in members that Add() copies into each new command. The
 * order is Record(), then optionally ChangedPixels(), then Play(), because Play() swaps the
 * recorded list into the place of the played one. Text is laid out in pixels at its final size and
 * divided back into local units, so that the transform restores the exact pixel size.
 */
#include "platform/render/GlUiPainter.h"

#include "platform/engine/FrameProfiler.h"
#include "platform/engine/GameObject.h"
#include "platform/render/GlApi.h"
#include "platform/render/GlMeshes.h"
#include "platform/render/GlShaderSources.h"
#include "platform/render/TextLayout.h"
#include "platform/render/UiTheme.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/RawImage.h"
#include "platform/widgets/Selectable.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/UiDrawList.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Compared by value, so a label set to 14 on purpose also takes its style's size.
constexpr int DEFAULT_FONT_SIZE =
    14;  ///< Text's own default: a layout that keeps it takes the look's
constexpr double CARET_BLINK = 0.5;  ///< seconds on, then as long off

// Alpha is left out on purpose: a default colour that was merely faded still counts as the default
// and takes the style's colour.
bool SameRgb(Color a, Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

Color Times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Multiplies the alpha instead of replacing it: a colour at 0.5 with alpha 0.5 becomes 0.25.
Color WithAlpha(Color c, float alpha) {
    return {c.r, c.g, c.b, c.a * alpha};
}

// Pixels per local unit, from the area the matrix gives a unit square: 2 by 2 gives 2, and an
// uneven 4 by 1 gives 2 as well. Rotation does not change it, and the absolute value keeps
// mirrored matrices positive.
float UnitScale(const Affine2D& m) {
    return std::sqrt(std::fabs(m.Determinant()));
}

using PixelBox = GlUiPainter::PixelBox;

// Boxes that do not meet give x1 below x0 or y1 below y0, which Empty() reports; whoever needs a
// width has to clamp it to 0.
PixelBox Intersect(const PixelBox& a, const PixelBox& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// Empty boxes are passed over, so a default box at 0,0 does not stretch the result to the corner
// of the screen.
PixelBox Union(const PixelBox& a, const PixelBox& b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

/// Cuts drawing to a quad's clip (and to the part of the frame being drawn again, if only a
/// part is); one GL call per run of quads with the same cut.
class Scissor {
public:
    // Keeps the pointer, so the box must outlive this object.
    explicit Scissor(const PixelBox* only) : limit(only) {}
    // Remembers what it last told GL, so it relies on the scissor test being off at the start and
    // on nobody else changing it between quads.
    void Apply(const GlUiCommand& command) {
        if (!command.clipped && !limit) {
            if (on) glDisable(GL_SCISSOR_TEST);
            on = false;
            return;
        }
        const int* c = command.clip;
        // The command holds x, y, width and height, the box holds two corners: clip 10, 20, 30, 40
        // becomes 10..40 by 20..60. A limit ending at x 25 then leaves 10..25, a width of 15.
        PixelBox cut = command.clipped ? PixelBox{c[0], c[1], c[0] + c[2], c[1] + c[3]} : *limit;
        if (limit) cut = Intersect(cut, *limit);
        // GL refuses a negative size and would keep the previous box; a size of 0 lets nothing
        // through, which is right for a clip that misses the limit.
        const int box[4] = {cut.x0, cut.y0, std::max(0, cut.x1 - cut.x0),
                            std::max(0, cut.y1 - cut.y0)};
        if (!on) glEnable(GL_SCISSOR_TEST);
        if (!on || !std::equal(box, box + 4, current)) glScissor(box[0], box[1], box[2], box[3]);
        std::copy(box, box + 4, current);
        on = true;
    }
    // A scissor test left on would also cut later drawing and clears.
    ~Scissor() {
        if (on) glDisable(GL_SCISSOR_TEST);
    }

private:
    const PixelBox* limit;
    bool on = false;
    int current[4] = {0, 0, 0, 0};
};

void Copy(Color c, float (&to)[4]) {
    to[0] = c.r, to[1] = c.g, to[2] = c.b, to[3] = c.a;
}

void Copy(const Rect& r, float (&to)[4]) {
    to[0] = r.x, to[1] = r.y, to[2] = r.width, to[3] = r.height;
}

/// The widget a graphic shows when nothing else drives its tint: on its own object.
const Selectable* StateOwner(const Graphic& graphic) {
    // A widget that names a target graphic is passed over, even if the target is this graphic;
    // otherwise its state would be applied here a second time.
    const auto* selectable = graphic.gameObject().GetComponent<Selectable>();
    if (!selectable || selectable->targetGraphic) return nullptr;
    return selectable;
}

}  // namespace

// Stops at the first program that fails, with `error` set and neither the square nor the text
// measure made, so the caller must look at `error` before drawing.
GlUiPainter::GlUiPainter(std::string& error) : theme(UiTheme::Current()) {
    for (int mode = 0; mode < MODES; ++mode) {
        const bool filled = mode == ROUNDED_FILLED || mode == PICTURE_FILLED;
        // The filled modes reuse the plain shader mode with FILL set: mode 5 compiles as MODE 0
        // with FILL 1, mode 6 as MODE 1 with FILL 1, while mode 4 stays MODE 4 with FILL 0.
        const int shaderMode = mode == ROUNDED_FILLED   ? ROUNDED
                               : mode == PICTURE_FILLED ? PICTURE
                                                        : mode;
        // GLSL wants the #version line ahead of any other code, so the constants go between it and
        // the shared body.
        const std::string fragment =
            fmt::format("#version 330 core\nconst int MODE = {};\nconst int FILL = {};\n{}",
                        shaderMode, filled ? 1 : 0, shaders::UI_FRAGMENT_BODY);
        GlProgram& program = programs[mode];
        if (!program.Build(shaders::UI_VERTEX, fragment, error)) return;
        // Filled by position: the order must match the members of Locations exactly. They are all
        // ints, so two swapped entries would still compile.
        locations[mode] = {program.Uniform("uScreen"),   program.Uniform("uTexture"),
                           program.Uniform("uRect"),     program.Uniform("uLinear"),
                           program.Uniform("uOffset"),   program.Uniform("uPixelsPerUnit"),
                           program.Uniform("uBox"),      program.Uniform("uRadius"),
                           program.Uniform("uColor"),    program.Uniform("uColorBottom"),
                           program.Uniform("uBorder"),   program.Uniform("uBorderColor"),
                           program.Uniform("uSoftness"), program.Uniform("uUv"),
                           program.Uniform("uFill"),     program.Uniform("uFillAmount")};
    }
    MakeUnitSquare(vao, vbo);
    // The measure is shared by all Text objects and captures this painter, which is why the
    // destructor has to take it away again.
    Text::SetHeightMeasure(
        [this](const Text& text, float widthUnits) { return MeasureHeight(text, widthUnits); });
}

GlUiPainter::~GlUiPainter() {
    Text::SetHeightMeasure({});
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
}

void GlUiPainter::Draw(const UiDrawList& list, int width, int height, double seconds) {
    Record(list, width, height, seconds);
    Play();
}

// The list order is the paint order, since nothing is sorted later and depth testing is off while
// playing.
void GlUiPainter::Record(const UiDrawList& list, int width, int height, double seconds) {
    KV_PROFILE_SCOPE("GlUiPainter::Record");
    now = seconds;
    screenWidth = width;
    screenHeight = height;
    recorded.clear();
    for (const UiCanvasBatch& batch : list.batches) {
        for (const UiDrawItem& item : batch.items) {
            if (item.alpha <= 0) continue;
            clipped = item.clipped;
            if (clipped) {
                // Whole pixels: those whose centre lies inside the clip.
                const int x0 = static_cast<int>(std::lround(item.clip.x));
                const int y0 = static_cast<int>(std::lround(item.clip.y));
                // Rounds the far edge and not the width, so clips that share an edge share a pixel
                // border. With x 10.4 and width 20.3 the edges are 10 and 31, a width of 21;
                // rounding the width alone would end at 30.
                const int x1 = static_cast<int>(std::lround(item.clip.x + item.clip.width));
                const int y1 = static_cast<int>(std::lround(item.clip.y + item.clip.height));
                clip[0] = x0, clip[1] = y0, clip[2] = std::max(0, x1 - x0);
                clip[3] = std::max(0, y1 - y0);
            }
            // Graphics of other kinds record nothing. The caret follows its text at once because
            // it needs the line end that DrawText() found.
            if (const auto* text = dynamic_cast<const Text*>(item.graphic)) {
                const Rect caret = DrawText(*text, item.placement, item.alpha);
                DrawCaretIfFocused(*text, item.placement, caret, item.alpha);
            } else if (const auto* image = dynamic_cast<const Image*>(item.graphic)) {
                DrawImage(*image, item.placement, item.alpha);
            } else if (const auto* raw = dynamic_cast<const RawImage*>(item.graphic)) {
                DrawRawImage(*raw, item.placement, item.alpha);
            }
        }
    }
    // Comes after all items have asked for their pieces, so those count as used in this frame. It
    // runs for each recorded frame, whether or not that frame is played.
    texts.EndFrame();
}

// Meaningful between Record() and Play(); after Play() the two lists have changed places.
std::optional<PixelBox> GlUiPainter::ChangedPixels() const {
    if (!playedAny || screenWidth != playedWidth || screenHeight != playedHeight)
        return std::nullopt;
    PixelBox changed;
    if (recorded.size() == played.size()) {
        // Both bounds count: the old one because the pixels a quad has left must be painted again,
        // the new one for where it is now.
        for (size_t i = 0; i < recorded.size(); ++i)
            if (!(recorded[i] == played[i]))
                changed = Union(changed, Union(Bounds(recorded[i]), Bounds(played[i])));
        return changed;
    }
    // Quads came or went: what lies between the common start and the common end of both.
    size_t head = 0;
    // For A B C D turning into A X B C D, the head is 1 and the tail 3, so just X adds to the box
    // and the quads that moved along in the list cost nothing.
    const size_t shorter = std::min(recorded.size(), played.size());
    while (head < shorter && recorded[head] == played[head])
        ++head;
    size_t tail = 0;
    // The tail may not reach into the head. For A A turning into A A A the head is 2 and the tail
    // must stay 0, which leaves the third quad to be counted as new.
    while (tail < shorter - head &&
           recorded[recorded.size() - 1 - tail] == played[played.size() - 1 - tail])
        ++tail;
    for (size_t i = head; i + tail < recorded.size(); ++i)
        changed = Union(changed, Bounds(recorded[i]));
    for (size_t i = head; i + tail < played.size(); ++i)
        changed = Union(changed, Bounds(played[i]));
    return changed;
}

// Cuts to the size of the recorded frame. That also holds for played quads, as ChangedPixels() has
// already made sure both frames have the same size.
PixelBox GlUiPainter::Bounds(const GlUiCommand& q) const {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    // Bit 0 of the corner adds the width and bit 1 the height. All four are mapped because a
    // rotated quad can have its extremes at any of them.
    for (int corner = 0; corner < 4; ++corner) {
        const float x = q.rect[0] + (corner & 1 ? q.rect[2] : 0);
        const float y = q.rect[1] + (corner & 2 ? q.rect[3] : 0);
        const float sx = q.linear[0] * x + q.linear[2] * y + q.offset[0];
        const float sy = q.linear[1] * x + q.linear[3] * y + q.offset[1];
        x0 = std::min(x0, sx), y0 = std::min(y0, sy), x1 = std::max(x1, sx), y1 = std::max(y1, sy);
    }
    // A pixel more on every side for rounding; a quad off any finite place covers it all.
    const PixelBox screen{0, 0, screenWidth, screenHeight};
    // Tested before the conversion to int, which is undefined for values out of range. The whole
    // screen is a larger answer than needed but misses no pixel.
    if (!(x1 - x0 < 1e6f && y1 - y0 < 1e6f)) return screen;
    // Clamped to just outside the screen first, so a long quad still converts. An x range of 10.3
    // to 20.6 becomes 9 to 22.
    PixelBox box{static_cast<int>(std::floor(std::max(x0, -1.f))) - 1,
                 static_cast<int>(std::floor(std::max(y0, -1.f))) - 1,
                 static_cast<int>(std::ceil(std::min(x1, screenWidth + 1.f))) + 1,
                 static_cast<int>(std::ceil(std::min(y1, screenHeight + 1.f))) + 1};
    box = Intersect(box, screen);
    const int* c = q.clip;
    if (q.clipped) box = Intersect(box, {c[0], c[1], c[0] + c[2], c[1] + c[3]});
    return box;
}

// Draws a recorded list once; a new Record() must come before the next call, since the swap at the
// end leaves the older list in `recorded`.
void GlUiPainter::Play(const PixelBox* only) {
    KV_PROFILE_SCOPE("GlUiPainter::Play");
    glDisable(GL_DEPTH_TEST);
    // A mirroring transform reverses the winding of the triangles, and culling would then drop the
    // quad.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up properly: 0.5 over an empty pixel gives
    // 0.5, where the colour factors would store 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Other drawing may have bound another program since the last time, and the screen size may
    // differ; this makes the first Use() bind and send both again.
    currentMode = -1;
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao);
    {
        // The inner block ends the scissor's life, and with it the scissor test, as soon as the
        // quads are drawn.
        Scissor scissor(only);
        for (const GlUiCommand& command : recorded) {
            if (only && Intersect(Bounds(command), *only).Empty()) continue;
            scissor.Apply(command);
            PlayOne(command, Use(command.mode));
        }
    }
    glBindVertexArray(0);
    // The whole list counts as played even if `only` cut the drawing down, so the box must cover
    // all that changed and the framebuffer must still hold the rest of the last frame. Swapping
    // also keeps both buffers' memory for reuse.
    played.swap(recorded);
    playedWidth = screenWidth;
    playedHeight = screenHeight;
    playedAny = true;
}

// Uniforms belong to a program, so the screen size and texture unit are sent on each switch; runs
// of quads in the same mode skip that.
const GlUiPainter::Locations& GlUiPainter::Use(int mode) {
    const Locations& at = locations[mode];
    if (currentMode != mode) {
        programs[mode].Use();
        glUniform2f(at.screen, static_cast<float>(screenWidth), static_cast<float>(screenHeight));
        glUniform1i(at.texture, 0);
        currentMode = mode;
    }
    return at;
}

// A program keeps its uniform values from quad to quad, so whatever a kind relies on has to be
// sent here each time. Uniforms that a program lacks have location -1, which GL ignores.
void GlUiPainter::PlayOne(const GlUiCommand& q, const Locations& at) {
    glUniform4fv(at.box, 1, q.box);
    glUniform1f(at.radius, q.radius);
    glUniform4fv(at.color, 1, q.color);
    switch (q.kind) {
        case GlUiCommand::Kind::TEXT:
            glUniform1f(at.border, q.border);
            break;
        case GlUiCommand::Kind::SHADOW:
            glUniform1f(at.softness, q.softness);
            glUniform2iv(at.fill, 1, q.fill);
            break;
        case GlUiCommand::Kind::SHAPE:
            glUniform4fv(at.bottom, 1, q.bottom);
            glUniform1f(at.border, q.border);
            glUniform4fv(at.borderColor, 1, q.borderColor);
            glUniform4fv(at.uv, 1, q.uv);
            glUniform2iv(at.fill, 1, q.fill);
            glUniform2fv(at.fillAmount, 1, q.fillAmount);
            break;
    }
    // Untextured quads leave the last binding alone; DrawShape() picks a picture mode just when
    // there is a texture.
    if (q.texture) glBindTexture(GL_TEXTURE_2D, q.texture);
    glUniform4fv(at.rect, 1, q.rect);
    glUniform4fv(at.linear, 1, q.linear);
    glUniform2fv(at.offset, 1, q.offset);
    glUniform1f(at.pixelsPerUnit, q.pixelsPerUnit);
    // Two triangles of the unit square; the uniforms give it its place and size.
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

// The reference lasts until the next Add(), which may move the vector's storage, so finish one
// command before starting another. The clip is copied just for clipped items: a stale one would
// make equal quads compare as different.
GlUiCommand& GlUiPainter::Add(Mode mode, GlUiCommand::Kind kind) {
    GlUiCommand& command = recorded.emplace_back();
    command.mode = mode;
    command.kind = kind;
    command.clipped = clipped;
    if (clipped) std::copy(clip, clip + 4, command.clip);
    return command;
}

// White means the graphic kept its default and takes the style's colour, still multiplied by the
// tint and both alphas: style alpha 0.8 on a graphic at 0.5 with a tint alpha of 1 gives 0.4.
Color GlUiPainter::FillOf(const Graphic& graphic, const UiLook* look) const {
    Color fill = graphic.DrawColor();
    if (look && look->color && SameRgb(graphic.color, Color::White()))
        fill = Times(*look->color, {graphic.tint.r, graphic.tint.g, graphic.tint.b,
                                    graphic.tint.a * graphic.color.a});
    const Selectable* state = StateOwner(graphic);
    if (!state) return fill;
    // Disabled is tested first and so wins over pressed. A style's state colour replaces the fill,
    // tint included, and keeps just the graphic's alpha; without one the widget's own colour is
    // multiplied in.
    if (!state->IsInteractable())
        return look && look->disabledColor ? WithAlpha(*look->disabledColor, graphic.color.a)
                                           : Times(fill, state->disabledColor);
    if (state->IsPressed())
        return look && look->pressedColor ? WithAlpha(*look->pressedColor, graphic.color.a)
                                          : Times(fill, state->pressedColor);
    return fill;
}

void GlUiPainter::DrawImage(const Image& image, const UiPlacement& placement, float alpha) {
    const UiLook* look = theme.Find(image.style);
    Shape shape;
    shape.box = placement.rect;
    shape.color = WithAlpha(FillOf(image, look), alpha);
    shape.bottom = shape.color;
    if (look) {
        if (look->gradientTo)
            shape.bottom = WithAlpha(*look->gradientTo, shape.color.a * look->gradientTo->a);
        // No more than half the shorter side, or opposite corners would overlap: a radius of 16 on
        // a 100 by 20 box becomes 10.
        shape.radius =
            std::min(look->cornerRadius, std::min(shape.box.width, shape.box.height) * 0.5f);
        shape.border = look->borderWidth;
        shape.borderColor = WithAlpha(look->borderColor, alpha * image.color.a);
    }
    if (!image.sprite.empty()) {
        const GlTexture& texture = images.Picture(image.sprite);
        shape.texture = texture.id;
        if (image.preserveAspect && texture.width > 0 && texture.height > 0) {
            const float aspect =
                static_cast<float>(texture.width) / static_cast<float>(texture.height);
            Rect& b = shape.box;
            // The box is wider than the picture, so the height decides and the spare width is
            // split: a square picture in a 200 by 100 box gets 100 by 100, moved 50 to the right.
            if (b.width / b.height > aspect) {
                const float w = b.height * aspect;
                b = {b.x + (b.width - w) / 2, b.y, w, b.height};
            } else {
                const float h = b.width / aspect;
                b = {b.x, b.y + (b.height - h) / 2, b.width, h};
            }
        }
        shape.uv[0] = image.textureOffset.x;
        shape.uv[1] = image.textureOffset.y;
        shape.uv[2] = image.textureScale.x;
        shape.uv[3] = image.textureScale.y;
    }
    if (image.type == ImageType::Filled) {
        // Leaves before the shadow too, so an empty bar shows nothing at all.
        if (image.fillAmount <= 0) return;
        shape.fillMethod = static_cast<int>(image.fillMethod);
        shape.fillOrigin = image.fillOrigin;
        shape.fillAmount = image.fillAmount;
        shape.fillClockwise = image.fillClockwise;
    }
    // Recorded ahead of the shape so that the shape covers it. It follows the whole box even when
    // the shape is cut to a fill amount.
    if (look && look->shadow > 0)
        DrawShadow(shape.box, shape.radius, look->shadow,
                   WithAlpha(look->shadowColor, shape.color.a), placement.toScreen);
    DrawShape(shape, placement.toScreen);
}

// Takes just the colour from the style; corners, borders and shadows are for DrawImage(). When the
// picture does not load, texture 0 makes this a plain coloured rectangle.
void GlUiPainter::DrawRawImage(const RawImage& image, const UiPlacement& placement, float alpha) {
    Shape shape;
    shape.box = placement.rect;
    shape.color = WithAlpha(FillOf(image, theme.Find(image.style)), alpha);
    shape.bottom = shape.color;
    if (!image.texture.empty()) shape.texture = images.Picture(image.texture).id;
    shape.uv[0] = image.uvRect.x;
    shape.uv[1] = image.uvRect.y;
    shape.uv[2] = image.uvRect.width;
    shape.uv[3] = image.uvRect.height;
    DrawShape(shape, placement.toScreen);
}

// With a style size of 18, a label at 14 gets 18 and one at 20 stays at 20. A style size of 0
// counts as not set.
int GlUiPainter::FontUnits(const Text& text) const {
    const UiLook* look = theme.Find(text.style);
    return (look && look->fontSize > 0 && text.fontSize == DEFAULT_FONT_SIZE) ? look->fontSize
                                                                              : text.fontSize;
}

GlTextCache::FontKey GlUiPainter::FontKeyFor(const Text& text, const TextRun& run,
                                             int pixels) const {
    const UiLook* look = theme.Find(text.style);
    const std::string lookFont = look ? look->font : std::string();
    GlTextCache::FontKey key{{}, pixels, run.bold, run.italic};
    // The label's own font comes first, then the bold face for bold runs whose style names no
    // font, then the style's font. The bold flag stays in the key in each case, so a file without
    // a bold face can still be thickened.
    if (!text.font.empty())
        key.file = theme.FontFile(text.font);
    else if (run.bold && lookFont.empty())
        key.file = theme.FontFile("bold");
    else
        key.file = theme.FontFile(lookFont);
    return key;
}

// Must choose fonts and break lines as DrawText() does, or the height a layout reserves will not
// fit what is drawn.
float GlUiPainter::MeasureHeight(const Text& text, float widthUnits) {
    // At one pixel a unit: layouts work in canvas units.
    const int pixels = std::max(1, FontUnits(text));
    const std::vector<TextRun>& runs = text.Runs();
    if (runs.empty()) return 0;
    const auto lines =
        TextLayout::Lines(runs, widthUnits, [&](const TextRun& run, std::string_view s) {
            return texts.Measure(FontKeyFor(text, run, pixels), s);
        });
    // The first run's font sets the height of all lines, here and in DrawText().
    return texts.LineHeight(FontKeyFor(text, runs.front(), pixels)) *
           static_cast<float>(lines.size());
}

Rect GlUiPainter::DrawText(const Text& text, const UiPlacement& placement, float alpha) {
    const UiLook* look = theme.Find(text.style);
    const float scale = UnitScale(placement.toScreen);
    const Rect& rect = placement.rect;
    // A transform squashed flat has no area to draw on, and the divisions by the scale below need
    // it above 0.
    if (scale <= 0) return {};
    // Glyphs are made at their size on the screen, not stretched: 20 units at a scale of 1.5
    // become a 30 pixel font.
    const int pixels =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(FontUnits(text)) * scale)));
    auto keyFor = [&](const TextRun& run) { return FontKeyFor(text, run, pixels); };
    // For text, black is the default that gives way to the style's colour, where FillOf() looks
    // for white.
    Color base = text.color;
    if (look && look->color && SameRgb(text.color, Color::Black()))
        base = {look->color->r, look->color->g, look->color->b, look->color->a * text.color.a};
    const std::vector<TextRun>& runs = text.Runs();
    const auto lines = TextLayout::Lines(
        runs, rect.width * scale,
        [&](const TextRun& run, std::string_view s) { return texts.Measure(keyFor(run), s); });
    // Stands in for a missing first run, so an empty label still has a line height for the caret.
    const TextRun plain{{}, text.color, false, false};
    const float lineHeight = texts.LineHeight(keyFor(runs.empty() ? plain : runs.front())) / scale;
    const float total = lineHeight * static_cast<float>(lines.size());
    // The y axis points up. With a rect from 0 to 100, 40 of text and a fraction of 0.5, the first
    // line starts at 70 and the last ends at 30.
    float top = rect.y + rect.height - (rect.height - total) * VerticalFraction(text.alignment);
    Affine2D toScreen = placement.toScreen;
    // Rotated or sheared text does not line up with the pixel grid, so snapping it would gain
    // nothing.
    const bool upright = toScreen.b == 0 && toScreen.c == 0;
    // The caret's place when there are no lines; otherwise each line overwrites it and the last
    // one stays.
    Rect caret{rect.x + rect.width * HorizontalFraction(text.alignment), top - lineHeight, 0,
               lineHeight};
    for (const TextLine& line : lines) {
        const float left =
            rect.x + (rect.width - line.width / scale) * HorizontalFraction(text.alignment);
        const float bottom = top - lineHeight;
        for (const TextPiece& piece : line.pieces) {
            const GlTexture& texture = texts.Piece(keyFor(*piece.run), piece.text);
            if (!texture.id) continue;
            // A run in the label's own colour counts as unmarked and takes the style's colour;
            // another colour came from the markup and is kept.
            const Color color = piece.run->color == text.color ? base : piece.run->color;
            const Color drawn = WithAlpha(Times(color, text.tint), alpha);
            Rect quad{left + piece.x / scale, top - static_cast<float>(texture.height) / scale,
                      static_cast<float>(texture.width) / scale,
                      static_cast<float>(texture.height) / scale};
            Affine2D m = toScreen;
            if (upright) {
                // Whole pixels keep glyphs crisp: snap the quad's lower-left corner.
                const Vector2 at = m.Apply(quad.min());
                // A corner at 10.3 shifts this piece by -0.3. The matrix is a copy per piece, so
                // the shifts do not add up along the line.
                m.tx += std::round(at.x) - at.x;
                m.ty += std::round(at.y) - at.y;
            }
            GlUiCommand& command = Add(TEXT, GlUiCommand::Kind::TEXT);
            command.texture = texture.id;
            Copy(drawn, command.color);
            Copy(quad, command.box);
            DrawQuad(command, quad, m);
        }
        caret = {left + line.width / scale, bottom, 0, lineHeight};
        top = bottom;
    }
    return caret;
}

void GlUiPainter::DrawCaretIfFocused(const Text& text, const UiPlacement& placement,
                                     const Rect& caret, float alpha) {
    const GameObject& object = text.gameObject();
    const InputField* field = object.GetComponent<InputField>();
    // The field may sit on the label's own object or on its parent, and it must name this label as
    // its text, so another label beside it gets no caret.
    if (!field || field->textComponent != &text) {
        const Transform* up = object.transform().parent();
        field = up ? up->gameObject().GetComponent<InputField>() : nullptr;
    }
    if (!field || field->textComponent != &text || !field->isFocused()) return;
    // Shown in the first half of each second: 3.2 leaves 0.2 and draws, 3.7 leaves 0.7 and does
    // not. Each change adds or removes one quad, which ChangedPixels() narrows down to a small
    // box.
    if (std::fmod(now, 2 * CARET_BLINK) >= CARET_BLINK) return;
    const float scale = UnitScale(placement.toScreen);
    Shape shape;
    // Dividing by the scale keeps the caret 2 pixels wide and 1 pixel off the text at any size. It
    // takes 76% of the line height, with 12% free above and below.
    shape.box = {caret.x + 1 / scale, caret.y + caret.height * 0.12f, 2 / scale,
                 caret.height * 0.76f};
    Color color = text.DrawColor();
    if (const UiLook* look = theme.Find(text.style); look && look->color) color = *look->color;
    shape.color = shape.bottom = WithAlpha(color, alpha);
    DrawShape(shape, placement.toScreen);
}

void GlUiPainter::DrawShape(const Shape& shape, const Affine2D& toScreen) {
    // Plain rectangles get a program of their own. A gradient does not rule it out, but a fill cut
    // does, even with square corners.
    const bool square = shape.radius <= 0 && shape.border <= 0 && shape.fillMethod < 0;
    const bool filled = shape.fillMethod >= 0;
    GlUiCommand& command = Add(shape.texture ? (filled ? PICTURE_FILLED : PICTURE)
                               : square      ? SQUARE
                               : filled      ? ROUNDED_FILLED
                                             : ROUNDED,
                               GlUiCommand::Kind::SHAPE);
    Copy(shape.box, command.box);
    command.radius = shape.radius;
    Copy(shape.color, command.color);
    Copy(shape.bottom, command.bottom);
    command.border = shape.border;
    Copy(shape.borderColor, command.borderColor);
    std::copy(shape.uv, shape.uv + 4, command.uv);
    command.fill[0] = shape.fillMethod;
    command.fill[1] = shape.fillOrigin;
    command.fillAmount[0] = shape.fillAmount;
    command.fillAmount[1] = shape.fillClockwise ? 1.f : 0.f;
    command.texture = shape.texture;
    DrawQuad(command, shape.box, toScreen);
}

void GlUiPainter::DrawShadow(const Rect& box, float radius, float softness, Color color,
                             const Affine2D& toScreen) {
    // Offset down by half its softness, spread by the whole: a light from above the screen.
    const Rect shadowBox{box.x, box.y - softness * 0.5f, box.width, box.height};
    // For a softness of 8 the box moves down 4, its radius grows by 2, the shader gets a softness
    // of 4, and the quad reaches 8 beyond the box on each side to give the blur room to fade.
    GlUiCommand& command = Add(SHADOW, GlUiCommand::Kind::SHADOW);
    Copy(shadowBox, command.box);
    command.radius = radius + softness * 0.25f;
    command.softness = softness * 0.5f;
    Copy(color, command.color);
    command.fill[0] = -1;
    command.fill[1] = 0;
    const Rect spread{shadowBox.x - softness, shadowBox.y - softness,
                      shadowBox.width + 2 * softness, shadowBox.height + 2 * softness};
    DrawQuad(command, spread, toScreen);
}

// Stores the matrix by columns, x' = a*x + c*y + tx and y' = b*x + d*y + ty. Bounds() reads it the
// same way, so the two must change together.
void GlUiPainter::DrawQuad(GlUiCommand& command, const Rect& rect, const Affine2D& toScreen) {
    Copy(rect, command.rect);
    command.linear[0] = toScreen.a, command.linear[1] = toScreen.b;
    command.linear[2] = toScreen.c, command.linear[3] = toScreen.d;
    command.offset[0] = toScreen.tx, command.offset[1] = toScreen.ty;
    command.pixelsPerUnit = UnitScale(toScreen);
}

}  // namespace platform
