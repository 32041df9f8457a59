// The legacy key bindings without a device: the key and command event names every binding script
// is written with, a section read from small scripts (entries without an id or a display text,
// command texts, bounded values, long combinations, Alt+F4, entries without keys), merging, and a
// script that cannot run.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "Source/Engine/KeyBinding.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace legacy_keybinding_tests {

namespace {

// The one store shared by the output handler and the tests. KeepTrace is registered as a plain
// function and has no object to write to, so the lines live in a function-local static.
std::vector<std::string>& Traces()
{
    static std::vector<std::string> lines;
    return lines;
}

// Joins the pieces of one output call into a single line, so a test can search for text that spans
// several pieces, such as a message followed by a file path. A null piece adds nothing; appending
// a null pointer to a std::string would be undefined.
void KeepTrace(const char** pieces, uint32_t count, uint32_t)
{
    std::string line;
    for (uint32_t i = 0; i < count; ++i)
        line += pieces[i] != nullptr ? pieces[i] : "";
    Traces().push_back(line);
}

// Counts lines, not occurrences: a line that holds the text twice still counts once.
int CountTraces(const std::string& part)
{
    int n = 0;
    for (const std::string& line : Traces())
        n += line.find(part) != std::string::npos ? 1 : 0;
    return n;
}

// Each test sees only its own output. The store outlives a test, so it is emptied before the
// handler is added, and the handler is removed again afterwards so that it is not registered once
// more by the next test.
class LegacyKeyBindings : public ::testing::Test {
protected:
    void SetUp() override
    {
        Traces().clear();
        dbOutputHandlerAdd(KeepTrace);
    }
    void TearDown() override { dbOutputHandlerRmv(KeepTrace); }
};

// A state holding both name sets.
struct NamedState {
    // Both name sets must be bound before a script runs, because names such as FKEY or eFocus are
    // looked up as globals while the script executes.
    NamedState() : state("legacy keys")
    {
        KeyBindingList::BindKeyDefines(state);
        KeyBindingList::BindEventEnums(state);
    }
    // Asks the script itself for a name's number: it assigns the name to the global probe and
    // reads that back. An undefined name assigns nil, which also wipes the number left by the
    // previous call, so an old value cannot pass for the new one. The checks are EXPECT because
    // gtest's ASSERT macros need a function returning void.
    double Value(const char* name)
    {
        const std::string code = std::string("probe = ") + name;
        EXPECT_TRUE(state.RunString(code.c_str(), false)) << name;
        float value = -1.0f;
        EXPECT_TRUE(state.GetFloat("probe", value)) << name << " is not defined";
        return value;
    }
    LuaConfig state;
};

// Copies the keys into a plain int vector so that count, order and codes are compared in one step.
std::vector<int> Keys(const KeyBinding& binding) { return std::vector<int>(binding.keys.begin(), binding.keys.end()); }

TEST_F(LegacyKeyBindings, KeyNamesHaveTheirCodes)
{
    NamedState names;
    // Single names.
    const struct {
        // Codes are not unique: ENTERKEY and RETURNKEY are both 13, DELETEKEY and COMMA both 46. A
        // binding therefore cannot be turned back into the name its script used.
        const char* name;
        int value;
    } singles[] = {
        {"INKE_KeyDown", 0}, {"INKE_KeyUp", 1}, {"INKE_KeyRepeat", 2}, {"BACKSPACEKEY", 8}, {"TABKEY", 9},
        {"ENTERKEY", 13}, {"RETURNKEY", 13}, {"SHIFTKEY", 16}, {"CONTROLKEY", 17}, {"ALTKEY", 18},
        {"PAUSEKEY", 19}, {"CAPSLOCKKEY", 20}, {"ESCKEY", 27}, {"SPACEKEY", 32}, {"PAGEUPKEY", 33},
        {"PAGEDOWNKEY", 34}, {"ENDKEY", 35}, {"HOMEKEY", 36}, {"ARRLEFT", 37}, {"ARRUP", 38}, {"ARRRIGHT", 39},
        {"ARRDOWN", 40}, {"PRINTKEY", 42}, {"INSERTKEY", 45}, {"DELETEKEY", 46}, {"COMMA", 46}, {"H_KEY", 72},
        {"NUMSTARKEY", 106}, {"NUMPLUSKEY", 107}, {"NUMMINUSKEY", 109}, {"NUMDOTKEY", 110},
        {"NUMSLASHKEY", 111}, {"NUMPADSLASH", 111}, {"F11KEY", 122}, {"F12KEY", 123}, {"NUMLOCKKEY", 144},
        {"SCROLLKEY", 145}, {"PLUSKEY", 187}, {"LESSTHAN", 188}, {"MINUSKEY", 189}, {"GREATERTHAN", 190},
        {"SLASHKEY", 191}, {"TILDEKEY", 192}, {"LBRACK", 219}, {"BACKSLASHKEY", 220}, {"RBRACK", 221},
        {"APOSTROPHEKEY", 222}, {"LMOUSE_BUTTON", 1}, {"RMOUSE_BUTTON", 2}, {"FLYWHEEL_UP", 3},
        {"MMOUSE_BUTTON", 4}, {"FLYWHEEL_DOWN", 5}, {"LMOUSE_DOUBLE", 6}, {"RMOUSE_DOUBLE", 7},
        {"MMOUSE_DOUBLE", 248},
    };
    for (const auto& key : singles)
        EXPECT_EQ(names.Value(key.name), key.value) << key.name;

    // Ranges: one name per key, in order.
    const char* const digits[] = {"ZERO", "ONE", "TWO", "THREE", "FOUR", "FIVE", "SIX", "SEVEN", "EIGHT", "NINE"};
    // The digit row starts at 48 and the numeric pad at 96, so THREEKEY is 51 while NUMPAD3 is 99.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(names.Value((std::string(digits[i]) + "KEY").c_str()), 48 + i) << digits[i];
        EXPECT_EQ(names.Value(("NUMPAD" + std::to_string(i)).c_str()), 96 + i) << i;
    }
    // A letter's code is its uppercase ASCII value, 65 for AKEY up to 90 for ZKEY.
    for (char c = 'A'; c <= 'Z'; ++c)
        EXPECT_EQ(names.Value((std::string(1, c) + "KEY").c_str()), c) << c;
    // F1KEY is 112 and F10KEY 121; F11KEY and F12KEY carry on at 122 and 123 in the list above.
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(names.Value(("F" + std::to_string(i) + "KEY").c_str()), 111 + i) << i;

