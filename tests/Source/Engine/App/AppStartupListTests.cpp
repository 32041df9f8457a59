// The application start-up list: its 73 entries in order, and a failure injected at each kind of
// entry undoing the entries before it in reverse with the list's own texts.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Source/Engine/App/AppInit.h"
#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/InitList.h"
#include "Source/Engine/Network/ChatMsg.h"
#include "Source/Engine/Network/HardwareReport.h"
#include "Source/Engine/StrikeGroupFormation.h"
#include "Source/Engine/Task.h"
#include "Source/Render/FxGL/FXManager.h"
#include "Source/Render/GL/DebugRender.h"
#include "Source/Render/Objects/LightManager.h"
#include "src/Shared/Cross/Video/VideoInterface.h"
#include "tests/Support/StandInRecorder.h"

namespace {

// The entries in start order, as the application's list must hold them.
const char* const kExpectedNames[73] = {
    "Start AppSystems", "Steam", "LogFile", "Pyrel", "Command line", "App Instance", "ArchiveManager", "Data path",
    "AppMem", "LuaPrintFunction", "Localizer", "LocalizerData", "RandomStream", "PlayerProfile", "KeyBindings",
    "LevelManager", "CampaignMan", "GameOptions", "GameSettings", "GameRules", "EntFactory", "SaveGameIO",
    "ScreenShot", "Start App", "TimerMap", "Task Manager", "osMainCallback", "Scripting", "Renderer", "Screen res",
    "Open Window", "Sound Engine", "DebugRender", "Region", "BuildInfo", "Lobby", "Game Renderer", "LoadFont",
    "Cursor", "CommandIcons", "TacticsIcons", "Console Input", "Basic Tasks", "MeshAnimation", "MadState",
    "movieRecorder", "StatLogging", "video interface", "Game Renderer", "Subtitle", "user interface", "front end",
    "Recorder", "ChatMsg", "Qv2Identify", "SpecialAttackStore", "ITweak", "FamilyListMrg", "EntSubstitutionList",
    "FX", "DecalRefMeshRegistry", "strikeGroupFormationManager", "flightManeuvers", "LodFX", "NavLight",
    "DotManager", "ParadeManager", "TacticalOverlay", "dockQueue", "ApplyProfileGameOptions", "CustomCodeManager",
    "BadgeDownload", "mem memory tracking",
};
// The application's list holds one entry more than this, the terminator with a null name, so index
// 73 can still be read but is not an entry. The number also sets how many recording functions are
// generated, and it has to change together with the table above.
constexpr int kCount = 73;

TEST(AppStartupList, HoldsTheSeventyThreeEntriesInOrder)
{
    const InitListEntry* entries = AppInit::GetModuleList();
    for (int i = 0; i < kCount; ++i) {
        // A null name before index 73 means the list ended early. The test has to stop there,
        // because the next lines compare and print the name and the next pass would read behind
        // the terminator.
        ASSERT_NE(entries[i].name, nullptr) << "entry " << i;
        EXPECT_STREQ(entries[i].name, kExpectedNames[i]) << "entry " << i;
        EXPECT_EQ(entries[i].save, nullptr) << "no entry saves: " << entries[i].name;
        EXPECT_EQ(entries[i].restore, nullptr) << entries[i].name;
    }
    // Catches an entry added to the list but not to the table: a 74th name would stand here, where
    // the loop above does not look.
    EXPECT_EQ(entries[kCount].name, nullptr) << "the terminator follows the 73rd entry";
}

// The check goes by name and in both directions: a name in the set needs a function, and a name
// left out of it must have none. The set's 72 names cover all 73 entries, since the two "Game
// Renderer" entries share one element.
TEST(AppStartupList, TheEntriesOfWhatIsBuiltHaveTheirFunctions)
{
    // Entries whose subsystems are part of the build start or stop something; the rest are empty
    // and count as started.
    const std::set<std::string> wired = {
        "Start AppSystems", "Steam",      "LogFile",         "Pyrel",        "Command line", "App Instance",   "ArchiveManager",
        "Data path",        "AppMem",     "LuaPrintFunction", "Localizer",   "LocalizerData",  "RandomStream", "PlayerProfile",
        "KeyBindings",      "GameOptions", "GameSettings", "SaveGameIO",     "Start App",      "TimerMap",     "Task Manager",   "osMainCallback",
        "Scripting",        "Screen res", "Open Window",     "Console Input",     "BuildInfo",    "LoadFont",       "front end",
        "Recorder",         "Qv2Identify", "ApplyProfileGameOptions", "LevelManager", "GameRules", "ITweak",
        "EntFactory",       "EntSubstitutionList", "flightManeuvers", "BadgeDownload", "MadState",
        "ChatMsg",          "FamilyListMrg",    "Game Renderer",
        "CommandIcons",     "strikeGroupFormationManager", "DebugRender", "TacticsIcons",
        "MeshAnimation",    "LodFX",      "user interface", "Cursor",
        "ScreenShot",       "Renderer",   "Region",          "Basic Tasks",  "movieRecorder",
        "DecalRefMeshRegistry",
        "SpecialAttackStore", "CustomCodeManager", "dockQueue", "FX", "ParadeManager", "NavLight", "Sound Engine",
        "video interface",
        "DotManager",       "TacticalOverlay",
        "Subtitle",         "StatLogging",      "Lobby",            "CampaignMan",      "mem memory tracking",
    };
    // Both "Game Renderer" entries are built: the renderer's game layer, then its application part.
    const InitListEntry* entries = AppInit::GetModuleList();
    for (int i = 0; i < kCount; ++i) {
        // One function is enough to count. "ChatMsg", for example, has a null start-up because its
        // ring is made on first use, and counts through its shut-down alone.
        const bool hasFunction = entries[i].startup != nullptr || entries[i].shutdown != nullptr;
        const bool expected = wired.count(entries[i].name) == 1;
        EXPECT_EQ(hasFunction, expected) << entries[i].name << " (entry " << i << ")";
    }
}

// The movie entry makes the process's movie factory and ends it again.
TEST(AppStartupList, TheVideoInterfaceEntryMakesAndEndsTheMovieFactory)
{
    const InitListEntry* entries = AppInit::GetModuleList();
    // The entry is reached by a fixed index, so its name is checked first. If the list shifts, the
    // test stops here instead of running the functions of some other entry.
    ASSERT_EQ(std::string(entries[47].name), "video interface");
    // The factory is one for the whole process, so the test is only meaningful if nothing made it
    // earlier. Otherwise the start-up below could succeed without making anything.
    ASSERT_EQ(VideoInterface::GetInstance(), nullptr);
    EXPECT_TRUE(entries[47].startup());
    ASSERT_NE(VideoInterface::GetInstance(), nullptr);
    EXPECT_TRUE(entries[47].startup()) << "a second start keeps the one factory";
    EXPECT_TRUE(entries[47].shutdown());
    EXPECT_EQ(VideoInterface::GetInstance(), nullptr);
    EXPECT_TRUE(entries[47].shutdown()) << "ending without a factory is no failure";
}

// The name "Game Renderer" stands in the list twice, at 36 and 48. A search by name gives the
// first of them, so this one has to be taken by its index.
TEST(AppStartupList, TheSecondGameRendererEntryHoldsTheSceneLights)
{
    const InitListEntry* entries = AppInit::GetModuleList();
    ASSERT_EQ(std::string(entries[48].name), "Game Renderer");
    ASSERT_NE(entries[48].startup, nullptr);
    ASSERT_NE(entries[48].shutdown, nullptr);
    // Null before the start-up and null again after the shut-down: together they show that the
    // entry itself makes the light manager and takes it away.
    ASSERT_EQ(LightManager::i(), nullptr);
    EXPECT_TRUE(entries[48].startup());
    EXPECT_NE(LightManager::i(), nullptr);
    EXPECT_TRUE(entries[48].shutdown());
    EXPECT_EQ(LightManager::i(), nullptr);
}

// The effects entry makes the manager with the alternate field of view of 55 degrees; its end
// takes it away (a later use makes a fresh one, at 70).
TEST(AppStartupList, TheEffectsEntryMakesTheManager)
{
    const InitListEntry* entries = AppInit::GetModuleList();
    ASSERT_EQ(std::string(entries[59].name), "FX");
    // Instance() makes a manager when there is none, so one left by earlier use could carry
    // another field of view. Dropping it first makes sure that the 55 read below comes from the
    // entry's start-up.
    FXManager::Shutdown();
    EXPECT_TRUE(entries[59].startup());
    EXPECT_EQ(FXManager::Instance()->GetAlternateFOV(), 55.0f);
    EXPECT_EQ(FXManager::Instance()->GetMaxLightPriority(), -1);
    EXPECT_TRUE(entries[59].shutdown());
    // Reading the value makes a new manager, and that is the proof: 70 can only appear if the one
    // with 55 is gone. The call after it drops the new manager again, so nothing is left for later
    // tests.
    EXPECT_EQ(FXManager::Instance()->GetAlternateFOV(), 70.0f);
    FXManager::Shutdown();
}

TEST(AppStartupList, TheDebugRenderEntryRegistersTheDebugDrawingForItsLifetime)
{
    const InitListEntry* entries = AppInit::GetModuleList();
    ASSERT_EQ(std::string(entries[32].name), "DebugRender");
    // Nothing may be registered yet, or the check after the start-up would pass without the entry
    // having done anything.
    ASSERT_EQ(DebugRender::Registered(), nullptr);
    EXPECT_TRUE(entries[32].startup());
    ASSERT_NE(DebugRender::Registered(), nullptr);
    EXPECT_NE(DebugRender::NearViewFinder(), nullptr) << "3D texts are placed through the cameras' views";
    // The filter is set while the debug drawing is registered. Flag 2 then passes, and the same
    // question after the shut-down is answered with false, so a filter does not outlive the
    // registration.
    DebugRender::SetFilterFlagsStrings("collision");
    EXPECT_TRUE(DebugRender::FilterTest(2));
    EXPECT_TRUE(entries[32].shutdown());
    EXPECT_EQ(DebugRender::Registered(), nullptr);
    EXPECT_FALSE(DebugRender::FilterTest(2));
}

// Gives the first entry with this name, or null, which callers have to check before use. For "Game
// Renderer" that is entry 36, never 48. The names are turned into std::string to compare their
// text rather than their addresses, which needs each of the 73 names to be non-null.
const InitListEntry* EntryNamed(const char* name)
{
    const InitListEntry* entries = AppInit::GetModuleList();
    for (int i = 0; i < kCount; ++i)
        if (std::string(entries[i].name) == name)
            return &entries[i];
    return nullptr;
}

// The chat ring lives from its first use to the list's shut-down; the family lists are read at
// start-up and dropped at shut-down, so a restart reads them again.
TEST(AppStartupList, TheChatAndTheFamilyListsLiveAsLongAsTheList)
{
    const InitListEntry* chat = EntryNamed("ChatMsg");
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->startup, nullptr) << "made on first use";
    ASSERT_NE(chat->shutdown, nullptr);
    // One message is put in so that the ring has something to lose. The count of exactly 1 further
    // down also requires that no earlier test left messages in it.
    GameMsg_Chat line;
    line.from = 1;
    line.kind = CMT_All;
    line.text = L"hello";
    ChatMsg::instance()->receiveMessage(&line);
    ASSERT_EQ(ChatMsg::instance()->getCount(), 1);
    EXPECT_TRUE(chat->shutdown());
    // instance() makes a new ring here, because the entry has just dropped the old one. Without
    // the shutdown() that follows, this new ring would stay behind for later tests.
    EXPECT_EQ(ChatMsg::instance()->getCount(), 0) << "a fresh ring after the shut-down";
    ChatMsg::shutdown();

