// The options screen and its key-binding editor without a device: the mode bounds and the nearest
// mode, the graphics choices a resolution leaves, the working copies that reach the profile on
// Accept only, the resolution's confirmation with its countdown run by hand, the key capture with
// keys posted as window messages through core input, and screen data that lacks what the screen
// looks for. Screens are the demo data's files copied into the test's data folder over a scripted
// display list; profiles live in a documents folder of the test's own.
#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Source/Engine/ATI.h"
#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/Cursor.h"
#include "Source/Engine/App/PlayerProfile.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/FrontEnd/InputScript.h"
#include "Source/Engine/KeyBinding.h"
#include "Source/Engine/Menus/ControlsFrame.h"
#include "Source/Engine/Menus/MenuFactory.h"
#include "Source/Engine/Menus/OptionsScreen.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/region.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/CoreInput.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/StringTable.h"
#include "Source/UserInterface/TemplateControls.h"
#include "Source/UserInterface/UIDialog.h"
#include "VRK3/Private/VRK.SDL.h"
#include "src/Foreign/ZRVVideo/ZRVVideo.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Support/DataText.h"
#include "tests/Source/UserInterface/UIKit.h"
#include "tests/Support/FakeWindow.h"
#include "tests/Support/SoundPatches.h"
#include "tests/Support/TestSupport.h"

namespace {

// Reads a file of the repository's data folder byte for byte. A file that cannot be opened gives
// an empty string and no failure, so a caller that needs the file has to test for empty text, as
// SetUp does for the screen files.
std::string OptionsRepositoryData(const char* relative)
{
    std::ifstream in(std::string(QV_SOURCE_DIR) + "/data/" + relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Takes its own copy of the path and turns each slash into a backslash: "/tmp/x/Profiles" becomes
// "\tmp\x\Profiles". Other characters, backslashes included, stay as they are.
std::string OptionsWindowsForm(std::string path)
{
    for (char& c : path)
        c = c == '/' ? '\\' : c;
    return path;
}

// The reports since the last clear, oldest first. SetUp empties it for each test, and tests that
// look for the same trace in several rounds empty it themselves, since an earlier round's report
// would otherwise satisfy the search.
std::vector<std::string> g_optionsReports;
// Keeps only the first piece of a report, so OptionsReported cannot find text that is passed in a
// later piece. A report without pieces is stored as an empty string, which keeps pieces[0] from
// being read.
void CaptureOptionsReport(const char** pieces, uint32_t count, uint32_t)
{
    g_optionsReports.push_back(count > 0 ? pieces[0] : "");
}
// Looks for the text anywhere inside a kept report, so callers may give just the telling part of a
// message.
bool OptionsReported(const std::string& text)
{
    for (const std::string& report : g_optionsReports)
        if (report.find(text) != std::string::npos)
            return true;
    return false;
}

// A data file's text with the string after the first `start` replaced by `value`.
std::string OptionsWithString(const std::string& text, const std::string& start, const char* value)
{
    // Makes a marker that is no longer in the data file fail by name here. Without it the test
    // would go on with a file that was never changed and fail somewhere less obvious.
    EXPECT_NE(text.find(start), std::string::npos) << start;
    return QvTest::ReplaceAfter(text, start, value);
}

// Whether a trace says that `held`, read under `key` from the file whose name ends in `file`, did
// not fit its `values` values.
bool OptionsTracedUnfit(const char* file, const char* key, const wchar_t* held, int values)
{
    // Rebuilds the whole trace word for word, with the held text narrowed because reports are
    // narrow strings. Changing the wording of the trace means changing it here too.
    return OptionsReported(std::string(file) + ": " + key + ": the text '" + QvTest::Narrow(held) + "' does not fit its " +
                           std::to_string(values) + " value(s); shown unformatted");
}

// ---- the scripted display list ----

struct ScriptedMode {
    // One display mode in pixels. Depth and refresh rate are left out because ScriptedEnumSettings
    // gives all modes the same ones.
    int width, height;
};
// A mode's place in this list is the index it is enumerated under. A test that changes the list or
// g_monitor sets the display source again afterwards and before it opens a screen.
std::vector<ScriptedMode> g_modes;
// Serves both as the monitor's rectangle and as the size of the mode in force, so the two always
// agree.
RECT g_monitor{0, 0, 2560, 1600};

// Offers exactly one display: index 0 succeeds, and FALSE for index 1 ends the caller's
// enumeration.
BOOL ScriptedEnumDevices(LPCSTR, DWORD index, DISPLAY_DEVICEA* out, DWORD)
{
    if (index > 0)
        return FALSE;
    std::memset(out->DeviceName, 0, sizeof(out->DeviceName));
    // The copy stops one byte short of the array, and the memset before it has zeroed that last
    // byte, so the name is always terminated.
    std::strncpy(out->DeviceName, "\\\\.\\DISPLAY1", sizeof(out->DeviceName) - 1);
    out->StateFlags = 5;
    return TRUE;
}

// Answers for the mode in force with the monitor's size, and for an index with that entry of
// g_modes. FALSE for the first index past the end stops the enumeration; an empty g_modes stops it
// at index 0.
BOOL ScriptedEnumSettings(LPCSTR, DWORD mode, DEVMODEA* out)
{
    ScriptedMode m{static_cast<int>(g_monitor.right - g_monitor.left), static_cast<int>(g_monitor.bottom - g_monitor.top)};
    // ENUM_CURRENT_SETTINGS is the largest DWORD value, so it has to be told apart before the
    // range test, which would otherwise turn it away as an index past the end.
    if (mode != ENUM_CURRENT_SETTINGS) {
        if (mode >= g_modes.size())
            return FALSE;
        m = g_modes[mode];
    }
    out->dmPelsWidth = static_cast<DWORD>(m.width);
    out->dmPelsHeight = static_cast<DWORD>(m.height);
    // The same depth and rate for all modes leaves the size as the only thing that can rule one
    // out: 32 bits and 60 Hz lie inside the limits the ModeBounds test expects, at most 32 bits
    // and a rate of 1000.
    out->dmBitsPerPel = 32;
    out->dmDisplayFrequency = 60;
    return TRUE;
}

// The handle only has to be non-null. ScriptedMonitorInfo never looks at it and describes the one
// monitor whatever it is given.
HMONITOR ScriptedMonitorFromPoint(POINT, DWORD) { return reinterpret_cast<HMONITOR>(1); }

// The work area equals the whole monitor, so no taskbar takes anything off the size that windowed
// modes are measured against.
BOOL ScriptedMonitorInfo(HMONITOR, MONITORINFO* out)
{
    out->rcMonitor = g_monitor;
    out->rcWork = g_monitor;
    return TRUE;
}

// The four functions handed over as one table. It has static storage, so the pointer given to
// ZRV_SetDisplaySource stays good until TearDown takes it back with a null.
const ZRVDisplaySource kScriptedDisplays = {ScriptedEnumDevices, ScriptedEnumSettings, ScriptedMonitorFromPoint,
                                            ScriptedMonitorInfo};

// The game's key table in small: Escape (shown only), F, Ctrl+A, M, Home, and Shift pressed (40)
// with its release (41), which share their keys.
const char* const kTestBindings = R"(
keys =
{
	{ 1, eCancel, INKE_KeyDown, 0, "Cancel", { ESCKEY } },
	{ 2, eFocus, INKE_KeyDown, 0, "Focus", { FKEY } },
	{ 3, eFocusHome, INKE_KeyDown, 0, "Home", { HOMEKEY } },
	{ 9, eSelectAllVisible, INKE_KeyDown, 0, "Select all", { CONTROLKEY, AKEY } },
	{ 12, eSensorsManager, INKE_KeyDown, 0, "Sensors", { MKEY } },
	{ 40, eShiftModifier, INKE_KeyDown, 0, "Add", { SHIFTKEY } },
	{ 41, eShiftModifier, INKE_KeyUp, 1, "Add", { SHIFTKEY } },
}
)";

// Each keys list is made of pairs, a binding's id and then 1 if the player may edit it or 0 if it
// is only shown: "1, 0" shows Escape without letting it change. Id 77 has no entry in
// kTestBindings on purpose, to exercise the skipping of unknown ids, and the release binding 41 is
// left out of the groups.
const char* const kTestGroups = R"(
KeyBindingList =
{
	{ title = 1, keys = { 1, 0, 2, 1, 3, 1 } },
	{ title = 2, keys = { 9, 1, 12, 1, 40, 1, 77, 1 } },
}
)";

// Demo files copied unchanged into the test's data folder. The key groups are not among them,
// because the tests count on the small kTestGroups instead.
const char* const kOptionsFiles[] = {"OptionsScreen.lua", "YesNoDialog.lua", "ErrorMessage.lua",
                                     "UIStringTable.lua", "UISettings.lua",  "DemoStyles.lua"};

// Builds what the options screen needs in order: input, regions, data files, display list,
// bindings, a profile, then the screen manager and its strings and styles. Much of this is static
// or global state, so whatever SetUp replaces or fills has to be put back in TearDown, or it leaks
// into the next test.
class OptionsFixture : public UIKit::Fixture {
protected:
    // SDL is started once for the whole suite, while everything else is set up again for each
    // test.
    static void SetUpTestSuite() { VRK::SDL::Init(); }
    static void TearDownTestSuite() { VRK::SDL::Quit(); }
    void SetUp() override
    {
        UIKit::Fixture::SetUp();
        CoreInput::startup();
        CoreInput::i()->Update(true);
        // Connects core input to the region tree. Keys posted by Down and clicks made by an input
        // script reach the screen's elements through this callback.
        CoreInput::i()->RegionCBSet(&Region::CoreEvent);
        ASSERT_TRUE(regStartup());
        AppObj::Initialize();
        // Drops switches left on the command line, since one like infiniteRemaps would change
        // which commands can be edited.
        CmdLine::Shutdown();
        g_optionsReports.clear();
        dbOutputHandlerAdd(&CaptureOptionsReport);
        for (const char* file : kOptionsFiles) {
            // The files are read from the repository for each test, so a test may overwrite its
            // copy with Write without disturbing the next one.
            const std::string text = OptionsRepositoryData((std::string("ui/newui/") + file).c_str());
            ASSERT_FALSE(text.empty()) << file;
            Write(std::string("UI/NewUI/") + file, text);
        }
        Write("UI/NewUI/controlstab.lua", kTestGroups);
        Write("DefProfile/playercfg.lua", OptionsRepositoryData("DefProfile/playercfg.lua"));
        // Six modes, of which 800 x 600 lies under the 1024 x 720 minimum. On the default 2560 x
        // 1600 monitor the screen therefore offers five, and tests that count items or pick them
        // by place rely on that.
        g_modes = {{800, 600}, {1024, 768}, {1280, 720}, {1920, 1080}, {2560, 1440}, {2560, 1600}};
        g_monitor = RECT{0, 0, 2560, 1600};
        ZRV_SetDisplaySource(&kScriptedDisplays);
        // Reports 2048 MiB. The shift gives 2147483648 bytes, which fits an unsigned 32-bit value
        // but not a signed one, so the u suffix is needed.
        UI::OptionsScreenSupport::s_videoMemoryBytes = [] { return 2048u << 20; };
        LoadBindings();
        // Has to come before Init and ProfileCreate, so that the profiles are looked for and
        // written in the test's own folder instead of the default one.
        PlayerProfileMan::s_profilesFolder = OptionsWindowsForm(m_documents / "Profiles");
        ASSERT_TRUE(PlayerProfileMan::Instance()->Init());
        // Options() uses the current profile without checking for null, so the tests depend on
        // this profile being current from here on.
        ASSERT_TRUE(PlayerProfileMan::Instance()->ProfileCreate(L"Ada"));
        // The factory has to be in place before a screen is loaded: Open expects the type name in
        // the file to produce an OptionsScreenSupport and fails if it gets another kind of screen.
        UI::MenuFactory::Install();
        UI::NewUIScreenManager::Create();
        m = UI::NewUIScreenManager::i();
        m->SetWindowSize(UIKit::kW, UIKit::kH);
        UI::StringTable::Create();
        ASSERT_TRUE(UI::StyleSheet::Create());
        // The error box is loaded ahead of time and left inactive, ready for the key capture to
        // show. ErrorText therefore has to ask whether it is active and not just whether it
        // exists.
        m->LoadScreen("data:ui\\newui\\ErrorMessage.lua", "ErrorMessage", "ErrorMessage", true);
        m->Flush();
    }
    void TearDown() override
    {
        // The waiting button is held in a static pointer and belongs to a screen, so the capture
        // is ended before the screens are destroyed and the pointer could dangle.
        UI::ControlsFrame::CancelWaitingForInput();
        UI::StringTable::Destroy();
        // The screens go before the profile manager, the display source and the key lists that
        // they work on.
        UI::NewUIScreenManager::Destroy();
        PlayerProfileMan::Shutdown();
        PlayerProfileMan::s_profilesFolder = PlayerProfileMan::kDefaultProfilesFolder;
        ZRV_SetDisplaySource(nullptr);
        UI::OptionsScreenSupport::s_videoMemoryBytes = nullptr;
        // The application object is not destroyed here, so both of its key lists are emptied by
        // hand to keep one test's bindings out of the next.
        AppObj::Instance()->GetKeyBindingList().clear();
        AppObj::Instance()->GetDefaultKeyBindingList().clear();
        dbOutputHandlerRmv(&CaptureOptionsReport);
        CmdLine::Shutdown();
        regShutdown();
        CoreInput::shutdown();
        UIKit::Fixture::TearDown();
    }
    // Fills the default list from kTestBindings and then makes the live list from it. Tests call
    // RestoreDefaultKeyBindings again whenever they want this starting point back.
    static void LoadBindings()
    {
        LuaConfig state("bindings");
        // The key names and the event names must be defined in the Lua state before the table
        // runs: ESCKEY or eCancel would be nil otherwise, and the entries would lose their values.
        KeyBindingList::BindKeyDefines(state);
        KeyBindingList::BindEventEnums(state);
        // A fatal assertion only leaves the function it stands in. If the table does not run,
        // LoadBindings returns early and SetUp still goes on.
        ASSERT_TRUE(state.RunString(kTestBindings, false));
        AppObj::Instance()->GetDefaultKeyBindingList().clear();
        AppObj::Instance()->GetDefaultKeyBindingList().load(state, "keys");
        AppObj::Instance()->RestoreDefaultKeyBindings();
    }
    // Loads the screen of that class from the demo file and shows it.
    UI::OptionsScreenSupport* Open(const char* type = "FEGameOptions", const char* file = "data:ui\\newui\\OptionsScreen.lua")
    {
        // The class name serves as the name within the file and as the screen's name, so
        // FindScreen, IsActive and the input scripts all use the same word.
        m->LoadScreen(file, type, type, true);
        m->Flush();
        // The result is null both when no such screen was loaded and when it is of another class.
        auto* screen = dynamic_cast<UI::OptionsScreenSupport*>(m->FindScreen(type, false));
        // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // and null is returned. Each caller has to assert on the result before using it.
        EXPECT_NE(screen, nullptr) << type;
        if (screen == nullptr)
            return nullptr;
        m->ActivateScreen(screen, UI::ST_Add);
        m->Flush();
        return screen;
    }
    // Looks the current profile up on each call, so it stays right after a test has dropped the
    // profile and selected it again. A reference kept across such a change would not.
    PlayerProfileGameOptions& Options() { return PlayerProfileMan::Instance()->GetCurrentProfile()->GetGameOptions(); }
    template <class T>
    T* Element(UI::NewUIScreen& screen, const char* name)
    {
        // A missing element and one of another type both end as null with a failure that names it.
        // The test goes on, so callers assert before they use the pointer.
        auto* element = dynamic_cast<T*>(screen.FindNamedElement(name));
        EXPECT_NE(element, nullptr) << name;
        return element;
    }
    // Calls the button's own click without posting input or testing what lies under the pointer,
    // so it does not matter which page is showing. Tests that need the real path use an input
    // script. An element that is not a button is left alone without a failure, and the flush
    // carries out what the click asked of the manager.
    void Click(UI::InterfaceElement* element)
    {
        ASSERT_NE(element, nullptr);
        if (auto* button = dynamic_cast<UI::NewButton*>(element))
            button->Click(Vector_2i{1, 1}, UI::MouseButton{UI::MB_LeftUp, 0});
        m->Flush();
    }
    // Gives the question only while it is open. A dialog that is loaded but closed counts as null,
    // so comparing with null tells that nothing is being asked.
    UI::UIDialog* Dialog()
    {
        auto* dialog = dynamic_cast<UI::UIDialog*>(m->FindScreen("YesNoDialog", false));
        return dialog != nullptr && m->IsActive("YesNoDialog") ? dialog : nullptr;
    }
    // An empty text stands for no open question as well as for a missing label, so comparing with
    // a text also proves that the dialog is open.
    std::wstring DialogText()
    {
        UI::UIDialog* dialog = Dialog();
        auto* label = dialog != nullptr ? dynamic_cast<UI::NewTextLabel*>(dialog->FindNamedElement("m_lblMessage")) : nullptr;
        return label != nullptr ? label->Text().GetText() : L"";
    }
    // The box stays loaded for the whole test, so it is the check for being active that separates
    // a message on show from a box that has been closed.
    std::wstring ErrorText()
    {
        UI::NewUIScreen* box = m->FindScreen("ErrorMessage", false);
        auto* label = box != nullptr ? dynamic_cast<UI::NewTextLabel*>(box->FindNamedElement("m_lblErrorMessage")) : nullptr;
        return label != nullptr && m->IsActive("ErrorMessage") ? label->Text().GetText() : L"";
    }
    // The resolution items' sizes, in list order.
    static std::vector<std::pair<int, int>> Sizes(UI::NewDropDownListBox* list)
    {
        // An item's data holds two ints, the width first and the height sizeof(int) bytes after
        // it. They are copied out with memcpy because a byte buffer promises no alignment for an
        // int. Items with less data than that must not be passed here.
        std::vector<std::pair<int, int>> sizes;
        for (UI::ListBoxItem* item : list->ListBox()->Items()) {
            int w = 0, h = 0;
            std::memcpy(&w, item->m_ownedData.data(), sizeof(int));
            std::memcpy(&h, item->m_ownedData.data() + sizeof(int), sizeof(int));
            sizes.emplace_back(w, h);
        }
        return sizes;
    }
    // The first selected item, or null when nothing is selected, as in an empty list.
    static UI::ListBoxItem* Selected(UI::NewDropDownListBox* list)
    {
        for (UI::ListBoxItem* item : list->ListBox()->Items())
            if (item->IsSelected())
                return item;
        return nullptr;
    }

