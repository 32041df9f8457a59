// The legacy options screens loaded from the shipped descriptions (legacy/data) by the menu
// factory into the real screen manager on the drawing kit's window, over a profile in a documents
// folder of the test's own and a display whose modes the test lists: the resolutions offered
// (their heights shown at most as tall as a window can be, in a window), the effect options by
// name, the front-end screen's tabs and working copies, Accept with and without a new resolution
// and both answers to the restart question, the defaults restored, the voice choice, an unknown
// effect name; the in-game screen's Cancel, Accept (its switches reaching the running game's
// interface) and tab on opening. Buttons are pressed through the click callbacks their screens
// wired. The front-end screen on its Audio tab is compared with references/ at the kit's
// tolerance; an OpenGL error fails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/App/PlayerProfile.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/FrontEnd/SpaghettiFrontEnd.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/Network/INetwork.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/Menus/ControlsFrame.h"
#include "Source/Engine/Menus/MenuFactory.h"
#include "Source/Engine/Menus/OptionsScreen.h"
#include "Port/Corvask/Private/Mac/Corvask.Mac.h"
#include "Source/Engine/region.h"
#include "Source/Engine/renderer.h"
#include "Source/Platform/PlatImpl.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/ScreenFactory.h"
#include "Source/UserInterface/StringTable.h"
#include "Source/UserInterface/StyleSheet.h"
#include "Source/UserInterface/UIDialog.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/UserInterface/InterfaceElementKit.h"
#include "tests/legacy/Source/UserInterface/UIWindowKit.h"