    const InitListEntry* families = EntryNamed("FamilyListMrg");
    ASSERT_NE(families, nullptr);
    ASSERT_NE(families->startup, nullptr);
    ASSERT_NE(families->shutdown, nullptr);
    // Lists that are already loaded would let the start-up return without reading. Releasing them
    // forces the read that the counter has to show.
    FamilyListMgr::release();
    // The counter runs for the whole process, so only its difference is checked. Starting from 3,
    // it would be 4 after the first start-up, still 4 after instance(), and 5 after the shut-down
    // and second start-up.
    const uint32_t before = FamilyListMgr::generation();
    EXPECT_TRUE(families->startup());
    EXPECT_EQ(FamilyListMgr::generation(), before + 1) << "read at start-up";
    // Called only for its possible side effect: if using the lists read them again, the generation
    // would move on.
    FamilyListMgr::instance();
    EXPECT_EQ(FamilyListMgr::generation(), before + 1) << "and kept";
    EXPECT_TRUE(families->shutdown());
    EXPECT_TRUE(families->startup());
    EXPECT_EQ(FamilyListMgr::generation(), before + 2) << "read again after a shut-down";
    EXPECT_TRUE(families->shutdown());
}

TEST(AppStartupList, TheStrikeGroupFormationsLoadAtStartUpAndGoAtShutDown)
{
    const InitListEntry* formations = EntryNamed("strikeGroupFormationManager");
    ASSERT_NE(formations, nullptr);
    ASSERT_NE(formations->startup, nullptr);
    ASSERT_NE(formations->shutdown, nullptr);
    // Formations loaded by an earlier test would hide the read at start-up, so they are dropped
    // before the counter is noted.
    StrikeGroupFormationManager::release();
    const uint32_t loads = StrikeGroupFormationManager::loadCount();
    EXPECT_TRUE(formations->startup());
    EXPECT_TRUE(StrikeGroupFormationManager::hasInstance());
    EXPECT_EQ(StrikeGroupFormationManager::loadCount(), loads + 1) << "the files are read at start-up";
    // A second start-up with no shut-down between them has to succeed without touching the files:
    // from a count of 2, the first start makes it 3 and this one leaves it at 3.
    EXPECT_TRUE(formations->startup());
    EXPECT_EQ(StrikeGroupFormationManager::loadCount(), loads + 1) << "and kept";
    EXPECT_TRUE(formations->shutdown());
    EXPECT_FALSE(StrikeGroupFormationManager::hasInstance());
}

