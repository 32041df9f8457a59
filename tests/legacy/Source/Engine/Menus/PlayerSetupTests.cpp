// The legacy player setup screen loaded from the shipped description with a profile of the
// test's own: the colour picker's and grey scale's arithmetic at their edges, beyond them and on a
// one-pixel element, the cursors' colour by value, the sixteen swatches, and the chat-name rules of
// the accept button.
#include <gtest/gtest.h>

#include <string>

#include "Source/Engine/Menus/ErrorMessage.h"
#include "Source/Engine/Menus/PlayerSetup.h"
#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "Source/UserInterface/StringTable.h"
#include "tests/Support/LegacyFrontEndKit.h"

namespace LegacyPlayerSetupTests {

using UI::PlayerSetup;

// Each test starts with the setup screen already active. The fixture drives it through the
// screen's own static handlers and reads the results back through its getters. The base class
// supplies the loader, the screen manager, the profile and the click helper.
class LegacyPlayerSetup : public LegacyFrontEndKit::ScreensTest {
protected:
    void SetUp() override
    {
        LegacyFrontEndKit::ScreensTest::SetUp();
        mSetup = Load<PlayerSetup>("PlayerSetup", "PlayerSetup");
        // A failed fatal assertion in SetUp makes gtest skip the test body, so the tests can use
        // these pointers unchecked.
        ASSERT_NE(mSetup, nullptr);
        mPicker = mSetup->FindNamedElement("colorpicker");
        mGrey = mSetup->FindNamedElement("greyscale");
        ASSERT_NE(mPicker, nullptr);
        ASSERT_NE(mGrey, nullptr);
        mSetup->SetPlayerToSetup(true, -1);
        mSetup->EnableChatNameTextInput(true);
        Manager().ActivateScreen(mSetup, UI::ST_Add);
        Manager().Flush();
    }
    // A press at a point of the picker (its own pixels), as the events give it: in its parent's.
    void PressPicker(int x, int y)
    {
        const Vector_2i at = mPicker->GetPosition();
        // The last argument is the button state: 1 presses, 0 releases. Sending both means no drag
        // is left held for the next call.
        PlayerSetup::OnColorPickerPressed(mPicker, at.x + x, at.y + y, 1);
        PlayerSetup::OnColorPickerPressed(mPicker, at.x + x, at.y + y, 0);
    }
    // Only y is chosen; x stays on the element's left edge.
    void PressGrey(int y)
    {
        const Vector_2i at = mGrey->GetPosition();
        PlayerSetup::OnGreyScalePressed(mGrey, at.x, at.y + y, 1);
        PlayerSetup::OnGreyScalePressed(mGrey, at.x, at.y + y, 0);
    }
    void SetChatName(const wchar_t* name)
    {
        dynamic_cast<UI::NewTextInput*>(mSetup->FindNamedElement("chatname"))->SetText(name, false);
    }
    // An empty result means no active message box, but also a box without its label, so only the
    // cases that expect a text notice a missing label.
    static std::wstring Shown()
    {
        UI::ErrorMessage* box = UI::ErrorMessage::GetScreen();
        if (box == nullptr || !box->IsActive())
            return std::wstring();
        auto* label = dynamic_cast<UI::NewTextLabel*>(box->FindNamedElement("m_lblErrorMessage"));
        return label != nullptr ? label->Text().GetText() : std::wstring();
    }

