// The legacy message boxes through the real screen manager, over a dialog tree the tests build:
// the queue (a second message waits for the first to be accepted, the one on show keeping its
// layout and key), a message the player chose not to see again accepted unseen, the layouts of the
// flags (which parts hang in the frames, where the buttons go, the centring), the titles of a
// warning, the missing screens, the wait box's cancel button and the game-over notice's labels.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Source/Engine/Menus/ErrorMessage.h"
#include "Source/Engine/Menus/GameMenus_gameOver.h"
#include "Source/Engine/Menus/MenuFactory.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/legacy/Source/UserInterface/ScriptedManagerKit.h"

namespace ErrorMessageTests {

using UI::ErrorMessage;
using UI::InterfaceElement;
using UI::NewButton;
using UI::NewTextLabel;

// The record the connected callbacks write to. Those lambdas capture nothing, so they need a place
// reachable without the fixture. It is shared by all tests in this file, which is why `SetUp`
// empties it.
std::vector<std::string>& Accepted()
{
    static std::vector<std::string> names;
    return names;
}


// Makes a plain element of a known size under `parent`. With a null parent it hangs nowhere yet
// and the caller adds it to a tree; the size matters for the dialog root, whose centring is
// checked, and elsewhere the small default will do.
InterfaceElement* MakeFrame(InterfaceElement* parent, const char* name, int width = 10, int height = 10)
{
    auto* frame = new InterfaceElement(parent, name);
    frame->Resize(width, height);
    return frame;
}

// The dialog "ErrorMessage" of 400 x 200 with every named part, its button positions from its
// description (jRight 300, jCenter 150, jLeft 20) and the titles "Title" / "Sub" and, for
// warnings, "Warn" / "WarnSub".
class LegacyErrorMessage : public ManagerKit::ManagerTest {
protected:
    // The order matters: the profile is current before any message can ask it about a key, the
    // parts hang in the tree before `OnLoad` and `OnPostLoad` run on it, and the box joins the
    // manager last, complete.
    void SetUp() override
    {
        ManagerKit::ManagerTest::SetUp();
        PlayerProfileMan::Instance()->SetCurrentProfile(&mProfile);
        Accepted().clear();
        mBox = static_cast<ErrorMessage*>(UI::MenuFactory::CreateMenu(nullptr, "ErrorMessage", "ErrorMessage", true));
        // The cast above is unchecked, so this confirms that the factory made an `ErrorMessage`
        // before anything is called on it.
        ASSERT_NE(dynamic_cast<ErrorMessage*>(mBox), nullptr);
        InterfaceElement* dialog = mBox->AddElement(MakeFrame(nullptr, "m_frmDialogRoot", 400, 200));
        (new NewTextLabel(dialog, "m_lblTitle"))->SetText(L"Title", false);
        (new NewTextLabel(dialog, "m_lblSubTitle"))->SetText(L"Sub", false);
        // The nesting is what the layouts rearrange: the border holds the message,
        // more-information and button frames; the message frame holds the text and the
        // do-not-show-again frame; the button frame holds the three buttons.
        InterfaceElement* border = MakeFrame(dialog, "m_frmBorderRoot");
        InterfaceElement* message = MakeFrame(border, "m_frmMessageLabel");
        new NewTextLabel(message, "m_lblErrorMessage");
        InterfaceElement* never = MakeFrame(message, "m_frmDontShowAgain");
        new NewButton(never, "m_chkDontShowAgain", true);
        InterfaceElement* more = MakeFrame(border, "m_frmMoreInfoRoot");
        MakeFrame(more, "m_frmMoreInfo");
        InterfaceElement* buttons = MakeFrame(border, "m_frmButtons");
        // All buttons start at x 5, a value that is none of the description's 300, 150 and 20, so
        // an x of 5 later means that the button has not been moved.
        for (const char* name : {"m_btnAccept", "m_btnAcceptWide", "m_btnMoreInfo"})
            (new NewButton(buttons, name, false))->Move(5, 7);
        LuaConfig description("error message description");
        ASSERT_TRUE(description.RunString("jRight = 300 jCenter = 150 jLeft = 20 warningTitle = 'Warn' "
                                          "warningSubTitle = 'WarnSub'",
                                          false));
        mBox->OnLoad(description);
        mBox->OnPostLoad();
        Manager().LoadScreen(mBox);
        Manager().Flush();
    }
    void TearDown() override
    {
        // The profile is a member of the fixture and dies with it, so the manager of profiles must
        // let go of it first.
        PlayerProfileMan::Instance()->SetCurrentProfile(nullptr);
        ManagerKit::ManagerTest::TearDown();
    }