// A copy of the list whose functions record their calls: an entry keeps a start-up and a shut-down
// exactly where the real one has them; the entry chosen to fail gets a start-up that fails.
std::vector<std::string> gCalls;
// Index of the entry whose recorded start-up returns false; -1 matches no entry. It is a global
// because the list holds plain function pointers, which cannot carry a value of their own. A test
// that sets it puts it back to -1 at its end.
int gFailingStart = -1;
// Indices of the entries whose recorded shut-down returns false. A set, because one undo can meet
// several failures, and empty when all shut-downs are to succeed.
std::set<int> gFailingStops;

// A start-up function takes no arguments and so cannot be told which entry it belongs to. The
// index is therefore a template argument, which gives each entry its own function.
template <int I>
bool RecordStart()
{
    // Recorded before the result is decided, so the start-up that fails appears in the calls as
    // well.
    gCalls.push_back(std::string("start ") + kExpectedNames[I]);
    return I != gFailingStart;
}

template <int I>
bool RecordStop()
{
    // A failing shut-down is recorded like the others, which lets a test see that the undo went on
    // after it.
    gCalls.push_back(std::string("stop ") + kExpectedNames[I]);
    return gFailingStops.count(I) == 0;
}

// Turns the indices 0 to 72, known when compiling, into a table of function pairs that a loop can
// index while running: element 7 holds the start and stop recorders of "Data path".
template <size_t... I>
std::vector<std::pair<bool (*)(), bool (*)()>> Recorders(std::index_sequence<I...>)
{
    return {{&RecordStart<int(I)>, &RecordStop<int(I)>}...};
}