    // The other edition's semicolon key is not a name here.
    EXPECT_TRUE(names.state.RunString("probe = SCOLONKEY", false));
    // Reading an undefined global is no error in Lua, so the script runs and only the type of
    // probe shows that the name is missing.
    EXPECT_NE(names.state.GetType("probe"), LuaConfig::LT_Number);
}

TEST_F(LegacyKeyBindings, EventNamesHaveTheirIds)
{
    NamedState names;
    // The position in the array is the expected id; the null at index 0 makes eCancel land on 1.
    const char* const byId[] = {
        nullptr, "eCancel", "eCancelOrders", "eCancelGroup", "eFocusHome", "eTacticalOverlay", "eScuttle",
        "ePreviousTactic", "eNextTactic", "eMove", "eHarvest", "eGuard", "eResearchManager", "eFocus",
        "eSelectAllVisible", "eDock", "eNextFocus", "ePreviousFocus", "eSubtitleOk", "eBuildManager",
        "eLaunchManager", "eMenu", "eGroup", "eSelectGroup", "eShiftModifier", "eControlModifier",
        "eFocusModifier", "eWaypoint", "eDelete", "eZoom", "eWaypointMode", "eSensorsManager", "eSwitchPlayer",
        "eScriptReload", "eShipScriptReload", "eParade", "eHUD", "eQuickSave", "eQuickLoad",
        "eQuickSaveDeterministic", "eQuickLoadDeterministic", "eRestartLevel", "eScreenShot", "eChat", "ePause",
        "eTactics", "eHyperspace", "eSensorPing", "eRepair", "eSpecialAttack", "eRallyPoint", "eRallyObject",
        "eRetire", "eDropMinesInstant", "eMoveAttack", "eMilitary", "eTurboEnable", "eNISTest",
        "eFlightManeuverTest", "eWeaponNext", "eWeaponLeft", "eWeaponRight", "eWeaponDown", "eWeaponUp",
        "eWeaponsFire", "eWeaponCentre", "eRenderToggle", "eSuperTurbo", "eDefenseField", "eCloak", "eCapture",
        "eDeployMines", "eFiltersToggle", "eTempWaypoint", "eExit", "eCameraDump",
    };
    // 75 names plus the null. A forgotten comma would merge two neighbouring literals and shift
    // the later ids, and this stops the build instead.
    static_assert(sizeof(byId) / sizeof(byId[0]) == 76);
    for (int id = 1; id <= 75; ++id)
        EXPECT_EQ(names.Value(byId[id]), id) << byId[id];
    // The other edition's later commands are not names here.
    for (const char* name : {"eKamikaze", "eStance", "eAttack"}) {
        EXPECT_TRUE(names.state.RunString((std::string("probe = ") + name).c_str(), false));
        EXPECT_NE(names.state.GetType("probe"), LuaConfig::LT_Number) << name;
    }
}

