// The legacy front end's screens loaded from the shipped descriptions (legacy/data) by the menu
// factory into the real screen manager on the drawing kit's window, with the profiles in a
// documents folder of the test's own and the level catalogue of the shipped levels: the first run's
// new-profile box over the main menu and its accept, its refusals and proposals; the main menu's
// level list; the mission select screen over the shipped tutorial and a five-mission campaign the
// test writes; the tutorial screen. Buttons are pressed through the click callbacks their screens
// wired, and a person's path is clicked through the region tree with the buttons' handler texts
// run in the interface's global state; an input script's steps naming screens or elements these
// screens do not have are traced, counted and passed over. Three frames are compared with
// references/ at the kit's tolerance; an OpenGL error fails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Engine/App/PlayerProfile.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/Campaign.h"
#include "Source/Engine/FrontEnd/NewMainMenu.h"
#include "Source/Engine/FrontEnd/InputScript.h"
#include "Source/Engine/FrontEnd/InputScript_place.h"
#include "Source/Engine/FrontEnd/NewMainMenuVersion.h"
#include "Source/Engine/GameRulesLibrary.h"
#include "Source/Engine/LevelManager.h"
#include "Source/Engine/Menus/ErrorMessage.h"
#include "Source/Engine/Menus/LuaMenuSupport.h"
#include "Source/Engine/Menus/MenuFactory.h"
#include "Source/Engine/Menus/ProfileScreens.h"
#include "Source/Engine/Menus/SinglePlayer/SPMissionSelect.h"
#include "Source/Engine/Menus/SinglePlayer/SPMissionSelectParts.h"
#include "Source/Engine/Menus/SinglePlayer/TutorialScreen.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/region.h"
#include "Source/Platform/PlatImpl.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/DropDownListBox.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/LuaUserInterface.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/ScreenFactory.h"
#include "Source/UserInterface/StringTable.h"
#include "Source/UserInterface/UIDialog.h"
#include "Source/UserInterface/StyleSheet.h"
#include "Source/UserInterface/TextInput.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/UserInterface/InterfaceElementKit.h"
#include "tests/legacy/Source/UserInterface/UIWindowKit.h"

namespace FrontEndScreens {

using UI::NewUIScreenManager;
using UIWindowKit::kFrameHeight;
using UIWindowKit::kFrameWidth;

std::string Backslashed(std::string path)
{
    for (char& c : path)
        c = c == '/' ? '\\' : c;
    return path;
}

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// A five-mission campaign beside the shipped data; its third mission's level name is shorter
// than the ".level" ending.
const char* const kFiveMissions =
    "displayName = 'Evorant'\n"
    "Mission = {\n"
    "  { directory = 'E1', level = 'E1.level', displayName = 'Arrival', description = 'One' },\n"
    "  { directory = 'E2', level = 'E2.level', displayName = 'Harvest', description = 'Two' },\n"
    "  { directory = 'E3', level = 'ab', displayName = 'Short', description = 'Three' },\n"
    "  { directory = 'E4', level = 'E4.level', displayName = 'Siege', description = 'Four' },\n"
    "  { directory = 'E5', level = 'E5.level', displayName = 'Home', description = 'Five' },\n"
    "}\n";

class LegacyFrontEndScreens : public UIWindowKit::InterfaceWindowTest {
protected:
    void SetUp() override
    {
        UIWindowKit::InterfaceWindowTest::SetUp();
        ElementKit::Reports().clear();
        dbSilentErrors(true);
        dbOutputHandlerAdd(ElementKit::KeepReport);
        QvTest::WriteFile(mExtra / "LevelData/Campaign/evorant.campaign", kFiveMissions);
        mData = std::make_unique<ElementKit::FolderAlias>("data", "front-end shipped data", LEGACY_DATA_FOLDER);
        mExtraData = std::make_unique<ElementKit::FolderAlias>("data", "front-end test data", mExtra.Path());
        mOwnInput = InputImpl::i() == nullptr;
        InputImpl::startup();
        ASSERT_TRUE(UI::StyleSheet::i()->Load("data:UI\\NewUI\\StyleSheet.lua", "DefaultStyleSheet"));
        InputImpl::i()->initialize();
        ASSERT_TRUE(regStartup());
        ASSERT_TRUE(NewUIScreenManager::Create());
        mFactory = UI::g_screenHooks.factory;
        UI::MenuFactory::Install();
        GameRulesLibrary::Startup();
        LevelManager::Restart("data:LevelData\\Multiplayer\\Deathmatch\\", "profiles:levels\\");
        PlayerProfileMan::s_profilesFolder = Backslashed(mDocuments / "Profiles");
        ASSERT_TRUE(PlayerProfileMan::Instance()->Init());
    }
    void TearDown() override
    {
        NewUIScreenManager::Destroy();
        PlayerProfileMan::Shutdown();
        PlayerProfileMan::s_profilesFolder = PlayerProfileMan::kDefaultProfilesFolder;
        Campaign::Instance()->CloseCampaign();
        LevelManager::Shutdown();
        GameRulesLibrary::Shutdown();
        UI::g_screenHooks.factory = mFactory;
        regShutdown();
        InputScript::Stop();
        InputImpl::i()->denitialize();
        if (mOwnInput)
            InputImpl::shutdown();
        UI::StyleSheet::Destroy();
        mExtraData.reset();
        mData.reset();
        dbOutputHandlerRmv(ElementKit::KeepReport);
        UIWindowKit::InterfaceWindowTest::TearDown();
    }