// Owns the copied entries together with the list that points at them. The pointer leads into this
// object's own vector, so a copy of the object would still point at the entries of the first one.
struct RecordingList {
    // `failing` is the index of the entry that must have a start-up in any case, or -1 for none.
    // It only makes sure there is a function to call; whether that function fails is decided by
    // gFailingStart, which the tests set to the same index.
    explicit RecordingList(int failing)
    {
        const InitListEntry* real = AppInit::GetModuleList();
        const auto recorders = Recorders(std::make_index_sequence<kCount>());
        for (int i = 0; i < kCount; ++i) {
            // Starts from the real entry, so the name that the error texts are built from is kept
            // and only the two functions are replaced.
            InitListEntry entry = real[i];
            // The condition reads as (has a start-up or is the failing one). An entry without a
            // start-up, such as "ChatMsg", could not fail otherwise, so it is given a recorder
            // when it is the chosen one.
            entry.startup = real[i].startup != nullptr || i == failing ? recorders[size_t(i)].first : nullptr;
            entry.shutdown = real[i].shutdown != nullptr ? recorders[size_t(i)].second : nullptr;
            entries.push_back(entry);
        }
        // The walk over the list finds its end by the null name, so the copy needs a terminator of
        // its own.
        entries.push_back(InitListEntry{nullptr, nullptr, nullptr, nullptr, nullptr});
        // Must come after the last push_back: a vector that grows may move its entries, and the
        // pointer taken here would then lead to freed memory. The zero says that no entry is
        // started yet.
        list = InitList{0, entries.data()};
    }
    std::vector<InitListEntry> entries;
    InitList list;
};

