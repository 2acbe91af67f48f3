#pragma once

#include "server/core/ServiceContext.h"
#include "server/http/ApiRouter.h"

#include <string>

namespace KorvaneServer {

class RaceSettlement;

// The room service's verdict on a race room: POST /rooms/report from loopback, form fields
// `report` (JSON text) and `signature` (hex HMAC-SHA256 of "korvane-room-report|" + report
// with the shared secret). Kept once per room code; a repeat is acknowledged and changes
// nothing, so the room service may send until it hears status 1.
class RoomReportService {
public:
    static constexpr std::string_view PURPOSE = "korvane-room-report|";

    RoomReportService(const ServiceContext& context, const RaceSettlement& settlement)
        : ctx(context), settlement(settlement) {}
    void Register(ApiRouter& router);

    /// The signature the room service puts beside `report`.
    static std::string Sign(std::string_view secret, std::string_view report);

private:
    ApiReply Receive(const ApiRequest& form, const std::string& peer);

    ServiceContext ctx;
    const RaceSettlement& settlement;
};

}  // namespace KorvaneServer
