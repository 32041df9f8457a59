// The ship command summary (reports, gates, cooldowns, masks, the definitions file and its bad
// forms, the command buttons' states), the taskbar's grouping of the selection (single ships,
// types, batches, merged batches, strike groups, dead batches), its change test, paging, button
// scale, highlight list and phases with the profile's phase; no device, no world.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Engine/NewTaskbar.h"
#include "Source/Engine/ShipUIInfo.h"
#include "Source/UserInterface/Button.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// ---- the ship command summary ----

struct Report {
    // The fields are the arguments of one AddShipCommandInfo() call in the same order, as one ship
    // would report a command. A cooldown or duration of -1 means that there is none.
    int32_t id;
    float cooldown, duration;
    bool hide, active, unavailable, highlighted;
};

TEST(ShipCommandSummary, ReportsSumPerCommand)
{
    struct Case {
        const char* what;
        std::vector<Report> reports;
        // The command looked up after all reports are in. It can differ from the reported ids, as
        // in the last row, which looks at the last valid index, 120, after reports for 121 and -1.
        uint32_t index;
        // Each report counts as either active or inactive, and unavailable is counted on top of
        // that: two idle ships of which one is unable give 0, 2 and 1.
        uint32_t active, inactive, unavailable;
        float cooldown, duration;
        // A command is offered while at least one of the reporting ships can use it; with no
        // report at all it is not offered.
        bool offered;
    };
    const Case cases[] = {
        {"nothing reported", {}, 1, 0, 0, 0, -1.0f, -1.0f, false},
        {"one of two cannot use it now", {{1, -1, -1, false, false, true, false}, {1, -1, -1, false, false, false, false}},
         1, 0, 2, 1, -1.0f, -1.0f, true},
        {"the shortest cooldown wins", {{15, 5, 10, false, false, false, false}, {15, 2, 8, false, true, false, false}},
         15, 1, 1, 0, 2.0f, 8.0f, true},
        {"a negative cooldown changes neither value",
         {{15, 5, 10, false, false, false, false}, {15, -1, 8, false, false, false, false}}, 15, 0, 2, 0, 5.0f, 10.0f, true},
        {"a negative duration changes neither value",
         {{15, 5, 10, false, false, false, false}, {15, 1, -1, false, false, false, false}}, 15, 0, 2, 0, 5.0f, 10.0f, true},
        {"an index past the table is dropped", {{121, 1, 1, false, true, false, false}, {-1, 1, 1, false, true, false, false}},
         120, 0, 0, 0, -1.0f, -1.0f, false},
    };
    for (const Case& c : cases) {
        ShipUIInfoList list;
        for (const Report& r : c.reports)
            list.AddShipCommandInfo(r.id, r.cooldown, r.duration, r.hide, r.active, r.unavailable, r.highlighted);
        // The duration belongs to the report with the shortest cooldown, so 5 of 10 and 2 of 8
        // give 2 and 8. A report with either value negative leaves the pair as it was, even if its
        // cooldown of 1 would be the shortest.
        const ShipUIInfo& info = list.info(c.index);
        EXPECT_EQ(info.activeCount, c.active) << c.what;
        EXPECT_EQ(info.inactiveCount, c.inactive) << c.what;
        EXPECT_EQ(info.unavailableCount, c.unavailable) << c.what;
        EXPECT_EQ(info.cooldown, c.cooldown) << c.what;
        EXPECT_EQ(info.cooldownDuration, c.duration) << c.what;
        EXPECT_EQ(list.anyUnitsCanUseCommand(c.index), c.offered) << c.what;
    }
    ShipUIInfoList list;
    EXPECT_FALSE(list.anyUnitsCanUseCommand(500)) << "past the table";
}