    // Searches the tree below the box, so a part that the present layout has detached gives null
    // although it still exists.
    InterfaceElement* Part(const char* name) const { return mBox->FindNamedElement(name); }
    std::wstring Label(const char* name) const
    {
        auto* label = dynamic_cast<NewTextLabel*>(Part(name));
        return label != nullptr ? label->Text().GetText() : L"<none>";
    }
    // The names of the children of a part, in order.
    std::vector<std::string> In(const char* name) const
    {
        std::vector<std::string> names;
        if (InterfaceElement* frame = Part(name))
            for (InterfaceElement* child : frame->GetChildren())
                names.push_back(child->GetName());
        return names;
    }
    static void Click(InterfaceElement* button)
    {
        auto* pressed = dynamic_cast<NewButton*>(button);
        ASSERT_NE(pressed, nullptr);
        // Works on a copy of the list, so a callback that changes the button's callbacks cannot
        // upset the loop.
        const auto callbacks = pressed->m_buttonClickedCallbacks;
        for (auto callback : callbacks)
            callback(pressed);
    }

    PlayerProfile mProfile{L"Ayla"};
    ErrorMessage* mBox = nullptr;
};

TEST_F(LegacyErrorMessage, EachFlagCombinationHangsItsPartsAndPlacesItsButtons)
{
    // Detached parts are no longer found through the tree: the dialog's own record keeps them, so
    // the test looks at the frames' children.
    struct Case {
        // Read as bits, the table shows 1 adding accept, 2 the message text, 4 more information, 8
        // the do-not-show-again part and 16 the warning titles. So 11 is 1 + 2 + 8, and 24 is 8 +
        // 16: a message frame without text, and no buttons.
        unsigned flags;
        std::vector<std::string> border, message, buttons;
        int acceptX, moreX;
        const wchar_t* title;
    };
    // The rows depend on their order, because a button keeps its last position while it is not in
    // use. Accept stands at 5 until flags 5 put it at 300 and stays there; more information goes
    // to 20 beside accept, then to 150 when it is alone. A row inserted or moved changes the
    // expected numbers of those after it.
    const Case cases[] = {
        {1, {"m_frmButtons"}, {}, {"m_btnAcceptWide"}, 5, 5, L"Title"},
        {3, {"m_frmMessageLabel", "m_frmButtons"}, {"m_lblErrorMessage"}, {"m_btnAcceptWide"}, 5, 5, L"Title"},
        {5, {"m_frmButtons"}, {}, {"m_btnAccept", "m_btnMoreInfo"}, 300, 20, L"Title"},
        {4, {"m_frmButtons"}, {}, {"m_btnMoreInfo"}, 300, 150, L"Title"},
        {11, {"m_frmMessageLabel", "m_frmButtons"}, {"m_lblErrorMessage", "m_frmDontShowAgain"}, {"m_btnAcceptWide"},
         300, 150, L"Title"},
        {24, {"m_frmMessageLabel"}, {"m_frmDontShowAgain"}, {}, 300, 150, L"Warn"},
    };
    // Both buttons are fetched before the first `SetState`, while they still hang in the tree.
    // Later rows detach them, and the pointers remain usable because the box keeps the parts.
    InterfaceElement* accept = Part("m_btnAccept");
    InterfaceElement* more = Part("m_btnMoreInfo");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        mBox->SetState(c.flags, false);
        EXPECT_EQ(In("m_frmBorderRoot"), c.border);
        EXPECT_EQ(In("m_frmMessageLabel"), c.message);
        EXPECT_EQ(In("m_frmButtons"), c.buttons);
        EXPECT_EQ(accept->GetPosition().x, c.acceptX);
        EXPECT_EQ(more->GetPosition().x, c.moreX);
        EXPECT_EQ(Label("m_lblTitle"), c.title);
        EXPECT_EQ(Label("m_lblSubTitle"), std::wstring(c.title) == L"Warn" ? L"WarnSub" : L"Sub");
        // Centred in the 800 x 600 interface.
        EXPECT_EQ(Part("m_frmDialogRoot")->GetPosition().x, 200);
        // The dialog is 400 x 200, so (800 - 400) / 2 and (600 - 200) / 2 both give 200.
        EXPECT_EQ(Part("m_frmDialogRoot")->GetPosition().y, 200);
    }
    // The more-information part hangs in the border while it is open; its button toggles it.
    mBox->SetState(5, true);
    // The opened part hangs before the buttons, and the order counts in this comparison. The click
    // below goes through the pointer taken earlier and closes the part, which also removes it from
    // the border.
    EXPECT_EQ(In("m_frmBorderRoot"), (std::vector<std::string>{"m_frmMoreInfoRoot", "m_frmButtons"}));
    Click(more);
    EXPECT_FALSE(mBox->GetMoreInfoState());
    EXPECT_EQ(In("m_frmBorderRoot"), std::vector<std::string>{"m_frmButtons"});
}

