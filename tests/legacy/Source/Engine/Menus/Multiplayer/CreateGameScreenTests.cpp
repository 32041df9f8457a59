// The legacy create-game dialog and the game type information loaded from their shipped
// descriptions over the shipped rules: creating shows every rule set and the confirmation, joining
// the one game type given (or none), the passwords compared without regard to case, and the "?"
// button showing the chosen rules' description.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/GameRulesLibrary.h"
#include "Source/Engine/Menus/ErrorMessage.h"
#include "Source/Engine/Menus/GameTypeInfo.h"
#include "Source/Engine/Menus/Multiplayer/CreateGameScreen.h"
#include "Source/UserInterface/Controls.h"
#include "tests/Support/LegacyFrontEndKit.h"

namespace LegacyCreateGameTests {

using UI::CreateGameScreen;

// Gives the texts shown to the player, in list order, so a whole list can be compared with one
// expected vector. The list is dereferenced unchecked, so the caller must have one.
std::vector<std::wstring> ItemTexts(const UI::NewDropDownListBox* list)
{
    std::vector<std::wstring> texts;
    for (const UI::ListBoxItem* item : list->ListBox()->Items())
        texts.push_back(item->Text().GetText());
    return texts;
}

// The same walk over the internal item names, which can differ from the shown text: a joined
// game's item reads "Capture the flag" but is named "gametype".
std::vector<std::string> ItemNames(const UI::NewDropDownListBox* list)
{
    std::vector<std::string> names;
    for (const UI::ListBoxItem* item : list->ListBox()->Items())
        names.push_back(item->GetName());
    return names;
}

// Kept at namespace level because the free function CountAccept has no fixture to write to. It
// outlives a single test, so SetUp sets it back to zero.
int gAccepted = 0;
void CountAccept(UI::InterfaceElement*) { ++gAccepted; }

class LegacyCreateGame : public LegacyFrontEndKit::ScreensTest {
protected:
    void SetUp() override
    {
        LegacyFrontEndKit::ScreensTest::SetUp();
        // A second rule set of the test's own beside the shipped one.
        QvTest::WriteFile(mExtra / "LevelData/Multiplayer/Sieges.lua",
                          "GameRulesName = \"Sieges\"\nDescription = \"Hold the gate.\"\nGameSetupOptions = {}\n");
        // The alias has to be in place before GameRulesLibrary::Startup, so that the library can
        // find Sieges.lua when it gathers the rule sets.
        mRules = std::make_unique<ElementKit::FolderAlias>("data", "rules of the test", mExtra.Path());
        // A fatal failure here leaves SetUp at once and the test body is skipped, though TearDown
        // still runs.
        ASSERT_TRUE(mRules->Made());
        GameRulesLibrary::Startup();
        mErrors = Load<UI::ErrorMessage>("ErrorMessage", "ErrorMessage");
        mInfo = Load<UI::GameTypeInfo>("GameTypeInfo", "GameTypeInfo");
        mScreen = Load<CreateGameScreen>("CreateGameScreen", "CreateGameScreen");
        ASSERT_NE(mScreen, nullptr);
        Manager().Flush();
        gAccepted = 0;
    }
    UI::InterfaceElement* Part(const char* name) const { return mScreen->FindNamedElement(name); }
    // A part that is not found counts as not visible instead of being dereferenced; Enabled
    // follows the same rule.
    bool Visible(const char* name) const { return Part(name) != nullptr && Part(name)->GetVisible(); }
    bool Enabled(const char* name) const { return Part(name) != nullptr && Part(name)->GetEnabled(); }
    // Null when the part is missing or is another kind of control, since dynamic_cast passes null
    // through.
    UI::NewDropDownListBox* Types() const { return dynamic_cast<UI::NewDropDownListBox*>(Part("ddLstChooseGameType")); }
    UI::NewTextInput* Input(const char* name) const { return dynamic_cast<UI::NewTextInput*>(Part(name)); }
    std::wstring Label(UI::NewUIScreen* screen, const char* name) const
    {
        auto* label = dynamic_cast<UI::NewTextLabel*>(screen->FindNamedElement(name));
        return label != nullptr ? label->Text().GetText() : L"<none>";
    }
    // Asks the library for the display names in its own order. The dialog's list is compared with
    // this item by item, so it has to keep that order too.
    std::vector<std::wstring> RuleSetNames() const
    {
        std::vector<std::wstring> names;
        std::vector<const MD5Hash*> sets;
        GameRulesLibrary::Instance()->GetAllGameRuleSets(sets);
        for (const MD5Hash* rules : sets)
            names.push_back(GameRulesLibrary::Instance()->GetDescription(*rules)->displayName);
        return names;
    }