    static NewUIScreenManager& Manager() { return *NewUIScreenManager::i(); }
    // The shipped screen of that name and type, loaded as the screen maps load it.
    template <class Screen>
    Screen* Load(const char* name, const char* type)
    {
        const std::string file = std::string("data:UI\\NewUI\\") + name + ".lua";
        auto* screen = dynamic_cast<Screen*>(Manager().LoadScreen(file.c_str(), name, type, true));
        EXPECT_NE(screen, nullptr) << name;
        return screen;
    }
    // The first run as the front end starts it: the backdrop and the menu, then the name box in
    // place of the menu, with no cancel, going on to the menu.
    UI::NewProfile* FirstRun()
    {
        UI::NewUIScreen* background = Load<UI::NewUIScreen>("Background", "UIScreen");
        UI::NewMainMenu* menu = Load<UI::NewMainMenu>("NewMainMenu", "MainMenu");
        Load<UI::UserProfile>("UserProfile", "UserProfile");
        UI::NewProfile* box = Load<UI::NewProfile>("NewProfile", "NewProfile");
        if (background == nullptr || menu == nullptr || box == nullptr)
            return nullptr;
        Manager().ActivateScreen(background, UI::ST_Add);
        Manager().ActivateScreen(menu, UI::ST_Add);
        Manager().Flush();
        box->SetNextScreen("NewMainMenu");
        box->EnableCancel(false);
        Manager().ActivateScreen(box, UI::ST_Replace);
        Manager().Flush();
        return box;
    }
    // A click on the named button as its screen wired it.
    static void Click(UI::NewUIScreen& screen, const char* name)
    {
        auto* button = dynamic_cast<UI::NewButton*>(screen.FindNamedElement(name));
        ASSERT_NE(button, nullptr) << name;
        const std::vector<UI::NewButton::ClickedCallback> callbacks = button->m_buttonClickedCallbacks;
        ASSERT_FALSE(callbacks.empty()) << name << " is wired";
        for (UI::NewButton::ClickedCallback callback : callbacks)
            callback(button);
        Manager().Flush();
    }
    // One pass of the program's input: the pointer at (x, y) of the 800 x 600 layout, the keys
    // pressed (a positive code) or let go (a negative one), the region tree walked and the screens
    // updated, as the main loop does.
    static void Pass(int x, int y, const std::vector<int>& keys)
    {
        InputImpl* input = InputImpl::i();
        input->setCursorPosition((x + 0.5f) / 800.0f, 1.0f - (y + 0.5f) / 600.0f);
        for (int key : keys)
            input->key(key < 0 ? -key : key)->setDown(key > 0, true);
        regRegionProcess(regRootRegion(), 0xFFFFFFFFu);
        Manager().UpdateFunction(0.016f);
        Manager().Flush();
    }
    // The element a script names on a screen: "outer/inner", "#n" for a list's n-th item, "=text"
    // for the item showing that text.
    static UI::InterfaceElement* Named(const char* screen, const std::string& path)
    {
        UI::InterfaceElement* e = nullptr;
        size_t start = 0;
        for (;;) {
            const size_t slash = path.find('/', start);
            const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            if (e != nullptr && part.size() > 1 && (part[0] == '#' || part[0] == '=')) {
                UI::NewListBox* box = dynamic_cast<UI::NewListBox*>(e);
                if (auto* dropDown = dynamic_cast<UI::NewDropDownListBox*>(e))
                    box = dropDown->ListBox();
                e = nullptr;
                if (box != nullptr && part[0] == '#') {
                    const size_t index = std::stoul(part.substr(1));
                    e = index < box->Items().size() ? box->Items()[index] : nullptr;
                }
                if (box != nullptr && part[0] == '=')
                    for (UI::ListBoxItem* item : box->Items())
                        if (Narrow(item->Text().GetText()) == part.substr(1))
                            e = item;
            }
            else
                e = e == nullptr ? Manager().FindScreen(screen, false)->FindNamedElement(part.c_str())
                                 : e->FindNamedElement(part.c_str());
            if (e == nullptr || slash == std::string::npos)
                return e;
            start = slash + 1;
        }
    }
    // A left click (key 1) in the middle of the element, in the 800 x 600 layout, through the
    // region tree: the pointer over it, the press, the release. The input script's own lookup says
    // it is shown and enabled first.
    static void ClickThroughRegions(const char* screen, const char* element)
    {
        SCOPED_TRACE(std::string(screen) + " " + element);
        ASSERT_TRUE(InputScriptPost::Clickable(screen, element)) << "shown and enabled";
        UI::InterfaceElement* e = Named(screen, element);
        ASSERT_NE(e, nullptr);
        const Rect_i at = e->GetAbsoluteDimensions();
        const int x = at.x + at.width / 2, y = at.y + at.height / 2;
        Pass(x, y, {});
        Pass(x, y, {1});
        Pass(x, y, {-1});
    }
    // The script played pass by pass until it ends, at most `passes` passes.
    static void PlayScript(const std::string& script, int passes = 200)
    {
        ASSERT_TRUE(InputScript::Load(script));
        for (int pass = 0; pass < passes && InputScript::IsActive(); ++pass) {
            InputScript::Tick();
            Manager().UpdateFunction(0.016f);
            Manager().Flush();
        }
        EXPECT_FALSE(InputScript::IsActive()) << "the script ran to its end";
    }
    static UI::NewTextInput& NameInput(UI::NewProfile& box)
    {
        return *dynamic_cast<UI::NewTextInput*>(box.FindNamedElement("m_txtProfileName"));
    }
    static bool Active(const char* name)
    {
        UI::NewUIScreen* screen = Manager().FindScreen(name, false);
        return screen != nullptr && screen->IsActive();
    }
    // The message box's text, empty when it is not shown.
    static std::wstring MessageShown()
    {
        UI::ErrorMessage* box = UI::ErrorMessage::GetScreen();
        if (box == nullptr || !box->IsActive())
            return std::wstring();
        auto* label = dynamic_cast<UI::NewTextLabel*>(box->FindNamedElement("m_lblErrorMessage"));
        return label != nullptr ? label->Text().GetText() : std::wstring();
    }
    static std::wstring StringTableText(const char* key)
    {
        std::wstring text;
        EXPECT_TRUE(UI::StringTable::i()->GetString(key, text)) << key;
        return text;
    }
    std::string ProfileFolder(int number) const { return mDocuments / ("Profiles/Profile" + std::to_string(number)); }
    // A profile made and made current as the name box makes one.
    void MakeCurrentProfile(const wchar_t* name)
    {
        ASSERT_TRUE(PlayerProfileMan::Instance()->ProfileCreate(name));
        ASSERT_TRUE(PlayerProfileMan::Instance()->SetCurrentProfile(std::wstring(name)));
    }
    // The item texts ("txtLblTutName") of the mission list in order.
    static std::vector<std::string> MissionNames(const UI::SPMissionSelect& screen)
    {
        std::vector<std::string> names;
        for (UI::ListBoxItem* item : screen.List()->Items())
            if (auto* label = dynamic_cast<UI::NewTextLabel*>(item->FindNamedElement("txtLblTutName")))
                names.push_back(Narrow(label->Text().GetText()));
        return names;
    }
    std::vector<uint8_t> Draw()
    {
        Manager().Flush();
        RglKit::BeginPixels(gl, kFrameWidth, kFrameHeight, vector4(0.08f, 0.1f, 0.18f, 1.0f));
        gl.setMatrixMode(projectionMatrix);
        gl.setIdentity();
        gl.multOrthographic2D(0.0f, 1.0f, 0.0f, 1.0f);
        gl.setMatrixMode(modelviewMatrix);
        NewUIScreenManager::DrawFunction();
        std::vector<uint8_t> image = mWindow.readFrame();
        EXPECT_EQ(mWindow.error(), 0u) << "no OpenGL error";
        gl.endFrame();
        return image;
    }
    void ExpectPicture(const char* reference)
    {
        EXPECT_EQ(ElementKit::CountReports("Unable to retrieve"), 0) << "every picture loaded";
        EXPECT_EQ(ElementKit::CountReports("could not be found in the stylesheet"), 0)
            << "every style found: " << ::testing::PrintToString(ElementKit::Reports());
        const std::vector<uint8_t> image = Draw();
        EXPECT_EQ(RglKit::CompareWithReference(image, kFrameWidth, kFrameHeight, MENU_REFERENCES, reference), "");
    }