TEST(ShipCommandSummary, SlotsSetTheirMasksAndResetClearsEverything)
{
    ShipUIInfoList list;
    // The bit is the distance from the start of the range: slot 3 sets bit 3, and slot 31 sets the
    // top bit of the 32-bit mask. The move command lies in neither range and leaves both masks
    // alone.
    list.AddShipCommandInfo(INFO_CustomStart + 3, -1, -1, false, false, false, false);
    list.AddShipCommandInfo(INFO_CustomStart + 31, -1, -1, false, false, false, false);
    list.AddShipCommandInfo(INFO_SpecialAttackStart, -1, -1, false, true, false, true);
    list.AddShipCommandInfo(INFO_CMD_Move, -1, -1, false, false, false, false);
    EXPECT_EQ(list.customMask(), (1u << 3) | (1u << 31));
    EXPECT_EQ(list.specialAttackMask(), 1u);
    EXPECT_TRUE(list.info(INFO_SpecialAttackStart).highlighted);
    list.reset();
    EXPECT_EQ(list.customMask(), 0u);
    EXPECT_EQ(list.specialAttackMask(), 0u);
    // Goes through the whole table, so that a command which keeps its counts over reset() is
    // caught whatever its index.
    for (uint32_t i = 0; i < static_cast<uint32_t>(INFO_TaskbarTypes_MAX); ++i)
        EXPECT_FALSE(list.anyUnitsCanUseCommand(i)) << i;
}

// A definitions file given as Lua text, read as the interface reads the file.
void ReadDefinitions(ShipUIInfoList& list, const char* text)
{
    LuaConfig config("");
    // The names have to be bound before the text runs, because a name that Lua does not know
    // evaluates to nil and the entry would lose its commandID.
    ShipUIInfoList::BindCommandUIEnums(config);
    // A failed ASSERT leaves this helper only; the calling test goes on with a list that has
    // loaded nothing.
    ASSERT_TRUE(config.RunString(text, false)) << text;
    list.LoadCustomCommandUIDefs(config);
}

TEST(ShipCommandSummary, DefinitionsFileAndItsBadForms)
{
    ShipUIInfoList list;
    ReadDefinitions(list, R"(CustomCommandDefinitions = {
        { commandID = INFO_CMD_Move, activateButtonName = "btnMove", rightClickDisplayName = "Move" },
        { commandID = INFO_CMD_Attack, rightClickDisplayName = "", mainUIDefine = MUI_AttackCommand },
        { commandID = 121, rightClickDisplayName = "past the table" },
        { commandID = -4, rightClickDisplayName = "negative" },
        { rightClickDisplayName = "no id" },
        { commandID = INFO_CMD_Scuttle, availableByDefault = 1, rightClickDisplayName = "Scuttle" },
        { commandID = INFO_CMD_Move, rightClickDisplayName = "Move there" },
    })");
    // The second entry for the move command has no activateButtonName, yet the name from the first
    // is still there. A later entry therefore replaces just the fields it gives and does not reset
    // the others.
    EXPECT_EQ(list.def(INFO_CMD_Move).activateButtonName, "btnMove");
    ASSERT_NE(list.getRCMenuDisplayName(INFO_CMD_Move), nullptr);
    EXPECT_EQ(std::wstring(list.getRCMenuDisplayName(INFO_CMD_Move)), L"Move there") << "a later entry overwrites";
    EXPECT_EQ(list.def(INFO_CMD_Move).mainUIDefine, -1);
    EXPECT_EQ(list.getRCMenuDisplayName(INFO_CMD_Attack), nullptr) << "an empty text has no row";
    // The entry with the empty text is still loaded; the text merely yields no display name. 7 is
    // the number bound to MUI_AttackCommand, and the gate test below disables the attack command
    // by it.
    EXPECT_EQ(list.def(INFO_CMD_Attack).mainUIDefine, 7);
    // The file gives the number 1 here, not a Lua boolean, and it has to be read as true.
    EXPECT_TRUE(list.def(INFO_CMD_Scuttle).availableByDefault);
    EXPECT_EQ(list.getRCMenuDisplayName(121), nullptr);
    EXPECT_EQ(list.getRCMenuDisplayName(120), nullptr);
    // The entries with the ids 121 and -4 and the one without an id must not land anywhere in the
    // table, so every index is searched for a text, not just the neighbours of the bad ids.
    for (uint32_t i = 0; i < static_cast<uint32_t>(INFO_TaskbarTypes_MAX); ++i)
        if (i != INFO_CMD_Move && i != INFO_CMD_Scuttle && list.getRCMenuDisplayName(i) != nullptr)
            ADD_FAILURE() << "a skipped entry reached index " << i;

    ShipUIInfoList none;
    ReadDefinitions(none, "SomethingElse = {}");
    EXPECT_EQ(none.getRCMenuDisplayName(INFO_CMD_Move), nullptr) << "no table: every default";
    EXPECT_EQ(none.def(INFO_CMD_Move).mainUIDefine, -1);
    ShipUIInfoList notTable;
    // Here the name exists but holds a number; it has to be treated like a missing table, with
    // every definition left at its default.
    ReadDefinitions(notTable, "CustomCommandDefinitions = 5");
    EXPECT_EQ(notTable.def(INFO_CMD_Move).mainUIDefine, -1);
}