    // Plays an input script to its end, each pass through core input and the region tree.
    void PlayScript(const char* text)
    {
        ASSERT_TRUE(InputScript::Load(text));
        // The limit turns a script that never finishes into a failed expectation instead of a
        // hang. It comes to 500 passes of 0.016 s, about 8 seconds of the region tree's time.
        for (int pass = 0; pass < 500 && InputScript::IsActive(); ++pass) {
            // The order is that of a frame: the script posts its input, core input takes it in,
            // the region tree passes it on, and the flush carries out what the screens asked for.
            // The script stays loaded afterwards so that StepsFailed can be read; callers then
            // stop it.
            InputScript::Tick();
            CoreInput::i()->Update(true);
            regUpdate(0.016f);
            m->Flush();
        }
        EXPECT_FALSE(InputScript::IsActive()) << "the script ran to its end";
    }

    // As members, the window and the folder exist before SetUp runs and outlive TearDown, so
    // nothing that is shut down there loses them too early.
    QvTest::FakeWindow m_window{UIKit::kW, UIKit::kH};
    QvTest::TempDir m_documents;
    UI::NewUIScreenManager* m = nullptr;
};

// ---- the rules on their own ----

TEST(OptionsRules, TheNearestModeByTheProductOfDistancesTheLaterWinningTies)
{
    // The distance is (|dw| + 1) * (|dh| + 1). The added ones matter: for 1920 x 1080 a plain
    // product would be 0 for both 1920-wide modes and the later would win the tie, while with them
    // it is 1 against 121 and the exact mode wins.
    const std::vector<std::pair<int, int>> sizes = {{1024, 768}, {1280, 720}, {1280, 800}, {1920, 1080}, {1920, 1200}};
    struct Case {
        int width, height, expected;
    };
    // A request far outside the list still gets a mode: 5000 x 5000 is 3081 * 3801 from 1920 x
    // 1200 and 3081 * 3921 from 1920 x 1080, so the last one is chosen. For 0 x 0 the first wins
    // with 1025 * 769 against 1281 * 721.
    const Case cases[] = {
        {1920, 1080, 3},  // exact
        {1920, 1140, 4},  // (0+1)*(60+1) both ways: the later one
        {1280, 760, 2},   // 41 against 41: the later one
        {1024, 768, 0},
        {5000, 5000, 4},
        {0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        EXPECT_EQ(UI::OptionsScreenSupport::NearestMode(sizes, c.width, c.height), c.expected);
    }
    // With nothing to choose from the answer is -1, so a caller has to check it before using it as
    // an index.
    EXPECT_EQ(UI::OptionsScreenSupport::NearestMode({}, 1920, 1080), -1);
}

TEST(OptionsRules, GraphicsChoicesByWidthAndVideoMemory)
{
    struct Case {
        const char* frame;
        int width, videoMiB, count, usable;
    };
    // The cases sit on both sides of each limit. Anti-aliasing keeps 3 choices from a width of
    // 3200 and 1 from 4096 while memory is at most 4096 MiB; one MiB more gives all 5 back. At
    // 2560 wide, 512 MiB still limits it and 513 does not. The interface effects are limited only
    // from 4096 wide, and a frame with another name keeps everything. The answer never exceeds the
    // choices there are, so 2 stay 2.
    const Case cases[] = {
        {"CFG_Anti_Alias", 3200, 4096, 5, 3}, {"CFG_Anti_Alias", 4095, 2048, 5, 3}, {"CFG_Anti_Alias", 3199, 4096, 5, 5},
        {"CFG_Anti_Alias", 4096, 4096, 5, 1}, {"CFG_Anti_Alias", 5120, 1024, 5, 1}, {"CFG_Anti_Alias", 2560, 512, 5, 3},
        {"CFG_Anti_Alias", 2560, 513, 5, 5},  {"CFG_Anti_Alias", 4096, 4097, 5, 5}, {"CFG_Anti_Alias", 3200, 4096, 2, 2},
        {"CFG_UI_FX", 4096, 4096, 3, 1},      {"CFG_UI_FX", 4095, 4096, 3, 3},      {"CFG_UI_FX", 4096, 8192, 3, 3},
        {"CFG_Shadows", 4096, 512, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.frame) + " at " + std::to_string(c.width) + " with " + std::to_string(c.videoMiB));
        EXPECT_EQ(UI::OptionsScreenSupport::UsableFXChoices(c.frame, c.width, c.videoMiB, c.count), c.usable);
    }
}

TEST(OptionsRules, ModeBoundsOfADisplayAndOfFullScreen)
{
    struct Case {
        int w, h, bits, refresh;
        deviceMode minimum, maximum, preferred;
    };
    // The minimum is 1024 x 720, or the display itself when it is smaller, as with 800 x 600. The
    // maximum's sides stop at 5120 x 2880 but its area does not: for 16000 x 16000 it stays
    // 256000000. The preferred mode leaves its sides at 0 and asks for twice the display's area,
    // 8192000 for 2560 x 1600, with the display's own depth and rate.
    const Case cases[] = {
        {2560, 1600, 24, 75, {1024, 720, 1024 * 720, 0, 0}, {2560, 1600, 2560 * 1600, 32, 1000}, {0, 0, 2 * 2560 * 1600, 24, 75}},
        {800, 600, 16, 60, {800, 600, 800 * 600, 0, 0}, {800, 600, 800 * 600, 32, 1000}, {0, 0, 2 * 800 * 600, 16, 60}},
        {16000, 16000, 32, 60, {1024, 720, 1024 * 720, 0, 0}, {5120, 2880, 16000 * 16000, 32, 1000},
         {0, 0, 2 * 16000 * 16000, 32, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        deviceMode minimum, maximum, preferred;
        UI::OptionsScreenSupport::ModeBounds(c.w, c.h, c.bits, c.refresh, minimum, maximum, preferred);
        // Compares field by field over the three modes, so a failure shows which value differs.
        for (const auto& [got, want] : {std::pair{minimum, c.minimum}, {maximum, c.maximum}, {preferred, c.preferred}}) {
            EXPECT_EQ(got.width, want.width);
            EXPECT_EQ(got.height, want.height);
            EXPECT_EQ(got.area, want.area);
            EXPECT_EQ(got.bitsPerPixel, want.bitsPerPixel);
            EXPECT_EQ(got.refresh, want.refresh);
        }
    }
}

// ---- the screen ----

class OptionsScreen : public OptionsFixture {};

TEST_F(OptionsScreen, TheFactoryMakesBothScreensAndTheInGameOneSkipsTheVideoLists)
{
    UI::OptionsScreenSupport* fe = Open("FEGameOptions");
    ASSERT_NE(fe, nullptr);
    // The static pointers must name the screen just made, since handlers without an object of
    // their own reach it through them.
    EXPECT_EQ(UI::FEGameOptions::ms_FEOptionsScreen, fe);
    EXPECT_FALSE(fe->IsInGame());
    EXPECT_TRUE(fe->IsBound());
    // The names come in this order from the demo screen, and each is also the name of the frame
    // that holds its m_comboFX list.
    EXPECT_EQ(fe->FXFrameNames(), (std::vector<std::string>{"CFG_Anti_Alias", "CFG_UI_FX"}));
    // Deactivated, unloaded and flushed before the pointer is checked. From here on fe points to a
    // destroyed screen and must not be used.
    m->DeactivateScreen(fe);
    m->UnloadScreen(fe);
    m->Flush();
    EXPECT_EQ(UI::OptionsScreenSupport::ms_screen, nullptr) << "the destructor forgets the screen";

    UI::OptionsScreenSupport* game = Open("InGameOptions");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(UI::InGameOptions::ms_screen, game);
    EXPECT_TRUE(game->IsInGame());
    auto* resolutions = Element<UI::NewDropDownListBox>(*game, "m_comboVideoResolution");
    ASSERT_NE(resolutions, nullptr);
    EXPECT_EQ(resolutions->ListBox()->GetItemCount(), 0) << "the in-game screen never lists modes";
}

TEST_F(OptionsScreen, OnlyModesWithinTheBoundsAreOfferedAndTheNearestIsChosen)
{
    struct Case {
        const char* what;
        RECT monitor;
        bool fullscreen;
        int wantW, wantH;
        std::vector<std::pair<int, int>> offered;
        std::pair<int, int> chosen;
    };
    // In the second case 2560 x 1600 does not fit the monitor, so the largest mode offered is the
    // nearest. In the third, full screen ignores the monitor's 1920 x 1080, and 2560 x 1500 is 61
    // from 2560 x 1440 but 101 from 2560 x 1600.
    const Case cases[] = {
        {"windowed on 2560 x 1600", {0, 0, 2560, 1600}, false, 1920, 1080,
         {{1024, 768}, {1280, 720}, {1920, 1080}, {2560, 1440}, {2560, 1600}}, {1920, 1080}},
        {"windowed on 1920 x 1080", {0, 0, 1920, 1080}, false, 2560, 1600, {{1024, 768}, {1280, 720}, {1920, 1080}},
         {1920, 1080}},
        {"full screen offers up to 5120 x 2880", {0, 0, 1920, 1080}, true, 2560, 1500,
         {{1024, 768}, {1280, 720}, {1920, 1080}, {2560, 1440}, {2560, 1600}}, {2560, 1440}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_monitor = c.monitor;
        ZRV_SetDisplaySource(&kScriptedDisplays);
        // The wish is written to the profile before the screen opens, because the screen takes its
        // values from the profile and picks the nearest mode then.
        ProfileVideoOptions video = Options().GetVideoOptions();
        video.screenResolutionW = c.wantW;
        video.screenResolutionH = c.wantH;
        video.screenFullscreen = c.fullscreen;
        Options().SetVideoOptions(video);
        UI::OptionsScreenSupport* screen = Open();
        ASSERT_NE(screen, nullptr);
        auto* list = Element<UI::NewDropDownListBox>(*screen, "m_comboVideoResolution");
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(Sizes(list), c.offered);
        UI::ListBoxItem* chosen = Selected(list);
        ASSERT_NE(chosen, nullptr);
        int w = 0, h = 0;
        std::memcpy(&w, chosen->m_ownedData.data(), sizeof(int));
        std::memcpy(&h, chosen->m_ownedData.data() + sizeof(int), sizeof(int));
        EXPECT_EQ(std::make_pair(w, h), c.chosen);
        // The screen is unloaded as well as closed, so that the next case builds its list anew
        // from the changed monitor.
        m->DeactivateScreen(screen);
        m->UnloadScreen(screen);
        m->Flush();
    }
}

TEST_F(OptionsScreen, WithNoModeInBoundsTheListIsEmptyAndAcceptKeepsTheSize)
{
    // Both modes lie under the 1024 x 720 minimum, so none is left to offer on the 2560 x 1600
    // monitor.
    g_modes = {{640, 480}, {800, 600}};
    ZRV_SetDisplaySource(&kScriptedDisplays);
    ProfileVideoOptions video = Options().GetVideoOptions();
    video.screenResolutionW = 1600;
    video.screenResolutionH = 900;
    video.screenFullscreen = false;
    Options().SetVideoOptions(video);
    UI::OptionsScreenSupport* screen = Open();
    ASSERT_NE(screen, nullptr);
    auto* list = Element<UI::NewDropDownListBox>(*screen, "m_comboVideoResolution");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->ListBox()->GetItemCount(), 0);
    // With nothing selected there is no new size to take. Accept must then save the working copy
    // with the old 1600 x 900 and close without a question.
    Click(screen->FindNamedElement("m_btnAccept"));
    EXPECT_EQ(Dialog(), nullptr) << "the size in force stays: nothing to confirm";
    EXPECT_FALSE(m->IsActive("FEGameOptions"));
    EXPECT_EQ(Options().GetVideoOptions().screenResolutionW, 1600);
    EXPECT_EQ(Options().GetVideoOptions().screenResolutionH, 900);
}

TEST_F(OptionsScreen, GraphicsChoicesFollowTheChosenResolution)
{
    // Four different widths, so selectWidth can tell the modes apart by width alone. The monitor
    // is as large as the largest of them, so all are offered.
    g_modes = {{1920, 1080}, {2560, 1440}, {3200, 1800}, {4096, 2160}};
    g_monitor = RECT{0, 0, 4096, 2160};
    ZRV_SetDisplaySource(&kScriptedDisplays);
    struct Case {
        int videoMiB, width;
        int antiAlias, uiEffects;  // usable choices (of 4 and 2)
    };
    // At 3200 wide with 4096 MiB anti-aliasing keeps 3 of its 4 choices and the effects keep both;
    // at 4096 wide each keeps 1. With 8192 MiB the same width takes nothing away.
    const Case cases[] = {
        {4096, 1920, 4, 2}, {4096, 3200, 3, 2}, {4096, 4096, 1, 1}, {512, 2560, 3, 2}, {1024, 2560, 4, 2}, {8192, 4096, 4, 2},
    };
    UI::OptionsScreenSupport* screen = Open();
    ASSERT_NE(screen, nullptr);
    auto* list = Element<UI::NewDropDownListBox>(*screen, "m_comboVideoResolution");
    ASSERT_NE(list, nullptr);
    // Both graphics frames call their list m_comboFX, so it has to be looked up inside its frame;
    // a search from the screen could not tell the two apart.
    const auto usable = [&](const char* frame) {
        auto* combo = dynamic_cast<UI::NewDropDownListBox*>(screen->FindNamedElement(frame)->FindNamedElement("m_comboFX"));
        int count = 0;
        // A choice counts only if it is both selectable and enabled. Unusable ones stay in the
        // list, so the item count alone would not show the limit.
        for (UI::ListBoxItem* item : combo->ListBox()->Items())
            count += item->m_selectable && item->GetEnabled() ? 1 : 0;
        return count;
    };
    const auto selectWidth = [&](int width) {
        for (UI::ListBoxItem* item : list->ListBox()->Items()) {
            int w = 0;
            std::memcpy(&w, item->m_ownedData.data(), sizeof(int));
            if (w == width)
                list->SelectItem(item->m_index);
        }
    };
    auto* aa = dynamic_cast<UI::NewDropDownListBox*>(screen->FindNamedElement("CFG_Anti_Alias")->FindNamedElement("m_comboFX"));
    auto* effects = dynamic_cast<UI::NewDropDownListBox*>(screen->FindNamedElement("CFG_UI_FX")->FindNamedElement("m_comboFX"));
    ASSERT_NE(aa, nullptr);
    ASSERT_NE(effects, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " with " + std::to_string(c.videoMiB) + " MiB");
        // Set directly on the open screen, before the resolution is chosen, because choosing a
        // resolution is what makes the limits be judged again.
        UI::OptionsScreenSupport::ms_videoMemoryMiB = c.videoMiB;
        // The last choices taken at a small resolution, then the case's resolution chosen: what it
        // allows is judged again (a smaller one gives back what a larger one took).
        selectWidth(1920);
        // Items 3 and 1 are the last of the 4 and the 2 choices, so any limit at all forces the
        // selection to move.
        aa->SelectItem(3);
        effects->SelectItem(1);
        selectWidth(c.width);
        EXPECT_EQ(usable("CFG_Anti_Alias"), c.antiAlias);
        EXPECT_EQ(usable("CFG_UI_FX"), c.uiEffects);
        ASSERT_NE(Selected(aa), nullptr);
        // The selection ends on the last usable choice, whose index is one less than their number:
        // with 3 usable, choice 3 moves down to 2. With all 4 usable it stays where it was.
        EXPECT_EQ(Selected(aa)->m_index, c.antiAlias - 1) << "a choice beyond the usable ones moves down";
        ASSERT_NE(Selected(effects), nullptr);
        EXPECT_EQ(Selected(effects)->m_index, c.uiEffects - 1);
    }
}

TEST_F(OptionsScreen, ChatterFrequencyAndVolumesReachTheProfileOnAcceptOnly)
{
    ProfileAudioOptions audio = Options().GetAudioOptions();
    audio.voiceFrequency = 0.5f;
    audio.sfxVolume = 0.8f;
    Options().SetAudioOptions(audio);
    UI::OptionsScreenSupport* screen = Open();
    ASSERT_NE(screen, nullptr);
    auto* chatter = Element<UI::NewDropDownListBox>(*screen, "m_comboBattleChatter");
    ASSERT_NE(chatter, nullptr);
    ASSERT_NE(Selected(chatter), nullptr);
    // The items carry the frequency as a percentage, so 0.5 in the profile selects the item with
    // 50, and choosing 75 below stores 0.75.
    EXPECT_EQ(Selected(chatter)->m_customData, 50u);
    auto* sfx = Element<UI::NewScrollBar>(*screen, "m_sbarSFXVolume");
    ASSERT_NE(sfx, nullptr);
    // Compared with a tolerance because the value has passed through the bar's position and need
    // not come back exactly.
    EXPECT_NEAR(sfx->GetScalarPosition(), 0.8f, 1e-4);

    // Cancel: nothing reaches the profile.
    sfx->SetScalarScrollPosition(0.25f);
    chatter->SelectItemWithCustomData(75u);
    Click(screen->FindNamedElement("m_btnCancel"));
    EXPECT_FALSE(m->IsActive("FEGameOptions"));
    EXPECT_FLOAT_EQ(Options().GetAudioOptions().sfxVolume, 0.8f);
    EXPECT_FLOAT_EQ(Options().GetAudioOptions().voiceFrequency, 0.5f);

    // Accept: both do.
    m->ActivateScreen(screen, UI::ST_Add);
    m->Flush();
    sfx->SetScalarScrollPosition(0.25f);
    chatter->SelectItemWithCustomData(75u);
    Click(screen->FindNamedElement("m_btnAccept"));
    EXPECT_NEAR(Options().GetAudioOptions().sfxVolume, 0.25f, 1e-4);
    EXPECT_FLOAT_EQ(Options().GetAudioOptions().voiceFrequency, 0.75f);
    EXPECT_EQ(Dialog(), nullptr) << "an unchanged resolution asks nothing";
    EXPECT_FALSE(m->IsActive("FEGameOptions"));
}

TEST_F(OptionsScreen, OutOfRangeValuesShowTheDefaults)
{
    ProfileAudioOptions audio = Options().GetAudioOptions();
    // The two values are wrong in different ways. A volume of 7 is beyond the bar's range, while
    // 0.33 lies between 0 and 1 but is no frequency the list offers. Both become 1, and the list
    // shows its item for 100.
    audio.musicVolume = 7.0f;
    audio.voiceFrequency = 0.33f;
    Options().SetAudioOptions(audio);
    UI::OptionsScreenSupport* screen = Open();
    ASSERT_NE(screen, nullptr);
    // Read from the working copy, so this shows that the values are replaced when they are taken
    // over and not only when they are drawn.
    EXPECT_FLOAT_EQ(screen->WorkingAudio().musicVolume, 1.0f);
    EXPECT_FLOAT_EQ(screen->WorkingAudio().voiceFrequency, 1.0f);
    auto* chatter = Element<UI::NewDropDownListBox>(*screen, "m_comboBattleChatter");
    ASSERT_NE(Selected(chatter), nullptr);
    EXPECT_EQ(Selected(chatter)->m_customData, 100u);
}

TEST_F(OptionsScreen, ANewResolutionAsksAndItsCountdownRevertsIt)
{
    ProfileVideoOptions video = Options().GetVideoOptions();
    video.screenResolutionW = 1920;
    video.screenResolutionH = 1080;
    video.screenFullscreen = false;
    Options().SetVideoOptions(video);
    struct Case {
        const char* what;
        int answer;  // 0 the countdown runs out, 1 yes, 2 no
        int keptWidth;
    };
    // Only yes keeps the new 1280; running out of time counts as no. All three start from 1920 and
    // share one path up to the question.
    const Case cases[] = {{"run-out", 0, 1920}, {"yes", 1, 1280}, {"no", 2, 1920}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UI::OptionsScreenSupport* screen = Open();
        ASSERT_NE(screen, nullptr);
        auto* list = Element<UI::NewDropDownListBox>(*screen, "m_comboVideoResolution");
        for (UI::ListBoxItem* item : list->ListBox()->Items()) {
            int w = 0;
            std::memcpy(&w, item->m_ownedData.data(), sizeof(int));
            // Of the offered modes only 1280 x 720 has this width, so the width is enough to find
            // it.
            if (w == 1280)
                list->SelectItem(item->m_index);
        }
        Click(screen->FindNamedElement("m_btnAccept"));
        UI::UIDialog* dialog = Dialog();
        ASSERT_NE(dialog, nullptr) << "a new resolution asks";
        EXPECT_EQ(DialogText(), L"$1052");
        EXPECT_TRUE(m->IsActive("FEGameOptions")) << "the screen stays open";
        // The new size is already stored while the question is open. Saying no or letting the time
        // run out therefore has to write the old size back, not merely skip a save.
        EXPECT_EQ(Options().GetVideoOptions().screenResolutionW, 1280) << "applied and saved at once";
        switch (c.answer) {
        case 0:
            // The manual clock: 29.9 s leave the question open, the rest of the 30 s answers no.
            dialog->Update(29900);
            m->Flush();
            EXPECT_NE(Dialog(), nullptr);
            dialog->Update(200);
            m->Flush();
            break;
        case 1:
            Click(dialog->FindNamedElement("m_btnAccept"));
            break;
        default:
            Click(dialog->FindNamedElement("m_btnCancel"));
            break;
        }
        EXPECT_EQ(Dialog(), nullptr);
        EXPECT_EQ(Options().GetVideoOptions().screenResolutionW, c.keptWidth);
        // The screen's note of the size in force has to agree with the profile, since the next
        // Accept compares the chosen size with it to decide whether to ask.
        EXPECT_EQ(screen->VideoInForce().screenResolutionW, c.keptWidth);
        // The saved profile holds it too.
        PlayerProfileMan::Instance()->SetCurrentProfile(nullptr);
        ASSERT_TRUE(PlayerProfileMan::Instance()->SetCurrentProfile(L"Ada"));
        EXPECT_EQ(Options().GetVideoOptions().screenResolutionW, c.keptWidth);
        video = Options().GetVideoOptions();
        // After yes the profile holds 1280, and choosing 1280 again would be no change and ask
        // nothing. The width is put back so that the next case starts with a different one.
        video.screenResolutionW = 1920;
        Options().SetVideoOptions(video);
        m->DeactivateScreen(screen);
        m->UnloadScreen(screen);
        m->Flush();
    }
}

TEST_F(OptionsScreen, InGameAcceptNeverAsksAboutTheResolution)
{
    UI::OptionsScreenSupport* screen = Open("InGameOptions");
    ASSERT_NE(screen, nullptr);
    // The in-game list has no items to choose from, so a different width is written straight into
    // the working copy. That would count as a new resolution on the other screen.
    screen->WorkingVideo().screenResolutionW = 640;
    Click(screen->FindNamedElement("m_btnAccept"));
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_FALSE(m->IsActive("InGameOptions"));
}

TEST_F(OptionsScreen, AScreenWithoutItsAcceptButtonStaysInert)
{
    // A screen with only a cancel button. It lacks what the screen looks for, so it loads and
    // shows but is not bound.
    Write("UI/NewUI/Bare.lua", "FEGameOptions = { [1] = { type = \"TextButton\", name = \"m_btnCancel\" } }");
    UI::OptionsScreenSupport* screen = Open("FEGameOptions", "data:ui\\newui\\Bare.lua");
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->IsBound());
    EXPECT_TRUE(OptionsReported("has no \"m_btnAccept\""));
    Click(screen->FindNamedElement("m_btnCancel"));
    // The handlers are static and may be called without an element. With an unbound screen they
    // must do nothing, neither closing it nor asking a question.
    UI::OptionsScreenSupport::OnAcceptClicked(nullptr);
    UI::OptionsScreenSupport::OnRestoreDefaultsClicked(nullptr);
    EXPECT_TRUE(m->IsActive("FEGameOptions")) << "nothing answers";
    EXPECT_EQ(screen->GetControlsFrame(), nullptr);
}

TEST_F(OptionsScreen, RestoreDefaultsAsksAndReloadsEveryElement)
{
    ProfileAudioOptions audio = Options().GetAudioOptions();
    audio.sfxVolume = 0.3f;
    Options().SetAudioOptions(audio);
    UI::OptionsScreenSupport* screen = Open();
    ASSERT_NE(screen, nullptr);
    Click(screen->FindNamedElement("m_btnRestoreDefaultOptions"));
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(DialogText(), L"Put every option back to its default?");
    Click(Dialog()->FindNamedElement("m_btnAccept"));
    // The profile holds the default right after the yes, with no click on Accept: restoring does
    // not wait in the working copy as the other changes do.
    EXPECT_FLOAT_EQ(Options().GetAudioOptions().sfxVolume, 1.0f);
    // The bar must follow too, or a later Accept would write its old 0.3 back.
    EXPECT_NEAR(Element<UI::NewScrollBar>(*screen, "m_sbarSFXVolume")->GetScalarPosition(), 1.0f, 1e-4);
}

// The heading's format is the screen file's: one that does not fit the tab's text (a second text,
// a number, '%n', a width from the values) is traced with the file and the label's name and shown
// as it stands.
TEST_F(OptionsScreen, HeadingFormatsThatDoNotFitTheTabsTextAreTracedAndShownAsTheyStand)
{
    const std::string file = OptionsRepositoryData("ui/newui/OptionsScreen.lua");
    // The first text is what the file says and the second what the label holds: a plain %s is held
    // as %S, while "%*s" is kept as written. The expected text has to be the held one.
    const QvTest::WrittenFormat cases[] = {{"Options: %s of %s", L"Options: %S of %S"},
                                           {"Options: %d", L"Options: %d"},
                                           {"%nOptions: %s", L"%nOptions: %S"},
                                           {"Options: %*s", L"Options: %*s"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        // A loaded screen would keep its old heading, so it is unloaded before the file changes
        // and read again by Open.
        m->UnloadScreen("FEGameOptions");
        m->Flush();
        // The marker runs through the label's place and size up to the opening quote of its text,
        // so no other string in the file can match. Moving or resizing the label in the demo file
        // means changing it here.
        Write("UI/NewUI/OptionsScreen.lua", OptionsWithString(file, "name = \"m_lblSubTitle\", x = 0, y = 4, width = 564, height = 28, text = \"", c.written));
        UI::OptionsScreenSupport* screen = Open();
        ASSERT_NE(screen, nullptr);
        auto* tabs = Element<UI::TabControl>(*screen, "m_optionTabControl");
        auto* heading = Element<UI::NewTextLabel>(*screen, "m_lblSubTitle");
        ASSERT_NE(tabs, nullptr);
        ASSERT_NE(heading, nullptr);
        // The screen opens on another page than these two, so each step is a real change of page
        // and fills the heading again.
        for (const char* page : {"m_tabAudio", "m_tabGameplay"}) {
            // Cleared for each page, so that the trace found below was made by this change of page
            // and not by the one before.
            g_optionsReports.clear();
            tabs->SelectTab(Element<UI::TabPage>(*screen, page));
            m->Flush();
            EXPECT_EQ(heading->Text().GetText(), c.held) << page;
            EXPECT_TRUE(OptionsTracedUnfit("OptionsScreen.lua", "m_lblSubTitle", c.held, 1)) << page;
        }
    }
}

// ---- the controls frame ----

class ControlsFrameTest : public OptionsFixture {
protected:
    // Opens the screen and keeps its controls frame. The frame belongs to the screen, so neither
    // pointer may be used once the screen is unloaded.
    void SetUp() override
    {
        OptionsFixture::SetUp();
        m_screen = Open();
        ASSERT_NE(m_screen, nullptr);
        m_frame = m_screen->GetControlsFrame();
        ASSERT_NE(m_frame, nullptr);
    }
    // The button in the row of that binding id. Ids that are not in the groups have no row, so
    // callers use only listed ones.
    UI::TextButton* Key(int id) { return m_frame->GetKeyButtonWithBindingId(id); }
    std::wstring KeyText(int id)
    {
        UI::TextButton* button = Key(id);
        // The question mark marks a missing button, which is different from a command without
        // keys, shown as "(none)".
        return button != nullptr ? button->Text().GetText() : L"?";
    }
    // Builds the expected text with the same function that names combinations for the game. The
    // tests thus compare which keys are shown and in what order, and do not depend on how the keys
    // are named.
    static std::wstring ComboName(std::initializer_list<int> keys)
    {
        std::vector<int> list(keys);
        std::wstring text;
        MakeKeyComboString(ComboOf(static_cast<uint32_t>(list.size()), list.data()), text);
        return text;
    }
    // Looks in the frame's working copy. The application's live list is a separate one, and tests
    // that care about it ask AppObj.
    const KeyBinding* Working(int id) { return m_frame->GetKeyBindings().findBindId(id); }
    // A binding without keys gives an empty list and a missing binding gives -1, so the two cannot
    // be confused in a comparison.
    std::vector<int> WorkingKeys(int id)
    {
        const KeyBinding* binding = Working(id);
        return binding != nullptr ? std::vector<int>(binding->keys.begin(), binding->keys.end()) : std::vector<int>{-1};
    }
    // A key as the keyboard sends it: a window message through core input, then the region walk
    // that a frame makes.
    static void Down(int key)
    {
        // Posts the message, lets core input read it and walks the regions once. Each key is fully
        // handled before the next is posted, so the capture sees a combination in the order the
        // test presses it.
        ASSERT_TRUE(InputScriptPost::Post(0x100, static_cast<unsigned long long>(key), 1));
        CoreInput::i()->Update(true);
        // The region walk of the next frame hands the queued key to the focused element.
        Region::CoreEvent(0, 0, 0);
        UI::NewUIScreenManager::i()->Flush();
    }
    static void Up(int key)
    {
        // The constant is unsigned, so widening it to a signed 64-bit value keeps it positive
        // instead of filling the upper half with ones.
        ASSERT_TRUE(InputScriptPost::Post(0x101, static_cast<unsigned long long>(key), static_cast<long long>(0xC0000001u)));
        CoreInput::i()->Update(true);
        Region::CoreEvent(0, 0, 0);
        UI::NewUIScreenManager::i()->Flush();
    }

    UI::OptionsScreenSupport* m_screen = nullptr;
    UI::ControlsFrame* m_frame = nullptr;
};

TEST_F(ControlsFrameTest, TheGroupsFileBuildsHeadersAndRowsAndSkipsUnknownBindings)
{
    UI::NewListBox* list = m_frame->CommandList();
    ASSERT_NE(list, nullptr);
    // Two headers, three rows, then three of four (77 has no binding).
    EXPECT_EQ(list->GetItemCount(), 2 + 3 + 3);
    // The unknown id is only reported and skipped; the row after it or the rest of the list is not
    // lost.
    EXPECT_TRUE(OptionsReported("binding for hotkeyId:77 not found"));
    // The row's flag in the groups file decides this, 0 for Escape and 1 for command 2, not the
    // binding itself.
    EXPECT_FALSE(Key(1)->GetEnabled()) << "Escape is shown only";
    EXPECT_TRUE(Key(2)->GetEnabled());
    // The button shows the keys in the order the binding lists them, Ctrl before A.
    EXPECT_EQ(KeyText(9), ComboName({17, 65}));
    ASSERT_NE(list->GetListBoxItem(list->GetSelectedIndex()), nullptr);
    // The rows carry their binding id as custom data. The header above is passed over, but the
    // Escape row can be selected although its button is disabled.
    EXPECT_EQ(list->GetListBoxItem(list->GetSelectedIndex())->m_customData, 1u) << "the first selectable row";
}

TEST_F(ControlsFrameTest, KeysPressedWhileCapturingGiveTheCombinationOrAMessage)
{
    struct Case {
        const char* what;
        int command;
        std::vector<int> down;  // pressed in order (modifiers held)
        std::vector<int> keys;  // the command's keys afterwards
        const char* message;    // "" none, else the error box or the question asked
        bool stillCapturing;
    };
    // The wheel (3) and the double click (248) are passed over, so the G after them is what
    // counts. Key 77 belongs to command 12, which is editable, so the player is asked and the
    // capture stays open. Key 27 belongs to Escape's shown-only command and is refused. Command 40
    // shares its key with the release command 41, which allows a single key only, so Ctrl+G leaves
    // it with Shift.
    const Case cases[] = {
        {"Shift then A", 2, {16, 65}, {16, 65}, "", false},
        {"plain G", 2, {71}, {71}, "", false},
        {"the wheel is no key", 2, {3, 71}, {71}, "", false},
        {"a double click is no key", 2, {248, 71}, {71}, "", false},
        {"a mouse button is", 2, {4}, {4}, "", false},
        {"the command's own keys", 2, {70}, {70}, "", false},
        {"a Windows key", 2, {91}, {70}, "KeyUnavailable", false},
        {"the menu key", 2, {93}, {70}, "KeyUnavailable", false},
        {"the tilde key", 2, {192}, {70}, "KeyUnavailable", false},
        {"an editable command's keys ask", 2, {77}, {70}, "KeyTaken", true},
        {"a shown-only command's keys are refused", 2, {27}, {70}, "KeyUnavailable", false},
        {"a release command's twin takes one key", 40, {71}, {71}, "", false},
        {"but no two", 40, {17, 71}, {16}, "KeyUpSequence", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the default keys in the live list and in the frame, since a case
        // that captured G would otherwise change what the next one finds.
        AppObj::Instance()->RestoreDefaultKeyBindings();
        m_frame->Refresh(AppObj::Instance()->GetKeyBindingList());
        // Closes what the previous case left open. An old box or question would be taken for this
        // case's answer.
        m->DeactivateScreen("ErrorMessage");
        m->DeactivateScreen("YesNoDialog");
        m->Flush();
        Click(Key(c.command));
        ASSERT_EQ(UI::ControlsFrame::ms_btnWaitingKeyInput, Key(c.command));
        EXPECT_EQ(KeyText(c.command), L"Press a key...");
        for (int key : c.down)
            Down(key);
        // Released in the opposite order, so the modifiers are let go last, as a hand would do it.
        // A combination that has already been taken must not be changed by these releases.
        for (auto it = c.down.rbegin(); it != c.down.rend(); ++it)
            Up(*it);
        m->Flush();
        EXPECT_EQ(WorkingKeys(c.command), c.keys);
        const std::string message = c.message;
        if (message.empty()) {
            EXPECT_EQ(ErrorText(), L"");
            EXPECT_EQ(Dialog(), nullptr);
        } else if (message == "KeyTaken") {
            EXPECT_EQ(DialogText(), ComboName({77}) + L" is used by Sensors. Take it over?");
        } else {
            // Only the presence of a message is checked here, with its name shown on failure. The
            // test of the formats below checks the messages one by one.
            EXPECT_NE(ErrorText(), L"") << message;
        }
        EXPECT_EQ(UI::ControlsFrame::ms_btnWaitingKeyInput != nullptr, c.stillCapturing);
        // The question leaves the capture running, and a click during a capture only ends it.
        // Without this the next case's click would not start a new one.
        UI::ControlsFrame::CancelWaitingForInput();
    }
    EXPECT_EQ(AppObj::Instance()->GetKeyBindingList().findBindId(2)->keys.size(), 1u) << "the live list is untouched";
}

// The capture's messages are interface strings filled with two texts: one that does not fit them
// is traced with the strings' file and its name and shown (or asked) as it stands.
TEST_F(ControlsFrameTest, MessagesThatDoNotFitTheirTwoTextsAreTracedAndShownAsTheyStand)
{
    // Each format breaks the rule of two texts in its own way: one text too many, a number where a
    // text is given, a %n, and a width that would be taken from the values.
    const QvTest::WrittenFormat formats[] = {{"%s cannot be used (%s) by %s.", L"%S cannot be used (%S) by %S."},
                                             {"Key %d cannot be used.", L"Key %d cannot be used."},
                                             {"%n%s cannot be used (%s).", L"%n%S cannot be used (%S)."},
                                             {"%*s cannot be used.", L"%*s cannot be used."}};
    const struct {
        const char* name;
        int command;
        std::vector<int> down;
        bool asked;  // a question rather than an error box
    } messages[] = {{"KeyUnavailable", 2, {91}, false}, {"KeyTaken", 2, {77}, true}, {"KeyUpSequence", 40, {17, 71}, false}};
    const std::string table = OptionsRepositoryData("ui/newui/UIStringTable.lua");
    for (const auto& f : formats) {
        SCOPED_TRACE(f.written);
        std::string text = table;
        // The replacements build on each other, so the one file written below has the bad format
        // in all three messages.
        for (const auto& message : messages)
            text = OptionsWithString(text, std::string("name = \"") + message.name + "\", string = \"", f.written);
        Write("UI/NewUI/UIStringTable.lua", text);
        // The table is destroyed and made again so that it reads the file just written; the
        // existing one would still hold the old strings.
        UI::StringTable::Destroy();
        UI::StringTable::Create();
        for (const auto& message : messages) {
            SCOPED_TRACE(message.name);
            AppObj::Instance()->RestoreDefaultKeyBindings();
            m_frame->Refresh(AppObj::Instance()->GetKeyBindingList());
            m->DeactivateScreen("ErrorMessage");
            m->DeactivateScreen("YesNoDialog");
            m->Flush();
            g_optionsReports.clear();
            // Goes through the whole capture, because the messages are filled only when a key is
            // refused or already taken.
            Click(Key(message.command));
            for (int key : message.down)
                Down(key);
            for (auto it = message.down.rbegin(); it != message.down.rend(); ++it)
                Up(*it);
            m->Flush();
            // An ill-fitting format must not swallow the message: the player still gets the
            // question or the box, only with the raw text in it.
            EXPECT_EQ(message.asked ? DialogText() : ErrorText(), f.held);
            EXPECT_TRUE(OptionsTracedUnfit("UIStringTable.lua", message.name, f.held, 2));
            UI::ControlsFrame::CancelWaitingForInput();
        }
    }
}

TEST_F(ControlsFrameTest, ReleasingAModifierShowsTheOnesStillHeld)
{
    Click(Key(2));
    Down(17);
    Down(16);
    // While only modifiers are held they are shown in the order they were pressed. No combination
    // is taken yet, as that needs another key.
    EXPECT_EQ(KeyText(2), ComboName({17, 16}));
    Up(16);
    EXPECT_EQ(KeyText(2), ComboName({17}));
    Up(17);
    // With nothing held any more the button is back at its prompt, and the capture goes on.
    // TearDown ends it.
    EXPECT_EQ(KeyText(2), L"Press a key...");
}

TEST_F(ControlsFrameTest, TakingOverAnotherCommandsKeysLeavesItWithout)
{
    Click(Key(2));
    Down(77);
    Up(77);
    ASSERT_NE(Dialog(), nullptr);
    Click(Dialog()->FindNamedElement("m_btnAccept"));
    EXPECT_EQ(WorkingKeys(2), std::vector<int>{77});
    // The other command keeps its binding and loses only its keys. A binding that had gone missing
    // would give -1 here.
    EXPECT_TRUE(WorkingKeys(12).empty());
    EXPECT_EQ(KeyText(12), L"(none)");
    EXPECT_EQ(UI::ControlsFrame::ms_btnWaitingKeyInput, nullptr);
}

TEST_F(ControlsFrameTest, WithInfiniteRemapsEveryCommandIsEditableButEscapeIsNeverTaken)
{
    // The switch is looked at when the frame is filled, so the frame has to be refreshed after it
    // is added. The next test is unaffected because TearDown clears the command line.
    CmdLine::Add("infiniteRemaps", "");
    m_frame->Refresh(AppObj::Instance()->GetKeyBindingList());
    EXPECT_TRUE(Key(1)->GetEnabled());
    Click(Key(2));
    Down(27);
    Up(27);
    // With the switch on, Escape's command counts as editable, which would normally lead to the
    // question. It is refused with the error box all the same, so Escape cannot be taken from it.
    EXPECT_EQ(Dialog(), nullptr) << "Escape is never offered";
    EXPECT_NE(ErrorText(), L"");
    EXPECT_EQ(WorkingKeys(2), std::vector<int>{70});
}

TEST_F(ControlsFrameTest, ASecondClickOnlyEndsTheCapture)
{
    Click(Key(2));
    // The click on another command's button is used up by ending the first capture. Neither
    // command changes, and the second one has to be clicked again to start its own.
    Click(Key(3));
    EXPECT_EQ(UI::ControlsFrame::ms_btnWaitingKeyInput, nullptr);
    EXPECT_EQ(KeyText(2), ComboName({70}));
    EXPECT_EQ(KeyText(3), ComboName({36}));
}

TEST_F(ControlsFrameTest, ClearingChangesTheWorkingCopyUntilAccept)
{
    UI::NewListBox* list = m_frame->CommandList();
    // The clear button works on the selected row, so the row is chosen first by its binding id, 3
    // for Home.
    list->SelectItemWithCustomData(3u);
    Click(m_screen->FindNamedElement("m_btnReset"));
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(DialogText(), L"Clear this command's keys?");
    Click(Dialog()->FindNamedElement("m_btnAccept"));
    EXPECT_TRUE(WorkingKeys(3).empty());
    EXPECT_EQ(KeyText(3), L"(none)");
    EXPECT_FALSE(AppObj::Instance()->GetKeyBindingList().findBindId(3)->keys.empty()) << "live only on Accept";
    Click(m_screen->FindNamedElement("m_btnAccept"));
    // Accept is the step that copies the working keys into the live list, and a command left
    // without keys has to be copied as well.
    EXPECT_TRUE(AppObj::Instance()->GetKeyBindingList().findBindId(3)->keys.empty());
}

TEST_F(ControlsFrameTest, CancelDropsTheWorkingCopy)
{
    Click(Key(2));
    Down(71);
    Up(71);
    EXPECT_EQ(WorkingKeys(2), std::vector<int>{71});
    Click(m_screen->FindNamedElement("m_btnCancel"));
    // The live list never held G, so the F from the defaults is still its first key. The working
    // copy goes with the Cancel.
    EXPECT_EQ(AppObj::Instance()->GetKeyBindingList().findBindId(2)->keys[0], 70);
}

TEST_F(ControlsFrameTest, RestoringDefaultsChangesTheApplicationsListAtOnce)
{
    const int g = 71;
    // Changes the live list behind the frame's back, so that there is something to restore. The
    // refresh then makes the frame take its working copy from it.
    AppObj::Instance()->GetKeyBindingList().findBindId(2)->ResetKeyCombo(ComboOf(1, &g));
    m_frame->Refresh(AppObj::Instance()->GetKeyBindingList());
    EXPECT_EQ(KeyText(2), ComboName({71}));
    Click(m_screen->FindNamedElement("m_btnRestoreDefaults"));
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(DialogText(), L"Put every key back to its default?");
    Click(Dialog()->FindNamedElement("m_btnAccept"));
    // The live list is back at F with no click on Accept, so Cancel could no longer undo this,
    // unlike clearing or capturing a key.
    EXPECT_EQ(AppObj::Instance()->GetKeyBindingList().findBindId(2)->keys[0], 70);
    EXPECT_EQ(KeyText(2), ComboName({70}));
}

TEST_F(ControlsFrameTest, AMissingOrBrokenGroupsFileLeavesTheListAsItWas)
{
    // An empty file, a KeyBindingList that is not a table, and text that does not parse. All three
    // must end in the same report without emptying the rows already built.
    for (const char* text : {"", "KeyBindingList = 3", "this is not lua ((("}) {
        SCOPED_TRACE(text);
        g_optionsReports.clear();
        Write("UI/NewUI/controlstab.lua", text);
        // Counted after the file is written but before the refresh, which is the step that reads
        // it.
        const int before = m_frame->CommandList()->GetItemCount();
        m_frame->Refresh(AppObj::Instance()->GetKeyBindingList());
        EXPECT_EQ(m_frame->CommandList()->GetItemCount(), before);
        EXPECT_TRUE(OptionsReported("Error loading key controls into options screen"));
    }
}

}  // namespace

// ---- the sound manager's side of the volumes ----

// The game's sound manager over a sound engine of recording devices.
class OptionsWithSound : public OptionsFixture {
protected:
    // Being a member, it exists before SetUp builds the screens and lasts until after TearDown, so
    // the sound manager is there whenever a screen could set a volume.
    QvTest::AnyPatchSounds m_sounds;
};

TEST_F(OptionsWithSound, VolumesReachTheSoundManagerOnAcceptOnly)
{
    SoundManager* sound = SoundManager::i();
    ASSERT_NE(sound, nullptr);
    struct Bar {
        const char* name;
        // A pointer to the getter, so that one loop can check all three volumes and a failure
        // names the bar.
        float (SoundManager::*get)() const;
        float before, chosen;
    };
    // All six values differ from bar to bar, so a bar wired to the wrong volume shows up. The
    // chosen ones are also different from the ones before, so a volume that never moved cannot
    // pass.
    const Bar bars[] = {{"m_sbarSFXVolume", &SoundManager::SFXGetVolume, 0.9f, 0.25f},
                        {"m_sbarSpeechVolume", &SoundManager::SpeechGetVolume, 0.7f, 0.5f},
                        {"m_sbarMusicVolume", &SoundManager::MusicGetVolume, 0.6f, 0.125f}};
    // The manager holds the profile's volumes, as the game gives them at its start.
    ProfileAudioOptions audio = Options().GetAudioOptions();
    audio.sfxVolume = bars[0].before;
    audio.speechVolume = bars[1].before;
    audio.musicVolume = bars[2].before;
    Options().SetAudioOptions(audio);
    // Hands the stored volumes to the sound manager. Without it the manager would not be known to
    // hold the values the test compares with.
    ASSERT_TRUE(Options().Apply());
    for (const Bar& bar : bars)
        ASSERT_FLOAT_EQ((sound->*bar.get)(), bar.before) << bar.name;
    UI::OptionsScreenSupport* screen = Open();
    ASSERT_NE(screen, nullptr);
    // Element only records a failure, so the null test keeps a missing bar from crashing the test
    // while the others are still moved.
    auto moveAll = [&] {
        for (const Bar& bar : bars)
            if (auto* slider = Element<UI::NewScrollBar>(*screen, bar.name))
                slider->SetScalarScrollPosition(bar.chosen);
    };

    // Moving the bars and cancelling leaves the manager as it was.
    moveAll();
    for (const Bar& bar : bars)
        EXPECT_FLOAT_EQ((sound->*bar.get)(), bar.before) << bar.name << " while the screen is open";
    Click(screen->FindNamedElement("m_btnCancel"));
    EXPECT_FALSE(m->IsActive("FEGameOptions"));
    for (const Bar& bar : bars)
        EXPECT_FLOAT_EQ((sound->*bar.get)(), bar.before) << bar.name << " after Cancel";

    // Accept gives it the bars' values.
    m->ActivateScreen(screen, UI::ST_Add);
    m->Flush();
    // The bars are moved again because Cancel has dropped the first positions along with the rest
    // of the working copy.
    moveAll();
    Click(screen->FindNamedElement("m_btnAccept"));
    for (const Bar& bar : bars)
        EXPECT_NEAR((sound->*bar.get)(), bar.chosen, 1e-4) << bar.name << " after Accept";
}

// ---- the skins' previews ----

// Two pointer skins and two overlay skins on disk, the pointer made as the game makes it.
class OptionsWithSkins : public OptionsFixture {
protected:
    // The manager and the profile come from the base. The pointer and the skins are added before
    // any screen opens, because the skin lists are filled from them.
    void SetUp() override
    {
        OptionsFixture::SetUp();
        // The display names and the symbolic names differ on purpose for this skin: the list would
        // show Plain while the profile stores Default.
        Write("UI/Cursors/Cursor.lua", "Cursor_Info = { DisplayName = 'Plain', SymbolicName = 'Default' }\n");
        Write("UI/Cursors/Skins/bright.lua", "Cursor_Info = { DisplayName = 'Bright', SymbolicName = 'Bright' }\n");
        Write("UI/ATI/Skins/red.lua",
              "ATI_Info = { ATIPath = 'data:ui/ati/red/', DisplayName = 'Red', SymbolicName = 'Red' }\n");
        // The overlay skins are kept in static state, so what an earlier test gathered is dropped
        // first. Only Red is written above, while the test expects two overlays, the other being
        // Default.
        ATISkins::clear();
        // The game reaches the pointer through this global, so it has to be set before the skins
        // are gathered and before the screen asks for them. The test owns it and deletes it in
        // TearDown.
        g_pCursor = new Cursor;
        g_pCursor->GatherSkins();
        g_pCursor->setSkinActive(0, "Default");
        ATISkins::setSkinActive(0, "Default");
    }
    void TearDown() override
    {
        // The screens go first: their deactivation puts the stored skins back.
        UI::NewUIScreenManager::Destroy();
        // Deleted only after the screens, which still set its skin as they close. The base
        // TearDown destroys the manager once more, so that call has to accept that it is already
        // gone.
        delete g_pCursor;
        g_pCursor = nullptr;
        ATISkins::clear();
        OptionsFixture::TearDown();
    }
    // Finds an item by the skin index it carries as custom data. That need not be its place in the
    // list, so callers pass m_index on when they select it.
    static UI::ListBoxItem* Item(UI::NewDropDownListBox* list, int index)
    {
        for (UI::ListBoxItem* item : list->ListBox()->Items())
            if (static_cast<int>(item->m_customData) == index)
                return item;
        return nullptr;
    }
    // Fires the item's own signal, so that no pointer has to be moved over an open list.
    static void Hover(UI::ListBoxItem* item, UI::MouseSignal which) { item->MouseSignalOf(which).Fire(item, 1, 1, 0u); }
};

TEST_F(OptionsWithSkins, PreviewsShowWhileHoveredAndOnlyAcceptKeepsAChoice)
{
    ASSERT_EQ(g_pCursor->getSkinCount(), 2);
    ASSERT_EQ(ATISkins::getSkinCount(), 2);
    struct Ending {
        const char* button;
        int cursor, overlay;
        const char *storedCursor, *storedOverlay;
    };
    // Cancel comes first because it leaves the profile at the defaults, which the second round
    // needs as its start. After Accept the first expectation of a round, skin 0, would no longer
    // hold.
    const Ending endings[] = {{"m_btnCancel", 0, 0, "Default", "Default"}, {"m_btnAccept", 1, 1, "Bright", "Red"}};
    UI::OptionsScreenSupport* screen = Open();
    ASSERT_NE(screen, nullptr);
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.button);
        // In the first round the screen is still open from Open. Cancel has closed it by the
        // second, so only then is it shown again.
        if (!m->IsActive("FEGameOptions")) {
            m->ActivateScreen(screen, UI::ST_Add);
            m->Flush();
        }
        auto* cursors = Element<UI::NewDropDownListBox>(*screen, "m_cursorSkin");
        auto* overlays = Element<UI::NewDropDownListBox>(*screen, "m_atiSkin");
        ASSERT_NE(cursors, nullptr);
        ASSERT_NE(overlays, nullptr);
        ASSERT_NE(Item(cursors, 0), nullptr);
        ASSERT_NE(Item(cursors, 1), nullptr);
        EXPECT_EQ(g_pCursor->getSkinActive(), 0);

        // Hovering shows a skin; leaving goes back to the working choice.
        Hover(Item(cursors, 1), UI::MS_Enter);
        EXPECT_EQ(g_pCursor->getSkinActive(), 1);
        Hover(Item(cursors, 1), UI::MS_Exit);
        EXPECT_EQ(g_pCursor->getSkinActive(), 0);

        // Choosing makes it the working choice the previews come back to.
        cursors->ListBox()->SelectItem(Item(cursors, 1)->m_index);
        // Choosing applies the skin at once but only as a working choice. Cancel below has to put
        // skin 0 back although 1 is active and selected.
        EXPECT_EQ(g_pCursor->getSkinActive(), 1);
        Hover(Item(cursors, 0), UI::MS_Enter);
        EXPECT_EQ(g_pCursor->getSkinActive(), 0);
        Hover(Item(cursors, 0), UI::MS_Exit);
        EXPECT_EQ(g_pCursor->getSkinActive(), 1);
        overlays->ListBox()->SelectItem(Item(overlays, 1)->m_index);
        EXPECT_EQ(ATISkins::getSkinActive(), 1);

        Click(screen->FindNamedElement(ending.button));
        EXPECT_FALSE(m->IsActive("FEGameOptions"));
        EXPECT_EQ(g_pCursor->getSkinActive(), ending.cursor);
        EXPECT_EQ(ATISkins::getSkinActive(), ending.overlay);
        ProfileUIOptions stored;
        Options().GetUIOptions(stored);
        // The profile keeps the symbolic names and not the indices, so a stored choice does not
        // depend on the order in which the skins are gathered.
        EXPECT_EQ(stored.cursorSkin, ending.storedCursor);
        EXPECT_EQ(stored.atiSkin, ending.storedOverlay);
    }
}

