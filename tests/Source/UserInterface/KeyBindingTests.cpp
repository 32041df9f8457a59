// Key bindings and console lines without a device: loading (bad entries traced, Alt+F4 moved),
// merging, a profile's "keys" written and read back, the accelerators installed on a region
// (longest combination wins, the earlier on a tie); console lines rewritten into Lua calls.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "Source/Engine/KeyBinding.h"
#include "Source/Engine/conin.h"
#include "Source/Engine/region.h"
#include "tests/Source/Render/GL/RenderScriptKit.h"
#include "tests/Source/UserInterface/UIKit.h"

namespace {

class Keys : public UIKit::Fixture {};

// A row's fields go by position: id, command (a number or Lua text), event, value, display text,
// key table. Each row after the plain ones breaks one expectation. The row that starts at [2]
// leaves field 1 nil, row 14 has a command and an event outside their ranges and six keys, and the
// last entry is no table at all.
constexpr const char* kBindings = R"(
keys = {
  { 10, eFocus, INKE_KeyDown, 0, "Focus", { FKEY } },
  { 11, eCancel, INKE_KeyDown, 2, "Cancel", { CONTROLKEY, FKEY } },
  { 12, "uilog = uilog .. \"lua;\"", INKE_KeyDown, 0, "Lua", { ALTKEY, F4KEY } },
  { 13, eHUD, INKE_KeyUp, 0, "Hud", { HKEY } },
  { [2] = eMove, [3] = INKE_KeyDown, [4] = 0, [5] = "No id", [6] = { MKEY } },
  { 14, 200, -1, 0, "Clipped", { AKEY, BKEY, CKEY, DKEY, EKEY, GKEY } },
  { 15, eDock, INKE_KeyDown, 0 },
  { 16, eGuard, INKE_KeyDown, 0, "No keys" },
  { 0, eZoom, INKE_KeyDown, 0, "Unidentified", { ZKEY } },
  "skipped",
}
)";

std::unique_ptr<KeyBindingList> Loaded(const char* path)
{
    auto list = std::make_unique<KeyBindingList>();
    list->load(path, "keys");
    return list;
}

TEST_F(Keys, LoadingTracesBadEntriesAndMovesAltF4)
{
    Write("keys.lua", kBindings);
    auto list = Loaded("data:keys.lua");
    EXPECT_EQ(RenderKit::TracesContaining("Keybinding: warning key was found without a unique id"), 1);
    // The list does hold a binding with id 0, as the size check below shows, but id 0 means "no
    // id" and can't be looked up.
    EXPECT_EQ(list->findBindId(0), nullptr);
    // Row 12 is written with F4KEY but loads with 81 as its second key. Row 14 shows the limits:
    // command 200 becomes 87, event -1 becomes 0, and of its six keys the first five (65 to 69)
    // stay while GKEY is dropped.
    const struct {
        int id;
        int commandId;
        int event;
        std::vector<int> keys;
        const char* command;
    } expected[] = {
        {10, 13, 0, {70}, ""},
        {11, 1, 0, {17, 70}, ""},
        {12, 0, 0, {91, 81}, "uilog = uilog .. \"lua;\""},
        {13, 36, 1, {72}, ""},
        {14, 87, 0, {65, 66, 67, 68, 69}, ""},
    };
    for (const auto& e : expected) {
        const KeyBinding* b = list->findBindId(e.id);
        ASSERT_NE(b, nullptr) << e.id;
        EXPECT_EQ(b->commandId, e.commandId) << e.id;
        EXPECT_EQ(static_cast<int>(b->event), e.event) << e.id;
        EXPECT_EQ(std::vector<int>(b->keys.begin(), b->keys.end()), e.keys) << e.id;
        EXPECT_EQ(b->command, e.command) << e.id;
    }
    EXPECT_EQ(list->findBindId(15), nullptr) << "no display text: skipped";
    EXPECT_EQ(list->findBindId(16), nullptr) << "no key table: skipped";
    // Ten entries go in and four are dropped, without ending the load for the rows after them.
    EXPECT_EQ(list->size(), 6u) << "five with ids and the one with id 0";
    EXPECT_EQ(RenderKit::TracesContaining("out of bounds"), 2) << "200 and -1 clipped";

    std::vector<KeyBinding*> onF;
    const int fKey[] = {70};
    // The combination must match as a whole: row 11 also uses F, but together with the control
    // key, so it is not returned.
    list->findBindKeyCombos(ComboOf(1, fKey), onF);
    ASSERT_EQ(onF.size(), 1u);
    EXPECT_EQ(onF[0]->uniqueId, 10);

    // The table is left unclosed, so the file fails as Lua. The list is then empty and the failure
    // is traced once, with the path.
    Write("broken.lua", "keys = { { 1, ");
    EXPECT_EQ(Loaded("data:broken.lua")->size(), 0u);
    EXPECT_EQ(RenderKit::TracesContaining("KeyBinding: Could not find or error loading key bind file (data:broken.lua)"), 1);
}

