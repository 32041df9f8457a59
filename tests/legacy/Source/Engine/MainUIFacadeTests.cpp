// The legacy interface facade and engine over the kit's world: what construction enables and
// links, the two-argument command dispatch over a recording command table, the interface states
// with their sounds and the cursor-hide counter, the selection-priority file (the names it sees,
// its rejections and its reports naming the file), the letterbox exit and the first blob update.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUICommands.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/SensorsBlob.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/SimHooks/Interface.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "tests/Support/TestSupport.h"
#include "tests/Support/WarningLog.h"
#include "tests/legacy/Source/Engine/SelectionWorldKit.h"

namespace legacy_main_ui {
namespace {

using QvTest::WarningLog;

// The handlers the recording table calls: which ran, with which stored arguments.
struct Call {
    // The two arguments as they stood in the engine's m_args while the handler ran, so a dispatch
    // that stored them only after the call would show here.
    uint32_t id;
    int32_t first, second;
};
// The handlers are plain function pointers without state of their own, so they log to this shared
// list. SetUp empties it, and the dispatch test empties it again before each row.
std::vector<Call> s_calls;

// A handler is given only the engine, not the id it was called for. One instantiation per id bakes
// the number into the function, so the log tells which table entry was chosen.
template <uint32_t Id>
void Record(MainUIImpl& ui)
{
    s_calls.push_back({Id, ui.m_args[0], ui.m_args[1]});
}

// A table in the stored order's manner: searched from its start, ended by its first entry without
// a handler (id 9 behind it is never reached); id 13 has no entry.
const muiCmd::CommandCallback kRecordingTable[] = {
    {1, Record<1>}, {7, Record<7>}, {14, Record<14>}, {22, Record<22>}, {0, Record<0>},
    {41, Record<41>}, {5, nullptr}, {9, Record<9>},
};

// Exchanges the interface's static command table for the recording one and sees to it that a test
// starts without a facade. The first MainUI::i() or ui() of a test then constructs a new one,
// which the tests of construction and of default values depend on.
class LegacyMainUI : public legacy_selection_kit::LegacySelectionWorld {
protected:
    void SetUp() override
    {
        LegacySelectionWorld::SetUp();
        // A facade left over from elsewhere would carry its switches, counts and selections into
        // the test.
        MainUI::release();
        // The table pointer is static and outlives the fixture, so the former one is kept here and
        // put back in TearDown.
        m_previousCommands = MainUI::s_commands;
        MainUI::s_commands = kRecordingTable;
        s_calls.clear();
    }
    void TearDown() override
    {
        // The interface goes first, while the recording table is still in place and the base class
        // has not yet taken down its world.
        MainUI::release();
        MainUI::s_commands = m_previousCommands;
        LegacySelectionWorld::TearDown();
    }
    // Goes through MainUI::i(), so it creates the facade if there is none. After a release() the
    // next call answers with a new engine, and references taken before are dead.
    MainUIImpl& ui() { return MainUI::i()->impl(); }
    // A running total since the engine was made; tests that change states compare it before and
    // after a step.
    uint32_t played(int32_t sound) { return ui().m_soundsPlayed[sound]; }
    const muiCmd::CommandCallback* m_previousCommands = nullptr;
};

// ---- Facade ------------------------------------------------------------------------------------

TEST_F(LegacyMainUI, ConstructionEnablesTheLegacyCommandsAndModesAndLinksTheViews)
{
    ASSERT_FALSE(MainUI::isCreated());
    MainUI* facade = MainUI::i();
    ASSERT_TRUE(MainUI::isCreated());
    // Ids 0 to 41 are on from the start; 42 is the first one outside the set, and the later probes
    // lie further out.
    for (uint32_t id = 0; id < 42; ++id)
        EXPECT_TRUE(ui().isCommandEnabled(id)) << id;
    for (uint32_t id : {42u, 43u, 47u, 64u})
        EXPECT_FALSE(ui().isCommandEnabled(id)) << id;
    // (1 << 24) - 1 is 0xFFFFFF: bits 0 to 23 set, one for each of the 24 command modes, and none
    // above them.
    EXPECT_EQ(ui().m_enabledModes, (1u << 24) - 1u);
    EXPECT_TRUE(facade->isRenderEnabled());
    EXPECT_FALSE(facade->areAllCommandsDisabled());
    const MainUIImpl::Switches& s = ui().m_switches;
    EXPECT_TRUE(s.mouseSelection && s.drawGUI && s.clickLeft && s.clickRight && s.clickMiddle && s.dragLeft &&
                s.dragRight);
    // The sensors manager knows its engine; the selector answers the ships' group words.
    ASSERT_NE(facade->getSensorsManager(), nullptr);
    EXPECT_EQ(facade->getSensorsManager()->getMainUIImpl(), &ui());
    // A default-made hook table to compare with: the hooks must differ from it while the facade
    // lives and equal it again after the release.
    const SimHooks::Interface neutral;
    EXPECT_NE(SimHooks::interface().shipLeavesGroups, neutral.shipLeavesGroups);
    EXPECT_NE(SimHooks::interface().shipJoinsGroupsOf, neutral.shipJoinsGroupsOf);
    // Construction plays nothing and hides nothing; the state is idle selection.
    for (int32_t sound = 0; sound < MainUIImpl::SoundCount; ++sound)
        EXPECT_EQ(played(sound), 0u) << sound;
    EXPECT_EQ(ui().m_cursorHideCount, 0);
    EXPECT_EQ(ui().getUIState(), MUI_NormalState);
    EXPECT_EQ(ui().m_sensorsBlobUpdates, 0u);
    MainUI::release();
    EXPECT_FALSE(MainUI::isCreated());
    // The release takes the hooks back as well, so that ships no longer call into an interface
    // that is gone.
    EXPECT_EQ(SimHooks::interface().shipLeavesGroups, neutral.shipLeavesGroups);
    EXPECT_EQ(SimHooks::interface().shipJoinsGroupsOf, neutral.shipJoinsGroupsOf);
}

TEST_F(LegacyMainUI, UiCommandStoresTheArgumentsAndCallsTheTablesHandler)
{
    // Storing and calling are separate expectations: an enabled id stores its arguments even when
    // the table has no handler for it, while a disabled or outside id leaves them untouched.
    struct Row {
        const char* what;
        uint32_t id;
        bool disabled;
        bool stores;
        std::vector<uint32_t> called;
    };
    const Row rows[] = {
        {"a command in the table", 7, false, true, {7}},
        {"the last id", 41, false, true, {41}},
        {"the cancel, late in the table", 0, false, true, {0}},
        {"id 13 stores and calls nothing", 13, false, true, {}},
        {"an id behind the table's end", 9, false, true, {}},
        {"id 42 is outside the set", 42, false, false, {}},
        {"a far id", 1000, false, false, {}},
        {"a disabled id", 22, true, false, {}},
    };
    for (const Row& row : rows) {
        MainUI* facade = MainUI::i();
        // -1 is neither 11 nor 12, so a slot that was not written can be told from one that was.
        ui().m_args[0] = ui().m_args[1] = -1;
        // Ids 42 and 1000 are asked to be enabled too; the expectation that they store nothing
        // shows that this has no effect outside the set.
        ui().enableCommand(row.id, !row.disabled);
        s_calls.clear();
        facade->uiCommand(row.id, 11, 12);
        EXPECT_EQ(ui().m_args[0], row.stores ? 11 : -1) << row.what;
        EXPECT_EQ(ui().m_args[1], row.stores ? 12 : -1) << row.what;
        // The ids are compared as a whole list, so a handler that ran twice fails as surely as a
        // wrong one.
        std::vector<uint32_t> called;
        for (const Call& call : s_calls) {
            called.push_back(call.id);
            EXPECT_EQ(call.first, 11) << row.what;
            EXPECT_EQ(call.second, 12) << row.what;
        }
        EXPECT_EQ(called, row.called) << row.what;
        // The next row gets a new engine, so a command switched off in one row cannot stay off in
        // another.
        MainUI::release();
    }
}

TEST_F(LegacyMainUI, TheSaveHookMakesTheFacadeAndEmptiesItsSelections)
{
    ASSERT_FALSE(MainUI::isCreated());
    EXPECT_TRUE(muiSavePrepare(nullptr, SaveType{}));
    // Checked before MainUI::i() is called below, since that call would itself create the facade
    // and hide a hook that had not.
    EXPECT_TRUE(MainUI::isCreated());
    EXPECT_EQ(MainUI::i()->selector().getSelected().size(), 0u);
}

TEST_F(LegacyMainUI, TheSensorsThresholdsOrderTheDistances)
{
    // The first two distances may come in either order: the smaller becomes near and the larger
    // far. The switch distance stays the first one given, so 150000 and 100000 give near 100000,
    // far 150000 and switch 150000.
    struct Row {
        float first, second, dim;
        float nearDistance, farDistance, switchDistance, keptDim;
    };
    // The dimming is kept within 0 .. 1.
    const Row rows[] = {
        {150000.0f, 100000.0f, 1.0f, 100000.0f, 150000.0f, 150000.0f, 1.0f},
        {80000.0f, 120000.0f, 0.5f, 80000.0f, 120000.0f, 80000.0f, 0.5f},
        {80000.0f, 120000.0f, 1.5f, 80000.0f, 120000.0f, 80000.0f, 1.0f},
        {80000.0f, 120000.0f, -0.5f, 80000.0f, 120000.0f, 80000.0f, 0.0f},
    };
    for (const Row& row : rows) {
        MainUI::i()->setSensorsThreshold(row.first, row.second, row.dim);
        EXPECT_EQ(ui().m_sensorsNear, row.nearDistance);
        EXPECT_EQ(ui().m_sensorsFar, row.farDistance);
        EXPECT_EQ(ui().m_sensorsSwitch, row.switchDistance);
        EXPECT_EQ(ui().m_backgroundDim, row.keptDim);
    }
}

// ---- States ------------------------------------------------------------------------------------

TEST_F(LegacyMainUI, StatesPlayTheDiscSoundsAndHideTheCursorInMineRadius)
{
    // The counts are changes caused by the second state alone; hidden is the change of the
    // cursor-hide count, so leaving mine radius gives -1.
    struct Row {
        const char* what;
        int32_t from, to;
        uint32_t on, off;
        int32_t hidden;
    };
    // Entering a disc state plays the on sound whatever came before, while the off sound needs a
    // disc state left for one that is not. Hyperspace to move is therefore 1 on and 0 off, and
    // move to normal 0 on and 1 off. Mine radius is a disc state that also hides the cursor.
    const Row rows[] = {
        {"disc to disc plays on again, no off", MUI_HyperspaceState, MUI_MoveState, 1, 0, 0},
        {"the same disc state plays on again", MUI_MoveState, MUI_MoveState, 1, 0, 0},
        {"mine radius again hides once", MUI_MineRadiusState, MUI_MineRadiusState, 1, 0, 0},
        {"into mine radius", MUI_NormalState, MUI_MineRadiusState, 1, 0, 1},
        {"out of mine radius", MUI_MineRadiusState, MUI_NormalState, 0, 1, -1},
        {"out of a disc state", MUI_MoveAttackState, MUI_NormalState, 0, 1, 0},
        {"into waypoint move", MUI_NormalState, MUI_WaypointMoveState, 1, 0, 0},
        {"temporary waypoint to band box", MUI_TempWaypointState, MUI_BandBoxState, 0, 1, 0},
        {"waypoint is no sound state", MUI_NormalState, MUI_WaypointState, 0, 0, 0},
    };
    for (const Row& row : rows) {
        // Reaching the starting state can itself play a sound or hide the cursor, so the totals
        // are read only after it.
        ui().setUIState(row.from);
        const uint32_t on = played(MainUIImpl::SoundDiscOn), off = played(MainUIImpl::SoundDiscOff);
        const int32_t hidden = ui().m_cursorHideCount;
        ui().setUIState(row.to);
        EXPECT_EQ(played(MainUIImpl::SoundDiscOn) - on, row.on) << row.what;
        EXPECT_EQ(played(MainUIImpl::SoundDiscOff) - off, row.off) << row.what;
        EXPECT_EQ(ui().m_cursorHideCount - hidden, row.hidden) << row.what;
        // Leaves the state under test. From mine radius this takes back its one hide, so a count
        // other than 0 here means that hides and unhides did not balance.
        ui().setUIState(MUI_NormalState);
        EXPECT_EQ(ui().m_cursorHideCount, 0) << row.what;
    }
}

// The facade's cursor hiding counts: each hide adds one and each unhide takes one, so nested
// hiders (a cinematic inside the mine-radius state) give it back only together; showing sets the
// count outright (0 shown, 1 hidden) whatever was stacked.
TEST_F(LegacyMainUI, TheCursorHideCountStacksHidesAndShowSetsIt)
{
    MainUI& facade = *MainUI::i();
    // The last two steps change the interface state instead of calling the facade; they move the
    // same counter.
    enum Step { Hide, Unhide, Show, ShowNot, IntoMineRadius, OutOfMineRadius };
    // The sequence runs on one facade, so each number builds on the one before. After two hides
    // the count is 2 and ShowNot makes it 1, not 3, because it sets the count; the Unhide at the
    // end then brings it to 0.
    const struct {
        Step step;
        int expected;
    } steps[] = {
        {Hide, 1},           {Hide, 2},   {Unhide, 1},          {IntoMineRadius, 2}, {Unhide, 1},
        {OutOfMineRadius, 0}, {Hide, 1},  {Show, 0},            {Hide, 1},           {Hide, 2},
        {ShowNot, 1},        {Show, 0},   {ShowNot, 1},         {Unhide, 0},
    };
    ASSERT_EQ(facade.getCursorHideCount(), 0);
    int index = 0;
    for (const auto& s : steps) {
        switch (s.step) {
        case Hide: facade.hideCursor(true); break;
        case Unhide: facade.hideCursor(false); break;
        case Show: facade.showCursor(true); break;
        case ShowNot: facade.showCursor(false); break;
        case IntoMineRadius: ui().setUIState(MUI_MineRadiusState); break;
        case OutOfMineRadius: ui().setUIState(MUI_NormalState); break;
        }
        EXPECT_EQ(facade.getCursorHideCount(), s.expected) << "step " << index;
        // The facade's getter and the engine's field must agree after each step: there is one
        // count, not two.
        EXPECT_EQ(ui().m_cursorHideCount, s.expected) << "step " << index;
        ++index;
    }
}

// ---- Priority file -----------------------------------------------------------------------------

class LegacyPriorityFile : public LegacyMainUI {
protected:
    // Overwrites the same file on each call and reads it through the alias. The result tells
    // whether the script was read and run; entries that were rejected with a warning still give
    // true.
    bool Parse(const std::string& text)
    {
        QvTest::WriteFile(m_folder / "SelectionPriorities.lua", text);
        return ui().parseSelectionPriorities("legacyprio:SelectionPriorities.lua");
    }
    void SetUp() override
    {
        LegacyMainUI::SetUp();
        std::string windows = m_folder.Path();
        // The temporary folder's path is handed to the alias with backslashes in place of slashes.
        for (char& c : windows)
            c = c == '/' ? '\\' : c;
        ASSERT_TRUE(FilePath::AddAlias("legacyprio", kSource, 100, FilePathHD::Create(windows.c_str(), SM_Read)));
    }
    void TearDown() override
    {
        // Name and source must be the pair that was added. The folder itself is a member and goes
        // later, with the fixture, so the alias does not outlast it.
        FilePath::RemoveAlias("legacyprio", kSource);
        LegacyMainUI::TearDown();
    }
    static constexpr const char* kSource = "hd legacyprio";
    QvTest::TempDir m_folder;
};

TEST_F(LegacyPriorityFile, TheModeOrderSeesTheNamesAndStopsAtItsFirstNonNumber)
{
    // order is the list kept after the parse; warned tells whether a warning must name the file.
    struct Row {
        const char* what;
        const char* text;
        std::vector<int32_t> order;
        bool warned;
    };
    // The script's names stand for numbers: Military 23, Cloud 14, Neutral 3, SpecialAttack 18. An
    // unknown name is nil in Lua, so Attack, SalCap, Dock ends after the 1 without a warning. A
    // number outside 0 to 23 is different: it is dropped with a warning and the walk goes on, so 7
    // and 6 both remain.
    const Row rows[] = {
        {"the names of every group", "ModeOrder = { MUI_CM_Military, EntType_Cloud, SOS_Neutral, AB_SpecialAttack }",
         {23, 14, 3, 18}, false},
        {"a current-only mode is no name here", "ModeOrder = { MUI_CM_Attack, MUI_CM_SalCap, MUI_CM_Dock }", {1},
         false},
        {"a text ends it", "ModeOrder = { 1, \"two\", 3 }", {1}, false},
        {"no order stays empty", "BandBoxMix = { priorityMin = 0.5 }", {}, false},
        {"a mode beyond the table is dropped", "ModeOrder = { 7, NUMBER_AbilityType, 24, -1, 6 }", {7, 6}, true},
        {"an order of the wrong type", "ModeOrder = 5", {}, true},
    };
    for (const Row& row : rows) {
        WarningLog log;
        EXPECT_TRUE(Parse(row.text)) << row.what;
        // The rows share one engine, so the row without an order also shows that the {1} of the
        // row before it was cleared.
        EXPECT_EQ(ui().m_modeOrder, row.order) << row.what;
        EXPECT_EQ(WarningLog::Names("legacyprio:SelectionPriorities.lua"), row.warned) << row.what;
    }
}

TEST_F(LegacyPriorityFile, PriorityEntriesNeedTheirOwnModeInTheLegacyRange)
{
    WarningLog log;
    // The lists are pairs of an index and its multiplier. Of the mouse-over entries only Military
    // and Attack are taken: one has no mode, 24 is one past the last mode, 2.5 is not whole, and
    // the text ends the walk before Guard is read.
    ASSERT_TRUE(Parse(R"(
        MouseOverMix = { depthLogMax = 10 }
        MouseOverPriorities = {
            { mode = MUI_CM_Military, byType = { EntType_Cloud, 2 } },
            { byType = { EntType_Cloud, 3 } },
            { mode = 24, byType = { EntType_Cloud, 4 } },
            { mode = 2.5, byType = { EntType_Cloud, 5 } },
            { mode = MUI_CM_Attack, byOwner = { SOS_Enemy, 6 } },
            "the walk ends here",
            { mode = MUI_CM_Guard, byType = { 0, 9 } },
        }
        BandBoxPriorities = { { mode = MUI_CM_Dock, byAbility = { AB_Lights, 7 } } }
    )"));
    EXPECT_TRUE(WarningLog::Names("legacyprio:SelectionPriorities.lua")) << "the rejected entries are named";
    EXPECT_EQ(ui().m_mouseOverMix.depthLogMax, 10.0f);
    EXPECT_EQ(ui().m_bandBoxMix.depthLogMax, Selector::MixModifiers().depthLogMax) << "an absent mix keeps its default";
    // Cloud is index 14. A 3, 4 or 5 here would mean that an entry without a valid mode had been
    // added to the Military rules before it.
    EXPECT_EQ(ui().m_mouseOverPriorities[MUI_CM_Military].byType[14], 2.0f) << "no entry continues the Military one";
    EXPECT_EQ(ui().m_mouseOverPriorities[MUI_CM_Attack].byOwner[2], 6.0f);
    // 1 is the multiplier of a type for which no rule was read; the 9 stands behind the text and
    // must not arrive.
    EXPECT_EQ(ui().m_mouseOverPriorities[MUI_CM_Guard].byType[0], 1.0f) << "nothing after a non-table";
    EXPECT_EQ(ui().m_bandBoxPriorities[MUI_CM_Dock].byAbility[29], 7.0f);
    // The engine's tables hold this edition's 24 modes, no slot for the current edition's four more.
    static_assert(MainUIImpl::kCommandModes == 24);
    // sizeof does not evaluate its operand, so ui() is not called here; the division gives the
    // number of modes the table has room for.
    static_assert(sizeof(ui().m_mouseOverPriorities) / sizeof(ui().m_mouseOverPriorities[0]) == 24);
    EXPECT_TRUE(ui().m_modeOrder.empty());
}

// A weight or a multiplier list of the wrong type is named and ignored: the rest of its table is
// read, and the rules keep what they had (a text among the multipliers would read as a 0 that
// makes the type never chosen).
TEST_F(LegacyPriorityFile, PriorityKeysOfTheWrongTypeAreIgnoredWithAWarning)
{
    struct Row {
        const char* what;
        const char* text;
        bool warned;
        float mouseOverDepth;  // MouseOverMix.depthLogMax
        float bandBoxMin;      // BandBoxMix.priorityMin
        float shipNormal;      // the normal mode's mouse-over multiplier of ships
        float enemyNormal;     // ... of enemies
    };
    // Taken from a default-made mix and not written as numbers, so the rows follow the defaults if
    // these change.
    const float depth = Selector::MixModifiers().depthLogMax, least = Selector::MixModifiers().priorityMin;
    // Lua itself would turn the text "10" into the number 10, so the parser has to look at the
    // value's type and not at whether it converts. A wrong list costs only itself: with a text
    // multiplier for ships they stay at 1 while enemies still get their 3.
    const Row rows[] = {
        {"all of the right type",
         "MouseOverMix = { depthLogMax = 10 }\nBandBoxMix = { priorityMin = 0.5 }\n"
         "MouseOverPriorities = { { mode = 0, byType = { EntType_Ship, 2 }, byOwner = { SOS_Enemy, 3 } } }",
         false, 10.0f, 0.5f, 2.0f, 3.0f},
        {"a text weight", "MouseOverMix = { depthLogMax = \"ten\" }\nBandBoxMix = { priorityMin = 0.5 }", true, depth,
         0.5f, 1.0f, 1.0f},
        {"a number in a text", "MouseOverMix = { depthLogMax = \"10\" }", true, depth, least, 1.0f, 1.0f},
        {"a table weight", "BandBoxMix = { priorityMin = { 1 } }", true, depth, least, 1.0f, 1.0f},
        {"a text multiplier",
         "MouseOverPriorities = { { mode = 0, byType = { EntType_Ship, \"x\" }, byOwner = { SOS_Enemy, 3 } } }", true,
         depth, least, 1.0f, 3.0f},
        {"a list that is a number",
         "MouseOverPriorities = { { mode = 0, byType = 4, byOwner = { SOS_Enemy, 3 } } }", true, depth, least, 1.0f,
         3.0f},
        {"a list that is a text",
         "MouseOverPriorities = { { mode = 0, byType = { EntType_Ship, 2 }, byOwner = \"enemy\" } }", true, depth,
         least, 2.0f, 1.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        WarningLog log;
        // Wrong types are warnings, not failures: the read still answers true. The first row's 10
        // and 0.5 must also be gone by the later rows, since a read starts again from the
        // defaults.
        EXPECT_TRUE(Parse(row.text));
        EXPECT_EQ(WarningLog::Names("legacyprio:SelectionPriorities.lua"), row.warned);
        EXPECT_EQ(ui().m_mouseOverMix.depthLogMax, row.mouseOverDepth);
        EXPECT_EQ(ui().m_bandBoxMix.priorityMin, row.bandBoxMin);
        // Index 0 is the slot of ships, and index 2 below is the slot of enemies.
        EXPECT_EQ(ui().m_mouseOverPriorities[MUI_CM_Normal].byType[0], row.shipNormal);
        EXPECT_EQ(ui().m_mouseOverPriorities[MUI_CM_Normal].byOwner[2], row.enemyNormal);
    }
}

TEST_F(LegacyPriorityFile, AMissingOrFailingFileIsNamedAndKeepsTheDefaults)
{
    // name is the path that the warning must contain, and read the answer expected from the
    // parser.
    struct Row {
        const char* what;
        const char* text;  // null: no file at all
        const char* name;
        bool read;
    };
    // Only the last script runs to its end. Its two wrong tables are warned about, yet the order {
    // 4 } beside them is still taken and the read counts as done.
    const Row rows[] = {
        {"a missing file", nullptr, "legacyprio:Missing.lua", false},
        {"a broken script", "ModeOrder = { 1, 2", "legacyprio:SelectionPriorities.lua", false},
        {"a failing script", "error(\"no\")", "legacyprio:SelectionPriorities.lua", false},
        {"a table of the wrong type", "MouseOverPriorities = 3\nBandBoxMix = \"x\"\nModeOrder = { 4 }",
         "legacyprio:SelectionPriorities.lua", true},
    };
    for (const Row& row : rows) {
        // Rules from an earlier read, which a failed read must not leave behind.
        ASSERT_TRUE(Parse("ModeOrder = { 5 }\nMouseOverMix = { depthLogMax = 3 }"));
        // Opened after the preparing parse, so that only the read under test is being watched.
        WarningLog log;
        // A missing file cannot go through Parse, which would write one, so the parser is called
        // directly with a name that was not created.
        const bool read = row.text == nullptr ? ui().parseSelectionPriorities(row.name) : Parse(row.text);
        EXPECT_EQ(read, row.read) << row.what;
        EXPECT_TRUE(WarningLog::Names(row.name)) << row.what;
        // The preparing parse set 3; the default must be back after a failed read as well as after
        // one that does not mention the value.
        EXPECT_EQ(ui().m_mouseOverMix.depthLogMax, Selector::MixModifiers().depthLogMax) << row.what;
        EXPECT_EQ(ui().m_modeOrder, row.read ? std::vector<int32_t>{4} : std::vector<int32_t>{}) << row.what;
    }
}

// ---- Letterbox and blobs -----------------------------------------------------------------------

TEST_F(LegacyMainUI, TheLetterboxLeavesOnlyFromInOrMovingInAndPlaysNothing)
{
    // A negative shownAfterHalf means that the row does not run the update at all.
    struct Row {
        const char* what;
        int32_t state;
        bool disabled;
        int32_t after;
        float fraction;  // the drawn share right after the request
        float shownAfterHalf;  // after half the exit's time
    };
    const Row rows[] = {
        {"off stays off", MainUIImpl::LetterboxOff, false, MainUIImpl::LetterboxOff, 0.0f, 0.0f},
        {"moving in jumps to full, then out", MainUIImpl::LetterboxMovingIn, false, MainUIImpl::LetterboxMovingOut,
         1.0f, 0.5f},
        {"in moves out", MainUIImpl::LetterboxIn, false, MainUIImpl::LetterboxMovingOut, 1.0f, 0.5f},
        {"moving out is left alone", MainUIImpl::LetterboxMovingOut, false, MainUIImpl::LetterboxMovingOut, 0.25f,
         -1.0f},
        {"disabled does nothing", MainUIImpl::LetterboxIn, true, MainUIImpl::LetterboxIn, 1.0f, -1.0f},
    };
    for (const Row& row : rows) {
        MainUIImpl& engine = ui();
        // The fields are set by hand, so that the exit can be asked for from any state without
        // playing an entry first.
        engine.m_letterboxState = row.state;
        engine.m_letterboxDisabled = row.disabled;
        // Both moving states start at a quarter drawn. Moving in must jump from 0.25 to 1 before
        // it leaves, while a letterbox already moving out must keep its 0.25.
        engine.m_letterboxFraction = row.state == MainUIImpl::LetterboxOff  ? 0.0f
                                     : row.state == MainUIImpl::LetterboxIn ? 1.0f
                                                                            : 0.25f;
        engine.m_letterboxProgress = 0.3f;
        // 7 differs from the 2 asked for below, so the duration tells whether the request was
        // taken or ignored.
        engine.m_letterboxDuration = 7.0f;
        const uint32_t off = played(MainUIImpl::SoundLetterboxOff);
        engine.wideScreenOut(2.0f);
        EXPECT_EQ(played(MainUIImpl::SoundLetterboxOff), off) << row.what;
        EXPECT_EQ(engine.m_letterboxState, row.after) << row.what;
        EXPECT_EQ(engine.m_letterboxFraction, row.fraction) << row.what;
        // An exit counts as started only if this call brought the state to moving out; the row
        // that was there already keeps its old duration of 7.
        const bool started = row.after == MainUIImpl::LetterboxMovingOut && row.state != row.after;
        EXPECT_EQ(engine.m_letterboxDuration, started ? 2.0f : 7.0f) << row.what;
        if (row.shownAfterHalf >= 0.0f) {
            // 1 of a duration of 2 is half the exit, so the share falls from 1 to 0.5. The
            // progress of 0.3 set above must have been reset for that to come out. The row that
            // was off stays at 0.
            engine.wideScreenUpdate(1.0f);
            EXPECT_FLOAT_EQ(engine.m_letterboxFraction, row.shownAfterHalf) << row.what;
        }
        MainUI::release();
    }
}

TEST_F(LegacyMainUI, TheFirstBlobUpdateIsEmptyEvenInTheSensorsView)
{
    SensorsManager::setEnabled(true);
    // ui() makes the engine here, so this is its first update and the counter goes from 0 to 1
    // although no blob results.
    ui().updateSensorsBlobs(true);
    // The switch belongs to the class and not to this test's engine, so it is turned off again
    // before the checks, for the tests that follow.
    SensorsManager::setEnabled(false);
    EXPECT_EQ(ui().getSensorsBlobs()->size(), 0u);
    EXPECT_EQ(ui().m_sensorsBlobUpdates, 1u);
}

}  // namespace
}  // namespace legacy_main_ui
