#pragma once
// One quad of the UI as the painter draws it: its program, texture, clip and uniform values.
// A frame's UI is first recorded as a list of these; a list equal to the one drawn last frame
// draws the same pixels (textures never change once made), so the frame can be kept.

namespace platform {

struct GlUiCommand {
    /// Which uniforms the quad sets; the others keep what the program had.
    enum class Kind : unsigned char { SHAPE, TEXT, SHADOW };

    int mode = 0;  ///< GlUiPainter's program
    Kind kind = Kind::SHAPE;
    unsigned texture = 0;  ///< bound when not 0
    bool clipped = false;
    int clip[4] = {0, 0, 0, 0};  ///< scissor box in pixels, when clipped
    float rect[4] = {0, 0, 0, 0};
    float linear[4] = {1, 0, 0, 1};
    float offset[2] = {0, 0};
    float pixelsPerUnit = 1;
    float box[4] = {0, 0, 0, 0};
    float radius = 0;
    float border = 0;
    float softness = 0;
    float color[4] = {0, 0, 0, 0};
    float bottom[4] = {0, 0, 0, 0};
    float borderColor[4] = {0, 0, 0, 0};
    float uv[4] = {0, 0, 1, 1};
    int fill[2] = {-1, 0};
    float fillAmount[2] = {1, 1};

    bool operator==(const GlUiCommand&) const = default;
};

}  // namespace platform