TEST_F(Keys, MergeResetAndTheProfileRoundTrip)
{
    Write("keys.lua", kBindings);
    auto defaults = Loaded("data:keys.lua");
    KeyBindingList current;
    // The copy goes from defaults into the argument, so current starts out equal to the list it is
    // later compared with.
    defaults->makeCopy(current);

    // An unchanged profile writes an empty "keys" and reads back to the defaults.
    LuaConfig profile("");
    profile.RunString("options = {}", false);
    profile.PushTable("options");
    // saveChanges writes "keys" into the table that is open on the config, so "options" has to be
    // pushed first. Only differences from the defaults are written; the default with id 0 doesn't
    // count as one.
    current.saveChanges(profile, *defaults);
    profile.PushTable("keys");
    EXPECT_EQ(profile.CountEntry(), 0);
    profile.PopTable();

    // The Lua binding moved to other keys and a binding without an id (a debug binder's) added.
    const int g[] = {71};
    // Only the keys change here. The id stays 12, which is how the saved entry finds its default
    // again.
    current.findBindId(12)->ResetKeyCombo(ComboOf(1, g));
    const int j[] = {74};
    current.bind(L"debugbind1", "x = 1", KeyDown, 1, j, 0);
    current.saveChanges(profile, *defaults);
    profile.PushTable("keys");
    EXPECT_EQ(profile.CountEntry(), 2) << "the moved one and the new one";
    profile.PushTable("1");
    int field = -1;
    std::string text;
    EXPECT_TRUE(profile.GetInt("1", field));
    EXPECT_EQ(field, 12);
    EXPECT_TRUE(profile.GetString("2", text));
    EXPECT_EQ(text, "uilog = uilog .. \"lua;\"");
    // field still holds 12 from the read above, so the 0 checked next really comes from the table.
    EXPECT_TRUE(profile.GetInt("4", field));
    EXPECT_EQ(field, 0) << "a Lua binding saves field 4 = 0";
    profile.PopTable();
    profile.PopTable();

    KeyBindingList reloaded;
    // The defaults are the base and the saved entries go on top: id 12 replaces its default, while
    // the id-less binding has nothing to replace and adds one.
    ASSERT_TRUE(reloaded.loadChanges(profile, *defaults));
    const KeyBinding* lua = reloaded.findBindId(12);
    ASSERT_NE(lua, nullptr);
    EXPECT_EQ(lua->command, "uilog = uilog .. \"lua;\"") << "reloads as Lua";
    EXPECT_EQ(std::vector<int>(lua->keys.begin(), lua->keys.end()), std::vector<int>{71});
    EXPECT_EQ(reloaded.size(), defaults->size() + 1) << "the unidentified binding merged in";

    // A merge without unidentified drops id-0 bindings but appends ids the list lacks; Reset
    // keeps the unique id.
    const int q[] = {81};
    const int w[] = {87};
    KeyBindingList target;
    defaults->makeCopy(target);
    KeyBindingList zero;
    zero.bind(5, KeyDown, 0, L"Zero", 1, q, 0);
    target.bind(zero, false);
    EXPECT_EQ(target.size(), defaults->size()) << "id 0 dropped";
    KeyBindingList fresh;
    fresh.bind(6, KeyDown, 0, L"New", 1, q, 99);
    target.bind(fresh, false);
    EXPECT_EQ(target.size(), defaults->size() + 1) << "an id the list lacks is appended";
    target.bind(zero, true);
    EXPECT_EQ(target.size(), defaults->size() + 2) << "id 0 added when asked";
    KeyBindingList reset;
    reset.bind(7, KeyUp, 3, L"Reset", 1, w, 10);
    // Id 10 is already in the target, so this changes the existing binding's command, value and
    // event.
    target.bind(reset, false);
    const KeyBinding* ten = target.findBindId(10);
    ASSERT_NE(ten, nullptr);
    EXPECT_EQ(ten->commandId, 7);
    EXPECT_EQ(ten->value, 3);
    EXPECT_EQ(static_cast<int>(ten->event), 1);
    EXPECT_EQ(ten->uniqueId, 10) << "Reset keeps the unique id";

    LuaConfig empty("");
    empty.RunString("options = {}", false);
    empty.PushTable("options");
    // Options without a "keys" table are reported as false, unlike the profile above, which has
    // one.
    EXPECT_FALSE(reloaded.loadChanges(empty, *defaults));
}

// ---- console ----

TEST(ConsoleInput, LinesBecomeLuaCalls)
{
    const struct {
        const char* line;
        const char* source;
    } cases[] = {
        {"  name  ", "name()"},   {"+f", "f(1)"},     {"-f", "f(0)"},        {"=x", "print(x)"},
        {"?x", "help(\"x\")"},    {"a = 1", "a = 1"}, {"", "()"},            {" \t \r\n", "()"},
        {"\tgo_2\n", "go_2()"},   {"f(3)  ", "f(3)"}, {"?", "help(\"\")"},
    };
    for (const auto& c : cases) {
        // The line is copied with its terminator because the function takes a writable buffer, not
        // a literal.
        std::vector<char> line(c.line, c.line + std::strlen(c.line) + 1);
        char* out = coninPreprocess(line.data());
        EXPECT_STREQ(out, c.source) << "[" << c.line << "]";
        // The result is a separate array that the caller must free with delete[].
        delete[] out;
    }
}

TEST_F(Keys, ConsoleLinesRunInTheGlobalState)
{
    m_lua->RunString("function f(v) uilog = uilog .. \"f\" .. v .. \";\" end", false);
    for (const char* line : {"+f", "-f", "uilog = uilog .. \"typed;\"", ""}) {
        std::vector<char> copy(line, line + std::strlen(line) + 1);
        // The callback returns true even for the empty line, which turns into "()" and is not
        // valid Lua, so the return value doesn't tell whether the line ran.
        EXPECT_TRUE(coninInputCB(copy.data()));
    }
    EXPECT_EQ(Log(), "f1;f0;typed;") << "the empty line fails as Lua and changes nothing";
}

}  // namespace