// An entry's fields are, in order: unique id, command id or command text, event, value, display
// text, key table. The third entry starts at [2] and so has no id; the last is a string where a
// table is expected.
constexpr const char* kSection = R"lua(
keys = {
  { 1, eFocus, INKE_KeyDown, 3, "Focus", { FKEY } },
  { 2, "UI_Toggle()", INKE_KeyUp, 9, "Lua", { CONTROLKEY, LKEY } },
  { [2] = eMove, [3] = INKE_KeyDown, [4] = 0, [5] = "No id", [6] = { MKEY } },
  { 3, eDock, INKE_KeyDown, 0 },
  { 4, 99, 7, 0, "Clipped", { AKEY, BKEY, CKEY, DKEY, EKEY, GKEY } },
  { 5, -4, -1, 0, "Below", { BKEY } },
  { 6, eGuard, INKE_KeyDown, 0, "No keys" },
  { 7, eExit, INKE_KeyDown, 0, "Quit", { ALTKEY, F4KEY } },
  { 8, eDelete, INKE_KeyDown, 0, "Comma", { COMMA } },
  "not a table",
}
)lua";

TEST_F(LegacyKeyBindings, ASectionIsReadEntryByEntry)
{
    NamedState names;
    ASSERT_TRUE(names.state.RunString(kSection, false));
    KeyBindingList list;
    list.load(names.state, "keys");

    EXPECT_EQ(CountTraces("Keybinding: warning key was found without a unique id"), 1);
    EXPECT_EQ(CountTraces("Keybinding: warning key was found without a localizer Id"), 1);
    EXPECT_EQ(list.findBindId(3), nullptr) << "no display text: skipped";
    EXPECT_EQ(list.findBindId(6), nullptr) << "no key table: not bound";
    // The numbers come from the name tables: FKEY is 70, CONTROLKEY and LKEY are 17 and 76. In
    // entry 4 the sixth key, GKEY (71), is dropped. In entry 7 the script's 18 and 115 are
    // replaced by 91 and 81.
    const struct {
        int id;
        int commandId;
        int event;
        int value;
        std::vector<int> keys;
        const char* command;
    } expected[] = {
        {1, 13, 0, 3, {70}, ""},
        {2, 0, 1, 0, {17, 76}, "UI_Toggle()"},   // a command text ignores key 4
        {4, 76, 3, 0, {65, 66, 67, 68, 69}, ""},  // bounded to 76 and 3; the first five keys
        {5, 0, 0, 0, {66}, ""},                   // bounded to 0
        {7, 74, 0, 0, {91, 81}, ""},              // Alt+F4 becomes 91 + Q
        {8, 28, 0, 0, {46}, ""},                  // COMMA is the delete key's code
    };
    // Ten entries go in and six come out: the one without an id, ids 3 and 6, and the string leave
    // no binding.
    ASSERT_EQ(list.size(), sizeof(expected) / sizeof(expected[0]));
    for (const auto& e : expected) {
        const KeyBinding* b = list.findBindId(e.id);
        // ASSERT rather than EXPECT, since the pointer is dereferenced on the next lines.
        ASSERT_NE(b, nullptr) << e.id;
        EXPECT_EQ(b->commandId, e.commandId) << e.id;
        EXPECT_EQ(static_cast<int>(b->event), e.event) << e.id;
        EXPECT_EQ(b->value, e.value) << e.id;
        EXPECT_EQ(Keys(*b), e.keys) << e.id;
        EXPECT_EQ(b->command, e.command) << e.id;
    }
    // One trace per bounded number: two from entry 4 and two from entry 5. Dropping the sixth key
    // is not reported with this text.
    EXPECT_EQ(CountTraces("out of bounds"), 4) << "99, 7, -4 and -1 bounded";
}