    QvTest::TempDir mDocuments;
    QvTest::TempDir mExtra;
    std::unique_ptr<ElementKit::FolderAlias> mData, mExtraData;
    decltype(UI::g_screenHooks.factory) mFactory = nullptr;
    bool mOwnInput = false;
};

// ---- formats from the data ----

// The version line's and the thumbnails' formats come from the screen files: they are filled
// without printf, so a conversion they were not given stays as written and reads nothing.
TEST(LegacyFrontEndFormats, AFormatFromTheDataReadsNoValueItWasNotGiven)
{
    const struct {
        const wchar_t* format;
        const wchar_t* filled;
    } versions[] = {
        {L"Version %d.%d", L"Version 2.1"},
        {L"%s %n %d %d %d", L"%s %n 2 1 %d"},
        {L"100%% %05d", L"100% 00002"},
        {L"%", L"%"},
    };
    for (const auto& c : versions)
        EXPECT_EQ(UI::FillNumbers(c.format, {2, 1}), c.filled) << Narrow(c.format);
    const struct {
        const char* format;
        const char* filled;
    } thumbnails[] = {
        {"data:LevelData\\Campaign\\%s\\%s.tga", "data:LevelData\\Campaign\\tutorial\\Tut01.tga"},
        {"%s%s%s%d%n", "tutorialTut01%s%d%n"},
        {"%x%p.tga", "%x%p.tga"},
        {"", ""},
    };
    for (const auto& c : thumbnails)
        EXPECT_EQ(UI::SPMissionSelectParts::FillThumbnailPath(c.format, "tutorial", "Tut01"), c.filled) << c.format;
}

// ---- the profile screens ----

TEST_F(LegacyFrontEndScreens, TheFirstRunProposesANameAndItsAcceptMakesProfileOneCurrentBackOnTheMenu)
{
    UI::NewProfile* box = FirstRun();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(Active("Background"));
    EXPECT_FALSE(Active("NewMainMenu")) << "the name box replaced the menu";
    EXPECT_TRUE(box->IsActive());
    EXPECT_FALSE(box->FindNamedElement("m_btnCancel")->GetVisible()) << "no cancel on the first run";
    EXPECT_EQ(NameInput(*box).GetRealText(), L"Player1") << "the base name and the first free number";
    ExpectPicture("legacy_first_run_new_profile");

    NameInput(*box).SetText(L"Ab", false);
    Click(*box, "m_btnCreateNew");
    EXPECT_EQ(QvTest::ReadFile(ProfileFolder(1) + "/name.dat"), std::string("\xFF\xFE\x41\x00\x62\x00", 6));
    EXPECT_EQ(QvTest::ReadFile(ProfileFolder(1) + "/playercfg.lua"), QvTest::ReadFile(std::string(LEGACY_DATA_FOLDER) + "/DefProfile/playercfg.lua"))
        << "a copy of the default profile";
    ASSERT_NE(PlayerProfileMan::Instance()->GetCurrentProfile(), nullptr);
    EXPECT_EQ(PlayerProfileMan::Instance()->GetCurrentProfile()->GetPlayerName(), L"Ab");
    EXPECT_FALSE(box->IsActive());
    EXPECT_TRUE(Active("NewMainMenu"));
    EXPECT_TRUE(Active("Background"));
    EXPECT_EQ(MessageShown(), L"");
}

TEST_F(LegacyFrontEndScreens, TheNameBoxRefusesAnEmptyNameAndReportsANameTakenInAnotherCase)
{
    MakeCurrentProfile(L"Ayla");
    struct Case {
        const wchar_t* name;
        const char* message;  // the string table's key, or null for none
        bool staysOpen;
        unsigned profiles;
    };
    const Case cases[] = {
        {L"", "BadProfileName", true, 1},
        {L"aYLA", "ProfileAlreadyExists", false, 1},
        {L"Bex", nullptr, false, 2},
    };
    UI::NewProfile* box = FirstRun();
    ASSERT_NE(box, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.name));
        Manager().DeactivateAllScreens();
        Manager().ActivateScreen("NewMainMenu", UI::ST_Add);
        Manager().ActivateScreen(box, UI::ST_Add);
        Manager().Flush();
        NameInput(*box).SetText(c.name, false);
        Click(*box, "m_btnCreateNew");
        EXPECT_EQ(MessageShown(), c.message != nullptr ? StringTableText(c.message) : L"");
        EXPECT_EQ(box->IsActive(), c.staysOpen);
        EXPECT_EQ(PlayerProfileMan::Instance()->ProfileGetCount(), c.profiles);
    }
}

TEST_F(LegacyFrontEndScreens, TheProposalIsTheFirstFreeNumberGivingUpAtEight)
{
    struct Case {
        std::vector<const wchar_t*> existing;
        const wchar_t* proposed;
    };
    const Case cases[] = {
        {{}, L"Player1"},
        {{L"Player1", L"Player3"}, L"Player2"},
        {{L"Player1", L"Player2", L"Player3", L"Player4", L"Player5", L"Player6", L"Player7", L"Player8"}, L"Player8"},
    };
    UI::NewProfile* box = FirstRun();
    ASSERT_NE(box, nullptr);
    for (const Case& c : cases) {
        for (const wchar_t* name : c.existing) {
            if (!PlayerProfileMan::Instance()->ProfileExists(name)) {
                ASSERT_TRUE(PlayerProfileMan::Instance()->ProfileCreate(name));
            }
        }
        box->OnActivate(true);
        EXPECT_EQ(NameInput(*box).GetRealText(), c.proposed);
    }
    // With folders 1 to 8 known the next profile gets folder 9.
    EXPECT_EQ(PlayerProfileMan::Instance()->GetNextDirNumber(), 9);
}

