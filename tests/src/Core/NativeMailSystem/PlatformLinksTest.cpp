// The links the game hands to the platform: every part escaped, so typed text can neither end a
// link nor add fields to it; the opener takes only escaped http, https and mailto links; a share
// goes out as a plain-text send through the chooser.
#include <string>

#include <gtest/gtest.h>

#include "Core/NativeMailSystem/NativeMailUtility.h"
#include "Core/NativeShareSystem/NativeShareUtility.h"
#include "engine/net/UrlEscape.h"
#include "engine/platform/UrlOpener.h"
#include "services/AndroidBridge/LocalAndroidActivityBridge.h"

namespace {

using engine::platform::UrlOpener;

// The opener and the Android bridge both keep what they were given in shared state. The opener is
// reset on both sides of a test, the bridge afterwards, which also clears its recorded intents and
// the failure switched on below.
class PlatformLinksTest : public ::testing::Test {
protected:
    void SetUp() override { UrlOpener::ResetForTests(); }
    void TearDown() override {
        UrlOpener::ResetForTests();
        Bridge().ResetForTests();
    }
    static services::LocalAndroidActivityBridge& Bridge() {
        // The cast is to a reference, so it throws std::bad_cast if the current bridge is of
        // another type, instead of giving a null pointer.
        return dynamic_cast<services::LocalAndroidActivityBridge&>(services::IAndroidActivityBridge::Current());
    }
};

TEST_F(PlatformLinksTest, EscapingKeepsBlanksAsBlanksAndAPlusAsAPlus) {
    const struct {
        const char* text;
        const char* form;  // the engine's escaping
        const char* mail;  // the mail link's
    } cases[] = {
        {"Need help", "Need+help", "Need%20help"},
        {"1+1=2", "1%2B1%3D2", "1%2B1%3D2"},
        {"a&body=x?subject=y", "a%26body%3Dx%3Fsubject%3Dy", "a%26body%3Dx%3Fsubject%3Dy"},
        {"line\nbreak", "line%0Abreak", "line%0Abreak"},
        {"Grüße İyi", "Gr%C3%BC%C3%9Fe+%C4%B0yi", "Gr%C3%BC%C3%9Fe%20%C4%B0yi"},
        {"support@example.com", "support%40example.com", "support%40example.com"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        // The two escapers differ only in the blank: form escaping writes "+", the mail link
        // "%20", because a mail program takes "+" in a mailto link literally. A typed plus is
        // "%2B" in both, so it cannot be taken for a blank.
        EXPECT_EQ(engine::net::EscapeUrl(c.text), c.form) << c.text;
        EXPECT_EQ(NativeMailUtility::EscapeUrl(c.text), c.mail) << c.text;
    }
}

TEST_F(PlatformLinksTest, AMailLinkEscapesEveryPartAndGoesThroughTheOpener) {
    std::string opened;
    UrlOpener::SetHandler([&opened](const std::string& url) {
        opened = url;
        return true;
    });
    // The body contains text shaped like another field. Its "&" and "=" become "%26" and "%3D", so
    // the link still has a single subject and the text stays within the body.
    NativeMailUtility::SendMail("help@example.com", "Level 12 & more", "It says \"a+b\"\n&subject=spoof");
    const std::string expected =
        "mailto:help%40example.com?subject=Level%2012%20%26%20more&body=It%20says%20%22a%2Bb%22%0A%26subject%3Dspoof";
    ASSERT_EQ(UrlOpener::Requested().size(), 1u);
    EXPECT_EQ(UrlOpener::Requested().back(), expected);
    // The handler receives the very string that was recorded, with no second round of escaping.
    EXPECT_EQ(opened, expected);
}

TEST_F(PlatformLinksTest, TheOpenerRecordsEveryLinkAndHandsOnOnlyEscapedWebAndMailLinks) {
    int handed = 0;
    UrlOpener::SetHandler([&handed](const std::string&) {
        ++handed;
        return true;
    });
    const struct {
        const char* url;
        bool accepted;
    } cases[] = {
        {"https://www.example.com/terms", true},
        {"http://www.example.com/a?b=c%20d", true},
        {"mailto:?body=hi", true},
        {"https://www.example.com/with blank", false},
        {"https://www.example.com/\n", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"", false},
    };
    for (const auto& c : cases) {
        // The counter runs on through all cases, so the difference shows whether this one link
        // reached the handler.
        const int before = handed;
        EXPECT_EQ(UrlOpener::Open(c.url), c.accepted) << c.url;
        EXPECT_EQ(handed - before, c.accepted ? 1 : 0) << c.url;
        // Refused links are recorded too, even the empty one.
        EXPECT_EQ(UrlOpener::Requested().back(), c.url);
    }
    // Without an opener (headless) nothing opens, and the link is still recorded.
    UrlOpener::SetHandler(nullptr);
    // The link is well formed, so the refusal comes from the missing handler and not from the
    // check of the link.
    EXPECT_FALSE(UrlOpener::Open("https://www.example.com/privacy"));
    EXPECT_EQ(UrlOpener::Requested().back(), "https://www.example.com/privacy");
}

TEST_F(PlatformLinksTest, ASharedTextGoesOutAsAPlainTextSendThroughTheChooser) {
    NativeShareUtility::ShareText("");
    EXPECT_TRUE(Bridge().Started().empty()) << "an empty text opened the chooser";

    NativeShareUtility::ShareText("Daily puzzle 5/5 + streak 3");
    // The count is one although ShareText was called twice: the empty text started nothing.
    ASSERT_EQ(Bridge().Started().size(), 1u);
    const services::AndroidIntent& chooser = Bridge().Started().front();
    EXPECT_EQ(chooser.Action, services::AndroidIntent::ACTION_CHOOSER);
    EXPECT_EQ(chooser.ChooserTitle, "");
    // The chooser wraps the real send intent as its target, so action, type and text are looked
    // for there and not on the chooser.
    ASSERT_NE(chooser.Target, nullptr);
    EXPECT_EQ(chooser.Target->Action, "android.intent.action.SEND");
    EXPECT_EQ(chooser.Target->Type, "text/plain");
    const std::string* text = chooser.Target->FindExtra("android.intent.extra.TEXT");
    ASSERT_NE(text, nullptr);
    // The intent carries the text as typed. Only the mail link is escaped, where "5/5 +" turns
    // into "5%2F5%20%2B".
    EXPECT_EQ(*text, "Daily puzzle 5/5 + streak 3");
    // The desktop stand-in hands the text to the mail composer, escaped.
    EXPECT_EQ(UrlOpener::Requested().back(), "mailto:?body=Daily%20puzzle%205%2F5%20%2B%20streak%203");

    // When the bridge fails, the exception has to reach the caller of ShareText and not be
    // swallowed.
    Bridge().SetFails(true);
    EXPECT_THROW(NativeShareUtility::ShareText("again"), services::AndroidJavaException);
}

}  // namespace
