/*
 * Reads the verdict on a race that a room property holds as JSON text, and puts it into words for
 * the end reason. Reading tolerates malformed input: it yields either a verdict that names who
 * decided it or nothing. WithRoomVerdict builds on both Read and Describe.
 */
#include "network/RoomVerdict.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Korvane {
namespace {

std::string TextOf(const nlohmann::json& value) {
    return value.is_string() ? value.get<std::string>() : std::string();
}

/// At most `bytes` bytes of `text`, cut before a UTF-8 continuation byte.
std::string Shortened(const std::string& text, std::size_t bytes) {
    if (text.size() <= bytes) return text;
    // Example: "aé" is 3 bytes; cut at 2, the next byte continues the "é", so end steps back to 1
    // and "a" remains.
    std::size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

}  // namespace

std::optional<RoomVerdict> RoomVerdict::Read(const platform::Room* room) {
    const platform::RoomValue* value = room ? room->Property(ROOM_VERDICT_PROP_KEY) : nullptr;
    const std::string* text = value ? value->AsString() : nullptr;
    if (!text) return std::nullopt;
    // With exceptions off, bad JSON gives a discarded value, which the object check rejects. That
    // check must precede value(), which throws on anything but an object.
    const nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, false);
    if (!parsed.is_object()) return std::nullopt;
    RoomVerdict verdict;
    verdict.code = TextOf(parsed.value("code", nlohmann::json()));
    verdict.winnerUserId = TextOf(parsed.value("winner", nlohmann::json()));
    verdict.decidedBy = TextOf(parsed.value("by", nlohmann::json()));
    const nlohmann::json players = parsed.value("players", nlohmann::json::array());
    if (players.is_array()) {
        for (const nlohmann::json& player : players)
            verdict.players.push_back(TextOf(player));
    }
    verdict.text = *text;
    // An empty winner is accepted and means no winner; a missing decider voids the verdict.
    if (verdict.decidedBy.empty()) return std::nullopt;
    return verdict;
}

std::string RoomVerdict::Describe() const {
    if (winnerUserId.empty()) return fmt::format("room: no winner ({})", decidedBy);
    return fmt::format("room: winner {} by {}", winnerUserId, decidedBy);
}

std::string RoomVerdict::WithRoomVerdict(const std::string& endReason, const platform::Room* room) {
    const std::optional<RoomVerdict> verdict = Read(room);
    const std::string said =
        fmt::format(" [{}]", verdict ? verdict->Describe() : "room: no verdict");
    // The reason gives way, never the verdict: " [room: no verdict]" takes 19 bytes, leaving the
    // limit less 19. The comparison keeps the unsigned subtraction from wrapping.
    const std::size_t left =
        said.size() < END_REASON_MAX_BYTES ? END_REASON_MAX_BYTES - said.size() : 0;
    return Shortened(endReason, left) + said;
}

}  // namespace Korvane
