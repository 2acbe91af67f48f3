#pragma once
// Reads MessagePack keeping the wire type of every value: a byte (cc) stays a byte, an int (d2)
// an int, a float (ca) a float. General decoders fold all integers into one kind, which would
// lose the types the game tells apart. Malformed input throws MsgpackError.
#include "platform/rooms/RoomValue.h"

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform::rooms {

class MsgpackError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class MsgpackReader {
public:
    explicit MsgpackReader(std::span<const uint8_t> bytes) : data(bytes) {}
    /// The reader keeps a view: the bytes must outlive it.
    explicit MsgpackReader(std::vector<uint8_t>&&) = delete;

    bool AtEnd() const { return position >= data.size(); }
    size_t Position() const { return position; }
    uint8_t Peek() const;

    uint32_t ArrayHeader();
    uint32_t MapHeader();
    bool IsNil() const { return !AtEnd() && data[position] == 0xc0; }
    void Nil();
    bool Bool();
    /// Any integer format, widened; an unsigned 64-bit value above the signed range throws.
    int64_t Integer();
    /// An integer that must fit an int (actor numbers, codes, view ids).
    int Int();
    std::string String();
    /// One value with its exact type.
    RoomValue Value();
    /// A map of string keys to values (a property table or change set).
    RoomProperties PropertyMap();
    /// Steps over one value of any kind.
    void Skip();

private:
    static constexpr int MAX_DEPTH = 32;

    uint8_t Byte();
    uint64_t BigEndian(size_t count);
    std::span<const uint8_t> Take(size_t count);
    RoomValue ValueAt(int depth);
    uint32_t Header(uint8_t fixBase, uint8_t fixMask, uint8_t b16, uint8_t b32, const char* what);
    [[noreturn]] void Fail(const std::string& why) const;

    std::span<const uint8_t> data;
    size_t position = 0;
};

}  // namespace platform::rooms