// The last argument of bind is the unique id, and merging matches on that alone. Command ids and
// keys may repeat between bindings.
TEST_F(LegacyKeyBindings, MergingResetsByIdAndAppendsTheRest)
{
    const int f[] = {70};
    const int g[] = {71};
    const int h[] = {72};
    KeyBindingList mine;
    mine.bind(13, KeyDown, 0, L"Focus", 1, f, 1);

    KeyBindingList other;
    other.bind(13, KeyUp, 2, L"Focus again", 1, g, 1);
    other.bind(9, KeyDown, 0, L"Move", 1, h, 2);
    mine.bind(other, true);
    ASSERT_EQ(mine.size(), 2u);
    // The reset happens in place: id 1 stays at index 0 and takes over key 71, event 1 and value
    // 2.
    EXPECT_EQ(Keys(mine.at(0)), std::vector<int>{71}) << "id 1 reset from the other list";
    EXPECT_EQ(static_cast<int>(mine.at(0).event), 1);
    EXPECT_EQ(mine.at(0).value, 2);
    EXPECT_EQ(mine.at(1).uniqueId, 2) << "an id this list lacks is appended";

    // Id 0 means no id, so it must match nothing. Were it treated as an ordinary id, the three
    // would overwrite one another and the list would end with 3 bindings instead of 5.
    KeyBindingList unidentified;
    unidentified.bind(9, KeyDown, 0, L"One", 1, f, 0);
    unidentified.bind(10, KeyDown, 0, L"Two", 1, g, 0);
    unidentified.bind(11, KeyDown, 0, L"Three", 1, h, 0);
    mine.bind(unidentified, true);
    ASSERT_EQ(mine.size(), 5u) << "every binding of id 0 is appended";
    // Appended bindings keep their order: commands 9, 10 and 11 at indices 2, 3 and 4. Command 9
    // is already held by id 2, which does not prevent the append.
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(mine.at(2 + i).uniqueId, 0);
        EXPECT_EQ(mine.at(2 + i).commandId, static_cast<int>(9 + i));
    }
}