namespace OptionsScreens {

using UI::FEGameOptions;
using UI::NewUIScreenManager;
using UIWindowKit::kFrameHeight;
using UIWindowKit::kFrameWidth;
using Mode = FEGameOptions::DisplayMode;

// Turns forward slashes into backslashes and leaves other characters alone, so "/tmp/t/Profiles"
// becomes "\tmp\t\Profiles". SetUp uses it to hand the profile manager a folder in the form of the
// backslash paths used here.
std::string Backslashed(std::string path)
{
    for (char& c : path)
        c = c == '/' ? '\\' : c;
    return path;
}

// ---- the resolutions and the effect names, as rules ----

TEST(LegacyOptionsRules, TheDisplaysModesAreOfferedOnceWithinTheirBounds)
{
    // The fields are bits, width, height and refresh. The refresh of this mode decides which rows
    // count: 1280 x 720 at 75 is passed over and the same size at 60 is taken. Its own size, 1280
    // x 1024, is not in the list below and is not added to the result.
    const Mode current{32, 1280, 1024, 60};
    // The near misses pin the bounds as inclusive: 1023 and 1921 wide and 719 and 1201 high all
    // drop out, while 1024, 1920, 720 and 1200 stay. A refresh of 0 passes whatever the current
    // one is.
    const std::vector<Mode> modes = {
        {32, 1024, 768, 60}, {32, 1024, 768, 75},  // another refresh: the size once
        {16, 1280, 720, 60},                        // 16 bits
        {32, 800, 600, 60},                         // too small
        {32, 2560, 1440, 60},                       // too large
        {32, 1920, 1200, 0},                        // no refresh given: kept, the largest
        {32, 1280, 720, 75},                        // only at another refresh
        {32, 1280, 720, 60}, {32, 1023, 768, 60}, {32, 1024, 719, 60}, {32, 1921, 1080, 60}, {32, 1024, 1201, 60},
        {32, 1024, 768, 0},
    };
    // The order is that in which sizes are first accepted, not sorted by size: 1920 x 1200 comes
    // before 1280 x 720 because the latter is accepted only at its second row. The closing 1024 x
    // 768 row with refresh 0 adds no second entry.
    const std::vector<std::pair<unsigned, unsigned>> expected = {{1024, 768}, {1920, 1200}, {1280, 720}};
    EXPECT_EQ(FEGameOptions::OfferedResolutions(current, modes), expected);
    EXPECT_TRUE(FEGameOptions::OfferedResolutions(current, {}).empty());
}

// The display hook is a plain function pointer and can capture nothing, so the modes a test lists
// have to live in static storage. The contents outlast a test, which is why a test or SetUp
// assigns the whole list before a screen is made.
std::vector<Mode>& ScriptedModes()
{
    static std::vector<Mode> modes;
    return modes;
}

// Stands in for the display behind FEGameOptions::s_displayMode. A negative index asks for the
// current mode, and a false result tells the caller that the list has ended: with three modes
// listed, index 2 still fills the mode and index 3 returns false.
bool ScriptedMode(int index, Mode& mode)
{
    if (index < 0) {
        mode = Mode{32, 1280, 1024, 60};
        return true;
    }
    // The negative case has returned already, so the cast cannot turn -1 into a huge index here.
    if (static_cast<size_t>(index) >= ScriptedModes().size())
        return false;
    mode = ScriptedModes()[static_cast<size_t>(index)];
    return true;
}

// Runs without the fixture, so it swaps the display hook in and back itself. The inner block ends
// the screen's life before the last checks: the constructor makes the shared list and sets
// ms_screen, and the destructor must clear both pointers.
TEST(LegacyOptionsRules, TheFirstScreenMakesTheListFromTheDisplayAndItsEndFreesIt)
{
    auto* saved = FEGameOptions::s_displayMode;
    FEGameOptions::s_displayMode = &ScriptedMode;
    ScriptedModes() = {{32, 1024, 768, 60}, {32, 1024, 768, 75}, {32, 1600, 900, 60}};
    {
        FEGameOptions first("first");
        ASSERT_NE(UI::pScreenResolutions, nullptr);
        const std::vector<std::pair<unsigned, unsigned>> expected = {{1024, 768}, {1600, 900}};
        EXPECT_EQ(*UI::pScreenResolutions, expected);
        EXPECT_EQ(FEGameOptions::ms_screen, &first);
    }
    EXPECT_EQ(UI::pScreenResolutions, nullptr);
    EXPECT_EQ(FEGameOptions::ms_screen, nullptr);
    FEGameOptions::s_displayMode = saved;
}

// The table pairs a screen name with a pointer to the record's member, so one loop can check that
// a name reaches its own field in both directions. True as the second argument writes the value
// into the record, and false reads it back.
TEST(LegacyOptionsRules, TheEffectOptionsAreFoundByTheirScreenNamesOnly)
{
    const struct {
        const char* name;
        int32_t ProfileFXOptions::*field;
    } rows[] = {
        {"fxShadows", &ProfileFXOptions::shadows},
        {"fxDistanceFog", &ProfileFXOptions::distanceFog},
        {"fxDamageFX", &ProfileFXOptions::damageFX},
        {"fxHyperspaceQuality", &ProfileFXOptions::hyperspaceQuality},
        {"fxWeaponFX", &ProfileFXOptions::weaponFX},
        {"fxLightLOD", &ProfileFXOptions::lightLOD},
        {"fxGreebles", &ProfileFXOptions::greebles},
        {"fxAutoLOD", &ProfileFXOptions::autoLOD},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ProfileFXOptions record;
        int value = 7;
        FEGameOptions::QueryFXOption(row.name, true, value, record);
        EXPECT_EQ(record.*row.field, 7);
        // Starts at a value that is neither the 7 written before nor the 2 stored next, so a read
        // that leaves the variable alone cannot pass.
        int read = -5;
        record.*row.field = 2;
        FEGameOptions::QueryFXOption(row.name, false, read, record);
        EXPECT_EQ(read, 2);
    }
    // The first name differs from a real one only in its capital letter, so the match has to be
    // case sensitive.
    for (const char* other : {"fxshadows", "fxBloom", "", "CFG_Anti_Alias"}) {
        SCOPED_TRACE(other);
        ProfileFXOptions record;
        const ProfileFXOptions before = record;
        int value = 4;
        FEGameOptions::QueryFXOption(other, true, value, record);
        // An unknown name is answered through the value itself: it becomes -1 when writing as well
        // as when reading. The record stays as it was, so a caller can tell the failure from a
        // real choice, which is an index from 0 up.
        EXPECT_EQ(value, -1);
        EXPECT_EQ(record.shadows, before.shadows);
        EXPECT_EQ(record.lightLOD, before.lightLOD);
        value = 4;
        FEGameOptions::QueryFXOption(other, false, value, record);
        EXPECT_EQ(value, -1);
    }
}

// ---- the screens ----

// The screen the options screen returns to, and a front-end screen whose effect list names an
// option the profile does not have.
const char* const kBefore = "NewMainMenu = { stylesheet = \"DefaultStyleSheet\", size = { 0, 0, 800, 600 } }\n";
// Runs the shipped description first, then replaces its effect list and gives the table a second
// global name, the one OpenFrontEnd asks for. The rest of the screen stays the shipped one. The
// fxBloom entry has no "enabled" key, which the test below expects to mean enabled.
const char* const kOddEffects =
    "dofilepath(\"data:UI\\\\NewUI\\\\FEGameOptions.lua\")\n"
    "FEGameOptions.CustomFX = { { name = \"fxShadows\", title = \"Shadows\", enabled = 0,\n"
    "                             Choices = { { text = \"Off\" }, { text = \"On\" } } },\n"
    "                           { name = \"fxBloom\", title = \"Bloom\", Choices = { { text = \"Off\" }, { text = \"On\" } } } }\n"
    "OddOptions = FEGameOptions\n";

// The lists the running game's hot keys were rebuilt from.
std::vector<const KeyBindingList*>& HotKeysRebuilt()
{
    // Keeps the addresses of the lists and not their contents, so a test can check which list
    // object was handed over as well as how many times.
    static std::vector<const KeyBindingList*> lists;
    return lists;
}

// Builds the whole surroundings of an options screen for one test: window, input, style sheet,
// regions, screen manager, menu factory, scripted display, a fresh profile and the application's
// callbacks. What it replaces in global state is kept in members and put back by TearDown.
class LegacyOptionsScreens : public UIWindowKit::InterfaceWindowTest {
protected:
    // The order matters. The files and the data aliases come before anything that loads through
    // "data:", and the hooks that get replaced are saved just before they are overwritten.
    void SetUp() override
    {
        UIWindowKit::InterfaceWindowTest::SetUp();
        ElementKit::Reports().clear();
        dbSilentErrors(true);
        // Reports are collected from here on, after the old ones were cleared, so the counts in
        // the tests cover this test's own loads and saves.
        dbOutputHandlerAdd(ElementKit::KeepReport);
        QvTest::WriteFile(mExtra / "UI/NewUI/Before.lua", kBefore);
        QvTest::WriteFile(mExtra / "UI/NewUI/OddOptions.lua", kOddEffects);
        // Both folders are registered under the same "data" name. A path such as
        // data:UI\NewUI\Before.lua is found in the test's folder, while FEGameOptions.lua comes
        // from the shipped data.
        mData = std::make_unique<ElementKit::FolderAlias>("data", "options shipped data", LEGACY_DATA_FOLDER);
        mExtraData = std::make_unique<ElementKit::FolderAlias>("data", "options test data", mExtra.Path());
        // Has to be read before startup, after which an instance exists in either case. TearDown
        // shuts the input down only when this was true, so an instance that was there earlier is
        // left running.
        mOwnInput = InputImpl::i() == nullptr;
        InputImpl::startup();
        ASSERT_TRUE(UI::StyleSheet::i()->Load("data:UI\\NewUI\\StyleSheet.lua", "DefaultStyleSheet"));
        InputImpl::i()->initialize();
        ASSERT_TRUE(regStartup());
        ASSERT_TRUE(NewUIScreenManager::Create());
        mFactory = UI::g_screenHooks.factory;
        UI::MenuFactory::Install();
        mDisplayMode = FEGameOptions::s_displayMode;
        FEGameOptions::s_displayMode = &ScriptedMode;
        // Two sizes come out of these four rows: 1024 x 768 once in spite of its second refresh,
        // and 1280 x 1024. The 16 bit row is dropped. The tests on the resolution list count on
        // exactly these two.
        ScriptedModes() = {{32, 1024, 768, 60}, {32, 1024, 768, 75}, {32, 1280, 1024, 60}, {16, 1600, 900, 60}};
        // Set before Init, so that the profile manager works in the temporary folder from the
        // start and not in the default one.
        PlayerProfileMan::s_profilesFolder = Backslashed(mDocuments / "Profiles");
        ASSERT_TRUE(PlayerProfileMan::Instance()->Init());
        // Creating a profile is followed by selecting it, because the helpers below dereference
        // the current profile without a check.
        ASSERT_TRUE(PlayerProfileMan::Instance()->ProfileCreate(L"Ayla"));
        ASSERT_TRUE(PlayerProfileMan::Instance()->SetCurrentProfile(std::wstring(L"Ayla")));
        SpaghettiFrontEnd::g_skipIntroMovie = false;
        ASSERT_NE(AppObj::Instance(), nullptr);
        // Clears a request left by an earlier test. A restart seen later then comes from the
        // screen under test.
        AppObj::Instance()->Request(AppObj::Request_None);
        // As the application installs them.
        mApp = UI::g_optionsScreenApp;
        // The screens reach the application through these callbacks. This one hands out the
        // application's own list by address, so what Accept binds is visible in AppObj directly.
        UI::g_optionsScreenApp.keyBindings = [] { return &AppObj::Instance()->GetKeyBindingList(); };
        // Records the list in place of rebuilding real hot keys.
        UI::g_optionsScreenApp.resetKeyBindings = [](const KeyBindingList& list) { HotKeysRebuilt().push_back(&list); };
        UI::g_optionsScreenApp.skipIntroMovie = &SpaghettiFrontEnd::g_skipIntroMovie;
        UI::g_optionsScreenApp.requestRestart = [] { AppObj::Instance()->Request(AppObj::Request_Restart); };
        HotKeysRebuilt().clear();
    }
    void TearDown() override
    {
        // The screens go first, while the profile, the factory hook and the application's
        // callbacks they may use are still in place. The aliases are dropped last of the loading
        // parts, after the style sheet.
        NewUIScreenManager::Destroy();
        PlayerProfileMan::Shutdown();
        PlayerProfileMan::s_profilesFolder = PlayerProfileMan::kDefaultProfilesFolder;
        FEGameOptions::s_displayMode = mDisplayMode;
        SpaghettiFrontEnd::g_skipIntroMovie = false;
        AppObj::Instance()->Request(AppObj::Request_None);
        UI::g_optionsScreenApp = mApp;
        UI::g_screenHooks.factory = mFactory;
        regShutdown();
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
    static PlayerProfile& Profile() { return *PlayerProfileMan::Instance()->GetCurrentProfile(); }
    // Returns a reference into the profile that is current at the moment of the call. After
    // CurrentProfileClose and a new SetCurrentProfile it has to be called again, as the tests do,
    // since a reference kept from before belongs to the closed profile.
    static PlayerProfileGameOptions& Options() { return Profile().GetGameOptions(); }
    template <class Screen>
    static Screen* Load(const char* file, const char* name, const char* type)
    {
        // The file name is given bare: "Before" becomes data:UI\NewUI\Before.lua. A screen of
        // another class than the one asked for gives null through the cast, just like a failed
        // load, and the caller has to check for it.
        const std::string path = std::string("data:UI\\NewUI\\") + file + ".lua";
        auto* screen = dynamic_cast<Screen*>(Manager().LoadScreen(path.c_str(), name, type, true));
        EXPECT_NE(screen, nullptr) << name;
        return screen;
    }
    // The main menu's stand-in and the front-end screen shown in its place, as its button does.
    FEGameOptions* OpenFrontEnd(const char* file = "FEGameOptions", const char* name = "FEGameOptions")
    {
        UI::NewUIScreen* before = Load<UI::NewUIScreen>("Before", "NewMainMenu", "UIScreen");
        auto* screen = Load<FEGameOptions>(file, name, "FEGameOptions");
        if (before == nullptr || screen == nullptr)
            return nullptr;
        Manager().ActivateScreen(before, UI::ST_Add);
        Manager().Flush();
        Manager().ActivateScreen(screen, UI::ST_Replace);
        Manager().Flush();
        return screen;
    }
    // A click on the named button as its screen wired it.
    static void Click(UI::NewUIScreen& screen, const char* name)
    {
        // Calls the screen's callbacks directly, with no mouse event involved. What the button
        // itself would do on a click is therefore left out, which is why a radio button is
        // selected by hand before its callbacks run.
        auto* button = dynamic_cast<UI::NewButton*>(screen.FindNamedElement(name));
        ASSERT_NE(button, nullptr) << name;
        if (auto* radio = dynamic_cast<UI::RadioButton*>(button))
            radio->SetSelected(true);
        // A copy, so the loop stays valid even if a callback changes the button's own list while
        // the screen reacts.
        const std::vector<UI::NewButton::ClickedCallback> callbacks = button->m_buttonClickedCallbacks;
        ASSERT_FALSE(callbacks.empty()) << name << " is wired";
        for (UI::NewButton::ClickedCallback callback : callbacks)
            callback(button);
        // Screen changes asked for by a callback are carried out here, so a test can check the
        // active screen right after the click.
        Manager().Flush();
    }
    // The name must exist with type T, because the result is a reference. Names that may be absent
    // are looked up with FindNamedElement instead.
    template <class T>
    static T& Element(UI::NewUIScreen& screen, const char* name)
    {
        auto* element = dynamic_cast<T*>(screen.FindNamedElement(name));
        EXPECT_NE(element, nullptr) << name;
        return *element;
    }
    // The order is gameplay, audio, video, controls, so {false, true, false, false} means that the
    // Audio tab alone is shown.
    static std::vector<bool> TabsShown(UI::NewUIScreen& screen)
    {
        std::vector<bool> shown;
        for (const char* tab : {"m_tabGameplay", "m_tabAudio", "m_tabVideo", "m_tabControls"})
            shown.push_back(screen.FindNamedElement(tab)->GetVisible());
        return shown;
    }
    static std::wstring SubTitle(UI::NewUIScreen& screen)
    {
        return Element<UI::NewTextLabel>(screen, "m_lblSubTitle").Text().GetText();
    }
    static bool Active(const char* name)
    {
        UI::NewUIScreen* screen = Manager().FindScreen(name, false);
        return screen != nullptr && screen->IsActive();
    }
    // A dialog that was loaded for an earlier question may still be found by name after it closed.
    // It counts as a question only while active, so null means that nothing is being asked now.
    static UI::UIDialog* Question()
    {
        auto* dialog = dynamic_cast<UI::UIDialog*>(Manager().FindScreen("YesNoDialog", false));
        return dialog != nullptr && dialog->IsActive() ? dialog : nullptr;
    }
    // The resolution drop-down's item of that size.
    static void ChooseResolution(FEGameOptions& screen, unsigned width, unsigned height)
    {
        // Searches the shared list by the mode's real size and uses the index found for the
        // drop-down, which relies on both having the same order. The shown text is not consulted,
        // so 1920 x 1200 is found even where its line reads with a smaller height.
        ASSERT_NE(UI::pScreenResolutions, nullptr);
        for (size_t i = 0; i < UI::pScreenResolutions->size(); ++i)
            if ((*UI::pScreenResolutions)[i] == std::make_pair(width, height)) {
                Element<UI::NewDropDownListBox>(screen, "m_comboVideoResolution").SelectItem(static_cast<int>(i));
                return;
            }
        FAIL() << width << " x " << height << " is not offered";
    }
    std::vector<uint8_t> Draw()
    {
        Manager().Flush();
        RglKit::BeginPixels(gl, kFrameWidth, kFrameHeight, vector4(0.08f, 0.1f, 0.18f, 1.0f));
        gl.setMatrixMode(projectionMatrix);
        gl.setIdentity();
        // Maps the unit square to the whole window, with the origin at the lower left. It replaces
        // the projection that BeginPixels set up.
        gl.multOrthographic2D(0.0f, 1.0f, 0.0f, 1.0f);
        gl.setMatrixMode(modelviewMatrix);
        NewUIScreenManager::DrawFunction();
        // The picture is read before endFrame, while the frame just drawn is still the one being
        // worked on.
        std::vector<uint8_t> image = mWindow.readFrame();
        EXPECT_EQ(mWindow.error(), 0u) << "no OpenGL error";
        gl.endFrame();
        return image;
    }

    // The folders are declared before the aliases that point into one of them, so they are
    // destroyed after them.
    QvTest::TempDir mDocuments;
    QvTest::TempDir mExtra;
    std::unique_ptr<ElementKit::FolderAlias> mData, mExtraData;
    decltype(UI::g_screenHooks.factory) mFactory = nullptr;
    bool (*mDisplayMode)(int, Mode&) = nullptr;
    UI::OptionsScreenApp mApp;
    bool mOwnInput = false;
};

TEST_F(LegacyOptionsScreens, TheFrontEndScreenOpensOnTheAudioTabWithTheProfilesValues)
{
    // The options are taken as a copy, changed and set back. This happens before the screen opens,
    // because the screen takes its values from the profile when it is activated. Both values
    // differ from the defaults, so a screen showing defaults would fail.
    ProfileAudioOptions audio = Options().GetAudioOptions();
    audio.musicVolume = 0.25f;
    audio.voiceFrequency = 1.5f;
    Options().SetAudioOptions(audio);
    FEGameOptions* screen = OpenFrontEnd();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->IsActive());
    EXPECT_EQ(TabsShown(*screen), (std::vector<bool>{false, true, false, false}));
    EXPECT_TRUE(Element<UI::RadioButton>(*screen, "m_btnAudio").IsSelected());
    EXPECT_EQ(SubTitle(*screen), L"Options: Audio");
    EXPECT_NEAR(Element<UI::NewScrollBar>(*screen, "m_sbarMusicVolume").GetScalarPosition(), 0.25f, 0.01f);
    auto& chatter = Element<UI::NewDropDownListBox>(*screen, "m_comboBattleChatter");
    ASSERT_NE(chatter.ListBox(), nullptr);
    const int selected = chatter.ListBox()->GetSelectedIndex();
    ASSERT_GE(selected, 0);
    // The items carry the frequency in hundredths as a whole number: 1.5 is found as 150.
    EXPECT_EQ(chatter.ListBox()->Items()[static_cast<size_t>(selected)]->m_customData, 150u);
    // The display's sizes, each once, and the profile's chosen.
    auto& sizes = Element<UI::NewDropDownListBox>(*screen, "m_comboVideoResolution");
    ASSERT_EQ(sizes.ListBox()->GetItemCount(), 2);
    EXPECT_EQ(sizes.ListBox()->Items()[0]->Text().GetText(), L"1024 x 768");
    EXPECT_EQ(sizes.ListBox()->GetSelectedIndex(), 0);
    // The effect frames in the file's order, each its choices.
    const std::vector<std::string> names = {"fxShadows",  "fxDamageFX", "fxHyperspaceQuality",
                                            "fxLightLOD", "fxGreebles", "fxAutoLOD"};
    // The frames follow the description and not the profile's record: fxDistanceFog and fxWeaponFX
    // are options the profile knows, but the shipped list has no frame for them.
    EXPECT_EQ(screen->FXFrameNames(), names);
    ASSERT_NE(screen->GetControlsFrame(), nullptr);
    EXPECT_EQ(screen->GetControlsFrame()->GetName(), "m_controlsFrame");
    EXPECT_EQ(screen->FindNamedElement("m_frameControlsTab"), nullptr) << "the frame took its layout's place";
    // Every click works on the live screen.
    EXPECT_EQ(FEGameOptions::ms_screen, screen);
    EXPECT_EQ(ElementKit::CountReports("No mapping found"), 0);
}

// In a window no size taller than a window on this display can be is shown: the list's heights
// above it read as that height, the stored choice stays the mode's; full screen shows them whole.
TEST_F(LegacyOptionsScreens, InAWindowTheShownHeightIsAtMostTheTallestWindow)
{
    const int tallest = Corvask_MaximumWindowHeight();
    // Below 720 rows the smallest listed height would be capped too, and at 1200 or more none
    // would be. In between, say at 1000, the window case shows 1920 x 1000 for the 1200 mode while
    // full screen still shows 1920 x 1200.
    if (tallest < 720 || tallest >= 1200)
        GTEST_SKIP() << "the display's " << tallest << " rows leave no listed height above them";
    ScriptedModes() = {{32, 1024, 720, 60}, {32, 1920, 1200, 60}, {32, 1600, static_cast<unsigned>(tallest), 60}};
    // The same description under a second name, so the full screen case has a screen of its own
    // and FEGameOptions is first loaded in the window case, with the flag already set.
    QvTest::WriteFile(mExtra / "UI/NewUI/WholeOptions.lua",
                      "dofilepath(\"data:UI\\\\NewUI\\\\FEGameOptions.lua\")\nWholeOptions = FEGameOptions\n");
    const uint8_t fullscreen = g_fullscreen;
    struct Case {
        const char* name;
        uint8_t flag;  // 0 full screen, 1 a window
        const char* file;
        std::vector<std::wstring> shown;
    };
    const std::wstring capped = std::to_wstring(tallest);
    const Case cases[] = {
        {"full screen", 0, "WholeOptions", {L"1024 x 720", L"1920 x 1200", L"1600 x " + capped}},
        {"in a window", 1, "FEGameOptions", {L"1024 x 720", L"1920 x " + capped, L"1600 x " + capped}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_fullscreen = c.flag;
        // Only the window case is activated, and it comes last, which makes its screen the live
        // one that the check on ms_screen expects after the loop.
        FEGameOptions* screen = c.flag == 1 ? OpenFrontEnd() : Load<FEGameOptions>(c.file, c.file, "FEGameOptions");
        ASSERT_NE(screen, nullptr);
        auto& sizes = Element<UI::NewDropDownListBox>(*screen, "m_comboVideoResolution");
        std::vector<std::wstring> shown;
        for (const UI::ListBoxItem* item : sizes.ListBox()->Items())
            shown.push_back(item->Text().GetText());
        EXPECT_EQ(shown, c.shown);
    }
    g_fullscreen = fullscreen;
    // The capped line chosen stores the mode's own height (the window's screen is the live one).
    auto* screen = dynamic_cast<FEGameOptions*>(Manager().FindScreen("FEGameOptions", false));
    ASSERT_EQ(screen, FEGameOptions::ms_screen);
    // Saving goes by tab, so Video is made the current one before a size is chosen on it. Accept
    // then saves that tab.
    Click(*screen, "m_btnVideo");
    ChooseResolution(*screen, 1920, 1200);
    Click(*screen, "m_btnAccept");
    // The new size is already in the profile here, although the question about a restart has not
    // been answered.
    EXPECT_EQ(Options().GetVideoOptions().screenResolutionW, 1920);
    EXPECT_EQ(Options().GetVideoOptions().screenResolutionH, 1200);
}

TEST_F(LegacyOptionsScreens, ATabLeftIsSavedAndAcceptKeepsItWithTheVideoChoices)
{
    FEGameOptions* screen = OpenFrontEnd();
    ASSERT_NE(screen, nullptr);
    // The value passes through three places: the slider, the screen's working copy when the tab is
    // left, and the profile at Accept. The checks after the next click catch it between the second
    // and the third.
    Element<UI::NewScrollBar>(*screen, "m_sbarSFXVolume").SetScalarScrollPosition(0.4f);
    Click(*screen, "m_btnVideo");
    EXPECT_EQ(TabsShown(*screen), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(SubTitle(*screen), L"Options: Video");
    EXPECT_NEAR(screen->WorkingAudio().sfxVolume, 0.4f, 0.01f) << "the Audio tab was saved on leaving";
    EXPECT_NEAR(Options().GetAudioOptions().sfxVolume, 1.0f, 0.01f) << "the profile waits for Accept";
    Element<UI::NewButton>(*screen, "m_chkVsync").SetPressed(true);
    Click(*screen, "m_btnAccept");
    EXPECT_NEAR(Options().GetAudioOptions().sfxVolume, 0.4f, 0.01f);
    EXPECT_TRUE(Options().GetVideoOptions().enableVsync);
    // The same size: back to the previous screen without a question.
    EXPECT_EQ(Question(), nullptr);
    EXPECT_FALSE(screen->IsActive());
    EXPECT_TRUE(Active("NewMainMenu"));
    // The saved profile holds them.
    PlayerProfileMan::Instance()->CurrentProfileClose();
    // Closing and selecting the profile again makes the values come from its file, so the checks
    // below cover the save and not just the memory.
    ASSERT_TRUE(PlayerProfileMan::Instance()->SetCurrentProfile(std::wstring(L"Ayla")));
    EXPECT_NEAR(Options().GetAudioOptions().sfxVolume, 0.4f, 0.01f);
    EXPECT_TRUE(Options().GetVideoOptions().enableVsync);
}

TEST_F(LegacyOptionsScreens, AnotherSizeAsksAndYesRestartsWithoutTheLogoWhileNoKeepsItForTheNextStart)
{
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        // The first pass leaves 1280 x 1024 in the profile. Without this reset the second pass
        // would choose the size already stored, and Accept would return without asking.
        ProfileVideoOptions video = Options().GetVideoOptions();
        video.screenResolutionW = 1024;
        video.screenResolutionH = 768;
        Options().SetVideoOptions(video);
        FEGameOptions* screen = dynamic_cast<FEGameOptions*>(Manager().FindScreen("FEGameOptions", false));
        // On the second pass the screen is still loaded, so it is activated again instead of being
        // built anew. Activation reads the reset size from the profile.
        if (screen == nullptr)
            screen = OpenFrontEnd();
        else
            Manager().ActivateScreen(screen, UI::ST_Replace), Manager().Flush();
        ASSERT_NE(screen, nullptr);
        Click(*screen, "m_btnVideo");
        ChooseResolution(*screen, 1280, 1024);
        Click(*screen, "m_btnAccept");
        EXPECT_EQ(Options().GetVideoOptions().screenResolutionW, 1280) << "stored before the question";
        UI::UIDialog* question = Question();
        ASSERT_NE(question, nullptr);
        std::wstring text;
        // The expected text is looked up in the same string table, so the test holds whatever the
        // shipped wording is.
        ASSERT_TRUE(UI::StringTable::i()->GetString("RezChange", text));
        EXPECT_EQ(Element<UI::NewTextLabel>(*question, "m_lblMessage").Text().GetText(), text);
        if (yes)
            question->Accept();
        else
            question->Cancel();
        Manager().Flush();
        // Yes sets the skip flag together with the restart request, and No sets neither. In both
        // cases the chosen size is already stored.
        EXPECT_EQ(SpaghettiFrontEnd::g_skipIntroMovie, yes);
        EXPECT_EQ(AppObj::Instance()->GetPendingRequest(), yes ? AppObj::Request_Restart : AppObj::Request_None);
        if (!yes) {
            EXPECT_FALSE(screen->IsActive());
            EXPECT_TRUE(Active("NewMainMenu"));
            PlayerProfileMan::Instance()->CurrentProfileClose();
            ASSERT_TRUE(PlayerProfileMan::Instance()->SetCurrentProfile(std::wstring(L"Ayla")));
            EXPECT_EQ(Options().GetVideoOptions().screenResolutionW, 1280) << "kept for the next start";
            EXPECT_EQ(Options().GetVideoOptions().screenResolutionH, 1024);
        }
        // Both are cleared so that the second pass cannot pass or fail on what the first one left.
        AppObj::Instance()->Request(AppObj::Request_None);
        SpaghettiFrontEnd::g_skipIntroMovie = false;
    }
}

TEST_F(LegacyOptionsScreens, RestoreDefaultsKeepsTheVideoTabAndShowsTheDefaults)
{
    // Changes one switch on a tab that is not shown and one on the Video tab, so the defaults are
    // seen to reach both.
    ProfileGameplayOptions gameplay = Options().GetGameplayOptions();
    gameplay.enablePan = false;
    Options().SetGameplayOptions(gameplay);
    ProfileVideoOptions video = Options().GetVideoOptions();
    video.enableVsync = true;
    Options().SetVideoOptions(video);
    FEGameOptions* screen = OpenFrontEnd();
    ASSERT_NE(screen, nullptr);
    Click(*screen, "m_btnVideo");
    EXPECT_TRUE(Element<UI::NewButton>(*screen, "m_chkVsync").IsPressed());
    Click(*screen, "m_btnRestoreDefaultOptions");
    UI::UIDialog* question = Question();
    ASSERT_NE(question, nullptr);
    question->Accept();
    Manager().Flush();
    EXPECT_EQ(TabsShown(*screen), (std::vector<bool>{false, false, true, false}));
    // The expected values come from freshly constructed option records, so the test does not
    // repeat the defaults and follows them if they change.
    EXPECT_EQ(ProfileVideoOptions{}.enableVsync, Element<UI::NewButton>(*screen, "m_chkVsync").IsPressed());
    EXPECT_EQ(ProfileGameplayOptions{}.enablePan, Element<UI::NewButton>(*screen, "m_chkScreenPan").IsPressed());
    // The profile holds the defaults as soon as the question is accepted; the screen's own Accept
    // was not pressed.
    EXPECT_EQ(Options().GetGameplayOptions().enablePan, ProfileGameplayOptions{}.enablePan);
    EXPECT_TRUE(screen->IsActive());
}

TEST_F(LegacyOptionsScreens, TheVoiceChoiceIsItsCustomDataInHundredthsAndNoChoiceKeepsTheFrequency)
{
    FEGameOptions* screen = OpenFrontEnd();
    ASSERT_NE(screen, nullptr);
    auto& chatter = Element<UI::NewDropDownListBox>(*screen, "m_comboBattleChatter");
    chatter.SelectItemWithCustomData(125u);
    Click(*screen, "m_btnAccept");
    // The item's number is divided by 100 on the way back: 125 becomes 1.25.
    EXPECT_FLOAT_EQ(Options().GetAudioOptions().voiceFrequency, 1.25f);
    // A stored frequency no item has selects nothing, and Accept keeps it.
    ProfileAudioOptions audio = Options().GetAudioOptions();
    // 0.33 would need an item with 33, and there is none. The selection is then empty, and Accept
    // must leave the stored frequency alone instead of working out a number from a missing item.
    audio.voiceFrequency = 0.33f;
    Options().SetAudioOptions(audio);
    // The same screen object is shown again and reloads from the profile, so the reference to the
    // drop-down taken above is still good.
    Manager().ActivateScreen(screen, UI::ST_Replace);
    Manager().Flush();
    EXPECT_EQ(chatter.ListBox()->GetSelectedIndex(), -1);
    Click(*screen, "m_btnAccept");
    EXPECT_FLOAT_EQ(Options().GetAudioOptions().voiceFrequency, 0.33f);
}

TEST_F(LegacyOptionsScreens, AnUnknownEffectNameIsShownAndWarnedAboutAtEachLoadAndSave)
{
    FEGameOptions* screen = OpenFrontEnd("OddOptions", "OddOptions");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->FXFrameNames(), (std::vector<std::string>{"fxShadows", "fxBloom"}));
    // Each frame is its own copy of the template, named after its option, with its choices; one
    // the file disables shows its choice but cannot be opened.
    auto& shadows = Element<UI::InterfaceElement>(*screen, "fxShadows");
    // All effect frames contain an element called m_comboFX, so the search starts at the frame and
    // not at the screen, where the name would be ambiguous.
    auto* choices = dynamic_cast<UI::NewDropDownListBox*>(shadows.FindNamedElement("m_comboFX"));
    ASSERT_NE(choices, nullptr);
    EXPECT_EQ(choices->ListBox()->GetItemCount(), 2);
    EXPECT_FALSE(choices->GetEnabled());
    EXPECT_EQ(choices->ListBox()->GetSelectedIndex(), ProfileFXOptions{}.shadows);
    auto* bloom = dynamic_cast<UI::NewDropDownListBox*>(
        Element<UI::InterfaceElement>(*screen, "fxBloom").FindNamedElement("m_comboFX"));
    ASSERT_NE(bloom, nullptr);
    EXPECT_TRUE(bloom->GetEnabled());
    EXPECT_EQ(bloom->ListBox()->GetSelectedIndex(), -1) << "an unknown option selects nothing";
    EXPECT_EQ(ElementKit::CountReports("No mapping found for FX item with name fxBloom"), 1) << "at the load";
    // Leaving the Audio tab saves no effects; leaving the Video tab does.
    Click(*screen, "m_btnVideo");
    EXPECT_EQ(ElementKit::CountReports("No mapping found for FX item with name fxBloom"), 1);
    // This click leaves the Video tab, whose save looks up the effects by name once more and so
    // adds the second report.
    Click(*screen, "m_btnGameplay");
    EXPECT_EQ(ElementKit::CountReports("No mapping found for FX item with name fxBloom"), 2) << "and the save";
    EXPECT_EQ(ElementKit::CountReports("No mapping found for FX item with name fxShadows"), 0);
}

TEST_F(LegacyOptionsScreens, WithoutTheQuestionsTextsTheScreenStays)
{
    FEGameOptions* screen = OpenFrontEnd();
    ASSERT_NE(screen, nullptr);
    // Destroyed after the screen has opened, so its own texts are already in place and only the
    // questions' texts are lacking.
    ASSERT_TRUE(UI::StringTable::Destroy());
    Click(*screen, "m_btnRestoreDefaultOptions");
    EXPECT_EQ(Question(), nullptr);
    Click(*screen, "m_btnVideo");
    ChooseResolution(*screen, 1280, 1024);
    Click(*screen, "m_btnAccept");
    EXPECT_EQ(Question(), nullptr);
    // With a new size Accept leaves the closing of the screen to the answer. As no question can be
    // shown, the screen stays open.
    EXPECT_TRUE(screen->IsActive());
    EXPECT_EQ(Options().GetVideoOptions().screenResolutionW, 1280) << "saved and applied all the same";
    // The table is shared by the whole program, so it is made again for the tests that follow.
    UI::StringTable::Create();
}

TEST_F(LegacyOptionsScreens, TheFrontEndScreenOnItsAudioTab)
{
    ASSERT_NE(OpenFrontEnd(), nullptr);
    // Missing pictures and styles are checked before the comparison, so such a failure is named
    // here and does not show up merely as differing pixels.
    EXPECT_EQ(ElementKit::CountReports("Unable to retrieve"), 0) << "every picture loaded";
    EXPECT_EQ(ElementKit::CountReports("could not be found in the stylesheet"), 0)
        << "every style found: " << ::testing::PrintToString(ElementKit::Reports());
    const std::vector<uint8_t> image = Draw();
    EXPECT_EQ(RglKit::CompareWithReference(image, kFrameWidth, kFrameHeight, MENU_REFERENCES, "legacy_options_audio"), "");
}

// ---- the in-game screen ----

TEST_F(LegacyOptionsScreens, InAGameCancelKeepsNothingAcceptKeepsEverythingAndItOpensOnGameplay)
{
    auto* screen = Load<UI::InGameOptions>("InGameOptions", "InGameOptions", "InGameOptions");
    ASSERT_NE(screen, nullptr);
    // Added with no screen below it, unlike the front-end screen: Accept and Cancel are expected
    // to close it, not to lead back to a menu.
    Manager().ActivateScreen(screen, UI::ST_Add);
    Manager().Flush();
    EXPECT_EQ(TabsShown(*screen), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(SubTitle(*screen), L"Options: Gameplay");
    EXPECT_TRUE(Element<UI::NewButton>(*screen, "m_chkRightClickMenu").IsPressed());

    // Cancel: the profile as it was.
    Click(*screen, "m_btnAudio");
    EXPECT_EQ(TabsShown(*screen), (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(SubTitle(*screen), L"Options: Audio");
    Element<UI::NewScrollBar>(*screen, "m_sbarMusicVolume").SetScalarScrollPosition(0.1f);
    Click(*screen, "m_btnCancel");
    EXPECT_FALSE(screen->IsActive());
    // The slider was moved to 0.1 on the Audio tab, and the profile still has 1.0.
    EXPECT_NEAR(Options().GetAudioOptions().musicVolume, 1.0f, 0.01f);

    // Reopened: the Gameplay tab again, the profile's values again.
    Manager().ActivateScreen(screen, UI::ST_Add);
    Manager().Flush();
    EXPECT_EQ(TabsShown(*screen), (std::vector<bool>{true, false, false, false}));
    EXPECT_NEAR(Element<UI::NewScrollBar>(*screen, "m_sbarMusicVolume").GetScalarPosition(), 1.0f, 0.01f);

    // Accept in a running game: the switches, the volumes and the voice choice, saved, and the
    // right-click menu off in the game's interface at once.
    GameObj::Begin(nullptr);
    // Switched on by hand first, so the false found at the end must come from Accept.
    MainUI::i()->enableRightClickMenu(true);
    Element<UI::NewButton>(*screen, "m_chkRightClickMenu").SetPressed(false);
    Element<UI::NewButton>(*screen, "m_chkMilitarySelection").SetPressed(false);
    // The Gameplay tab is still the one shown. The volume and the voice choice are set on the
    // hidden Audio tab, and Accept has to gather them from there as well.
    Element<UI::NewScrollBar>(*screen, "m_sbarMusicVolume").SetScalarScrollPosition(0.3f);
    Element<UI::NewDropDownListBox>(*screen, "m_comboBattleChatter").SelectItemWithCustomData(50u);
    Click(*screen, "m_btnAccept");
    GameObj::End();
    EXPECT_FALSE(MainUI::i()->isRightClickMenuEnabled());
    EXPECT_FALSE(MainUI::i()->m_enableMilitary);
    // The interface object is still there after the game has ended, which lets the two switches be
    // read above. It is released here so that it does not reach the next test.
    MainUI::release();
    EXPECT_FALSE(screen->IsActive());
    PlayerProfileMan::Instance()->CurrentProfileClose();
    ASSERT_TRUE(PlayerProfileMan::Instance()->SetCurrentProfile(std::wstring(L"Ayla")));
    EXPECT_FALSE(Options().GetGameplayOptions().enableRightClickMenu);
    EXPECT_FALSE(Options().GetGameplayOptions().enableMilitary);
    EXPECT_NEAR(Options().GetAudioOptions().musicVolume, 0.3f, 0.01f);
    EXPECT_FLOAT_EQ(Options().GetAudioOptions().voiceFrequency, 0.5f);
}

TEST_F(LegacyOptionsScreens, InAGameAcceptBindsTheFramesKeysRebuildsTheHotKeysAndSavesThem)
{
    // The application's list starts as the defaults: command 7 on K.
    KeyBindingList defaults;
    const int k = 'K', j = 'J';
    defaults.bind(7, KeyDown, 0, L"Kick", 1, &k, 7);
    KeyBindingList& app = AppObj::Instance()->GetKeyBindingList();
    // The application's list gets a copy, so the new key can be bound there while the defaults
    // keep K.
    defaults.makeCopy(app);
    // The profile code is given the addresses of both lists for its save. One of them is a local
    // of this test, so the addresses must be taken back before the test returns.
    PlayerProfileGameOptions::SetKeyBindings(&app, &defaults);
    auto* screen = Load<UI::InGameOptions>("InGameOptions", "InGameOptions", "InGameOptions");
    ASSERT_NE(screen, nullptr);
    Manager().ActivateScreen(screen, UI::ST_Add);
    Manager().Flush();
    ASSERT_NE(screen->GetControlsFrame(), nullptr);
    KeyBinding* edited = screen->GetControlsFrame()->GetKeyBindings().findBindId(7);
    ASSERT_NE(edited, nullptr) << "the frame edits a copy of the application's list";
    edited->ResetKeyCombo(ComboOf(1, &j));
    EXPECT_EQ(app.findBindId(7)->keys[0], k) << "nothing bound before Accept";
    Click(*screen, "m_btnAccept");
    ASSERT_NE(app.findBindId(7), nullptr);
    ASSERT_EQ(app.findBindId(7)->keys.size(), 1u);
    EXPECT_EQ(app.findBindId(7)->keys[0], j);
    // One rebuild, and with the application's own list; the frame's edited copy would have another
    // address.
    EXPECT_EQ(HotKeysRebuilt(), (std::vector<const KeyBindingList*>{&app}));
    // Bound before the save: the profile file holds the new key.
    const std::string stored = QvTest::ReadFile(mDocuments / "Profiles/Profile1/playercfg.lua");
    const size_t keys = stored.find("keys");
    ASSERT_NE(keys, std::string::npos) << stored;
    // Searches from the "keys" entry onwards, because the digits of the key code could also turn
    // up in an earlier value of the file. The code of J is written as the decimal text 74.
    EXPECT_NE(stored.find(std::to_string(j), keys), std::string::npos) << stored;
    PlayerProfileGameOptions::SetKeyBindings(nullptr, nullptr);
    // The AppObj outlives the test, so its list is emptied here along with the addresses cleared
    // above.
    app.clear();
}

}  // namespace OptionsScreens