TEST_F(LegacyFrontEndScreens, TheProfileListSelectsTheCurrentProfileAndAcceptsTheSelectedOne)
{
    MakeCurrentProfile(L"Ayla");
    ASSERT_TRUE(PlayerProfileMan::Instance()->ProfileCreate(L"Bex"));
    UI::NewProfile* box = FirstRun();
    ASSERT_NE(box, nullptr);
    auto* list = dynamic_cast<UI::UserProfile*>(Manager().FindScreen("UserProfile", false));
    ASSERT_NE(list, nullptr);
    list->SetNextScreen("NewMainMenu");
    list->FillProfileList();
    EXPECT_EQ(Narrow(list->SelectedName()), "Ayla");
    auto* profiles = dynamic_cast<UI::NewListBox*>(list->FindNamedElement("m_listProfiles"));
    ASSERT_NE(profiles, nullptr);
    ASSERT_EQ(profiles->GetItemCount(), 2);
    Manager().DeactivateAllScreens();
    Manager().ActivateScreen(list, UI::ST_Add);
    Manager().Flush();
    profiles->SelectItem(1);
    Click(*list, "m_btnAccept");
    EXPECT_EQ(PlayerProfileMan::Instance()->GetCurrentProfile()->GetPlayerName(), L"Bex");
    EXPECT_TRUE(Active("NewMainMenu"));
    EXPECT_FALSE(list->IsActive());

    // Nothing selected: the message, and the list stays.
    Manager().DeactivateAllScreens();
    Manager().ActivateScreen(list, UI::ST_Add);
    Manager().Flush();
    profiles->DeselectAll();
    Click(*list, "m_btnAccept");
    EXPECT_EQ(MessageShown(), StringTableText("NoProfileSelected"));
    EXPECT_TRUE(list->IsActive());
}

// ---- the main menu ----

// Delete asks the string table's question first: without that text nothing happens; no keeps every
// profile, yes deletes the selected one with its folder, leaves no profile current and refills the
// list.
TEST_F(LegacyFrontEndScreens, TheProfileListsDeleteAsksFirstAndYesDeletesTheSelectedProfile)
{
    MakeCurrentProfile(L"Ayla");
    ASSERT_TRUE(PlayerProfileMan::Instance()->ProfileCreate(L"Bex"));
    UI::NewProfile* box = FirstRun();
    ASSERT_NE(box, nullptr);
    auto* list = dynamic_cast<UI::UserProfile*>(Manager().FindScreen("UserProfile", false));
    ASSERT_NE(list, nullptr);
    auto* profiles = dynamic_cast<UI::NewListBox*>(list->FindNamedElement("m_listProfiles"));
    ASSERT_NE(profiles, nullptr);
    Manager().DeactivateAllScreens();
    Manager().ActivateScreen(list, UI::ST_Add);
    Manager().Flush();
    list->FillProfileList();
    ASSERT_EQ(profiles->GetItemCount(), 2);
    profiles->SelectItem(1);
    ASSERT_EQ(Narrow(list->SelectedName()), "Bex");

    auto profileNames = [] {
        std::vector<std::string> names;
        for (uint32_t i = 0; i < PlayerProfileMan::Instance()->ProfileGetCount(); ++i)
            names.push_back(Narrow(PlayerProfileMan::Instance()->ProfileGetAt(i)));
        return names;
    };
    {
        SCOPED_TRACE("a string table without the question");
        // The shipped table without its "ProfileDelete" row, read alone from a folder of its own.
        std::string table = QvTest::ReadFile(std::string(LEGACY_DATA_FOLDER) + "/UI/NewUI/UIStringTable.lua");
        const size_t row = table.find("{ name = \"ProfileDelete\"");
        ASSERT_NE(row, std::string::npos);
        table.erase(row, table.find('\n', row) - row);
        QvTest::TempDir own;
        QvTest::WriteFile(own / "UI/NewUI/UIStringTable.lua", table);
        mExtraData.reset();
        mData.reset();
        {
            const ElementKit::FolderAlias alone("data", "a table without the question", own.Path());
            UI::StringTable::Destroy();
            UI::StringTable::Create();
        }
        mData = std::make_unique<ElementKit::FolderAlias>("data", "front-end shipped data", LEGACY_DATA_FOLDER);
        mExtraData = std::make_unique<ElementKit::FolderAlias>("data", "front-end test data", mExtra.Path());
        std::wstring text;
        ASSERT_FALSE(UI::StringTable::i()->GetString("ProfileDelete", text));
        ASSERT_TRUE(UI::StringTable::i()->GetString("NoProfileSelected", text)) << "the rest of the table is there";
        Click(*list, "m_btnDelete");
        UI::NewUIScreen* dialog = Manager().FindScreen("YesNoDialog", false);
        EXPECT_TRUE(dialog == nullptr || !dialog->IsActive()) << "nothing asked";
        EXPECT_EQ(profileNames(), (std::vector<std::string>{"Ayla", "Bex"}));
        EXPECT_TRUE(list->IsActive());
        // The shipped table again.
        UI::StringTable::Destroy();
        UI::StringTable::Create();
    }
    struct Step {
        const char* what;
        bool yes;
        std::vector<std::string> left;
    };
    const Step steps[] = {{"no", false, {"Ayla", "Bex"}}, {"yes", true, {"Ayla"}}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        Click(*list, "m_btnDelete");
        Manager().Flush();
        auto* dialog = dynamic_cast<UI::UIDialog*>(Manager().FindScreen("YesNoDialog", false));
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->IsActive());
        auto* question = dynamic_cast<UI::NewTextLabel*>(dialog->FindNamedElement("m_lblMessage"));
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->Text().GetText(), StringTableText("ProfileDelete"));
        if (step.yes)
            dialog->Accept();
        else
            dialog->Cancel();
        Manager().Flush();
        const std::vector<std::string> left = profileNames();
        EXPECT_EQ(left, step.left);
        EXPECT_EQ(profiles->GetItemCount(), static_cast<int>(step.left.size()));
    }
    EXPECT_FALSE(QvTest::Exists(ProfileFolder(2))) << "the folder goes with the profile";
    EXPECT_TRUE(QvTest::Exists(ProfileFolder(1)));
    EXPECT_EQ(PlayerProfileMan::Instance()->GetCurrentProfile(), nullptr);
    EXPECT_TRUE(list->IsActive()) << "the list stays";
}