// Searches the test's own table, not the application's list; the first test of this suite is what
// ties the two together. The first match wins, and an unknown name gives -1.
int IndexOf(const std::string& name)
{
    for (int i = 0; i < kCount; ++i)
        if (name == kExpectedNames[i])
            return i;
    return -1;
}

// The lobby entry starts the lobby's task and stops it again.
TEST(AppStartupList, TheLobbyEntryRunsTheLobbyTask)
{
    const int k = IndexOf("Lobby");
    ASSERT_GE(k, 0);
    const InitListEntry& entry = AppInit::GetModuleList()[k];
    ASSERT_NE(AppObj::Instance(), nullptr);
    Lobby* lobby = AppObj::Instance()->GetLobby();
    // The entry is run alone, without the entries that come before it in the list, so the test
    // brings up the tasks itself and shuts them down at its end.
    taskStartup();
    EXPECT_FALSE(lobby->IsRunning());
    EXPECT_TRUE(entry.startup());
    EXPECT_TRUE(lobby->IsRunning());
    EXPECT_TRUE(entry.shutdown());
    EXPECT_FALSE(lobby->IsRunning());
    taskShutdown();
}

TEST(AppStartupList, AFailureAtEachKindOfEntryUndoesTheEarlierOnesInReverse)
{
    // An entry with both functions, one with a start-up only, one with a shut-down only, one with
    // neither, the lobby's, the window (whose failure the list must survive cleanly) and the last
    // entry.
    const char* const failing[] = {"Data path", "Command line", "Recorder", "CampaignMan", "Lobby", "Open Window", "mem memory tracking"};
    const InitListEntry* real = AppInit::GetModuleList();
    for (const char* name : failing) {
        SCOPED_TRACE(name);
        const int k = IndexOf(name);
        ASSERT_GE(k, 0);
        // The recorder's state is global and outlives each pass of the loop, so all three parts
        // are set anew before the list is walked.
        gCalls.clear();
        gFailingStart = k;
        gFailingStops.clear();
        RecordingList recording(k);

        // Null would mean success. On a failure the call has already undone the earlier entries
        // when it returns, so the calls and the count can be checked at once.
        const char* error = initStartupSystems(&recording.list, nullptr);
        ASSERT_NE(error, nullptr);
        // The text ends with a full stop and a space, the place where failed shut-downs would be
        // added. None fails in this test, so nothing follows.
        EXPECT_EQ(std::string(error), std::string("Error starting up ") + name + ". ");
        EXPECT_EQ(recording.list.started, 0);

        // Worked out from the real list's functions alone: every start-up up to the failing one,
        // then the shut-downs of the entries before it, last first.
        std::vector<std::string> expected;
        for (int i = 0; i <= k; ++i)
            if (real[i].startup != nullptr || i == k)
                expected.push_back(std::string("start ") + kExpectedNames[i]);
        // Begins at k - 1 because the entry that failed is not shut down itself. For "Command
        // line", k is 4: the start-ups of entries 0 to 4 are expected, then the shut-downs of
        // entries 3, 2, 1 and 0, each only where the real list has one.
        for (int i = k - 1; i >= 0; --i)
            if (real[i].shutdown != nullptr)
                expected.push_back(std::string("stop ") + kExpectedNames[i]);
        EXPECT_EQ(gCalls, expected);
    }
    gFailingStart = -1;
}

