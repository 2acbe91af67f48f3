#pragma once
// Reads what StateWriter wrote. Frames come from other clients: reading past the end fails the
// reader (Ok() turns false, reads give zeros) instead of reading outside the frame.
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace platform {

class StateReader {
public:
    explicit StateReader(std::span<const uint8_t> in) : in(in) {}

    uint8_t U8();
    uint16_t U16();
    uint32_t U32();
    float Float();
    /// Not finite coordinates fail the reader: they must not reach the physics.
    Vector3 Position();
    float Unit();
    Vector3 Velocity();
    Quaternion Rotation();

    bool Ok() const { return ok; }
    /// Every byte was read and nothing failed.
    bool Done() const { return ok && at == in.size(); }

    static float UnpackUnit(uint8_t b);
    static float UnpackSpeed(uint16_t v);
    static Quaternion UnpackRotation(uint32_t bits);

private:
    std::span<const uint8_t> in;
    size_t at = 0;
    bool ok = true;
};

}  // namespace platform