TEST(ShipCommandSummary, ADisabledGateDropsTheReportMasksIncluded)
{
    ShipUIInfoList list;
    ReadDefinitions(list, R"(CustomCommandDefinitions = {
        { commandID = INFO_CustomStart + 2, mainUIDefine = MUI_CustomCommand },
        { commandID = INFO_CMD_Attack, mainUIDefine = MUI_AttackCommand },
    })");
    // Static, so that the lambda below can read it without a capture and the test can switch the
    // disabled number while the hook stays in place.
    static uint32_t s_disabled = 45;
    // The hook is asked with the definition's mainUIDefine, not with the command index. That is
    // why the definitions are loaded first, and why 45 blocks the custom command while the attack
    // command, with 7, still gets through.
    ShipUIInfoList::s_commandEnabled = [](uint32_t command) { return command != s_disabled; };
    list.AddShipCommandInfo(INFO_CustomStart + 2, 1, 2, false, true, false, false);
    EXPECT_FALSE(list.anyUnitsCanUseCommand(INFO_CustomStart + 2));
    EXPECT_EQ(list.customMask(), 0u) << "not even the mask";
    list.AddShipCommandInfo(INFO_CMD_Attack, -1, -1, false, false, false, false);
    EXPECT_TRUE(list.anyUnitsCanUseCommand(INFO_CMD_Attack)) << "its gate is enabled";
    s_disabled = 7;
    list.AddShipCommandInfo(INFO_CMD_Attack, -1, -1, false, false, false, false);
    // The report made while 7 was disabled was dropped, so the count stays at 1. What had been
    // summed before the gate closed is kept.
    EXPECT_EQ(list.info(INFO_CMD_Attack).inactiveCount, 1u);
    // The hook is static and shared by every list, so leaving it set would filter the reports of
    // the tests that follow.
    ShipUIInfoList::s_commandEnabled = nullptr;
}

TEST(ShipCommandSummary, ButtonsFollowTheSummary)
{
    struct Case {
        const char* what;
        bool byDefault;
        std::vector<Report> reports;
        // The states expected after the update: visible if something was reported or the command
        // is always shown, enabled if a ship can use it, pressed if one is running it, selected if
        // a report was highlighted.
        bool visible, enabled, pressed, selected;
    };
    const Case cases[] = {
        {"nothing selected, not always shown", false, {}, false, true, false, false},
        {"nothing selected, always shown: shown disabled", true, {}, true, false, false, false},
        {"one of two unable: enabled", false, {{1, -1, -1, false, false, true, false}, {1, -1, -1, false, false, false, false}},
         true, true, false, false},
        {"both unable: disabled", false, {{1, -1, -1, false, false, true, false}, {1, -1, -1, false, false, true, false}},
         true, false, false, false},
        {"running: pressed, highlighted: selected", false, {{1, -1, -1, false, true, false, true}}, true, true, true, true},
    };
    for (const Case& c : cases) {
        ShipUIInfoList list;
        UI::NewButton button(nullptr, "btnAttack", false);
        // The list gets the address of a button that lives in this loop pass, which is why both
        // are created anew for every row.
        list.def(INFO_CMD_Attack).button = &button;
        list.def(INFO_CMD_Attack).availableByDefault = c.byDefault;
        for (const Report& r : c.reports)
            list.AddShipCommandInfo(r.id, r.cooldown, r.duration, r.hide, r.active, r.unavailable, r.highlighted);
        list.SetStateOfInfoButtons();
        EXPECT_EQ(button.m_visible, c.visible) << c.what;
        // The enabled state is compared for visible buttons only, so the value in the first row,
        // where the button is hidden, is not checked.
        if (c.visible) {
            EXPECT_EQ(button.GetEnabled(), c.enabled) << c.what;
        }
        EXPECT_EQ(button.IsPressed(), c.pressed) << c.what;
        EXPECT_EQ(button.m_selected, c.selected) << c.what;
    }
}