TEST(AppStartupList, ShutDownFailuresDuringTheUndoAreNamedAfterTheStartUpError)
{
    const int k = IndexOf("LoadFont");
    gCalls.clear();
    gFailingStart = k;
    // The undo runs backwards from "LoadFont" at 37, so it meets "Open Window" at 30 before "Data
    // path" at 7. The error text names them in that order, whatever order they are given in here.
    gFailingStops = {IndexOf("Open Window"), IndexOf("Data path")};
    RecordingList recording(k);
    const char* error = initStartupSystems(&recording.list, nullptr);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(std::string(error), "Error starting up LoadFont. Error shutting down Open Window, Data path");
    // Entry 0 is the last one undone and lies beyond both failing shut-downs, so reaching it shows
    // that neither of them cut the walk short.
    EXPECT_EQ(gCalls.back(), "stop Start AppSystems") << "a failing shut-down never stops the undo";
    gFailingStart = -1;
    gFailingStops.clear();
}

TEST(AppStartupList, AWholeWalkAndItsReverse)
{
    gCalls.clear();
    // With -1 no entry is given an extra start-up, and gFailingStart is -1 between tests, so the
    // whole list succeeds.
    RecordingList recording(-1);
    EXPECT_EQ(initStartupSystems(&recording.list, nullptr), nullptr);
    // All 73 are counted, including entries such as "ChatMsg" that have no start-up to call.
    EXPECT_EQ(recording.list.started, kCount);
    // Marks where the start-ups end in the recorded calls: the call at this index is the first
    // shut-down. The size check after the walk back makes sure that there is one to read.
    const size_t starts = gCalls.size();
    EXPECT_EQ(initShutdownSystems(&recording.list), nullptr);
    ASSERT_GT(gCalls.size(), starts);
    EXPECT_EQ(gCalls[starts], "stop mem memory tracking") << "the last entry with a shut-down goes first";
    EXPECT_EQ(gCalls.back(), "stop Start AppSystems");
}

// The hardware event's fields: their names, kinds and order, the profile's three only with a
// profile, and the name of the event by whether there is one.
TEST(AppHardwareReport, TheEventCarriesItsFieldsInOrderAndTheProfilesOnlyWithOne)
{
    ProcessorFacts processor;
    processor.vendor = "GenuineIntel";
    processor.brand = "Test CPU";
    processor.codename = "Sandy";
    processor.cores = 4;
    processor.l3KB = 8192;
    SystemFacts system;
    system.physicalMB = 16384;
    system.versionMajor = 5;
    system.versionMinor = 1;
    using Kind = GorvathField::Kind;
    // The position in this table is the position in the event. Its 19 rows are the fields sent in
    // both cases; the profile's three come after them, which gives the 22 of the second case.
    const std::vector<std::pair<const char*, Kind>> machine = {
        {"cpu_vendor", Kind::Text},          {"cpu_brand", Kind::Text},
        {"num_cores", Kind::Int32},          {"num_logical_cpus", Kind::Int32},
        {"total_logical_cpus", Kind::Int32}, {"l1_data_cache_kb", Kind::Int32},
        {"l1_instruction_cache_kb", Kind::Int32}, {"l2_cache_kb", Kind::Int32},
        {"l3_cache_kb", Kind::Int32},        {"cpu_codename", Kind::Text},
        {"mem_total_physical_mb", Kind::Int32}, {"mem_total_virtual_mb", Kind::Int32},
        {"mem_pagefile_mb", Kind::Int32},    {"windows_version", Kind::Text},
        {"windows_64_bit", Kind::Text},      {"gl_vendor", Kind::Text},
        {"gl_version", Kind::Text},          {"gl_renderer", Kind::Text},
        {"gl_part_ex", Kind::Text},
    };
    const struct {
        bool profile;
        const char* event;
        size_t count;
    } cases[] = {{false, "hardware_info_no_profile", 19}, {true, "hardware_info_with_profile", 22}};
    for (const auto& c : cases) {
        DisplayFacts display;
        display.glVendor = "Mesa";
        display.hasProfile = c.profile;
        // The screen size is filled in without a profile too, so the count of 19 shows that
        // hasProfile decides whether it is sent, not whether there are values.
        display.width = 1280;
        display.height = 720;
        display.fullscreen = false;
        EXPECT_STREQ(HardwareEventName(display), c.event);
        const std::vector<GorvathField> fields = HardwareEventFields(processor, system, display);
        // Stops the test on a wrong count, since the checks below read fixed positions up to 21
        // and would run past the end of a shorter list.
        ASSERT_EQ(fields.size(), c.count) << c.event;
        for (size_t i = 0; i < machine.size(); ++i) {
            EXPECT_STREQ(fields[i].key, machine[i].first) << c.event;
            EXPECT_EQ(fields[i].kind, machine[i].second) << machine[i].first;
        }
        EXPECT_EQ(fields[0].text, "GenuineIntel");
        // The fixed positions follow the table above: 2 is num_cores, 8 is l3_cache_kb, 10 is
        // mem_total_physical_mb, 13 is windows_version, 14 is windows_64_bit and 15 is gl_vendor.
        EXPECT_EQ(fields[2].number, 4u);
        EXPECT_EQ(fields[8].number, 8192u);
        EXPECT_EQ(fields[10].number, 16384u);
        EXPECT_EQ(fields[13].text, "Windows XP");
        EXPECT_EQ(fields[14].text, "32 bit");
        EXPECT_EQ(fields[15].text, "Mesa");
        if (c.profile) {
            EXPECT_STREQ(fields[19].key, "screen_resolution_width");
            EXPECT_EQ(fields[19].number, 1280u);
            EXPECT_STREQ(fields[20].key, "screen_resolution_height");
            EXPECT_EQ(fields[20].number, 720u);
            EXPECT_STREQ(fields[21].key, "full_screen_mode");
            EXPECT_EQ(fields[21].text, "Windowed");
        }
    }
}