TEST_F(LegacyFrontEndScreens, TheLevelListHoldsTheCatalogueInOrderWithTheProfilesLastLevelChosen)
{
    MakeCurrentProfile(L"Ayla");
    LevelManager::NameList catalogue;
    ASSERT_TRUE(LevelManager::instance()->GetMultiplayerLevels(catalogue));
    ASSERT_GE(catalogue.size(), 2u);
    // The profile last played the catalogue's last level.
    PlayerProfileMan::Instance()->GetCurrentProfile()->SetLastSPLevel(LevelManager::instance()->GetLevel(catalogue.back().second)->hash);
    UI::NewProfile* box = FirstRun();
    ASSERT_NE(box, nullptr);
    auto* menu = dynamic_cast<UI::NewMainMenu*>(Manager().FindScreen("NewMainMenu", false));
    ASSERT_NE(menu, nullptr);
    // The menu restarted the settings with the default rules, which rebuilt the catalogue.
    catalogue.clear();
    ASSERT_TRUE(LevelManager::instance()->GetMultiplayerLevels(catalogue));
    UI::NewListBox* entries = menu->LevelList()->ListBox();
    ASSERT_NE(entries, nullptr);
    ASSERT_EQ(entries->GetItemCount(), static_cast<int>(catalogue.size()));
    for (size_t i = 0; i < catalogue.size(); ++i) {
        EXPECT_EQ(entries->Items()[i]->GetName(), catalogue[i].first);
        EXPECT_EQ(entries->Items()[i]->m_customData, static_cast<uint64_t>(static_cast<uint32_t>(catalogue[i].second)));
    }
    EXPECT_EQ(entries->GetSelectedIndex(), 1);
    EXPECT_EQ(UI::NewMainMenu::ms_selectedLevel, catalogue[1].second);
    // Choosing another level in the list is what the quick skirmish plays.
    entries->SelectItem(0);
    EXPECT_EQ(UI::NewMainMenu::ms_selectedLevel, catalogue[0].second);
    // The menu made the game settings a skirmish on the first level with player 0.
    ASSERT_NE(GameSettings::Instance(), nullptr);
    EXPECT_EQ(GameSettings::Instance()->getGameRubric(), GameSettings::GR_SKIRMISH);
    // The version line filled without printf.
    auto* version = dynamic_cast<UI::NewTextLabel*>(menu->FindNamedElement("lblVersion"));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->Text().GetText(), L"Version 2.1");
    auto* quick = dynamic_cast<UI::TextButton*>(menu->FindNamedElement("btnQuickSkirmish"));
    ASSERT_NE(quick, nullptr);

    Manager().DeactivateAllScreens();
    Manager().ActivateScreen("Background", UI::ST_Add);
    Manager().ActivateScreen(menu, UI::ST_Add);
    Manager().Flush();
    menu->LevelList()->ShowDropDownListBox();
    ExpectPicture("legacy_main_menu_levels_open");
    menu->LevelList()->HideDropDownListBox();
}