// ---- grouping ----

using Data = UI::NewTaskbar::ShipUISelectionData;
using Grouping = UI::NewTaskbar::Grouping;

// Stand-ins for the world's objects: grouping only compares their addresses.
char g_objects[64];
// The three helpers use separate parts of the array: squadrons from 0, batches from 20 and strike
// groups from 40. Indices for the first two have to stay below 20, or objects of different kinds
// would share an address. The pointers must never be dereferenced.
Squadron* Sq(int i) { return reinterpret_cast<Squadron*>(&g_objects[i]); }
ShipBatch* Batch(int i) { return reinterpret_cast<ShipBatch*>(&g_objects[20 + i]); }
StrikeGroup* Strike(int i) { return reinterpret_cast<StrikeGroup*>(&g_objects[40 + i]); }

// Builds the entry of one squadron as a snapshot would hold it before grouping. A buildBatch above
// 1 makes it a batched squadron, -1 for batch or strike leaves that pointer null, and a health of
// 0 stands for a dead batch.
Data Entry(uint32_t id, uint32_t type, int32_t buildBatch, int batch = -1, int strike = -1, float health = 100.0f)
{
    Data d;
    d.m_typeId = type;
    d.m_own = true;
    d.m_ids = {id};
    // Squadron addresses repeat every 20 ids, so the ids within one test must stay in a range of
    // 20 to get distinct squadrons.
    d.m_squadron = Sq(static_cast<int>(id % 20));
    d.m_buildBatch = buildBatch;
    d.m_batched = buildBatch > 1;
    d.m_kind = d.m_batched ? UI::NewTaskbar::KIND_Batch : UI::NewTaskbar::KIND_Single;
    d.m_batch = batch >= 0 ? Batch(batch) : nullptr;
    d.m_strikeGroup = strike >= 0 ? Strike(strike) : nullptr;
    d.m_batchHealth = health;
    return d;
}

