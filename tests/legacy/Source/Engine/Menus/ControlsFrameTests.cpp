// The legacy controls frame over the shipped groups ("data:ui/newui/controlstab.lua"), key
// bindings, interface strings and message screens: its list built from a layout frame, and the key
// capture driven by the legacy input through the region tree into the focused key button, as a
// table of keys in (with the bindings and the answer to a question) against the combination, the
// message and the bindings out. Groups files of the case's own (missing, with an unknown binding)
// are read from the test's folder, asked before the shipped data. The tab with a capturing button
// is drawn and compared with references/.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Engine/KeyBinding.h"
#include "Source/Engine/Menus/ControlsFrame.h"
#include "Source/Platform/PlatInterfaces.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/UIDialog.h"
#include "tests/legacy/Source/Engine/Menus/ShippedScreensKit.h"

namespace {

using UI::ControlsFrame;

// The options screens' controls tab as its layout frame: the list, its three templates (a header
// that cannot be selected, an editable line and a line whose key button is disabled) and the
// restore and clear buttons.
const char* const kLayout =
    "t = { type = 'Frame', name = 'm_frameControlsTab', style = 'panel', position = { 100, 60 }, size = { 600, 480 };"
    "  { type = 'ListBox', name = 'm_listControls', style = 'panel', position = { 10, 10 }, size = { 580, 420 } },"
    "  { type = 'ListBoxItem', name = 'm_headerListBoxItemToClone', size = { 556, 22 }, visible = 0, selectable = 0,"
    "    backgroundColor = { 40, 60, 100, 255 };"
    "    { type = 'TextLabel', name = 'm_lblHeaderTitle', position = { 6, 0 }, size = { 540, 22 }, Text = { textStyle = 'title' } } },"
    "  { type = 'ListBoxItem', name = 'm_editableListBoxItemToClone', size = { 556, 26 }, visible = 0;"
    "    { type = 'TextLabel', name = 'm_lblKeyName', position = { 6, 2 }, size = { 300, 22 } },"
    "    { type = 'TextButton', name = 'm_btnKey', position = { 330, 1 }, size = { 220, 24 } } },"
    "  { type = 'ListBoxItem', name = 'm_nonEditableListBoxItemToClone', size = { 556, 26 }, visible = 0;"
    "    { type = 'TextLabel', name = 'm_lblKeyName', position = { 6, 2 }, size = { 300, 22 } },"
    "    { type = 'TextButton', name = 'm_btnKey', position = { 330, 1 }, size = { 220, 24 }, enabled = 0 } },"
    "  { type = 'TextButton', name = 'm_btnRestoreDefaults', position = { 10, 440 }, size = { 200, 24 }, text = 'Defaults' },"
    "  { type = 'TextButton', name = 'm_btnReset', position = { 390, 440 }, size = { 200, 24 }, text = 'Clear' },"
    "}";

// Letter codes equal their uppercase characters, which is why a test can also write 'A' directly.
// All codes are positive, so the minus sign is free to mark a release in the key lists below.
constexpr int kShift = 16, kControl = 17, kEscape = 27, kF = 70, kK = 75, kM = 77, kS = 83, kLeftSystem = 91;

std::wstring KeyName(int key)
{
    // Zero-filled, so the result is an empty string rather than garbage if the call writes
    // nothing.
    wchar_t name[350] = {};
    InputInterface::i()->GetKeyLocalizedName(key, name, 350);
    return name;
}

// Builds the expected text with MakeKeyComboString instead of a literal, so expectations follow
// the key names in use. The keys are passed in the order in which the text should name them.
std::wstring Combo(std::vector<int> keys)
{
    std::wstring text;
    MakeKeyComboString(ComboOf(static_cast<uint32_t>(keys.size()), keys.data()), text);
    return text;
}

// A missing binding gives {-1} and a binding without keys gives {}, so a comparison can tell an
// unknown id from an unassigned command. No real key list holds -1.
std::vector<int> Keys(const KeyBinding* binding)
{
    return binding != nullptr ? std::vector<int>(binding->keys.begin(), binding->keys.end()) : std::vector<int>{-1};
}

// Each test gets a new host screen holding only the controls frame, filled from the default
// bindings. Tests change the frame's own copy of the bindings, reached through GetKeyBindings,
// while mDefaults stays as loaded and serves to reset the frame through Refresh.
class LegacyControlsFrame : public ShippedScreens::ScreensTest {
protected:
    void SetUp() override
    {
        ShippedScreens::ScreensTest::SetUp();
        mDefaults.load("data:locale\\English\\scripts\\keybindings.lua", "keys");
        // The tests name binding ids up to 32, so a short or failed load has to stop here. A fatal
        // failure in SetUp skips the test body, but TearDown still runs.
        ASSERT_GT(mDefaults.size(), 30u);
        mHost = new UI::NewUIScreen("ControlsHost");
        mHost->Move(Vector_2i{0, 0});
        // Large enough for the whole tab: the layout puts it at 100, 60 with size 600 by 480, so
        // it ends at 700, 540.
        mHost->Resize(UI::Size{800, 600});
        mHost->Root()->Resize(800, 600);
        Manager().LoadScreen(mHost);
        Manager().Flush();
        Manager().ActivateScreen(mHost, UI::ST_Add);
        Manager().Flush();
        ElementKit::Table layout(kLayout);
        ASSERT_TRUE(layout.Loaded());
        UI::NewFrame model(*layout);
        mFrame = new ControlsFrame(mHost->Root(), "m_frameControlsTab", model);
        mHost->Root()->SetParentNewUIScreen(mHost);
        mFrame->Refresh(mDefaults);
        Manager().Flush();
    }
    void TearDown() override
    {
        // The capturing button is kept in a static member that outlives the test, and some tests
        // end in mid-capture. It has to be dropped before the base class takes the screens down,
        // or the next test could start with a button that no longer exists. The call is static, so
        // it also works when SetUp stopped before mFrame was made.
        ControlsFrame::CancelWaitingForInput();
        ShippedScreens::ScreensTest::TearDown();
    }