    void TearDown() override
    {
        LegacyFrontEndKit::ScreensTest::TearDown();
        // The alias goes before the folder it was made from: mExtra is destroyed only with the
        // fixture, after TearDown.
        mRules.reset();
    }

    QvTest::TempDir mExtra;
    std::unique_ptr<ElementKit::FolderAlias> mRules;
    UI::ErrorMessage* mErrors = nullptr;
    UI::GameTypeInfo* mInfo = nullptr;
    CreateGameScreen* mScreen = nullptr;
};

TEST_F(LegacyCreateGame, CreatingOffersEveryRuleSetAndJoiningOnlyTheGameTypeGiven)
{
    // Taken from the library and not written out, so adding a shipped rule set does not break the
    // expectations. Sieges plus at least one shipped set makes two.
    const std::vector<std::wstring> all = RuleSetNames();
    ASSERT_GE(all.size(), 2u) << "the shipped rules";
    // The last case repeats the first to show that a join leaves nothing behind: the list cut to
    // one type is filled again and the confirmation field comes back. gameType is null where
    // creating, as ShowCreate takes none.
    struct Case {
        const char* name;
        bool create;
        const wchar_t* gameType;
        std::wstring title;
        bool nameEnabled;
        bool typesShown;
        std::vector<std::wstring> types;
        bool confirmShown;
    } cases[] = {
        {"creating", true, nullptr, L"Create a game", true, true, all, true},
        {"joining a game of a known type", false, L"Capture the flag", L"Join a game", false, true, {L"Capture the flag"}, false},
        {"joining a game without a type", false, L"", L"Join a game", false, false, {}, false},
        {"creating again after a join", true, nullptr, L"Create a game", true, true, all, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One screen serves all the cases, so the callback connected by the previous case is
        // dropped before the next is shown.
        mScreen->DisconnectSlots();
        if (c.create)
            CreateGameScreen::ShowCreate(L"Friday", &CountAccept, "LobbyScreen");
        else
            CreateGameScreen::ShowJoin(L"Friday", c.gameType, &CountAccept, "LobbyScreen");
        Manager().Flush();
        EXPECT_TRUE(mScreen->IsActive());
        EXPECT_EQ(Label(mScreen, "lblTitle"), c.title);
        EXPECT_EQ(mScreen->GetGameName(), L"Friday");
        EXPECT_EQ(Enabled("txtGameName"), c.nameEnabled);
        for (const char* part : {"ddLstChooseGameType", "btnGameInfo", "labelGameInfo"})
            EXPECT_EQ(Visible(part), c.typesShown) << part;
        for (const char* part : {"txtConfirmPassword", "labelConfirmPassword"})
            EXPECT_EQ(Visible(part), c.confirmShown) << part;
        EXPECT_EQ(mScreen->IsCreateMode(), c.create);
        EXPECT_EQ(mScreen->ReturnScreen(), "LobbyScreen");
        // The case without a type has an empty vector, on which front() would be undefined, so the
        // list is examined only where it is shown.
        if (c.typesShown) {
            EXPECT_EQ(ItemTexts(Types()), c.types);
            EXPECT_EQ(Types()->GetEnabled(), c.create);
            EXPECT_EQ(mScreen->GetGameRules(), c.types.front()) << "the first is chosen";
            if (!c.create) {
                EXPECT_EQ(ItemNames(Types()), std::vector<std::string>{"gametype"});
            }
        }
        Manager().DeactivateScreen(mScreen);
        Manager().Flush();
    }
}

TEST_F(LegacyCreateGame, DifferingPasswordsAreClearedWithTheirMessageAndMatchingOnesAccept)
{
    // "secret" against "secrets" differs only by an extra letter at the end, so a comparison
    // stopping at the shorter text would wrongly accept it.
    struct Case {
        const char* name;
        bool create;
        const wchar_t* password;
        const wchar_t* confirmation;
        bool accepted;
    } cases[] = {
        {"the same", true, L"secret", L"secret", true},
        {"the same but for capitals", true, L"SeCret", L"secRET", true},
        {"different", true, L"secret", L"secrets", false},
        {"both empty", true, L"", L"", true},
        {"joining asks no confirmation", false, L"secret", L"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gAccepted = 0;
        // Without this, callbacks left from earlier cases could raise the count above the single
        // acceptance expected below.
        mScreen->DisconnectSlots();
        if (c.create)
            CreateGameScreen::ShowCreate(nullptr, &CountAccept, "LobbyScreen");
        else
            CreateGameScreen::ShowJoin(L"Friday", L"", &CountAccept, "LobbyScreen");
        Manager().Flush();
        // An accepted case leaves its password in the field, so from the second case on this shows
        // that the new activation emptied it.
        EXPECT_EQ(Input("txtPassword")->GetRealText(), L"") << "activation clears the passwords";
        Input("txtPassword")->SetText(c.password, false);
        Input("txtConfirmPassword")->SetText(c.confirmation, false);
        Click(*mScreen->Root(), "btnAccept");
        EXPECT_EQ(gAccepted, c.accepted ? 1 : 0);
        EXPECT_EQ(mScreen->IsActive(), !c.accepted);
        EXPECT_EQ(mErrors->IsActive(), !c.accepted);
        if (c.accepted) {
            // Read after the dialog has closed. For "SeCret" confirmed by "secRET" the first
            // field's spelling is expected, so ignoring case must not alter the stored text.
            EXPECT_EQ(mScreen->GetPassword(), c.password) << "the opener reads it as typed";
        } else {
            EXPECT_EQ(Input("txtPassword")->GetRealText(), L"");
            EXPECT_EQ(Input("txtConfirmPassword")->GetRealText(), L"");
            EXPECT_EQ(Label(mErrors, "m_lblErrorMessage"), L"The two passwords differ: type the same password twice.");
            // A refusal leaves both the message and the dialog open, so both are closed here;
            // acceptance has already closed the dialog.
            mErrors->Accept();
            Manager().DeactivateScreen(mScreen);
        }
        Manager().Flush();
    }
}

TEST_F(LegacyCreateGame, CancelReturnsToTheScreenGivenAndTheInfoButtonDescribesTheChosenRules)
{
    // GameTypeInfo stands in as the return screen because SetUp has loaded it, so its activation
    // can be observed.
    CreateGameScreen::ShowCreate(L"Friday", &CountAccept, "GameTypeInfo");
    Manager().Flush();
    Click(*mScreen->Root(), "btnCancel");
    EXPECT_FALSE(mScreen->IsActive());
    EXPECT_EQ(gAccepted, 0);
    EXPECT_TRUE(mInfo->IsActive()) << "the return screen";
    // Closed again, or the later check that the info button opens this screen would pass without
    // the button doing anything.
    Manager().DeactivateScreen(mInfo);
    Manager().Flush();

    CreateGameScreen::ShowCreate(L"Friday", &CountAccept, "LobbyScreen");
    Manager().Flush();
    // The second item, as the first is chosen by default: a description that ignored the choice
    // would show the wrong rules.
    Types()->SelectItem(1);
    const std::wstring chosen = mScreen->GetGameRules();
    Click(*mScreen->Root(), "btnGameInfo");
    EXPECT_TRUE(mInfo->IsActive());
    // The dialog gives a display name, while descriptions are looked up by hash, so the name is
    // turned into its hash first.
    const MD5Hash* rules = GameRulesLibrary::Instance()->GetGuid(chosen.c_str());
    ASSERT_NE(rules, nullptr);
    EXPECT_EQ(Label(mInfo, "lblTitle"), chosen);
    EXPECT_EQ(Label(mInfo, "lblDescription"), GameRulesLibrary::Instance()->GetDescription(*rules)->description);
}

}  // namespace LegacyCreateGameTests