TEST(TaskbarGrouping, SelectionsGroupByTypeBatchAndStrikeGroup)
{
    struct Expect {
        // In the table below 1 is a single squadron, 3 a single batch and 4 several batches merged
        // into one group.
        int32_t kind;
        size_t ids;
        // How many batches were merged: batch 0 with ids 1 and 2 and batch 1 with ids 3 and 4
        // become one group with four ids and a count of 2. Unmerged groups have 1.
        int32_t groupCount;
    };
    struct Case {
        const char* what;
        std::vector<Data> entries;
        std::vector<Expect> groups;
        // The mode written by the grouping: 0 when one group results, 2 when a single type is
        // split into its members, and 5 in the other rows that end with several groups.
        int32_t mode;
    };
    const Case cases[] = {
        {"one squadron of a type built one at a time", {Entry(1, 10, 1)}, {{1, 1, 1}}, 0},
        {"three such squadrons: one group of the type, split into its members",
         {Entry(1, 10, 1), Entry(2, 10, 1), Entry(3, 10, 1)}, {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, 2},
        {"two squadrons of one batch", {Entry(1, 11, 3, 0), Entry(2, 11, 3, 0)}, {{3, 2, 1}}, 0},
        {"two batches alone stay two", {Entry(1, 11, 3, 0), Entry(2, 11, 3, 0), Entry(3, 11, 3, 1), Entry(4, 11, 3, 1)},
         {{3, 2, 1}, {3, 2, 1}}, 5},
        {"beside another type the batches merge",
         {Entry(1, 11, 3, 0), Entry(2, 11, 3, 0), Entry(3, 11, 3, 1), Entry(4, 11, 3, 1), Entry(5, 10, 1)},
         {{4, 4, 2}, {1, 1, 1}}, 5},
        {"a strike group of three types, split again by type and batch",
         {Entry(1, 10, 1, -1, 0), Entry(2, 12, 1, -1, 0), Entry(3, 11, 3, 2, 0)}, {{1, 1, 1}, {1, 1, 1}, {3, 1, 1}}, 5},
        {"a dead batched squadron is left out", {Entry(1, 11, 3, 0, -1, 0.0f), Entry(2, 10, 1)}, {{1, 1, 1}}, 0},
    };
    for (const Case& c : cases) {
        // The grouping rewrites the list in place, merging and removing entries, so each row works
        // on a copy of its own.
        Grouping list(c.entries.begin(), c.entries.end());
        int32_t mode = 0;
        const int32_t n = UI::NewTaskbar::BuildGroupingFromSelection(list, true, true, true, 0, mode);
        ASSERT_EQ(n, static_cast<int32_t>(c.groups.size())) << c.what;
        // Both the returned number and the list's length have to match before the loop below,
        // which advances an iterator without testing for the end.
        ASSERT_EQ(list.size(), c.groups.size()) << c.what;
        auto it = list.begin();
        for (const Expect& e : c.groups) {
            EXPECT_EQ(it->m_kind, e.kind) << c.what;
            EXPECT_EQ(it->m_ids.size(), e.ids) << c.what;
            EXPECT_EQ(it->m_groupCount, e.groupCount) << c.what;
            ++it;
        }
        EXPECT_EQ(mode, c.mode) << c.what;
    }
}

TEST(TaskbarGrouping, ChangeTestComparesTypesOwnershipIdsAndStrikeGroups)
{
    // Two entries, so that changes at the front and at the back are both covered and one group can
    // be removed without emptying the list.
    const Grouping base{Entry(1, 10, 1), Entry(2, 11, 1)};
    struct Case {
        const char* what;
        void (*change)(Grouping&);
        bool differs;
    };
    const Case cases[] = {
        {"the same", [](Grouping&) {}, false},
        {"a kind, count or ally flag alone", [](Grouping& g) {
             // These three fields are left out of the comparison: a grouping that differs from the
             // one shown in nothing else counts as unchanged.
             g.front().m_kind = 4;
             g.front().m_groupCount = 3;
             g.front().m_allied = true;
         }, false},
        {"another type", [](Grouping& g) { g.front().m_typeId = 99; }, true},
        {"another owner", [](Grouping& g) { g.back().m_own = false; }, true},
        {"ids in another order", [](Grouping& g) { g.front().m_ids = {1, 5}; }, true},
        {"another strike group", [](Grouping& g) { g.front().m_strikeGroup = Strike(3); }, true},
        {"one group fewer", [](Grouping& g) { g.pop_back(); }, true},
    };
    for (const Case& c : cases) {
        Grouping changed = base;
        c.change(changed);
        EXPECT_EQ(UI::NewTaskbar::GroupingsDiffer(base, changed), c.differs) << c.what;
    }
}

TEST(TaskbarGrouping, PagingAndButtonScale)
{
    // The arguments are offset, page size and number of groups. With 30 groups and pages of 12 the
    // last offset is 30 - 12 = 18; with fewer groups than a page holds it is 0, never negative.
    EXPECT_EQ(UI::NewTaskbar::ClampOffset(24, 12, 30), 18) << "the last page is full";
    EXPECT_EQ(UI::NewTaskbar::ClampOffset(5, 12, 4), 0);
    // 12 + 12 would be 24, which is cut back to 18 so that the last page stays full.
    EXPECT_EQ(UI::NewTaskbar::NextOffset(12, 12, 30), 18);
    EXPECT_EQ(UI::NewTaskbar::NextOffset(0, 12, 30), 12);
    EXPECT_EQ(UI::NewTaskbar::PrevOffset(5, 12, 30), 0);
    // Going back subtracts a full page from the clamped offset, so the way back from 18 leads to 6
    // and not to the 12 it was reached from.
    EXPECT_EQ(UI::NewTaskbar::PrevOffset(18, 12, 30), 6);
    struct Case {
        int32_t groups;
        float scale;
        int32_t arrange;
    };
    // The rows sit on both sides of each limit: up to 10 groups use scale 2.0, 11 to 23 use 1.3,
    // and from 24 on it is 1.0, with the arrangement going from 2 to 3 to 4.
    for (const Case& c : {Case{1, 2.0f, 2}, Case{10, 2.0f, 2}, Case{11, 1.3f, 3}, Case{23, 1.3f, 3}, Case{24, 1.0f, 4},
                          Case{60, 1.0f, 4}}) {
        float scale = 0.0f;
        int32_t arrange = 0;
        UI::NewTaskbar::ButtonScaleFor(60, c.groups, scale, arrange);
        EXPECT_EQ(scale, c.scale) << c.groups;
        EXPECT_EQ(arrange, c.arrange) << c.groups;
    }
}

// ---- the taskbar's own state ----

TEST(Taskbar, HighlightingAGroupTwiceLeavesNothingAndTwoGroupsAddUp)
{
    UI::NewTaskbar taskbar("NewTaskbar");
    std::vector<uint32_t> first{1, 2, 3}, second{7, 8};
    taskbar.HighlightShips(first);
    // All three ids are lit already, so the second call takes them out again instead of adding
    // them twice.
    taskbar.HighlightShips(first);
    EXPECT_TRUE(taskbar.highlighted().empty());
    taskbar.HighlightShips(first);
    taskbar.HighlightShips(second);
    EXPECT_EQ(taskbar.highlighted(), (std::vector<uint32_t>{1, 2, 3, 7, 8}));
    std::vector<uint32_t> part{2, 9};
    taskbar.HighlightShips(part);
    // Id 2 was lit and 9 was not. The lit one is taken out of its old place and the whole group is
    // appended, which is why 2 now comes after 8. The comparison covers the order too.
    EXPECT_EQ(taskbar.highlighted(), (std::vector<uint32_t>{1, 3, 7, 8, 2, 9})) << "a partly lit group is lit whole, once";
}

// Takes the place of the player's profile: present answers whether there is one, phase is its
// current value, and stored keeps every saved value in order, so that saves can be counted.
struct ProfileRecord {
    bool present = true;
    int32_t phase = 0;
    std::vector<int32_t> stored;
};
ProfileRecord g_profile;

TEST(Taskbar, PhasesAndTheProfilesPhase)
{
    g_profile = ProfileRecord{};
    // The hooks are static and are replaced before the taskbar is created, so anything it asks of
    // the profile reaches g_profile.
    UI::NewTaskbar::s_profile.hasProfile = []() { return g_profile.present; };
    UI::NewTaskbar::s_profile.phase = []() { return g_profile.phase; };
    UI::NewTaskbar::s_profile.store = [](int32_t phase) {
        g_profile.phase = phase;
        g_profile.stored.push_back(phase);
    };
    {
        UI::NewTaskbar taskbar("NewTaskbar");
        // The constructor registers the taskbar in the static pointer, which Toggle() works
        // through, and the destructor clears it at the end of this block.
        EXPECT_EQ(UI::NewTaskbar::ms_taskbar, &taskbar);
        // The second argument decides whether the phase is saved. This call passes false, which is
        // why 7 does not show up in the stored list checked below.
        taskbar.SetPhase(7, false);
        EXPECT_EQ(taskbar.GetPhase(), 0) << "above 3 acts as 0";
        taskbar.SetPhase(-1, true);
        EXPECT_EQ(taskbar.GetPhase(), -1) << "stored as given";
        EXPECT_EQ(g_profile.stored, (std::vector<int32_t>{-1})) << "and saved";
        // Toggling starts from -1, moves up by one each time and wraps from 3 to 0. Each toggle
        // also saves, adding five values to the -1 stored before.
        int32_t expected[] = {0, 1, 2, 3, 0};
        for (int32_t next : expected) {
            UI::NewTaskbar::Toggle();
            EXPECT_EQ(taskbar.GetPhase(), next);
        }
        EXPECT_EQ(g_profile.stored, (std::vector<int32_t>{-1, 0, 1, 2, 3, 0}));
        g_profile.present = false;
        taskbar.SetPhase(2, true);
        EXPECT_EQ(g_profile.stored.size(), 6u) << "no profile, nothing saved";
    }
    EXPECT_EQ(UI::NewTaskbar::ms_taskbar, nullptr);
    UI::NewTaskbar::Toggle();  // no taskbar: nothing happens
    // Puts back the default hooks, so that a taskbar in a later test does not read or write this
    // record.
    UI::NewTaskbar::s_profile = UI::NewTaskbar::ProfileHooks{};
}

}  // namespace