// The table covers the edges between the names too: a major below 5 is unknown, and under major 5
// a minor above 2 keeps the name of 5.2, as 5.7 shows.
TEST(AppHardwareReport, SystemVersionsAreNamedByMajorAndMinor)
{
    const struct {
        uint32_t major, minor;
        const char* name;
    } cases[] = {{4, 9, "Windows Unknown"}, {5, 0, "Windows 2000"}, {5, 1, "Windows XP"}, {5, 2, "Windows XP Pro x64"},
                 {5, 7, "Windows XP Pro x64"}, {6, 0, "Windows Vista"}, {6, 1, "Windows 7"}, {6, 2, "Windows 8.0"},
                 {6, 3, "Windows 8.1"}, {10, 0, "Windows Vista"}};
    for (const auto& c : cases)
        EXPECT_STREQ(WindowsVersionName(c.major, c.minor), c.name) << c.major << "." << c.minor;
    // The porting layer reports 5.1, and the machine's memory.
    const SystemFacts system = ReadSystemFacts();
    EXPECT_STREQ(WindowsVersionName(system.versionMajor, system.versionMinor), "Windows XP");
    EXPECT_GT(system.physicalMB, 0u);
}

// The "Basic Tasks" entry reports the machine before it starts the region tasks: the processor of
// this machine is identified and one event without a profile is raised.
TEST(AppHardwareReport, TheBasicTasksEntryRaisesTheEventOnce)
{
    ProcessorFacts processor;
    // Has to succeed for the test to go on, because the vendor read here is compared at the end
    // with the one in the event.
    ASSERT_TRUE(IdentifyProcessor(processor)) << "an x86-64 machine identifies its processor";
    EXPECT_FALSE(processor.vendor.empty());
    EXPECT_GT(processor.logicalCpus, 0);
    // Made before the entry runs, so that the event raised during the start-up is recorded.
    QvTest::StandInRecorder recorder;
    const int k = IndexOf("Basic Tasks");
    ASSERT_GE(k, 0);
    const InitListEntry& entry = AppInit::GetModuleList()[k];
    // The result of the start-up is not checked: the event is raised before the region tasks
    // start, so it is there either way. Only a start that succeeded is shut down again.
    if (entry.startup())
        entry.shutdown();
    EXPECT_EQ(recorder.count("GorvathRaiseEvent hardware_info_no_profile"), 1u);
    EXPECT_EQ(recorder.count("GorvathRaiseEvent hardware_info_with_profile"), 0u);
    // The recorder notes each field of an event as a line of its own, with two spaces before
    // key=value. They belong to the text searched for.
    EXPECT_EQ(recorder.count("  windows_version=Windows XP"), 1u);
    EXPECT_EQ(recorder.count("  cpu_vendor=" + processor.vendor), 1u);
}

}  // namespace