TEST_F(LegacyFrontEndScreens, TheQuickSkirmishPlaysTheChosenLevelWithTheProfilesNameColoursAndBadges)
{
    MakeCurrentProfile(L"Ayla");
    PlayerProfile* profile = PlayerProfileMan::Instance()->GetCurrentProfile();
    profile->SetTeamColours(Color_4b{10, 20, 30, 255}, Color_4b{40, 50, 60, 255});
    profile->SetEmblem("data:Badges\\ayla.tga");
    UI::NewProfile* box = FirstRun();
    ASSERT_NE(box, nullptr);
    auto* menu = dynamic_cast<UI::NewMainMenu*>(Manager().FindScreen("NewMainMenu", false));
    ASSERT_NE(menu, nullptr);
    UI::NewListBox* entries = menu->LevelList()->ListBox();
    ASSERT_GE(entries->GetItemCount(), 2);
    entries->SelectItem(1);
    const LevelDesc* chosen = LevelManager::instance()->GetLevel(UI::NewMainMenu::ms_selectedLevel);
    ASSERT_NE(chosen, nullptr);
    const MD5Hash chosenHash = chosen->hash;
    const unsigned int players = static_cast<unsigned int>(chosen->maxPlayers);
    ASSERT_GE(players, 2u);

    UI::UI_StartGameWithSelectedLevel();
    GameSettings* settings = GameSettings::Instance();
    ASSERT_NE(settings, nullptr);
    unsigned char want[16], got[16];
    chosenHash.GetValue(want);
    settings->getLevel().GetValue(got);
    EXPECT_EQ(std::string(got, got + 16), std::string(want, want + 16)) << "the chosen level is played";
    MD5Hash last;
    ASSERT_TRUE(profile->GetLastSPLevel(last));
    last.GetValue(got);
    EXPECT_EQ(std::string(got, got + 16), std::string(want, want + 16)) << "and remembered as the last one";
    EXPECT_EQ(settings->getGameRubric(), GameSettings::GR_SKIRMISH);
    const GameSettings::PlayerSlot& own = settings->slot(0);
    EXPECT_EQ(own.name, L"Ayla");
    EXPECT_EQ(std::vector<int>(own.teamColour, own.teamColour + 3), (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(std::vector<int>(own.stripeColour, own.stripeColour + 3), (std::vector<int>{40, 50, 60}));
    EXPECT_EQ(own.badge, "data:Badges\\ayla.tga");
    for (unsigned int j = 1; j < players; ++j) {
        SCOPED_TRACE(j);
        Color_4b team, stripe;
        std::string badge;
        profile->GetCPUColours(j, team, stripe, false);
        profile->GetCPUEmblem(j, badge, false);
        const GameSettings::PlayerSlot& cpu = settings->slot(j);
        EXPECT_EQ(std::vector<int>(cpu.teamColour, cpu.teamColour + 3), (std::vector<int>{team.r, team.g, team.b}));
        EXPECT_EQ(std::vector<int>(cpu.stripeColour, cpu.stripeColour + 3), (std::vector<int>{stripe.r, stripe.g, stripe.b}));
        EXPECT_EQ(cpu.badge, badge);
    }
}

TEST_F(LegacyFrontEndScreens, TheTutorialButtonShowsEveryLessonInPlaceOfTheMenu)
{
    MakeCurrentProfile(L"Ayla");
    UI::NewProfile* box = FirstRun();
    ASSERT_NE(box, nullptr);
    auto* select = Load<UI::SPMissionSelect>("MissionSelect", "SPMissionSelect");
    ASSERT_NE(select, nullptr);
    Manager().DeactivateAllScreens();
    Manager().ActivateScreen("NewMainMenu", UI::ST_Add);
    Manager().Flush();
    Click(*Manager().FindScreen("NewMainMenu", false), "btnTutorial");
    EXPECT_TRUE(select->IsActive());
    EXPECT_FALSE(Active("NewMainMenu"));
    EXPECT_EQ(select->CampaignName(), "tutorial");
    EXPECT_EQ(MissionNames(*select), (std::vector<std::string>{"Lesson 1: Moving (incomplete)", "Lesson 2: Fighting (incomplete)"}));
    EXPECT_TRUE(select->FindNamedElement("txtLblTITLETUT")->GetVisible());
    EXPECT_FALSE(select->FindNamedElement("txtLblTITLE")->GetVisible());
    EXPECT_FALSE(select->FindNamedElement("btnLoadSavedMission")->GetVisible());
    EXPECT_EQ(select->ThumbnailShown(), "data:LevelData\\Campaign\\tutorial\\Tut01.tga");
    ExpectPicture("legacy_mission_select_tutorial");

    // Starting the second lesson hands mission 2 to the campaign.
    select->List()->SelectItem(1);
    select->TutorialSelected(select->List()->Items()[1]);
    EXPECT_EQ(select->ThumbnailShown(), "data:LevelData\\Campaign\\tutorial\\Tut02.tga");
    Click(*select, "btnStartMission");
    EXPECT_EQ(Campaign::Instance()->getCurrentLevel(), 2u);
}

TEST_F(LegacyFrontEndScreens, ACampaignListsTheReachedMissionsAndAResetLeavesTheFirstIncomplete)
{
    MakeCurrentProfile(L"Ayla");
    PlayerProfile* profile = PlayerProfileMan::Instance()->GetCurrentProfile();
    LuaConfig& fields = profile->GetFields();
    fields.PushTableEx("evorant");
    fields.SetNumber("maxmission", 3);
    fields.SetNumber("scenario", 2);
    fields.PopTable();
    profile->SetMissionComplete("evorant", 1, true, 0);
    profile->SetMissionComplete("tutorial", 2, true, 0);
    UI::NewProfile* box = FirstRun();
    ASSERT_NE(box, nullptr);
    auto* select = Load<UI::SPMissionSelect>("MissionSelect", "SPMissionSelect");
    ASSERT_NE(select, nullptr);

    struct Case {
        const char* campaign;
        bool reachedOnly;
        std::vector<std::string> names;
        int selected;
    };
    const Case cases[] = {
        {"evorant", true, {"Arrival (complete)", "Harvest (incomplete)", "Short (incomplete)"}, 1},
        {"evorant", false,
         {"Arrival (complete)", "Harvest (incomplete)", "Short (incomplete)", "Siege (incomplete)", "Home (incomplete)"}, 1},
        // The tutorial's progress is its own: every lesson, the first selected.
        {"tutorial", false, {"Lesson 1: Moving (incomplete)", "Lesson 2: Fighting (complete)"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.campaign) + (c.reachedOnly ? " reached" : " all"));
        select->SetCampaign(c.campaign, c.reachedOnly);
        EXPECT_EQ(MissionNames(*select), c.names);
        EXPECT_EQ(select->List()->GetSelectedIndex(), c.selected);
    }
    // The third mission's level name is shorter than ".level": nothing is cut past its start.
    select->SetCampaign("evorant", true);
    ElementKit::Reports().clear();
    select->SelectMission(3);
    EXPECT_EQ(ElementKit::CountReports("thumbnail data:LevelData\\Campaign\\evorant\\.tga does not exist"), 1)
        << ::testing::PrintToString(ElementKit::Reports());

    UI::SPMissionSelect::ResetClicked_Yes(nullptr);
    EXPECT_EQ(MissionNames(*select), (std::vector<std::string>{"Arrival (incomplete)"}));
    EXPECT_FALSE(profile->GetMissionComplete("evorant", 1));
    int reached = 0;
    fields.PushTable("evorant");
    EXPECT_TRUE(fields.GetInt("maxmission", reached));
    fields.PopTable();
    EXPECT_EQ(reached, 1);

    // The campaign the profile has started opens the list of reached missions.
    profile->SetCampaignStarted("evorant", true);
    Manager().DeactivateAllScreens();
    Manager().ActivateScreen("NewMainMenu", UI::ST_Add);
    Manager().Flush();
    Click(*Manager().FindScreen("NewMainMenu", false), "btnCampaign");
    EXPECT_TRUE(select->IsActive());
    EXPECT_EQ(select->CampaignName(), "evorant");
    EXPECT_TRUE(select->FindNamedElement("btnLoadSavedMission")->GetVisible());
}

TEST_F(LegacyFrontEndScreens, ADamagedResumePointIsReportedAndTheListStillFills)
{
    MakeCurrentProfile(L"Ayla");
    LuaConfig& fields = PlayerProfileMan::Instance()->GetCurrentProfile()->GetFields();
    fields.PushTableEx("evorant");
    fields.SetNumber("maxmission", 2);
    fields.SetNumber("scenario", 0);
    fields.PopTable();
    UI::NewProfile* box = FirstRun();
    ASSERT_NE(box, nullptr);
    auto* select = Load<UI::SPMissionSelect>("MissionSelect", "SPMissionSelect");
    ASSERT_NE(select, nullptr);
    const QvTest::FatalReportsExpected fatal;
    ElementKit::Reports().clear();
    select->SetCampaign("evorant", true);
    EXPECT_EQ(ElementKit::CountReports("Corrupted playerCfg.Lua file for the selected profile. Delete the current profile."), 1);
    EXPECT_EQ(MissionNames(*select).size(), 2u);
    EXPECT_EQ(select->List()->GetSelectedIndex(), -1) << "the resume point matches no item";
}

TEST_F(LegacyFrontEndScreens, TheTutorialScreenReadsItsFileAndFillsNothing)
{
    auto* screen = Load<UI::TutorialScreen>("TutorialScreen", "TutorialScreen");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->ThumbnailFormat(), "data:LevelData\\Campaign\\%s\\%s.tga");
    EXPECT_EQ(Narrow(screen->CompleteHelp()), "You have completed this lesson");
    EXPECT_EQ(Narrow(screen->IncompleteHelp()), "You have not completed this lesson yet");
    ASSERT_NE(screen->List(), nullptr);
    EXPECT_EQ(screen->List()->GetItemCount(), 0);
    Campaign::Instance()->StartCampaign("tutorial");
    screen->OnFocus(true);
    EXPECT_FALSE(Campaign::Instance()->IsOpen()) << "its empty campaign name is made current";
}

// ---- through the pointer and the region tree, and scripted steps ----

// A person's first run: the proposed name replaced, the accept clicked where it is drawn; the
// level list opened and a level chosen, the quick skirmish clicked; the tutorial button, a lesson
// and its start; the way back from the tutorial screen; the network game's button to the
// connection type screen. Every click walks the region tree.
TEST_F(LegacyFrontEndScreens, AFirstRunAndTheMenusPathsClickedThroughTheRegionTree)
{
    // The buttons' handler texts run in the interface's global state, with the interface's and the
    // menus' libraries, as in the program.
    LuaConfig global("front-end globals");
    ASSERT_TRUE(UI::LuaUserInterface::instance().Register(global));
    ASSERT_TRUE(UI::LuaMenuSupportLib::instance().Register(global));
    UI::SetGlobalLuaState(&global);
    struct Unbind {
        LuaConfig& state;
        ~Unbind()
        {
            UI::SetGlobalLuaState(nullptr);
            UI::LuaMenuSupportLib::instance().DeRegister(state);
        }
    } unbind{global};
    UI::NewProfile* box = FirstRun();
    ASSERT_NE(box, nullptr);
    NameInput(*box).SetText(L"Ab", false);
    ClickThroughRegions("NewProfile", "m_btnCreateNew");
    EXPECT_EQ(QvTest::ReadFile(ProfileFolder(1) + "/name.dat"), std::string("\xFF\xFE\x41\x00\x62\x00", 6));
    ASSERT_NE(PlayerProfileMan::Instance()->GetCurrentProfile(), nullptr);
    EXPECT_EQ(PlayerProfileMan::Instance()->GetCurrentProfile()->GetPlayerName(), L"Ab");
    EXPECT_FALSE(box->IsActive());
    ASSERT_TRUE(Active("NewMainMenu"));

    // The level list: closed, its items are not clickable; opened by a click, its first item
    // chosen by another.
    auto* menu = dynamic_cast<UI::NewMainMenu*>(Manager().FindScreen("NewMainMenu", false));
    ASSERT_NE(menu, nullptr);
    LevelManager::NameList catalogue;
    ASSERT_TRUE(LevelManager::instance()->GetMultiplayerLevels(catalogue));
    ASSERT_GE(catalogue.size(), 2u);
    EXPECT_FALSE(InputScriptPost::Clickable("NewMainMenu", "listLevels/#0"));
    ClickThroughRegions("NewMainMenu", "listLevels");
    EXPECT_TRUE(InputScriptPost::Clickable("NewMainMenu", "listLevels/#1")) << "the list dropped";
    ClickThroughRegions("NewMainMenu", "listLevels/#1");
    EXPECT_EQ(UI::NewMainMenu::ms_selectedLevel, catalogue[1].second);
    unsigned char want[16], got[16];
    LevelManager::instance()->GetLevel(catalogue[1].second)->hash.GetValue(want);
    ClickThroughRegions("NewMainMenu", "btnQuickSkirmish");
    GameSettings* settings = GameSettings::Instance();
    ASSERT_NE(settings, nullptr);
    settings->getLevel().GetValue(got);
    EXPECT_EQ(std::string(got, got + 16), std::string(want, want + 16)) << "the chosen level is played";
    EXPECT_EQ(settings->getGameRubric(), GameSettings::GR_SKIRMISH);

    // The tutorial: every lesson listed, the second one started.
    auto* select = Load<UI::SPMissionSelect>("MissionSelect", "SPMissionSelect");
    ASSERT_NE(select, nullptr);
    Manager().DeactivateAllScreens();
    Manager().ActivateScreen("Background", UI::ST_Add);
    Manager().ActivateScreen(menu, UI::ST_Add);
    Manager().Flush();
    ClickThroughRegions("NewMainMenu", "btnTutorial");
    ASSERT_TRUE(select->IsActive());
    EXPECT_FALSE(Active("NewMainMenu"));
    EXPECT_EQ(MissionNames(*select), (std::vector<std::string>{"Lesson 1: Moving (incomplete)", "Lesson 2: Fighting (incomplete)"}));
    ClickThroughRegions("MissionSelect", "listTutorials/#1");
    EXPECT_EQ(select->List()->GetSelectedIndex(), 1);
    EXPECT_EQ(select->ThumbnailShown(), "data:LevelData\\Campaign\\tutorial\\Tut02.tga");
    ClickThroughRegions("MissionSelect", "btnStartMission");
    EXPECT_EQ(Campaign::Instance()->getCurrentLevel(), 2u);

    // The tutorial screen's way back to the menu.
    auto* tutorials = Load<UI::TutorialScreen>("TutorialScreen", "TutorialScreen");
    ASSERT_NE(tutorials, nullptr);
    Manager().DeactivateAllScreens();
    Manager().ActivateScreen("Background", UI::ST_Add);
    Manager().ActivateScreen(tutorials, UI::ST_Add);
    Manager().Flush();
    ElementKit::Reports().clear();
    ClickThroughRegions("TutorialScreen", "m_btnBack");
    EXPECT_TRUE(Active("NewMainMenu")) << ::testing::PrintToString(ElementKit::Reports());
    EXPECT_FALSE(tutorials->IsActive());

    // The network game: the connection type screen in place of the menu.
    ASSERT_NE(Load<UI::NewUIScreen>("ConnectionType", "ConnectionType"), nullptr);
    ClickThroughRegions("NewMainMenu", "btnMultiplayer");
    EXPECT_TRUE(Active("ConnectionType")) << ::testing::PrintToString(ElementKit::Reports());
    EXPECT_FALSE(Active("NewMainMenu"));
}

// A person's first run typing a name of their own: the name box clicked, the proposal taken back
// key by key and "Ada" typed on the keyboard (Shift held for the capital), the accept clicked.
// Every key walks the region tree to the focused box, which takes each key's character from the
// system as the program does.
TEST_F(LegacyFrontEndScreens, ANameTypedOnTheKeyboardThroughTheRegionTreeNamesTheNewProfile)
{
    // The system's character for a key (the emulated keyboard's), without the key-name table a
    // test program does not have beside it.
    struct SystemCharacters {
        bool (*kept)(int, wchar_t*, int) = UI::NewTextInput::ms_keyUnicode;
        SystemCharacters()
        {
            UI::NewTextInput::ms_keyUnicode = [](int key, wchar_t* text, int count) {
                return ToUnicode(static_cast<UINT>(key), 0, nullptr, text, count, 0) > 0;
            };
        }
        ~SystemCharacters() { UI::NewTextInput::ms_keyUnicode = kept; }
    } characters;
    UI::NewProfile* box = FirstRun();
    ASSERT_NE(box, nullptr);
    ClickThroughRegions("NewProfile", "m_txtProfileName");
    EXPECT_EQ(NewUIScreenManager::ms_focusedElement, &NameInput(*box)) << "the click gave the box the focus";
    const int x = 10, y = 10;  // the keys do not depend on the pointer
    Pass(x, y, {35});
    Pass(x, y, {-35});
    for (int i = 0; i < 7; ++i) {
        Pass(x, y, {8});
        Pass(x, y, {-8});
    }
    EXPECT_EQ(NameInput(*box).GetRealText(), L"") << "the proposal taken back";
    for (const std::vector<int>& keys :
         std::vector<std::vector<int>>{{16}, {65}, {-65}, {-16}, {68}, {-68}, {65}, {-65}})
        Pass(x, y, keys);
    EXPECT_EQ(NameInput(*box).GetRealText(), L"Ada");
    ClickThroughRegions("NewProfile", "m_btnCreateNew");
    EXPECT_EQ(QvTest::ReadFile(ProfileFolder(1) + "/name.dat"), std::string("\xFF\xFE\x41\x00\x64\x00\x61\x00", 8));
    ASSERT_NE(PlayerProfileMan::Instance()->GetCurrentProfile(), nullptr);
    EXPECT_EQ(PlayerProfileMan::Instance()->GetCurrentProfile()->GetPlayerName(), L"Ada");
    EXPECT_TRUE(Active("NewMainMenu"));
}

// A script's click names a row of the open level list by the text it shows: each level's row is
// found where it is drawn and its click chooses that level; a text no row shows names nothing, and
// the closed list's rows are not clickable.
TEST_F(LegacyFrontEndScreens, AScriptNamesALevelListRowByItsText)
{
    MakeCurrentProfile(L"Ayla");
    UI::NewMainMenu* menu = Load<UI::NewMainMenu>("NewMainMenu", "MainMenu");
    ASSERT_NE(menu, nullptr);
    Manager().ActivateScreen(menu, UI::ST_Add);
    Manager().Flush();
    LevelManager::NameList catalogue;
    ASSERT_TRUE(LevelManager::instance()->GetMultiplayerLevels(catalogue));
    ASSERT_GE(catalogue.size(), 2u);
    for (size_t i = catalogue.size(); i-- > 0;) {
        const std::string row = "listLevels/=" + Narrow(Localizer::String2LocString(catalogue[i].first));
        SCOPED_TRACE(row);
        EXPECT_FALSE(InputScriptPost::Clickable("NewMainMenu", row)) << "closed, the list shows no row";
        ClickThroughRegions("NewMainMenu", "listLevels");
        // The script's click goes to the middle of the row showing the text, in the window's pixels.
        int x = 0, y = 0;
        ASSERT_TRUE(InputScriptPost::ElementCentre("NewMainMenu", row, x, y));
        UI::InterfaceElement* shown = Named("NewMainMenu", row);
        ASSERT_NE(shown, nullptr);
        const Rect_i at = InputScriptPost::WindowRect(*shown);
        EXPECT_EQ(x, at.x + at.width / 2);
        EXPECT_EQ(y, at.y + at.height / 2);
        ClickThroughRegions("NewMainMenu", row.c_str());
        EXPECT_EQ(UI::NewMainMenu::ms_selectedLevel, catalogue[i].second);
    }
    ClickThroughRegions("NewMainMenu", "listLevels");
    int x = 0, y = 0;
    EXPECT_FALSE(InputScriptPost::ElementCentre("NewMainMenu", "listLevels/=no such level", x, y));
    EXPECT_FALSE(InputScriptPost::ElementCentre("NewMainMenu", "listLevels/=", x, y));
}

// A script's step naming a screen or an element these screens do not have is traced, counted and
// skipped; the steps after it still play (the waits find what is shown).
TEST_F(LegacyFrontEndScreens, AScriptNamingAnUnknownScreenOrElementIsTracedCountedAndGoesOn)
{
    UI::NewProfile* box = FirstRun();
    ASSERT_NE(box, nullptr);
    const struct {
        const char* name;
        const char* script;
        int failed;
        std::vector<const char*> traces;
    } cases[] = {
        {"an unknown screen", "click NoSuchScreen m_btnCreateNew\nwait NewProfile m_btnCreateNew\n", 1,
         {"no element m_btnCreateNew of an active screen NoSuchScreen to click; skipped",
          "element m_btnCreateNew of screen NewProfile is shown"}},
        {"an unknown element", "wait NewProfile\nclick NewProfile m_btnNoSuch\nwait NewProfile m_txtProfileName\n", 1,
         {"screen NewProfile is active", "no element m_btnNoSuch of an active screen NewProfile to click; skipped",
          "element m_txtProfileName of screen NewProfile is shown"}},
        {"a screen loaded but not shown", "click NewMainMenu btnTutorial\nclick NewMainMenu listLevels/#0\nwait Background\n", 2,
         {"no element btnTutorial of an active screen NewMainMenu to click; skipped",
          "no element listLevels/#0 of an active screen NewMainMenu to click; skipped", "screen Background is active"}},
        {"an item no list has", "click NewProfile m_btnCreateNew/=nothing\nclick NewProfile #3\nwait NewProfile\n", 2,
         {"no element m_btnCreateNew/=nothing of an active screen NewProfile to click; skipped",
          "no element #3 of an active screen NewProfile to click; skipped", "screen NewProfile is active"}},
        {"a screen never shown", "wait NoSuchScreen\nwait NewProfile\n", 1,
         {"screen NoSuchScreen did not become active after 5 passes; going on", "screen NewProfile is active"}},
    };
    setenv("QV_INPUT_WAIT", "5", 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ElementKit::Reports().clear();
        PlayScript(c.script);
        EXPECT_EQ(InputScript::StepsFailed(), c.failed);
        for (const char* trace : c.traces)
            EXPECT_EQ(ElementKit::CountReports(trace), 1) << trace << ": " << ::testing::PrintToString(ElementKit::Reports());
        EXPECT_EQ(ElementKit::CountReports(("done, " + std::to_string(c.failed) + " step(s) failed").c_str()), 1);
        EXPECT_TRUE(box->IsActive()) << "nothing was clicked";
        EXPECT_EQ(PlayerProfileMan::Instance()->ProfileGetCount(), 0u);
    }
    unsetenv("QV_INPUT_WAIT");
}

}  // namespace FrontEndScreens
