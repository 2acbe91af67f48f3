// The size of a WebSocket frame on the wire.
#include "platform/rooms/WireTraffic.h"

#include <gtest/gtest.h>

namespace platform::rooms {
namespace {

TEST(WireTraffic, AFrameIsItsHeaderLengthMaskAndPayload) {
    struct Case {
        size_t payload;
        bool masked;
        size_t wire;
    };
    for (const Case& c :
         {Case{0, false, 2}, Case{31, true, 37}, Case{125, false, 127}, Case{126, true, 134},
          Case{65535, false, 65539}, Case{65536, true, 65550}})
        EXPECT_EQ(WireTraffic::FrameBytes(c.payload, c.masked), c.wire)
            << c.payload << (c.masked ? " masked" : "");
    WireTraffic t;
    t.Sent(31);
    t.Sent(31);
    t.Received(29);
    EXPECT_EQ(t.bytesSent, 74u);
    EXPECT_EQ(t.framesSent, 2u);
    EXPECT_EQ(t.bytesReceived, 31u);
    EXPECT_EQ(t.framesReceived, 1u);
}

}  // namespace
}  // namespace platform::rooms