// ---- the anchors during a game ----

// The game's HUD publishes its anchors in the screen manager; the in-game screen shows their
// scales, and whatever changes an anchor while it is open lands in the profile on Accept only.
TEST_F(OptionsScreen, InGameAnAnchorChangedWhileOpenIsUndoneByCancelAndKeptByAccept)
{
    const std::string anchor = "Taskbar_Cmd_Scale";
    // The scale is the fifth of the seven values. The others are fillers that this test does not
    // check.
    auto setScale = [&](float scale) {
        float values[7] = {10, 20, 30, 40, scale, 1, 1};
        m->Anchor_SetOptionFlags(anchor, UI::ANCHOR_Scale);
        m->Anchor_SetElements(anchor, UI::ANCHOR_Scale, values, true);
    };
    auto liveScale = [&] {
        // The scale starts at -1, so a call that fills in nothing cannot be mistaken for a real
        // scale.
        float values[7] = {0, 0, 0, 0, -1, 1, 1};
        EXPECT_TRUE(m->Anchor_GetElements(anchor, values));
        return values[4];
    };
    auto storedScale = [&] {
        ProfileUIOptions stored;
        Options().GetUIOptions(stored);
        // The profile keys its anchors by the identifier made from the name, so the name is turned
        // into one in the same way before the search. An anchor that was never stored gives -1.
        auto found = stored.anchors.find(GFX_identGenStr(anchor.c_str(), true));
        return found != stored.anchors.end() ? found->second.values[4] : -1.0f;
    };
    // Set before the screen opens, because opening is when the screen takes the game's anchors
    // over into the profile.
    setScale(1.25f);
    ASSERT_FLOAT_EQ(liveScale(), 1.25f);

    struct Ending {
        const char* button;
        float changedTo, live, stored;
    };
    // Cancel has to bring the live anchor back from 0.75 to 1.25, and Accept has to store the 0.5
    // it finds. Neither change goes through the slider, so the screen must read the anchors
    // themselves.
    const Ending endings[] = {{"m_btnCancel", 0.75f, 1.25f, 1.25f}, {"m_btnAccept", 0.5f, 0.5f, 0.5f}};
    UI::OptionsScreenSupport* screen = Open("InGameOptions");
    ASSERT_NE(screen, nullptr);
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.button);
        if (!m->IsActive("InGameOptions")) {
            m->ActivateScreen(screen, UI::ST_Add);
            m->Flush();
        }
        // Activation took the anchors as the game has them, and the slider shows the scale.
        EXPECT_FLOAT_EQ(storedScale(), 1.25f);
        auto* slider = Element<UI::NewScrollBar>(*screen, "m_sbarCommandHUDScale");
        ASSERT_NE(slider, nullptr);
        // The position is read in the bar's own units and not as a fraction of its length, since a
        // scale of 1.25 lies beyond 1.
        EXPECT_NEAR(slider->GetScrollPosition(), 1.25f, 1e-4);

        setScale(ending.changedTo);
        Click(screen->FindNamedElement(ending.button));
        EXPECT_FALSE(m->IsActive("InGameOptions"));
        EXPECT_FLOAT_EQ(liveScale(), ending.live);
        EXPECT_FLOAT_EQ(storedScale(), ending.stored);
        // The next round starts from the same anchor.
        setScale(1.25f);
    }
}

