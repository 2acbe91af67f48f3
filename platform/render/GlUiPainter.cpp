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

constexpr int DEFAULT_FONT_SIZE =
    14;  ///< Text's own default: a layout that keeps it takes the look's
constexpr double CARET_BLINK = 0.5;  ///< seconds on, then as long off

bool SameRgb(Color a, Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

Color Times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

Color WithAlpha(Color c, float alpha) {
    return {c.r, c.g, c.b, c.a * alpha};
}

float UnitScale(const Affine2D& m) {
    return std::sqrt(std::fabs(m.Determinant()));
}

/// Cuts drawing to a draw item's clip; one GL call per run of items with the same clip.
class Scissor {
public:
    void Apply(const UiDrawItem& item) {
        if (!item.clipped) {
            if (on) glDisable(GL_SCISSOR_TEST);
            on = false;
            return;
        }
        // Whole pixels: those whose centre lies inside the clip.
        const int x0 = static_cast<int>(std::lround(item.clip.x));
        const int y0 = static_cast<int>(std::lround(item.clip.y));
        const int x1 = static_cast<int>(std::lround(item.clip.x + item.clip.width));
        const int y1 = static_cast<int>(std::lround(item.clip.y + item.clip.height));
        const int box[4] = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
        if (!on) glEnable(GL_SCISSOR_TEST);
        if (!on || !std::equal(box, box + 4, current)) glScissor(box[0], box[1], box[2], box[3]);
        std::copy(box, box + 4, current);
        on = true;
    }
    ~Scissor() {
        if (on) glDisable(GL_SCISSOR_TEST);
    }

private:
    bool on = false;
    int current[4] = {0, 0, 0, 0};
};

/// The widget a graphic shows when nothing else drives its tint: on its own object.
const Selectable* StateOwner(const Graphic& graphic) {
    const auto* selectable = graphic.gameObject().GetComponent<Selectable>();
    if (!selectable || selectable->targetGraphic) return nullptr;
    return selectable;
}

}  // namespace

GlUiPainter::GlUiPainter(std::string& error) : theme(UiTheme::Current()) {
    for (int mode = 0; mode < MODES; ++mode) {
        const bool filled = mode == ROUNDED_FILLED || mode == PICTURE_FILLED;
        const int shaderMode = mode == ROUNDED_FILLED   ? ROUNDED
                               : mode == PICTURE_FILLED ? PICTURE
                                                        : mode;
        const std::string fragment =
            fmt::format("#version 330 core\nconst int MODE = {};\nconst int FILL = {};\n{}",
                        shaderMode, filled ? 1 : 0, shaders::UI_FRAGMENT_BODY);
        if (!programs[mode].Build(shaders::UI_VERTEX, fragment, error)) return;
    }
    MakeUnitSquare(vao, vbo);
    Text::SetHeightMeasure(
        [this](const Text& text, float widthUnits) { return MeasureHeight(text, widthUnits); });
}

GlUiPainter::~GlUiPainter() {
    Text::SetHeightMeasure({});
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
}

void GlUiPainter::Draw(const UiDrawList& list, int width, int height, double seconds) {
    KV_PROFILE_SCOPE("GlUiPainter::Draw");
    now = seconds;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    screenWidth = width;
    screenHeight = height;
    current = nullptr;
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao);
    Scissor scissor;
    for (const UiCanvasBatch& batch : list.batches) {
        for (const UiDrawItem& item : batch.items) {
            if (item.alpha <= 0) continue;
            scissor.Apply(item);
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
    glBindVertexArray(0);
    texts.EndFrame();
}

GlProgram& GlUiPainter::Use(Mode mode) {
    GlProgram& program = programs[mode];
    if (current != &program) {
        program.Use();
        glUniform2f(program.Uniform("uScreen"), static_cast<float>(screenWidth),
                    static_cast<float>(screenHeight));
        glUniform1i(program.Uniform("uTexture"), 0);
        current = &program;
    }
    return program;
}

Color GlUiPainter::FillOf(const Graphic& graphic, const UiLook* look) const {
    Color fill = graphic.DrawColor();
    if (look && look->color && SameRgb(graphic.color, Color::White()))
        fill = Times(*look->color, {graphic.tint.r, graphic.tint.g, graphic.tint.b,
                                    graphic.tint.a * graphic.color.a});
    const Selectable* state = StateOwner(graphic);
    if (!state) return fill;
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
        if (image.fillAmount <= 0) return;
        shape.fillMethod = static_cast<int>(image.fillMethod);
        shape.fillOrigin = image.fillOrigin;
        shape.fillAmount = image.fillAmount;
        shape.fillClockwise = image.fillClockwise;
    }
    if (look && look->shadow > 0)
        DrawShadow(shape.box, shape.radius, look->shadow,
                   WithAlpha(look->shadowColor, shape.color.a), placement.toScreen);
    DrawShape(shape, placement.toScreen);
}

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
    if (!text.font.empty())
        key.file = theme.FontFile(text.font);
    else if (run.bold && lookFont.empty())
        key.file = theme.FontFile("bold");
    else
        key.file = theme.FontFile(lookFont);
    return key;
}

