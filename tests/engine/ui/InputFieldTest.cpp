/*
 * Drives one input field from focus to end of editing and checks its text, label, placeholder and
 * notifications along the way. Text arrives both by direct AppendTyped calls and through the
 * backend's keys, and each step builds on the text left by the one before, so their order matters.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

using engine::ui::InputField;

namespace {

using InputFieldTest = UiFixture;

TEST_F(InputFieldTest, TypingEditsWithinTheLimitAndReturnEndsEditing) {
    auto& canvas = MakeOverlayCanvas("canvas");
    auto& rect = MakeRect("name field", &canvas.GetGameObject(), {400, 80});
    // Gives the field a graphic for the tap to hit, which is how it gains focus below.
    rect.GetGameObject().AddComponent<engine::ui::Image>();
    auto& field = rect.GetGameObject().AddComponent<InputField>();
    auto& label = MakeRect("text", &rect.GetGameObject()).GetGameObject().AddComponent<engine::ui::Text>();
    auto& placeholder = MakeRect("placeholder", &rect.GetGameObject()).GetGameObject();
    field.SetTextComponent(&label);
    field.SetPlaceholder(&placeholder);
    field.SetCharacterLimit(5);
    std::vector<std::string> changes, ends;
    auto c1 = field.OnValueChanged.Subscribe([&](const std::string& t) { changes.push_back(t); });
    auto c2 = field.OnEndEdit.Subscribe([&](const std::string& t) { ends.push_back(t); });
    EXPECT_TRUE(placeholder.ActiveSelf());

    field.AppendTyped("ignored");  // not focused yet
    EXPECT_TRUE(field.GetText().empty());
    backend.Tap({585, 1266});
    Frames(2);
    ASSERT_TRUE(field.IsFocused());

    // The limit counts code points, not bytes: of seven typed, "Ağaç<" is kept, which is five code
    // points but seven bytes in UTF-8.
    field.AppendTyped("Ağaç<b>");  // five code points kept, typed tags shown as typed
    EXPECT_EQ(field.GetText(), "Ağaç<");
    EXPECT_EQ(label.GetText(), "Ağaç<");
    EXPECT_EQ(label.CharacterCount(), 5);
    EXPECT_FALSE(placeholder.ActiveSelf());

    backend.KeyPress(engine::KeyCode::Backspace);
    Frames(2);
    EXPECT_EQ(field.GetText(), "Ağaç");
    backend.Type("x");  // through the platform's typed text; the limit holds
    // The text is already at five with the "x", so both letters are dropped.
    backend.Type("yz");
    Frames(2);
    EXPECT_EQ(field.GetText(), "Ağaçx");
    backend.KeyPress(engine::KeyCode::Return);
    Frames(2);
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(ends, std::vector<std::string>{"Ağaçx"});
    // One entry per real change: neither the text typed before focus nor the rejected "yz" raised
    // a notification.
    EXPECT_EQ(changes, (std::vector<std::string>{"Ağaç<", "Ağaç", "Ağaçx"}));
}

}  // namespace
