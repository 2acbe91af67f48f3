#pragma once
// The recording of one race on this client, one JSON object per line in the data folder, so
// that a dispute can be read afterwards: the join, the countdown's start, the server's start
// reply, the winner property, the end report and its reply, and a road cross-check's outcome.
// Every line names the race's room code and the local actor.
#include "platform/device/JsonlRecorder.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace Korvane {

class RaceRecorder {
public:
    static constexpr const char* RECORD_FILE = "race-record.jsonl";

    RaceRecorder() : sink(RECORD_FILE) {}

    /// Who writes the following lines (set on joining the race scene).
    void SetIdentity(std::string roomCode, int actorNumber, std::string nickname);
    /// One line of `kind` with the identity and `fields`.
    void Record(std::string_view kind, nlohmann::json fields = nlohmann::json::object());

    const platform::JsonlRecorder& Sink() const { return sink; }

private:
    platform::JsonlRecorder sink;
    std::string roomCode;
    int actorNumber = 0;
    std::string nickname;
};

}  // namespace Korvane