    PlayerSetup* mSetup = nullptr;
    UI::InterfaceElement* mPicker = nullptr;
    UI::InterfaceElement* mGrey = nullptr;
};

TEST_F(LegacyPlayerSetup, ThePickersEdgesGiveTheWholeRangeAndPointsBeyondThemAreClamped)
{
    // The sizes come from the loaded screen. Both must exceed one, because the middle row below
    // divides by w - 1 and h - 1.
    const int w = mPicker->m_size.width, h = mPicker->m_size.height;
    struct Case {
        const char* name;
        int x, y;
        int hue, saturation;
    };
    // Hue grows from 0 at the left to 1535 at the right, while saturation falls from 255 at the
    // top to 0 at the bottom. The integer division truncates: with w and h of 101, the middle is
    // hue 50 * 1535 / 100 = 767 and saturation 255 - 127 = 128.
    const Case cases[] = {
        {"right edge, top", w - 1, 0, 1535, 255},
        {"left edge, bottom", 0, h - 1, 0, 0},
        {"the middle", (w - 1) / 2, (h - 1) / 2, (w - 1) / 2 * 1535 / (w - 1), 255 - (h - 1) / 2 * 255 / (h - 1)},
        {"beyond the right and the top", w + 40, -30, 1535, 255},
        {"beyond the left and the bottom", -5, h + 90, 0, 0},
    };
    // The screen keeps its colour between cases. Neighbouring rows expect different values, so a
    // press that did nothing would show.
    for (const Case& c : cases) {
        PressPicker(c.x, c.y);
        EXPECT_EQ(mSetup->Hue(), c.hue) << c.name;
        EXPECT_EQ(mSetup->Saturation(), c.saturation) << c.name;
    }
    // A drag while the button is held keeps going from outside the picker.
    const Vector_2i at = mPicker->GetPosition();
    PlayerSetup::OnColorPickerPressed(mPicker, at.x + 1, at.y + 1, 1);
    PlayerSetup::OnColorPicker(mPicker, at.x + w + 300, at.y - 300, 1);
    EXPECT_EQ(mSetup->Hue(), 1535);
    EXPECT_EQ(mSetup->Saturation(), 255);
    PlayerSetup::OnColorPickerPressed(mPicker, at.x + w + 300, at.y - 300, 0);
    // This point is the bottom left corner, which would give hue 0 if the move were still
    // followed.
    PlayerSetup::OnColorPicker(mPicker, at.x, at.y + h - 1, 0);
    EXPECT_EQ(mSetup->Hue(), 1535) << "moves without the button change nothing";

    PressGrey(0);
    EXPECT_EQ(mSetup->Value(), 255);
    PressGrey(mGrey->m_size.height + 10);
    EXPECT_EQ(mSetup->Value(), 0);
}

TEST_F(LegacyPlayerSetup, APickerOrGreyScaleOnePixelAcrossGivesOneValue)
{
    // With one pixel, size - 1 is zero and cannot serve as a divisor. The expected results are
    // those of the left and top edges.
    mPicker->m_size = {1, 1};
    mGrey->m_size = {1, 1};
    PressPicker(0, 0);
    EXPECT_EQ(mSetup->Hue(), 0);
    EXPECT_EQ(mSetup->Saturation(), 255);
    PressGrey(0);
    EXPECT_EQ(mSetup->Value(), 255);
}

TEST_F(LegacyPlayerSetup, DarkValuesDrawWhiteCursorsAndLightOnesBlack)
{
    // Both cursors have the same name, so each is looked up from its own parent.
    UI::InterfaceElement* cursors[] = {mPicker->FindNamedElement("cursor"), mGrey->FindNamedElement("cursor")};
    struct Case {
        int value;
        uint8_t shade;
    };
    // 127 and 128 lie on either side of the switch from white to black; hue and saturation stay
    // fixed so that only the value decides.
    for (const Case& c : {Case{127, 255}, Case{128, 0}}) {
        mSetup->SetTeamColorHSV(700, 200, c.value, true);
        for (UI::InterfaceElement* cursor : cursors) {
            ASSERT_NE(cursor, nullptr);
            EXPECT_EQ(cursor->m_backgroundColor.r, c.shade) << c.value;
            EXPECT_EQ(cursor->m_backgroundColor.a, 255) << c.value;
        }
    }
    // Applied, the colour becomes the team colour (red in the low byte).
    mSetup->SetTeamColorHSV(0, 255, 255, true);
    // Hue 0 at full saturation and value is pure red: the low byte is FF, the two middle bytes are
    // 00 and the top byte is FF.
    EXPECT_EQ(mSetup->GetTeamColor(), 0xFF0000FFu);
    EXPECT_EQ(mSetup->FindNamedElement("colorSwatches")->GetChildren().size(), 16u);
}

TEST_F(LegacyPlayerSetup, ChatNamesOfPlainCharactersPassOthersAfterTheWarningAndBlankOnesNever)
{
    std::wstring warning, invalid;
    // The expected texts come from the string table, not from literals. They must be found, since
    // an empty one would equal what Shown() returns for no box.
    ASSERT_TRUE(UI::StringTable::i()->GetString("ChatNameWarning", warning));
    ASSERT_TRUE(UI::StringTable::i()->GetString("InvalidChatName", invalid));
    struct Case {
        const wchar_t* name;
        std::wstring shown;
        bool closed;
    };
    // A name made only of spaces gets the invalid message, not the warning that a space inside a
    // name gets.
    const Case cases[] = {
        {L"Ada_Lovelace-1[x]", L"", true},
        {L"Ada Lovelace", warning, false},
        {L"   ", invalid, false},
        {L"", invalid, false},
    };
    for (const Case& c : cases) {
        // An accepted name closes the screen, so it is activated again before each case.
        Manager().ActivateScreen(mSetup, UI::ST_Add);
        Manager().Flush();
        SetChatName(c.name);
        Click(*mSetup->Root(), "acceptbutton");
        EXPECT_EQ(Shown(), c.shown) << std::string(c.name, c.name + std::wcslen(c.name));
        EXPECT_EQ(!mSetup->IsActive(), c.closed);
        if (c.closed) {
            std::wstring kept;
            EXPECT_TRUE(Profile().GetChatName(kept));
            EXPECT_EQ(kept, c.name);
        }
        // The box is dismissed here so that the next case does not read an old message. This comes
        // after the checks above because accepting the warning also closes the setup screen.
        if (UI::ErrorMessage* box = UI::ErrorMessage::GetScreen(); box != nullptr && box->IsActive()) {
            box->Accept();
            Manager().Flush();
        }
    }
    // Confirming the warning keeps the name with its space.
    SetChatName(L"Ada Lovelace");
    // The loop ends on the empty name, which leaves the setup screen open, so it needs no new
    // activation here.
    Click(*mSetup->Root(), "acceptbutton");
    UI::ErrorMessage::GetScreen()->Accept();
    Manager().Flush();
    std::wstring kept;
    EXPECT_TRUE(Profile().GetChatName(kept));
    EXPECT_EQ(kept, L"Ada Lovelace");
    EXPECT_FALSE(mSetup->IsActive());
}

}  // namespace LegacyPlayerSetupTests