TEST_F(LegacyKeyBindings, TheShippedKeysAreReadWhole)
{
    KeyBindingList list;
    list.load(LEGACY_DATA_FOLDER "/locale/English/scripts/keybindings.lua", "keys");
    EXPECT_EQ(list.size(), 40u);
    EXPECT_EQ(CountTraces("Keybinding: warning"), 0);
    EXPECT_EQ(CountTraces("out of bounds"), 0);
    EXPECT_EQ(CountTraces("Duplicate keybinding"), 0);
    // Together with the size of 40 this proves that each id from 1 to 40 occurs exactly once and
    // that no other id exists.
    for (uint32_t id = 1; id <= 40; ++id)
        EXPECT_NE(list.findBindId(static_cast<int32_t>(id)), nullptr) << id;
    const KeyBinding* quit = list.findBindId(26);
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->commandId, 74);
    EXPECT_EQ(Keys(*quit), (std::vector<int>{91, 81})) << "Alt+F4 moved";
    // Command 22 is eGroup, bound to CONTROLKEY (17) with THREEKEY (51); the value 3 carries the
    // group's number.
    const KeyBinding* group = list.findBindId(25);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->commandId, 22);
    EXPECT_EQ(group->value, 3);
    EXPECT_EQ(Keys(*group), (std::vector<int>{17, 51}));
    // The wheel's notches zoom: away from the user (key 3) in, towards (key 5) out.
    // The modifiers tell the interface their key going down (value 0) and coming up (1).
    const struct {
        // Commands 24, 25 and 26 are the shift, control and focus modifiers on keys 16, 17 and 18.
        // Alt on its own stays 18; the replacement by 91 is seen only in its combination with F4.
        int32_t id;
        int32_t command;
        int event;  // 0 down, 1 up
        int key;
        int32_t value;
    } single[] = {
        {27, 29, 0, 3, 1},  {28, 29, 0, 5, 0},  {29, 24, 0, 16, 0}, {30, 24, 1, 16, 1},
        {31, 25, 0, 17, 0}, {32, 25, 1, 17, 1}, {33, 26, 0, 18, 0}, {34, 26, 1, 18, 1},
    };
    for (const auto& row : single) {
        const KeyBinding* binding = list.findBindId(row.id);
        ASSERT_NE(binding, nullptr) << row.id;
        EXPECT_EQ(binding->commandId, row.command) << row.id;
        EXPECT_EQ(static_cast<int>(binding->event), row.event) << row.id;
        EXPECT_EQ(binding->value, row.value) << row.id;
        EXPECT_EQ(Keys(*binding), (std::vector<int>{row.key})) << row.id;
    }
    // The quick save and load keys, the playback speed's three steps on one event, and the
    // interface's cancel (event 1) on Backspace, Escape being the menu's.
    struct Bound {
        int32_t id, command, value;
        std::vector<int> keys;
    };
    // Keys 116 and 120 are F5KEY and F9KEY. Command 56, eTurboEnable, is told apart by value
    // alone: 4 on the pad's plus, 1 on its minus, 2 on its star.
    const Bound bound[] = {{35, 37, 0, {116}}, {36, 38, 0, {120}}, {37, 56, 4, {107}}, {38, 56, 1, {109}},
                           {39, 56, 2, {106}}, {40, 1, 0, {8}}};
    for (const Bound& b : bound) {
        // Adds the id to every failure message in this pass, so the checks below need not repeat
        // it.
        SCOPED_TRACE(b.id);
        const KeyBinding* binding = list.findBindId(b.id);
        ASSERT_NE(binding, nullptr);
        EXPECT_EQ(binding->commandId, b.command);
        EXPECT_EQ(binding->value, b.value);
        EXPECT_EQ(Keys(*binding), b.keys);
    }

    // The same script holds a second table, loaded by name into a list of its own; its single
    // binding carries a command text.
    KeyBindingList frontEnd;
    frontEnd.load(LEGACY_DATA_FOLDER "/locale/English/scripts/keybindings.lua", "fekeys");
    ASSERT_EQ(frontEnd.size(), 1u);
    EXPECT_EQ(frontEnd.at(0).command, "UI_ExitApp()");
}

TEST_F(LegacyKeyBindings, SavingWritesNoUnchangedDefaultWithoutAnId)
{
    const int f[] = {70};
    const int g[] = {71};
    KeyBindingList defaults;
    defaults.bind(13, KeyDown, 0, L"Focus", 1, f, 0);
    defaults.bind(9, KeyDown, 0, L"Move", 1, g, 5);
    KeyBindingList current;
    // The argument is the target: current receives the defaults and is then left untouched, so
    // there is no change to save.
    defaults.makeCopy(current);

    LuaConfig profile("profile");
    current.saveChanges(profile, defaults);
    // The keys table is written even when it has no entries.
    ASSERT_EQ(profile.GetType("keys"), LuaConfig::LT_Table);
    profile.PushTable("keys");
    EXPECT_EQ(profile.CountEntry(), 0) << "neither the id-0 default nor the unchanged one is written";
    // Closes the table opened for counting before the profile is read again below.
    profile.PopTable();

    KeyBindingList reloaded;
    ASSERT_TRUE(reloaded.loadChanges(profile, defaults));
    // The profile holds no entries, so both bindings come from the defaults. A saved copy of the
    // id-0 binding could not be matched to its default and would risk being added as a third.
    EXPECT_EQ(reloaded.size(), 2u) << "reading the profile back adds no second copy";
}

TEST_F(LegacyKeyBindings, AScriptThatCannotRunLeavesTheListEmpty)
{
    const std::string path = ::testing::TempDir() + "legacy_broken_keys.lua";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before load opens it. The unclosed braces make the text a syntax error.
    std::ofstream(path) << "keys = { { 1, ";
    KeyBindingList list;
    list.load(path.c_str(), "keys");
    EXPECT_EQ(list.size(), 0u);
    EXPECT_EQ(CountTraces("KeyBinding: Could not find or error loading key bind file (" + path + ")"), 1);
}

}  // namespace

}  // namespace legacy_keybinding_tests