// The two messages differ in text, flags and key, so anything of the second that leaked into the
// box too early would show in one of the checks.
TEST_F(LegacyErrorMessage, ASecondMessageWaitsAndTheOneOnShowKeepsItsLayoutAndKey)
{
    mBox->ConnectOnAccept([](InterfaceElement*) { Accepted().push_back("accepted"); });
    ErrorMessage::Show(L"first", 11, "first.key");
    EXPECT_TRUE(mBox->IsActive());
    ErrorMessage::Show(L"second", 1, nullptr);
    // The count covers waiting messages and leaves out the one on show: one after the second
    // `Show`, none once the first is accepted.
    EXPECT_EQ(mBox->QueuedCount(), 1u);
    EXPECT_EQ(Label("m_lblErrorMessage"), L"first");
    EXPECT_EQ(mBox->GetFlags(), 11u);
    EXPECT_EQ(mBox->GetKey(), "first.key");
    EXPECT_EQ(In("m_frmMessageLabel"), (std::vector<std::string>{"m_lblErrorMessage", "m_frmDontShowAgain"}));
    // Accepting the first shows the second with its own layout.
    Click(Part("m_btnAcceptWide"));
    // One entry, so accepting the first message did not also accept the second. The callback stays
    // connected, and the second click brings the total to two.
    EXPECT_EQ(Accepted(), std::vector<std::string>{"accepted"});
    EXPECT_TRUE(mBox->IsActive());
    EXPECT_EQ(mBox->QueuedCount(), 0u);
    EXPECT_EQ(mBox->GetFlags(), 1u);
    // A null key is kept as an empty one, and the first message's key must not linger, or a tick
    // on the second message would be stored under it.
    EXPECT_TRUE(mBox->GetKey().empty());
    Click(Part("m_btnAcceptWide"));
    EXPECT_FALSE(mBox->IsActive());
    EXPECT_EQ(Accepted().size(), 2u);
}

// Skipping a message still runs the accept callback, so code that waits for the player's answer
// goes on although no box appeared.
TEST_F(LegacyErrorMessage, AMessageThePlayerChoseNotToSeeIsAcceptedUnseenAndTheNextShown)
{
    mBox->ConnectOnAccept([](InterfaceElement*) { Accepted().push_back("accepted"); });
    mProfile.DontShowErrorMessageAgain("hidden.key");
    // The key differs from the stored one in case alone and must still be recognised.
    ErrorMessage::Show(L"hidden", 11, "Hidden.Key");
    EXPECT_FALSE(mBox->IsActive());
    EXPECT_EQ(Accepted(), std::vector<std::string>{"accepted"});
    // Without a key it shows whatever the profile says.
    ErrorMessage::Show(L"plain", 3, nullptr);
    EXPECT_TRUE(mBox->IsActive());
    EXPECT_EQ(Label("m_lblErrorMessage"), L"plain");
}

TEST_F(LegacyErrorMessage, TheDoNotShowAgainTickIsKeptInTheProfileUnderTheMessagesKey)
{
    // Unticked, nothing is kept.
    ErrorMessage::Show(L"tip", 11, "tip.two");
    ASSERT_TRUE(mBox->IsActive());
    // The part with the tick is on show here, because flags 11 include 8, but it was left
    // unticked; accepting must then store nothing.
    Click(Part("m_btnAcceptWide"));
    EXPECT_FALSE(mBox->IsActive());
    EXPECT_TRUE(mProfile.ShouldShowErrorMessageAgain("tip.two"));

    ErrorMessage::Show(L"tip", 11, "tip.one");
    ASSERT_TRUE(mBox->IsActive());
    auto* tick = dynamic_cast<NewButton*>(Part("m_chkDontShowAgain"));
    ASSERT_NE(tick, nullptr);
    // The tick is set directly on the check button and takes effect when the message is accepted.
    // It must be stored under the key on show, so "tip.two" from before stays allowed.
    tick->SetPressed(true);
    Click(Part("m_btnAcceptWide"));
    EXPECT_FALSE(mProfile.ShouldShowErrorMessageAgain("tip.one"));
    EXPECT_TRUE(mProfile.ShouldShowErrorMessageAgain("tip.two"));
    // Shown again, it is accepted unseen.
    Manager().Flush();
    ErrorMessage::Show(L"tip", 11, "tip.one");
    EXPECT_FALSE(mBox->IsActive());
}

