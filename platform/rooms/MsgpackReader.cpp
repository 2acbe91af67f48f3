/*
 * Decodes MessagePack bytes into room values, moving one shared position forward through the
 * input. The typed readers look at the lead byte, step over it and fetch the payload through Take,
 * which checks the bounds; ValueAt chooses among them by lead byte and calls itself for arrays and
 * maps. Errors leave as a MsgpackError from Fail, possibly in the middle of a value, so reading
 * can't simply go on after one.
 */
#include "platform/rooms/MsgpackReader.h"

#include <fmt/format.h>

#include <bit>
#include <cstring>
#include <limits>

namespace platform::rooms {

// Always throws, which is why callers may end in it without returning a value.
void MsgpackReader::Fail(const std::string& why) const {
    throw MsgpackError(fmt::format("msgpack at byte {}: {}", position, why));
}

uint8_t MsgpackReader::Peek() const {
    if (AtEnd()) Fail("truncated");
    return data[position];
}

uint8_t MsgpackReader::Byte() {
    const uint8_t b = Peek();
    ++position;
    return b;
}

std::span<const uint8_t> MsgpackReader::Take(size_t count) {
    // Compared with what is left, since `position + count` could overflow. `position` never passes
    // the end, so the subtraction can't wrap.
    if (count > data.size() - position) Fail("truncated");
    auto out = data.subspan(position, count);
    position += count;
    return out;
}

// Takes at most 8 bytes, or the first ones would be shifted out. 0x01 0x2c gives 300.
uint64_t MsgpackReader::BigEndian(size_t count) {
    uint64_t v = 0;
    for (uint8_t b : Take(count))
        v = (v << 8) | b;
    return v;
}

uint32_t MsgpackReader::Header(uint8_t fixBase, uint8_t fixMask, uint8_t b16, uint8_t b32,
                               const char* what) {
    const uint8_t b = Peek();
    // Short form, with the count in the low bits: for arrays 0x93 & 0xf0 is 0x90, so the count is
    // 0x93 & 0x0f = 3.
    if ((b & static_cast<uint8_t>(~fixMask)) == fixBase) {
        ++position;
        return b & fixMask;
    }
    if (b == b16) {
        ++position;
        return static_cast<uint32_t>(BigEndian(2));
    }
    if (b == b32) {
        ++position;
        return static_cast<uint32_t>(BigEndian(4));
    }
    Fail(fmt::format("{} expected, found 0x{:02x}", what, b));
}

uint32_t MsgpackReader::ArrayHeader() {
    return Header(0x90, 0x0f, 0xdc, 0xdd, "array");
}

uint32_t MsgpackReader::MapHeader() {
    return Header(0x80, 0x0f, 0xde, 0xdf, "map");
}

void MsgpackReader::Nil() {
    if (Peek() != 0xc0) Fail("nil expected");
    ++position;
}

bool MsgpackReader::Bool() {
    const uint8_t b = Peek();
    if (b != 0xc2 && b != 0xc3) Fail("bool expected");
    ++position;
    return b == 0xc3;
}

int64_t MsgpackReader::Integer() {
    const uint8_t b = Peek();
    if (b < 0x80) return Byte();
    // Negative short form: 0xff is -1 and 0xe0 is -32.
    if (b >= 0xe0) return static_cast<int8_t>(Byte());
    switch (b) {
        case 0xcc:
            ++position;
            return static_cast<int64_t>(BigEndian(1));
        case 0xcd:
            ++position;
            return static_cast<int64_t>(BigEndian(2));
        case 0xce:
            ++position;
            return static_cast<int64_t>(BigEndian(4));
        case 0xcf: {
            ++position;
            const uint64_t v = BigEndian(8);
            if (v > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
                Fail("integer too big");
            return static_cast<int64_t>(v);
        }
        case 0xd0:
            ++position;
            return static_cast<int8_t>(BigEndian(1));
        case 0xd1:
            ++position;
            // The cast to the encoded width restores the sign: 0xff38 is -200, where the plain
            // value would be 65336.
            return static_cast<int16_t>(BigEndian(2));
        case 0xd2:
            ++position;
            return static_cast<int32_t>(BigEndian(4));
        case 0xd3:
            ++position;
            return static_cast<int64_t>(BigEndian(8));
        default:
            Fail(fmt::format("integer expected, found 0x{:02x}", b));
    }
}

int MsgpackReader::Int() {
    const int64_t v = Integer();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        Fail("integer out of range");
    return static_cast<int>(v);
}

std::string MsgpackReader::String() {
    const uint8_t b = Peek();
    size_t length = 0;
    // Short form with a length of 0 to 31 in the low five bits; the others carry it in 1, 2 or 4
    // bytes.
    if ((b & 0xe0) == 0xa0) {
        ++position;
        length = b & 0x1f;
    } else if (b >= 0xd9 && b <= 0xdb) {
        ++position;
        length = BigEndian(b == 0xd9 ? 1 : b == 0xda ? 2 : 4);
    } else {
        Fail(fmt::format("string expected, found 0x{:02x}", b));
    }
    auto bytes = Take(length);
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

RoomValue MsgpackReader::Value() {
    return ValueAt(0);
}

RoomValue MsgpackReader::ValueAt(int depth) {
    // The outermost value has depth 0 and each array or map adds one, which bounds the recursion
    // on the stack.
    if (depth > MAX_DEPTH) Fail("nested too deeply");
    const uint8_t b = Peek();
    if ((b & 0xe0) == 0xa0 || (b >= 0xd9 && b <= 0xdb)) return String();
    if ((b & 0xf0) == 0x90 || b == 0xdc || b == 0xdd) {
        const uint32_t n = ArrayHeader();
        RoomValue::Array items;
        // The count comes from the input and may far exceed the data, so the reservation is
        // capped; a false count then fails as truncated.
        items.reserve(std::min<uint32_t>(n, 1024));
        for (uint32_t i = 0; i < n; ++i)
            items.push_back(ValueAt(depth + 1));
        return items;
    }
    if ((b & 0xf0) == 0x80 || b == 0xde || b == 0xdf) {
        const uint32_t n = MapHeader();
        RoomValue::Map entries;
        for (uint32_t i = 0; i < n; ++i) {
            // Read in its own statement because the order in which arguments are evaluated isn't
            // fixed, and the key comes first. Repeated keys all stay in the list.
            std::string key = String();
            entries.emplace_back(std::move(key), ValueAt(depth + 1));
        }
        return entries;
    }
    switch (b) {
        case 0xc0:
            ++position;
            return RoomValue();
        case 0xc2:
        case 0xc3:
            return Bool();
        case 0xcc:
            ++position;
            // Keeps its own byte type, while the other integers become int32_t or int64_t.
            return static_cast<uint8_t>(BigEndian(1));
        case 0xca:
            ++position;
            return std::bit_cast<float>(static_cast<uint32_t>(BigEndian(4)));
        case 0xcb:
            ++position;
            return std::bit_cast<double>(BigEndian(8));
        case 0xcf:
        case 0xd3:
            return Integer();
        case 0xce: {
            const int64_t v = Integer();
            // 2000000000 comes out as int32_t, 3000000000 as int64_t. The 64-bit encodings above
            // stay int64_t even when small.
            if (v > std::numeric_limits<int32_t>::max()) return v;
            return static_cast<int32_t>(v);
        }
        default:
            break;
    }
    // What is left here fits int32_t: both short forms, 16-bit unsigned and signed up to 32 bits.
    // Binary and extension types fail.
    if (b < 0x80 || b >= 0xe0 || (b >= 0xcd && b <= 0xd2)) return static_cast<int32_t>(Integer());
    Fail(fmt::format("unsupported value type 0x{:02x}", b));
}

RoomProperties MsgpackReader::PropertyMap() {
    const uint32_t n = MapHeader();
    RoomProperties out;
    for (uint32_t i = 0; i < n; ++i) {
        std::string key = String();
        // The last of several equal keys wins. Each value starts again at depth 0.
        out.insert_or_assign(std::move(key), Value());
    }
    return out;
}

// Decodes the value in full and drops it, so malformed or unsupported data throws here too.
void MsgpackReader::Skip() {
    (void)Value();
}

}  // namespace platform::rooms
