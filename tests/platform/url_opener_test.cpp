// Which links the game hands to the system's opener.
#include "platform/url_opener.h"

#include <gtest/gtest.h>

namespace bh {
namespace {

// The rejected rows cover near misses as well as foreign schemes: a scheme with no host after it,
// a host that begins with a dash, and a good address spoiled by a space, a line break, a quote or
// shell characters. The scheme matches in either letter case, and a query and fragment are
// allowed.
TEST(UrlOpenerTest, OnlyPlainHttpAndHttpsAddressesAreWebUrls) {
    struct Case {
        const char* url;
        bool web;
    };
    for (Case c : {
             Case{"https://example.org/privacy", true},
             Case{"http://example.org", true},
             Case{"HTTPS://Example.org/a?b=c&d=e#f", true},
             Case{"https://", false},
             Case{"https:///etc/passwd", false},
             Case{"file:///etc/passwd", false},
             Case{"javascript:alert(1)", false},
             Case{"ftp://example.org", false},
             Case{"example.org", false},
             Case{"", false},
             Case{"https://example.org/a b", false},
             Case{"https://example.org/\n--help", false},
             Case{"https://-oProxyCommand=x", false},
             Case{"https://example.org/$(reboot)`x`", false},
             Case{"https://example.org/\"quoted\"", false},
         }) {
        // The rows share this line, so the address in the message tells which one failed.
        EXPECT_EQ(IsWebUrl(c.url), c.web) << c.url;
    }
}

}  // namespace
}  // namespace bh