    // Looked up on every call instead of being stored, because Refresh fills the list anew and a
    // button kept from before it may be gone.
    UI::TextButton* Button(int id) const { return mFrame->GetKeyButtonWithBindingId(id); }
    std::wstring KeyText(int id) const
    {
        // A missing button yields a text that no expectation uses, so the comparison fails with a
        // readable message instead of a null access.
        UI::TextButton* button = Button(id);
        return button != nullptr ? button->Text().GetText() : L"<no button>";
    }
    std::vector<int> BindingKeys(int id) { return Keys(mFrame->GetKeyBindings().findBindId(id)); }
    // A click on the key button as its line wired it.
    void Click(int id)
    {
        // Runs the callbacks directly, without mouse input and without looking at the enabled
        // state, so a disabled button would react here too. The ASSERT leaves only this helper;
        // the calling test goes on after it.
        UI::TextButton* button = Button(id);
        ASSERT_NE(button, nullptr) << id;
        // Iterates over a copy, so a callback that changes the button's own list cannot invalidate
        // the loop.
        const std::vector<UI::NewButton::ClickedCallback> callbacks = button->m_buttonClickedCallbacks;
        for (UI::NewButton::ClickedCallback callback : callbacks)
            callback(button);
        Manager().Flush();
    }
    static UI::UIDialog* Question()
    {
        // The screen can be found by name while it is not showing, so it counts as a question only
        // when active. If nothing is found, the cast passes the null on.
        auto* dialog = dynamic_cast<UI::UIDialog*>(Manager().FindScreen("YesNoDialog", false));
        return dialog != nullptr && dialog->IsActive() ? dialog : nullptr;
    }
    static std::wstring Message() { return Active("ErrorMessage") ? LabelText("ErrorMessage", "m_lblErrorMessage") : L""; }