TEST_F(LegacyErrorMessage, MissingScreensWarnAndShowNothing)
{
    // The box is gone after the flush and `mBox` may no longer be followed; the rest of this test
    // uses only the static `Show` functions. No wait box is made by the fixture, so that one is
    // missing from the start.
    Manager().UnloadScreen(mBox);
    Manager().Flush();
    // Cleared so that the counts below cover the two calls that follow and nothing reported during
    // set-up.
    ElementKit::Reports().clear();
    ErrorMessage::Show(L"lost", 3, nullptr);
    UI::WaitMessage::Show(L"waiting", true);
    EXPECT_EQ(ElementKit::CountReports("ErrorMessage screen does not exist in screen manager. Using dbWarning "
                                       "instead. Error:lost"),
              1)
        << ::testing::PrintToString(ElementKit::Reports());
    EXPECT_EQ(ElementKit::CountReports("WaitMessage screen does not exist in screen manager. Using dbWarning "
                                       "instead. Error:waiting"),
              1);
}

TEST_F(LegacyErrorMessage, TheWaitBoxShowsItsCancelOnlyWhenAskedAndCancelCloses)
{
    auto* wait = dynamic_cast<UI::WaitMessage*>(UI::MenuFactory::CreateMenu(nullptr, "WaitMessage", "WaitMessage", true));
    ASSERT_NE(wait, nullptr);
    auto* cancel = new NewButton(nullptr, "m_btnCancel", false);
    // The button and the label are added before `OnPostLoad`, as in the fixture's `SetUp`, so the
    // box finds its parts when it runs.
    wait->AddElement(cancel);
    wait->AddElement(new NewTextLabel(nullptr, "m_lblErrorMessage"));
    wait->OnPostLoad();
    Manager().LoadScreen(wait);
    Manager().Flush();
    UI::WaitMessage::ConnectOnCancel([](InterfaceElement*) { Accepted().push_back("cancelled"); });
    // The second `Show` comes while the box is still open. Unlike the error box it does not queue:
    // the cancel button appears at once. The loop ends with `true`, which leaves the button
    // visible for the click below.
    for (bool withCancel : {false, true}) {
        UI::WaitMessage::Show(L"joining", withCancel);
        EXPECT_TRUE(wait->IsActive());
        EXPECT_EQ(cancel->GetVisible(), withCancel);
    }
    auto* label = dynamic_cast<NewTextLabel*>(wait->FindNamedElement("m_lblErrorMessage"));
    EXPECT_EQ(label->Text().GetText(), L"joining");
    Click(cancel);
    EXPECT_FALSE(wait->IsActive());
    EXPECT_EQ(Accepted(), std::vector<std::string>{"cancelled"});
}

TEST_F(LegacyErrorMessage, TheGameOverNoticeShowsTheLabelOfItsTypeAlone)
{
    // Runs before a notice exists, so it checks that `Show` copes with `ms_screen` not pointing to
    // one.
    UI::GameOverScreen::Show(1);  // no notice made: nothing
    auto* notice = dynamic_cast<UI::GameOverScreen*>(
        UI::MenuFactory::CreateMenu(nullptr, "GameOverScreen", "GameOverScreen", true));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(UI::GameOverScreen::ms_screen, notice);
    // The position in this array is the type: 0 for victory, 1 for defeat, 2 for exit. The loop
    // below compares the two numbers directly, so the order must not change.
    const char* const labels[] = {"m_lblVictory", "m_lblDefeat", "m_lblExit"};
    for (const char* name : labels)
        notice->AddElement(new NewTextLabel(nullptr, name));
    notice->OnPostLoad();
    Manager().LoadScreen(notice);
    Manager().Flush();
    for (int type : {2, 0, 1}) {
        SCOPED_TRACE(type);
        // Closed before each type, so that finding the notice active afterwards is the work of
        // this `Show` and not left over from the last round.
        Manager().DeactivateScreen(notice);
        Manager().Flush();
        UI::GameOverScreen::Show(type);
        EXPECT_TRUE(notice->IsActive());
        EXPECT_EQ(notice->GetType(), type);
        // Checks all three labels each time, so a label left visible by the previous type is
        // caught as well as a missing one.
        for (int label = 0; label < 3; ++label)
            EXPECT_EQ(notice->FindNamedElement(labels[label])->GetVisible(), label == type) << labels[label];
    }
}

}  // namespace ErrorMessageTests