// ---- an input script on the sliders ----

// The arrows of every bar share their names: an input script reaches one bar's arrow by the bar's
// name before it ("bar/arrow"); a path with an unknown or empty part names nothing.
TEST_F(OptionsScreen, AnInputScriptFindsOneBarsArrowByItsPath)
{
    UI::OptionsScreenSupport* screen = Open();
    ASSERT_NE(screen, nullptr);
    // Worked out from the element's absolute rectangle in pixels, with halves rounded down, as the
    // expected point has to match to the pixel.
    auto centre = [](UI::InterfaceElement* element) {
        const Rect_i r = element->CalcAbsoluteRectPixels();
        return std::pair{r.x + r.width / 2, r.y + r.height / 2};
    };
    struct Case {
        const char* path;
        const char* bar;  // null: nothing found
        const char* part;
    };
    // The first two reach arrows in different bars and the third the bar itself. The rest must
    // fail as a whole: an empty part on either side of the slash is not skipped, and a good bar
    // with an unknown arrow does not fall back to the bar.
    const Case cases[] = {
        {"m_sbarMusicVolume/m_btnLeft", "m_sbarMusicVolume", "m_btnLeft"},
        {"m_sbarSFXVolume/m_btnRight", "m_sbarSFXVolume", "m_btnRight"},
        {"m_sbarMusicVolume", "m_sbarMusicVolume", nullptr},
        {"m_sbarNoSuch/m_btnLeft", nullptr, nullptr},
        {"m_sbarMusicVolume/", nullptr, nullptr},
        {"/m_btnLeft", nullptr, nullptr},
        {"m_sbarMusicVolume/m_btnNoSuch", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        int x = -1, y = -1;
        const bool found = InputScriptPost::ElementCentre("FEGameOptions", c.path, x, y);
        ASSERT_EQ(found, c.bar != nullptr);
        if (c.bar == nullptr)
            continue;
        UI::InterfaceElement* expected = screen->FindNamedElement(c.bar);
        ASSERT_NE(expected, nullptr);
        // The arrow is looked up inside its bar, which is what the path is meant to do. From the
        // screen the same name would find the first bar's arrow.
        if (c.part != nullptr)
            expected = expected->FindNamedElement(c.part);
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(std::pair(x, y), centre(expected));
    }
    // The arrows really are named alike: a bare name finds the first bar's.
    int musicX = 0, musicY = 0, bareX = 0, bareY = 0;
    ASSERT_TRUE(InputScriptPost::ElementCentre("FEGameOptions", "m_sbarMusicVolume/m_btnLeft", musicX, musicY));
    ASSERT_TRUE(InputScriptPost::ElementCentre("FEGameOptions", "m_btnLeft", bareX, bareY));
    // Without this the test would prove little: if the bare name led to the music bar too, the
    // path would not be needed.
    EXPECT_NE(std::pair(musicX, musicY), std::pair(bareX, bareY));
}
// The screen opens on its video page: the script picks the sound page, steps the music bar down
// twice by its left arrow and accepts, every click walking core input and the region tree.
TEST_F(OptionsScreen, AnInputScriptStepsTheMusicBarByItsArrowAndAccepts)
{
    UI::OptionsScreenSupport* screen = Open();
    ASSERT_NE(screen, nullptr);
    auto* music = Element<UI::NewScrollBar>(*screen, "m_sbarMusicVolume");
    auto* sfx = Element<UI::NewScrollBar>(*screen, "m_sbarSFXVolume");
    ASSERT_NE(music, nullptr);
    ASSERT_NE(sfx, nullptr);
    // Taken before the script runs, so the expectations hold whatever volume the profile starts
    // with.
    const float musicBefore = music->GetScalarPosition(), sfxBefore = sfx->GetScalarPosition();
    // The three frames give the page time to change before the arrow is clicked. An arrow on a
    // hidden page would have its click refused.
    ASSERT_TRUE(InputScript::Load("click FEGameOptions m_tabAudio_button\nframes 3\n"
                                  "click FEGameOptions m_sbarMusicVolume/m_btnLeft\n"
                                  "click FEGameOptions m_sbarMusicVolume/m_btnLeft\n"
                                  "click FEGameOptions m_btnAccept\n"));
    for (int pass = 0; pass < 500 && InputScript::IsActive(); ++pass) {
        InputScript::Tick();
        CoreInput::i()->Update(true);
        regUpdate(0.016f);
        m->Flush();
    }
    EXPECT_FALSE(InputScript::IsActive()) << "the script ran to its end";
    InputScript::Stop();
    // One click moves the bar by 0.05, so two take a bar at 1.0 down to 0.9.
    EXPECT_NEAR(music->GetScalarPosition(), musicBefore - 0.1f, 1e-4) << "two steps of a twentieth";
    EXPECT_FLOAT_EQ(sfx->GetScalarPosition(), sfxBefore) << "the other bars keep their places";
    EXPECT_FALSE(m->IsActive("FEGameOptions"));
    EXPECT_NEAR(Options().GetAudioOptions().musicVolume, musicBefore - 0.1f, 1e-4);
    EXPECT_FLOAT_EQ(Options().GetAudioOptions().sfxVolume, sfxBefore);
}

// A page of the tab control that is not chosen keeps its elements' places under the chosen page's
// elements: a script click on one of them is refused with a trace naming the screen, the element
// and the hidden page, and counted as failed; once its page is chosen the same click plays.
TEST_F(OptionsScreen, AScriptClickOnAnElementOfAHiddenPageIsRefused)
{
    UI::OptionsScreenSupport* screen = Open();
    ASSERT_NE(screen, nullptr);
    auto* music = Element<UI::NewScrollBar>(*screen, "m_sbarMusicVolume");
    ASSERT_NE(music, nullptr);
    const float before = music->GetScalarPosition();
    // Climbs from the bar to the first ancestor that is not visible, which gives the name of the
    // hidden page without writing it into the test. Reaching the top would mean that the bar is
    // already shown.
    UI::InterfaceElement* page = music->GetParent();
    while (page != nullptr && page->GetVisible())
        page = page->GetParent();
    ASSERT_NE(page, nullptr) << "the screen opens on another page than the sound bars'";
    const std::string pageName = page->GetName();
    // Gives the name of whatever hides the element. The empty string covers both an element on
    // show and one that does not exist, so it cannot be used to tell whether an element is there.
    EXPECT_EQ(InputScriptPost::HiddenBy("FEGameOptions", "m_sbarMusicVolume/m_btnLeft"), pageName);
    EXPECT_EQ(InputScriptPost::HiddenBy("FEGameOptions", "m_btnAccept"), "") << "shown";
    EXPECT_EQ(InputScriptPost::HiddenBy("FEGameOptions", "m_noSuchElement"), "") << "not found";

    PlayScript("click FEGameOptions m_sbarMusicVolume/m_btnLeft\n");
    // The refused step is counted and the script still runs to its end, so finishing alone is no
    // proof that a script worked.
    EXPECT_EQ(InputScript::StepsFailed(), 1);
    // The message counts the script's lines from 1 and gives the path as it was written, so a
    // failing step can be found in a longer script.
    EXPECT_TRUE(OptionsReported("InputScript: line 1: element m_sbarMusicVolume/m_btnLeft of screen FEGameOptions is not shown (" +
                                pageName + " is hidden); click refused"));
    EXPECT_FLOAT_EQ(music->GetScalarPosition(), before) << "nothing under the hidden arrow was clicked either";
    EXPECT_TRUE(m->IsActive("FEGameOptions"));
    InputScript::Stop();

    PlayScript("click FEGameOptions m_tabAudio_button\nframes 3\nclick FEGameOptions m_sbarMusicVolume/m_btnLeft\n");
    EXPECT_EQ(InputScript::StepsFailed(), 0);
    EXPECT_NEAR(music->GetScalarPosition(), before - 0.05f, 1e-4) << "one step once its page is chosen";
    InputScript::Stop();
}

// The items of a list all have one name: a script names one by its text ("=text", spaces and all)
// or its place ("#n"), after the list's own name. A drop-down's items are clicked only while it is
// open: before, the click is refused and counted as failed, and nothing is chosen.
TEST_F(OptionsScreen, AScriptPicksAResolutionByItsTextOrPlaceFromTheOpenList)
{
    struct Case {
        const char* item;
        std::pair<int, int> chosen;
    };
    // Places count from 0 over the items offered, not over the display's modes: #0 is 1024 x 768
    // because 800 x 600 never enters the list.
    const Case cases[] = {
        {"=1280 x 720", {1280, 720}},
        {"#0", {1024, 768}},
        {"=2560 x 1600", {2560, 1600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        ProfileVideoOptions video = Options().GetVideoOptions();
        video.screenResolutionW = 1920;
        video.screenResolutionH = 1080;
        video.screenFullscreen = false;
        Options().SetVideoOptions(video);
        UI::OptionsScreenSupport* screen = Open();
        ASSERT_NE(screen, nullptr);
        auto* list = Element<UI::NewDropDownListBox>(*screen, "m_comboVideoResolution");
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(Sizes(list).size(), 5u);
        const std::string pick = std::string("click FEGameOptions m_comboVideoResolution/") + c.item + "\n";
        // Played with the list still closed. The step has to fail and the selection has to stay at
        // 1920 x 1080, which is checked before the list is opened.
        PlayScript(pick.c_str());
        EXPECT_EQ(InputScript::StepsFailed(), 1) << "the list is closed";
        EXPECT_TRUE(OptionsReported("is not shown (the closed list of m_comboVideoResolution is hidden); click refused"));
        InputScript::Stop();
        // Reads the selection anew at each call, and gives 0 x 0 when nothing is selected, a size
        // no case expects.
        auto chosen = [&] {
            UI::ListBoxItem* item = Selected(list);
            int w = 0, h = 0;
            if (item != nullptr) {
                std::memcpy(&w, item->m_ownedData.data(), sizeof(int));
                std::memcpy(&h, item->m_ownedData.data() + sizeof(int), sizeof(int));
            }
            return std::make_pair(w, h);
        };
        EXPECT_EQ(chosen(), std::make_pair(1920, 1080));

        // The first click opens the list, and the two frames let that take effect before the item
        // is clicked. The frames at the end let the choice arrive and the list close.
        const std::string script = "click FEGameOptions m_comboVideoResolution\nframes 2\n" + pick + "frames 2\n";
        PlayScript(script.c_str());
        EXPECT_EQ(InputScript::StepsFailed(), 0);
        EXPECT_EQ(chosen(), c.chosen);
        // This static names the list that is open at the moment, so null means that none is.
        EXPECT_EQ(UI::NewDropDownListBox::ms_focusedDropDownListBox, nullptr) << "the list closed on the click";
        InputScript::Stop();
        m->DeactivateScreen(screen);
        m->UnloadScreen(screen);
        m->Flush();
    }
    // Names that fit no item name nothing: traced and failed.
    UI::OptionsScreenSupport* screen = Open();
    ASSERT_NE(screen, nullptr);
    // The list has five items, so #5 is the first place past its end. The others are a text that
    // no item has, a negative place, one that is not a number, and a bare sign with nothing after
    // it.
    for (const char* item : {"=1280 x 721", "#5", "#-1", "#x", "=", "#"}) {
        SCOPED_TRACE(item);
        int x = 0, y = 0;
        EXPECT_FALSE(InputScriptPost::ElementCentre("FEGameOptions", std::string("m_comboVideoResolution/") + item, x, y));
    }
    int x = 0, y = 0;
    EXPECT_FALSE(InputScriptPost::ElementCentre("FEGameOptions", "m_btnAccept/#0", x, y)) << "a button has no items";
}

// Choosing a page puts its tab's text into the heading's format; a text too long for the heading is
// cut to its 256 characters rather than leaving the previous page's heading.
TEST_F(OptionsScreen, ThePagesTabTextFillsTheHeadingCutTo256Characters)
{
    UI::OptionsScreenSupport* screen = Open();
    ASSERT_NE(screen, nullptr);
    auto* tabs = Element<UI::TabControl>(*screen, "m_optionTabControl");
    auto* heading = Element<UI::NewTextLabel>(*screen, "m_lblSubTitle");
    auto* audio = Element<UI::TabPage>(*screen, "m_tabAudio");
    auto* gameplay = Element<UI::TabPage>(*screen, "m_tabGameplay");
    ASSERT_NE(tabs, nullptr);
    ASSERT_NE(heading, nullptr);
    ASSERT_NE(audio, nullptr);
    ASSERT_NE(gameplay, nullptr);
    // The prefix "Options: " takes 9 of the 256 characters, so 247 of the 300 letters are left in
    // the heading.
    const std::wstring longText(300, L'x');
    gameplay->m_tabText = longText;
    // The long page stands between two visits to the audio page. The first makes sure there is an
    // older heading that could wrongly stay, and the last shows that a cut heading does not spoil
    // the next.
    const struct {
        UI::TabPage* page;
        std::wstring heading;
    } cases[] = {
        {audio, L"Options: " + audio->m_tabText},
        {gameplay, (L"Options: " + longText).substr(0, 256)},
        {audio, L"Options: " + audio->m_tabText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page->GetName());
        tabs->SelectTab(c.page);
        m->Flush();
        EXPECT_EQ(heading->Text().GetText(), c.heading);
    }
}
