// The parts of a request that the inbox reads itself, and the per-address upload rate.
#include <gtest/gtest.h>

#include "inbox/http/client_address.h"
#include "inbox/http/exchange.h"
#include "inbox/http/listen_socket.h"
#include "inbox/http/upload_rate.h"

namespace zelvan::inbox {
namespace {

// The text must split into a numeric address and a port of digits alone, from 0 to 65535, so 65536
// is the first number refused. An IPv6 address needs its brackets, which are dropped from the
// host: without them, ::1:8080 could itself be read as an address.
TEST(ListenAddressTest, TakesNumericAddressesAndAPort) {
    const struct {
        std::string_view text;
        bool valid;
        std::string_view host;
        unsigned port;
    } cases[] = {
        {"127.0.0.1:8080", true, "127.0.0.1", 8080},
        {"0.0.0.0:0", true, "0.0.0.0", 0},
        {"[::1]:443", true, "::1", 443},
        {"127.0.0.1:65536", false, "", 0},
        {"127.0.0.1:", false, "", 0},
        {"127.0.0.1", false, "", 0},
        {"localhost:8080", false, "", 0},
        {"::1:8080", false, "", 0},
        {"127.0.0.1:80x", false, "", 0},
        {"127.0.0.1:-1", false, "", 0},
        {"", false, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<ListenAddress> address = ParseListenAddress(c.text);
        ASSERT_EQ(address.has_value(), c.valid);
        if (address) {
            EXPECT_EQ(address->host, c.host);
            EXPECT_EQ(address->port, c.port);
        }
    }
}

// A proxy appends the address it saw, so what stands before the last comma came with the request
// and can be made up. The last entry is returned without its surrounding spaces.
TEST(ClientAddressTest, OnlyTheProxysOwnEntryCounts) {
    EXPECT_EQ(LastForwardedAddress("203.0.113.7"), "203.0.113.7");
    EXPECT_EQ(LastForwardedAddress("1.2.3.4, 203.0.113.7"), "203.0.113.7");
    EXPECT_EQ(LastForwardedAddress("spoofed,  2001:db8::1 "), "2001:db8::1");
    EXPECT_EQ(LastForwardedAddress(""), "");
}

TEST(MediaTypeTest, MatchesTheTypeInAnyCaseWithOrWithoutParameters) {
    const struct {
        std::string_view header;
        bool matches;
    } cases[] = {
        {"application/octet-stream", true},
        {"Application/Octet-Stream", true},
        {"application/octet-stream; charset=binary", true},
        {" application/octet-stream ", true},
        {"application/octet-streamx", false},
        {"application/octet", false},
        {"text/plain", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        EXPECT_EQ(IsMediaType(c.header, "application/octet-stream"), c.matches);
    }
}

TEST(UploadRateTest, AllowsSoManyPerMinuteFromOneAddressAndSaysWhenToComeBack) {
    UploadRate rate(3);
    const UploadRate::Clock::time_point start{};
    using std::chrono::seconds;
    // admit returns nothing when it lets an upload in and the time to wait when it does not. These
    // three, at 0, 1 and 2 seconds, use up the limit.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(rate.admit("127.0.0.2", start + seconds(i)));
    }
    const auto refused = rate.admit("127.0.0.2", start + seconds(10));
    ASSERT_TRUE(refused);
    // The upload at 0 stops counting at 60, and 60 - 10 = 50.
    EXPECT_EQ(*refused, seconds(50));
    // Another address has its own count.
    EXPECT_FALSE(rate.admit("127.0.0.3", start + seconds(10)));
    // A minute after the first, one more is taken.
    EXPECT_FALSE(rate.admit("127.0.0.2", start + seconds(60)));
    // The uploads at 1, 2 and 60 seconds fill the limit again. The refused try at 10 was not
    // counted, or the upload just before this one would have been refused too.
    EXPECT_TRUE(rate.admit("127.0.0.2", start + seconds(60)));
}

// Zero turns the limit off instead of refusing every upload.
TEST(UploadRateTest, NoLimitAtZero) {
    UploadRate rate(0);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_FALSE(rate.admit("127.0.0.2", UploadRate::Clock::time_point{}));
    }
}

}  // namespace
}  // namespace zelvan::inbox
