/*
 * Checks how a server's host and port are taken from a URL or from the build settings, and how
 * they are printed. A table pairs each URL with the expected endpoint, or with nothing where the
 * URL must be refused. The settings test changes the stored values between calls and expects the
 * next call to follow them.
 */
#include "platform/device/ServerEndpoint.h"

#include "TempDataFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using platform::ServerEndpoint;

struct UrlCase {
    const char* url;
    // Empty means that FromUrl must refuse the URL.
    std::optional<std::pair<std::string, uint16_t>> expected;
};

TEST(ServerEndpoint, FromUrlTakesHostAndPortOrTheSchemeDefault) {
    // Without a port the scheme decides: 443 for https and wss, 80 for http. The case of the host
    // is kept, user and password are dropped, and IPv6 hosts lose their brackets. Ports 0 and
    // 65536 lie just outside the accepted range of 1 to 65535.
    const UrlCase cases[] = {
        {"https://api.korvane.in", {{"api.korvane.in", 443}}},
        {"HTTPS://API.korvane.in/v1/", {{"API.korvane.in", 443}}},
        {"http://example.org?x=1", {{"example.org", 80}}},
        {"https://127.0.0.1:8443/api", {{"127.0.0.1", 8443}}},
        {"https://[::1]:8443", {{"::1", 8443}}},
        {"https://[::1]", {{"::1", 443}}},
        {"wss://rooms.example#frag", {{"rooms.example", 443}}},
        {"ws://127.0.0.1:2567", {{"127.0.0.1", 2567}}},
        {"https://user:pw@host.example:9000/", {{"host.example", 9000}}},
        {"api.korvane.in", std::nullopt},
        {"ftp://files.example", std::nullopt},
        {"https://", std::nullopt},
        {"https:///path", std::nullopt},
        {"https://host:", std::nullopt},
        {"https://host:0", std::nullopt},
        {"https://host:65536", std::nullopt},
        {"https://host:80x", std::nullopt},
        {"https://[::1", std::nullopt},
        {"https://[::1]x", std::nullopt},
        {"https://bad host", std::nullopt},
        {"", std::nullopt},
    };
    for (const UrlCase& c : cases) {
        SCOPED_TRACE(c.url);
        const std::optional<ServerEndpoint> endpoint = ServerEndpoint::FromUrl(c.url);
        // Must be fatal: once both sides agree, a present endpoint means that the expected pair
        // read below is present too.
        ASSERT_EQ(endpoint.has_value(), c.expected.has_value());
        if (!endpoint) continue;
        EXPECT_EQ(endpoint->host, c.expected->first);
        EXPECT_EQ(endpoint->port, c.expected->second);
    }
}

TEST(ServerEndpoint, FromBuildSettingsFollowsTheStagingSwitch) {
    platform::test::TempDataFolder folder;
    // The temporary folder object has emptied the settings, so there is no base URL to use yet.
    EXPECT_FALSE(ServerEndpoint::FromBuildSettings().has_value());
    platform::BuildSettings::Set("productionBaseUrl", "https://prod.example");
    platform::BuildSettings::Set("stagingBaseUrl", "https://staging.example:8443");
    EXPECT_EQ(ServerEndpoint::FromBuildSettings()->host, "prod.example");
    // The key is matched as spelled here, so it must stay the same as in the code that reads it.
    platform::BuildSettings::Set("useStaginAPI", true);
    EXPECT_EQ(ServerEndpoint::FromBuildSettings()->ToString(), "staging.example:8443");
}

TEST(ServerEndpoint, ToStringBracketsIpv6) {
    // Without brackets the text would be ::1:8443, where the port cannot be told from the address.
    EXPECT_EQ((ServerEndpoint{"::1", 8443}).ToString(), "[::1]:8443");
    EXPECT_EQ((ServerEndpoint{"10.0.0.1", 80}).ToString(), "10.0.0.1:80");
}

}  // namespace