float GlUiPainter::MeasureHeight(const Text& text, float widthUnits) {
    // At one pixel a unit: layouts work in canvas units.
    const int pixels = std::max(1, FontUnits(text));
    const std::vector<TextRun>& runs = text.Runs();
    if (runs.empty()) return 0;
    const auto lines =
        TextLayout::Lines(runs, widthUnits, [&](const TextRun& run, std::string_view s) {
            return texts.Measure(FontKeyFor(text, run, pixels), s);
        });
    return texts.LineHeight(FontKeyFor(text, runs.front(), pixels)) *
           static_cast<float>(lines.size());
}

Rect GlUiPainter::DrawText(const Text& text, const UiPlacement& placement, float alpha) {
    const UiLook* look = theme.Find(text.style);
    const float scale = UnitScale(placement.toScreen);
    const Rect& rect = placement.rect;
    if (scale <= 0) return {};
    const int pixels =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(FontUnits(text)) * scale)));
    auto keyFor = [&](const TextRun& run) { return FontKeyFor(text, run, pixels); };
    Color base = text.color;
    if (look && look->color && SameRgb(text.color, Color::Black()))
        base = {look->color->r, look->color->g, look->color->b, look->color->a * text.color.a};
    const std::vector<TextRun>& runs = text.Runs();
    const auto lines = TextLayout::Lines(
        runs, rect.width * scale,
        [&](const TextRun& run, std::string_view s) { return texts.Measure(keyFor(run), s); });
    const TextRun plain{{}, text.color, false, false};
    const float lineHeight = texts.LineHeight(keyFor(runs.empty() ? plain : runs.front())) / scale;
    const float total = lineHeight * static_cast<float>(lines.size());
    float top = rect.y + rect.height - (rect.height - total) * VerticalFraction(text.alignment);
    Affine2D toScreen = placement.toScreen;
    const bool upright = toScreen.b == 0 && toScreen.c == 0;
    Rect caret{rect.x + rect.width * HorizontalFraction(text.alignment), top - lineHeight, 0,
               lineHeight};
    GlProgram& program = Use(TEXT);
    glUniform1f(program.Uniform("uRadius"), 0);
    glUniform1f(program.Uniform("uBorder"), 0);
    for (const TextLine& line : lines) {
        const float left =
            rect.x + (rect.width - line.width / scale) * HorizontalFraction(text.alignment);
        const float bottom = top - lineHeight;
        for (const TextPiece& piece : line.pieces) {
            const GlTexture& texture = texts.Piece(keyFor(*piece.run), piece.text);
            if (!texture.id) continue;
            const Color color = piece.run->color == text.color ? base : piece.run->color;
            const Color drawn = WithAlpha(Times(color, text.tint), alpha);
            Rect quad{left + piece.x / scale, top - static_cast<float>(texture.height) / scale,
                      static_cast<float>(texture.width) / scale,
                      static_cast<float>(texture.height) / scale};
            Affine2D m = toScreen;
            if (upright) {
                // Whole pixels keep glyphs crisp: snap the quad's lower-left corner.
                const Vector2 at = m.Apply(quad.min());
                m.tx += std::round(at.x) - at.x;
                m.ty += std::round(at.y) - at.y;
            }
            glBindTexture(GL_TEXTURE_2D, texture.id);
            glUniform4f(program.Uniform("uColor"), drawn.r, drawn.g, drawn.b, drawn.a);
            glUniform4f(program.Uniform("uBox"), quad.x, quad.y, quad.width, quad.height);
            DrawQuad(quad, m);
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
    if (!field || field->textComponent != &text) {
        const Transform* up = object.transform().parent();
        field = up ? up->gameObject().GetComponent<InputField>() : nullptr;
    }
    if (!field || field->textComponent != &text || !field->isFocused()) return;
    if (std::fmod(now, 2 * CARET_BLINK) >= CARET_BLINK) return;
    const float scale = UnitScale(placement.toScreen);
    Shape shape;
    shape.box = {caret.x + 1 / scale, caret.y + caret.height * 0.12f, 2 / scale,
                 caret.height * 0.76f};
    Color color = text.DrawColor();
    if (const UiLook* look = theme.Find(text.style); look && look->color) color = *look->color;
    shape.color = shape.bottom = WithAlpha(color, alpha);
    DrawShape(shape, placement.toScreen);
}

void GlUiPainter::DrawShape(const Shape& shape, const Affine2D& toScreen) {
    const Color c = shape.color, b = shape.bottom, bc = shape.borderColor;
    const bool square = shape.radius <= 0 && shape.border <= 0 && shape.fillMethod < 0;
    const bool filled = shape.fillMethod >= 0;
    GlProgram& program = Use(shape.texture ? (filled ? PICTURE_FILLED : PICTURE)
                             : square      ? SQUARE
                             : filled      ? ROUNDED_FILLED
                                           : ROUNDED);
    glUniform4f(program.Uniform("uBox"), shape.box.x, shape.box.y, shape.box.width,
                shape.box.height);
    glUniform1f(program.Uniform("uRadius"), shape.radius);
    glUniform4f(program.Uniform("uColor"), c.r, c.g, c.b, c.a);
    glUniform4f(program.Uniform("uColorBottom"), b.r, b.g, b.b, b.a);
    glUniform1f(program.Uniform("uBorder"), shape.border);
    glUniform4f(program.Uniform("uBorderColor"), bc.r, bc.g, bc.b, bc.a);
    glUniform4f(program.Uniform("uUv"), shape.uv[0], shape.uv[1], shape.uv[2], shape.uv[3]);
    glUniform2i(program.Uniform("uFill"), shape.fillMethod, shape.fillOrigin);
    glUniform2f(program.Uniform("uFillAmount"), shape.fillAmount, shape.fillClockwise ? 1.f : 0.f);
    if (shape.texture) glBindTexture(GL_TEXTURE_2D, shape.texture);
    DrawQuad(shape.box, toScreen);
}

void GlUiPainter::DrawShadow(const Rect& box, float radius, float softness, Color color,
                             const Affine2D& toScreen) {
    // Offset down by half its softness, spread by the whole: a light from above the screen.
    const Rect shadowBox{box.x, box.y - softness * 0.5f, box.width, box.height};
    GlProgram& program = Use(SHADOW);
    glUniform4f(program.Uniform("uBox"), shadowBox.x, shadowBox.y, shadowBox.width,
                shadowBox.height);
    glUniform1f(program.Uniform("uRadius"), radius + softness * 0.25f);
    glUniform1f(program.Uniform("uSoftness"), softness * 0.5f);
    glUniform4f(program.Uniform("uColor"), color.r, color.g, color.b, color.a);
    glUniform2i(program.Uniform("uFill"), -1, 0);
    const Rect spread{shadowBox.x - softness, shadowBox.y - softness,
                      shadowBox.width + 2 * softness, shadowBox.height + 2 * softness};
    DrawQuad(spread, toScreen);
}

void GlUiPainter::DrawQuad(const Rect& rect, const Affine2D& toScreen) {
    GlProgram& program = *current;
    glUniform4f(program.Uniform("uRect"), rect.x, rect.y, rect.width, rect.height);
    glUniform4f(program.Uniform("uLinear"), toScreen.a, toScreen.b, toScreen.c, toScreen.d);
    glUniform2f(program.Uniform("uOffset"), toScreen.tx, toScreen.ty);
    glUniform1f(program.Uniform("uPixelsPerUnit"), UnitScale(toScreen));
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

}  // namespace platform