    KeyBindingList mDefaults;
    UI::NewUIScreen* mHost = nullptr;
    ControlsFrame* mFrame = nullptr;
};

TEST_F(LegacyControlsFrame, TheListHoldsEachGroupsHeaderAndItsCommandsWithTheirKeys)
{
    UI::NewListBox* list = mFrame->CommandList();
    ASSERT_NE(list, nullptr);
    // Four headers and 6 + 9 + 7 + 6 command lines.
    ASSERT_EQ(list->Items().size(), 32u);
    // Command lines have no m_lblHeaderTitle, so an index that lands on one gives the placeholder
    // text and the comparison shows that the list has shifted.
    auto header = [&](size_t index) {
        auto* label = dynamic_cast<UI::NewTextLabel*>(list->Items()[index]->FindNamedElement("m_lblHeaderTitle"));
        return label != nullptr ? label->Text().GetText() : L"<not a header>";
    };
    // Each header's index is the previous one plus one plus that group's commands: 0, then 0 + 1 +
    // 6 = 7, 7 + 1 + 9 = 17 and 17 + 1 + 7 = 25. The last group's six lines end the list at 25 + 1
    // + 6 = 32. Adding a command to a group moves every later header.
    EXPECT_EQ(header(0), L"Interface");
    EXPECT_EQ(header(7), L"Orders");
    EXPECT_EQ(header(17), L"Groups");
    EXPECT_EQ(header(25), L"Camera and modifiers");
    EXPECT_EQ(list->GetSelectedIndex(), 1) << "the first line that can be selected: the headers cannot";
    EXPECT_EQ(list->Items()[1]->m_customData, 1u);
    EXPECT_EQ(Button(1)->m_customData, 1u) << "the line and its key button carry the binding id";
    // Item 8 is the first command under the Orders header at 7.
    auto* name = dynamic_cast<UI::NewTextLabel*>(list->Items()[8]->FindNamedElement("m_lblKeyName"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->Text().GetText(), L"Cancel orders");
    EXPECT_EQ(KeyText(2), KeyName(kS));
    EXPECT_EQ(KeyText(14), Combo({kControl, 'A'}));
    EXPECT_FALSE(Button(1)->GetEnabled()) << "the menu key is shown only";
    EXPECT_TRUE(Button(2)->GetEnabled());
}

TEST_F(LegacyControlsFrame, AMissingGroupsFileOrAnUnknownBindingIsTracedAndLeftOut)
{
    // An unknown id between two known ones.
    QvTest::WriteFile(mExtra / "ui/newui/controlstab.lua",
                      "KeyBindingList = { { title = 3091, keys = { 2, 1, 999, 1, 3, 1 } } }");
    // Written under both spellings of the path, so the file is found on a case-sensitive file
    // system whichever one is asked for. The keys list holds pairs of a binding id and a flag that
    // makes the line editable, here 2, 999 and 3, each with 1.
    QvTest::WriteFile(mExtra / "UI/NewUI/controlstab.lua",
                      "KeyBindingList = { { title = 3091, keys = { 2, 1, 999, 1, 3, 1 } } }");
    // Cleared right before Refresh, so the counts below cover that one call and not the reports of
    // SetUp or an earlier step.
    ElementKit::Reports().clear();
    mFrame->Refresh(mDefaults);
    EXPECT_EQ(mFrame->CommandList()->Items().size(), 3u) << "the header, 2 and 3";
    EXPECT_EQ(ElementKit::CountReports("binding for hotkeyId:999 not found"), 1);
    EXPECT_NE(Button(3), nullptr);

    // Without the table the list stays empty.
    QvTest::WriteFile(mExtra / "ui/newui/controlstab.lua", "Other = {}");
    // This file is valid Lua but has no KeyBindingList, unlike the unclosed table further down.
    // Both end in the same report and an empty list.
    QvTest::WriteFile(mExtra / "UI/NewUI/controlstab.lua", "Other = {}");
    ElementKit::Reports().clear();
    mFrame->Refresh(mDefaults);
    EXPECT_TRUE(mFrame->CommandList()->Items().empty());
    EXPECT_EQ(ElementKit::CountReports("Error loading key controls into options screen"), 1);
    EXPECT_EQ(mFrame->GetKeyBindings().size(), mDefaults.size()) << "the bindings are still copied";

    // A file that does not load, too.
    QvTest::WriteFile(mExtra / "ui/newui/controlstab.lua", "KeyBindingList = { { title = ");
    QvTest::WriteFile(mExtra / "UI/NewUI/controlstab.lua", "KeyBindingList = { { title = ");
    ElementKit::Reports().clear();
    mFrame->Refresh(mDefaults);
    EXPECT_TRUE(mFrame->CommandList()->Items().empty());
    EXPECT_EQ(ElementKit::CountReports("Error loading key controls into options screen"), 1);
}

// Keys in (a positive code down, a negative one up), with the line edited and the answer to a
// question, against the edited binding's keys, the message and the other binding's keys.
struct Capture {
    const char* name;
    int edited;
    std::vector<int> keys;
    int answer;  // 0 no question expected, 1 yes, 2 no
    std::vector<int> editedAfter;
    const char* message;  // the interface string whose format the message or question is
    // Binding id of a second command to check, or 0 for none. With KeyUnavailable it also selects
    // the expected text: 0 means the key itself is named as the reason, another id means the
    // command that holds it.
    int other;
    std::vector<int> otherAfter;
};

TEST_F(LegacyControlsFrame, KeysPressedOnACapturingButtonBindOrAreRefusedAsTheTableSays)
{
    // Control is 17 and K is 75: held together they bind {17, 75}, but with Control released first
    // only {75} is left. M belongs to binding 7, so answering yes moves it to 3 and leaves 7 with
    // {}, while no keeps F on 3 and M on 7. The refused keys change nothing and ask nothing.
    const Capture cases[] = {
        {"Control then K", 3, {kControl, kK, -kK, -kControl}, 0, {kControl, kK}, nullptr, 0, {}},
        {"Control let go before K", 3, {kControl, -kControl, kK, -kK}, 0, {kK}, nullptr, 0, {}},
        {"an editable command's key, yes", 3, {kM, -kM}, 1, {kM}, "KeyTaken", 7, {}},
        {"an editable command's key, no", 3, {kM, -kM}, 2, {kF}, "KeyTaken", 7, {kM}},
        {"Escape used by a shown-only command", 2, {kEscape, -kEscape}, 0, {kS}, "KeyUnavailable", 1, {kEscape}},
        {"the system key", 2, {kLeftSystem, -kLeftSystem}, 0, {kS}, "KeyUnavailable", 0, {}},
        {"the application key", 2, {93, -93}, 0, {kS}, "KeyUnavailable", 0, {}},
        {"the key above 254", 2, {255, -255}, 0, {kS}, "KeyUnavailable", 0, {}},
        {"two keys over a release command", 29, {kControl, kK, -kK, -kControl}, 0, {kShift}, "KeyUpSequence", 30,
         {kShift}},
        {"the binding's own keys again", 3, {kF, -kF}, 0, {kF}, nullptr, 0, {}},
    };
    for (const Capture& c : cases) {
        SCOPED_TRACE(c.name);
        // Restores the default bindings, so no case depends on the ones before it and rows can be
        // added or reordered.
        mFrame->Refresh(mDefaults);
        // Closes what an earlier case left showing; otherwise Message() and Question() would
        // report that case's result as this one's.
        Manager().DeactivateScreen("ErrorMessage");
        Manager().DeactivateScreen("YesNoDialog");
        Manager().Flush();
        Click(c.edited);
        ASSERT_EQ(ControlsFrame::ms_btnWaitingKeyInput, Button(c.edited));
        // Each key goes in by its own Pass call, so a modifier has to stay held from one call to
        // the next for a combination to form.
        for (int key : c.keys)
            Pass({key});
        UI::UIDialog* question = Question();
        EXPECT_EQ(question != nullptr, c.answer != 0);
        if (question != nullptr) {
            // The text is fixed to M and Move because both question rows press M, held by binding
            // 7. A row that asks about another key or command needs this expectation widened.
            EXPECT_EQ(LabelText("YesNoDialog", "m_lblMessage"), KeyName(kM) + L" is used by Move. Take it over?");
            EXPECT_EQ(ControlsFrame::ms_btnWaitingKeyInput, Button(c.edited)) << "the capture waits for the answer";
            if (c.answer == 1)
                question->Accept();
            else
                question->Cancel();
            Manager().Flush();
        }
        EXPECT_EQ(ControlsFrame::ms_btnWaitingKeyInput, nullptr) << "the capture ended";
        EXPECT_EQ(Button(c.edited)->m_flashCount, 0) << "no longer flashing";
        EXPECT_EQ(BindingKeys(c.edited), c.editedAfter);
        if (c.other != 0) {
            EXPECT_EQ(BindingKeys(c.other), c.otherAfter);
        }
        const std::wstring message = Message();
        // In the question rows the message field names the question's format, already checked
        // above, so no error message may be showing as well.
        if (c.message == nullptr || c.answer != 0) {
            EXPECT_EQ(message, L"");
        } else if (std::string(c.message) == "KeyUnavailable" && c.other == 0) {
            // No command holds these keys, so the key's own name fills both places in the text.
            const int key = c.keys.front();
            EXPECT_EQ(message, KeyName(key) + L" cannot be used (" + KeyName(key) + L").");
        } else if (std::string(c.message) == "KeyUnavailable") {
            EXPECT_EQ(message, KeyName(kEscape) + L" cannot be used (Menu).");
        } else {
            // Any message name other than KeyUnavailable ends up here, and only KeyUpSequence does
            // so now. A row with a new message needs its own branch.
            EXPECT_EQ(message, L"Shift down fires when its keys go up: give it one key.");
        }
        const KeyBinding* edited = mFrame->GetKeyBindings().findBindId(c.edited);
        // Checks the button against the binding as well as the keys: a binding emptied by a
        // takeover, such as 7 after yes, has to show the unassigned text rather than a blank.
        EXPECT_EQ(KeyText(c.edited), edited->keys.empty() ? InterfaceString("KeyUnassiged") : edited->keyComboText);
        if (c.other != 0) {
            const KeyBinding* other = mFrame->GetKeyBindings().findBindId(c.other);
            EXPECT_EQ(KeyText(c.other), other->keys.empty() ? InterfaceString("KeyUnassiged") : other->keyComboText);
        }
    }
}

TEST_F(LegacyControlsFrame, EscapeTakenByAnEditableCommandIsStillUnavailable)
{
    // Both ids carry the flag 1, so the menu command gets an enabled button, unlike in the shipped
    // groups. Escape is nevertheless refused outright instead of being offered for takeover as M
    // is.
    QvTest::WriteFile(mExtra / "ui/newui/controlstab.lua", "KeyBindingList = { { title = 3090, keys = { 1, 1, 2, 1 } } }");
    QvTest::WriteFile(mExtra / "UI/NewUI/controlstab.lua", "KeyBindingList = { { title = 3090, keys = { 1, 1, 2, 1 } } }");
    mFrame->Refresh(mDefaults);
    ASSERT_TRUE(Button(1)->GetEnabled());
    Click(2);
    Pass({kEscape});
    Pass({-kEscape});
    EXPECT_EQ(Question(), nullptr);
    EXPECT_EQ(Message(), KeyName(kEscape) + L" cannot be used (Menu).");
    EXPECT_EQ(BindingKeys(2), std::vector<int>{kS});
    EXPECT_EQ(BindingKeys(1), std::vector<int>{kEscape});
}

TEST_F(LegacyControlsFrame, ModifiersAloneKeepCapturingAndShowWhatIsHeld)
{
    Click(3);
    EXPECT_EQ(KeyText(3), InterfaceString("EnterKey"));
    EXPECT_GT(Button(3)->m_flashCount, 0) << "a capturing button flashes";
    Pass({kShift});
    // While capturing, the button's text is only a preview of the held modifiers. The binding
    // itself stays untouched, as the last check shows with F.
    EXPECT_EQ(KeyText(3), KeyName(kShift));
    Pass({kControl});
    // Shift went down first, yet Control is named first: the order is fixed and does not follow
    // the presses.
    EXPECT_EQ(KeyText(3), Combo({kControl, kShift})) << "held modifiers in the order Control, Alt, Shift";
    Pass({-kShift});
    EXPECT_EQ(KeyText(3), KeyName(kControl));
    Pass({-kControl});
    // Releasing the last modifier neither binds it nor ends the capture; the prompt comes back and
    // the button goes on waiting.
    EXPECT_EQ(KeyText(3), InterfaceString("EnterKey"));
    EXPECT_EQ(ControlsFrame::ms_btnWaitingKeyInput, Button(3));
    // The wheel's and the double click's pseudo-keys are ignored.
    for (int ignored : {3, 5, 6, 7, 248})
        Pass({ignored, -ignored});
    EXPECT_EQ(ControlsFrame::ms_btnWaitingKeyInput, Button(3));
    EXPECT_EQ(BindingKeys(3), std::vector<int>{kF});
}

TEST_F(LegacyControlsFrame, AClickOnASecondButtonOnlyEndsTheFirstCapture)
{
    Click(3);
    Click(7);
    // The click on 7 is used up by ending the capture on 3, so it takes another click on 7 to
    // start one there.
    EXPECT_EQ(ControlsFrame::ms_btnWaitingKeyInput, nullptr);
    EXPECT_EQ(KeyText(3), KeyName(kF)) << "its keys shown again";
    EXPECT_EQ(Button(3)->m_flashCount, 0);
    EXPECT_EQ(Button(7)->m_flashCount, 0) << "the second does not capture yet";
    Click(7);
    EXPECT_EQ(ControlsFrame::ms_btnWaitingKeyInput, Button(7));
    EXPECT_EQ(KeyText(7), InterfaceString("EnterKey"));
    // Refreshing forgets the capturing button.
    mFrame->Refresh(mDefaults);
    EXPECT_EQ(ControlsFrame::ms_btnWaitingKeyInput, nullptr);
}

TEST_F(LegacyControlsFrame, AKeyOfACommandWithoutKeysGoesToItAndItsReleaseTwin)
{
    // Control down (31) and up (32) lose their keys; Control+K for 31 then gives both the new keys.
    mFrame->GetKeyBindings().findBindId(31)->ResetKeyCombo(KeyCombo());
    // An empty combination clears the keys in the frame's own bindings. There must be no Refresh
    // after this, since it would copy the defaults back and undo both resets.
    mFrame->GetKeyBindings().findBindId(32)->ResetKeyCombo(KeyCombo());
    Click(31);
    Pass({kK});
    Pass({-kK});
    EXPECT_EQ(BindingKeys(31), std::vector<int>{kK});
    // Only 31 was clicked, so K can reach 32 only through the pairing of the two commands. No
    // question is asked on the way, as neither holds a key at that point.
    EXPECT_EQ(BindingKeys(32), std::vector<int>{kK});
    EXPECT_EQ(KeyText(32), KeyName(kK)) << "every affected line shows its keys";
}

TEST_F(LegacyControlsFrame, TheTabWithACapturingButtonLooksAsItsReference)
{
    Click(3);
    // Control is left held on purpose, so the picture shows the preview text of a running capture.
    // TearDown ends that capture.
    Pass({kControl});
    ExpectPicture("controls_capturing");
}

}  // namespace
