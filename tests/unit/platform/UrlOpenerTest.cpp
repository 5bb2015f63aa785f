/*
 * Runs a table of addresses through the web address check and a recording opener, which must agree
 * on what is accepted. Refused ones also go to the SDL opener, which must turn them down too.
 */
#include "engine/platform/UrlOpener.h"

#include <gtest/gtest.h>

#include "FreshStart.h"
#include "engine/platform/RecordingUrlOpener.h"
#include "engine/platform/SdlUrlOpener.h"

namespace {

using UrlOpenerTest = FreshStart;

TEST_F(UrlOpenerTest, OnlyWebAddressesReachTheBrowser) {
    struct Case {
        const char* url;
        bool accepted;
    };
    const Case cases[] = {
        {"https://example.com/privacy", true},
        {"http://example.com/a?b=c&d=%20", true},
        {"https://", false},
        {"ftp://example.com", false},
        {"file:///etc/passwd", false},
        {"--help", false},
        {"javascript:alert(1)", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--x", false},
        {"", false},
    };
    engine::RecordingUrlOpener recorder;
    engine::SdlUrlOpener sdl;  // a refused address never reaches SDL, so nothing is spawned here
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(engine::UrlOpener::IsWebAddress(c.url), c.accepted);
        EXPECT_EQ(recorder.Open(c.url), c.accepted);
        if (!c.accepted) {
            EXPECT_FALSE(sdl.Open(c.url));
        }
    }
    // The recorder keeps accepted addresses in call order. This list and the count of eight
    // refusals both follow from the table, so a new case there changes one of them.
    EXPECT_EQ(recorder.opened,
              (std::vector<std::string>{"https://example.com/privacy", "http://example.com/a?b=c&d=%20"}));
    EXPECT_EQ(recorder.refused, 8);
}

}  // namespace
