/*
 * Runs small Lua scripts in a LuaConfig, saves their globals to text, compares that text byte for
 * byte, and loads it back to see that the values survive. A save runs between StartSave and
 * EndSave, with SaveVar or SaveAll writing in between; nearly all tests go through the fixture's
 * Save, which holds that order and hands back the bytes as a string. Expected texts are spelled
 * with plain newlines and passed through Crlf before the comparison. The later tests cover saving
 * to a disk file, tables that lead back to themselves, and how Load treats empty, refused and
 * broken input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/FileIO/RamStream.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/Cross/LuaConfig/LuaConfigSave.h"
#include "tests/src/Shared/Cross/LuaConfig/LuaConfigTestSupport.h"

namespace {

using LuaConfigTest::StackHeight;

// Lines ending in "\n" here are written with "\r\n".
std::string Crlf(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        // The '\r' goes in ahead of the '\n', so "n = 3\n" becomes "n = 3\r\n". Text that already
        // holds "\r\n" would come out as "\r\r\n", which is why expected texts must use a bare
        // '\n'.
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// Save is the shared path: SaveVarText feeds it a state built from a script, and Reload feeds it a
// state built from saved text. Both helpers create their own LuaConfig, so a global set by one
// case cannot leak into the next.
class LuaConfigSaveTest : public LuaConfigTest::Fixture {
protected:
    // The text SaveVar writes for global `name` after running `script`.
    std::string SaveVarText(const std::string& script, const char* name, bool indent, bool sorted)
    {
        LuaConfig config("Save");
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and
        // cannot be used in a function that returns a string.
        EXPECT_TRUE(config.RunString(script.c_str(), false)) << script;
        return Save(config, [&](LuaConfig& c) { EXPECT_TRUE(c.SaveVar(name, 0, indent, sorted)); });
    }
    // Write is any callable taking LuaConfig&. It runs while the save is open and has to leave the
    // Lua stack at the height it found.
    template <class Write>
    std::string Save(LuaConfig& config, Write write)
    {
        RamStream stream;
        stream.Open(0);
        EXPECT_TRUE(config.StartSave(&stream));
        {
            // The inner block ends before EndSave, so a height mismatch is pinned on the write
            // callback and not on closing the save.
            StackHeight height(config, "saving");
            write(config);
        }
        EXPECT_TRUE(config.EndSave());
        // The length is given explicitly, so the result does not depend on a terminating zero in
        // the buffer. A callback that wrote nothing yields "", which SkippedVariables compares
        // against.
        return std::string(reinterpret_cast<const char*>(stream.GetBuffer()), stream.GetLen());
    }
    // Loads `text` into a fresh state and saves `name` sorted: the values, in one canonical text.
    std::string Reload(const std::string& text, const char* name)
    {
        LuaConfig config("Reload");
        RamStream stream;
        stream.Open(0);
        stream.Write(text.data(), static_cast<uint32_t>(text.size()));
        // A true result alone does not prove that the text was read, since Load also returns true
        // for an empty stream. The comparison of the saved result with the expected text is what
        // shows that the values arrived.
        EXPECT_TRUE(config.Load(&stream, 0)) << text;
        // Sorting makes the result independent of the table's walk order, so two states with equal
        // values give equal text. A name that did not load leaves no text here and shows up as a
        // mismatch in the caller.
        return Save(config, [&](LuaConfig& c) { c.SaveVar(name, 0, true, true); });
    }
};

TEST_F(LuaConfigSaveTest, GoldenTexts)
{
    // The script is run, global `name` is saved with the two flags, and `text` is the result
    // expected before Crlf. Without indent the lines stay separate but lose their leading spaces.
    struct Case {
        const char* script;
        const char* name;
        bool indent;
        bool sorted;
        const char* text;
    };
    // The rules pinned here: whole numbers are written plain, others with five decimals (2.5 gives
    // 2.50000); {1, 2, 3} drops its keys while {[0] = 1, [1] = 2} spells both out; a string
    // holding a quote or backslash moves from "..." to [[...]]; a function inside a table is left
    // out, but an empty table is still written as a pair of braces.
    const Case cases[] = {
        {"t = {1, 2, 3}", "t", true, false, "t = {\n  1,\n  2,\n  3,\n}\n"},
        {"t = {1, 2, 3}", "t", false, false, "t = {\n1,\n2,\n3,\n}\n"},
        {"t = {[7] = 6, [2] = 5}", "t", true, false, "t = {\n  [2] = 5,\n  [7] = 6,\n}\n"},
        {"t = {[7] = 6, [2] = 5}", "t", true, true, "t = {\n  [2] = 5,\n  [7] = 6,\n}\n"},
        {"t = {[0] = 1, [1] = 2}", "t", true, false, "t = {\n  [0] = 1,\n  [1] = 2,\n}\n"},
        {"n = 3", "n", true, false, "n = 3\n"},
        {"n = 2.5", "n", true, false, "n = 2.50000\n"},
        {"n = 0.1", "n", true, false, "n = 0.10000\n"},
        {"n = -4", "n", true, false, "n = -4\n"},
        {"n = 1e15", "n", true, false, "n = 1000000000000000\n"},
        {"s = 'abc'", "s", true, false, "s = \"abc\"\n"},
        {"s = 'say \"hi\"'", "s", true, false, "s = [[say \"hi\"]]\n"},
        {"s = 'C:\\\\Games'", "s", true, false, "s = [[C:\\Games]]\n"},
        {"s = ''", "s", true, false, "s = \"\"\n"},
        {"t = {}", "t", true, false, "t = {\n}\n"},
        {"t = {b = 'x', a = {2, 1}}", "t", true, true, "t = {\n  a = {\n    2,\n    1,\n  },\n  b = \"x\",\n}\n"},
        {"t = {b = 'x', a = {2, 1}}", "t", false, true, "t = {\na = {\n2,\n1,\n},\nb = \"x\",\n}\n"},
        {"t = {z = 1, y = {}, x = print}", "t", true, true, "t = {\n  y = {\n  },\n  z = 1,\n}\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SaveVarText(c.script, c.name, c.indent, c.sorted), Crlf(c.text)) << c.script;
}

TEST_F(LuaConfigSaveTest, LongAndAwkwardStrings)
{
    const std::string long1023(1023, 'q');
    // 1023 characters are written whole, while 1024 come out as "" with SaveVar still returning
    // true, which SaveVarText checks. The pair fixes the limit to the exact character.
    EXPECT_EQ(SaveVarText("s = '" + long1023 + "'", "s", true, false), Crlf("s = \"" + long1023 + "\"\n"))
        << "longer than one formatted piece, still whole";
    EXPECT_EQ(SaveVarText("s = '" + std::string(1024, 'q') + "'", "s", true, false), Crlf("s = \"\"\n"));
    // Texts that a [[ ]] pair cannot hold are written quoted with escapes.
    const struct {
        // The escapes are read twice, first by C++ and then by Lua: 'two\\nlines' reaches Lua as
        // \n and becomes a real line break, which the save must turn back into backslash and n.
        // The value end"] shows why a closing bracket at the end matters: inside [[ ]] it would
        // give ]]] and the string would end one character early.
        const char* script;
        const char* text;
    } cases[] = {
        {"s = 'a\"]]b'", "s = \"a\\\"]]b\"\n"},
        {"s = 'x\"[[y'", "s = \"x\\\"[[y\"\n"},
        {"s = 'end\"]'", "s = \"end\\\"]\"\n"},
        {"s = 'two\\nlines'", "s = \"two\\nlines\"\n"},
        {"s = 'back\\\\slash]]'", "s = \"back\\\\slash]]\"\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SaveVarText(c.script, "s", true, false), Crlf(c.text)) << c.script;
}

TEST_F(LuaConfigSaveTest, SkippedVariables)
{
    LuaConfig config("Skips");
    // _LIBRegister is the near miss of _LIBReg_ui. They share their first seven characters, yet
    // the first must be written and the second skipped, so a filter on the shorter prefix
    // "_LIBReg" would fail below.
    config.RunString("f = print  t = {fn = print, n = 1}  _LIBReg_ui = 2  _LIBRegister = 'kept'", false);
    // Besides the false result, the text must be empty: a name or "f = " written before the value
    // was found unsuitable would leave a broken line in the file.
    EXPECT_EQ(Save(config, [](LuaConfig& c) { EXPECT_FALSE(c.SaveVar("f", 0, true, false)); }), "");
    EXPECT_EQ(Save(config, [](LuaConfig& c) { EXPECT_FALSE(c.SaveVar("missing", 0, true, false)); }), "");
    EXPECT_EQ(Save(config, [](LuaConfig& c) { c.SaveVar("t", 0, true, false); }), Crlf("t = {\n  n = 1,\n}\n"));

    const std::string all = Save(config, [](LuaConfig& c) { c.SaveAll(true, true); });
    for (const char* never : {"_VERSION", "PI", "_tagTable", "_LuaConfigName", "_LuaConfig", "_LIBReg_ui", "print", "f ="})
        EXPECT_EQ(all.find(never), std::string::npos) << never << " in\n" << all;
    // With sorting on, SaveAll writes the globals as indented entries ending in a comma, unlike
    // the plain statements that the unsorted form gives.
    EXPECT_NE(all.find("  _LIBRegister = \"kept\",\r\n"), std::string::npos) << all;
    // substr needs at least four characters here; with fewer, the unsigned subtraction wraps and
    // substr throws std::out_of_range.
    EXPECT_EQ(all.substr(all.size() - 4), "\r\n\r\n") << "the globals end with one empty line";

    // PI was left out above while it held its built-in number. Giving it a string shows that the
    // skip depends on the value's type as well as on the name.
    config.RunString("PI = 'pie'", false);
    const std::string withPi = Save(config, [](LuaConfig& c) { c.SaveAll(false, false); });
    EXPECT_NE(withPi.find("PI = \"pie\"\r\n"), std::string::npos) << "a string named PI is written";
}

TEST_F(LuaConfigSaveTest, SaveAllUnsortedIsAChunkOfStatements)
{
    LuaConfig config("All");
    config.RunString("alpha = 1  beta = {2, 3}", false);
    const std::string text = Save(config, [](LuaConfig& c) { c.SaveAll(true, false); });
    EXPECT_NE(text.find("alpha = 1\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("beta = {\r\n  2,\r\n  3,\r\n}\r\n"), std::string::npos) << text;
    // Reload runs the whole saved text, not just the beta part, so a global written in a form Lua
    // cannot parse would make this fail too.
    EXPECT_EQ(Reload(text, "beta"), Crlf("beta = {\n  2,\n  3,\n}\n"));
}

TEST_F(LuaConfigSaveTest, RoundTrips)
{
    // The values sit where writing tends to lose something: 12345.6789 and -0.00001 both fit in
    // five decimals, the tables start at key 3 or are empty, and the strings hold quotes,
    // backslashes, line breaks and "]]".
    const struct {
        const char* script;
        const char* name;
    } cases[] = {
        {"t = {1, 2.5, -3, 'x', 'quote\"d', 'back\\\\slash'}", "t"},
        {"t = {name = 'Fleet', ships = {frigate = 4, carrier = 1}, ratio = 0.25}", "t"},
        {"t = {[3] = 'c', [10] = 'j'}", "t"},
        {"t = {{1, 2}, {3, {4, 5}}, {}}", "t"},
        {"t = {text = 'line one\\nline two', tricky = 'a\"]]b', crlf = 'a\\r\\nb'}", "t"},
        {"t = 12345.6789", "t"},
        {"t = -0.00001", "t"},
    };
    for (const auto& c : cases) {
        LuaConfig config("Original");
        ASSERT_TRUE(config.RunString(c.script, false)) << c.script;
        // Both saves come from the same state, so this also checks that a LuaConfig can open a new
        // save once the last one has ended.
        const std::string unsortedText = Save(config, [&](LuaConfig& s) { s.SaveVar(c.name, 0, true, false); });
        const std::string sortedText = Save(config, [&](LuaConfig& s) { s.SaveVar(c.name, 0, true, true); });
        // Written either way and read back, the values are the same.
        EXPECT_EQ(Reload(unsortedText, c.name), sortedText) << c.script << "\n" << unsortedText;
        // Saving, loading and saving again must give the identical text, so repeated saves do not
        // drift.
        EXPECT_EQ(Reload(sortedText, c.name), sortedText) << c.script;
    }
}

TEST_F(LuaConfigSaveTest, RoundTripThroughAFile)
{
    QvTest::TempDir dir;
    Alias("player", dir / "profile");
    {
        LuaConfig config("Profile");
        config.RunString("playercfg = {name = 'Kaela', volume = 0.75, keys = {1, 2, 3}}", false);
        ASSERT_TRUE(config.StartSave("PLAYER:playercfg.lua"));
        // The refused attempts, by path and then by stream, must leave the open save alone; the
        // SaveVar and EndSave that follow still have to succeed.
        EXPECT_FALSE(config.StartSave("PLAYER:other.lua")) << "one save at a time";
        RamStream other;
        other.Open(0);
        EXPECT_FALSE(config.StartSave(&other));
        EXPECT_TRUE(config.SaveVar("playercfg", 0, true, false));
        EXPECT_TRUE(config.EndSave());
        EXPECT_FALSE(config.EndSave());
        EXPECT_FALSE(config.SaveVar("playercfg", 0, true, false)) << "no save open";
    }
    // The name may reach the disk in upper case or as given, and on a case-sensitive file system
    // these are two files. The upper-case name is tried first, and the lower-case one is read when
    // that yields nothing.
    const std::string text = QvTest::ReadFile(dir / "profile/PLAYERCFG.LUA").empty() ? QvTest::ReadFile(dir / "profile/playercfg.lua")
                                                                                    : QvTest::ReadFile(dir / "profile/PLAYERCFG.LUA");
    EXPECT_NE(text.find("  name = \"Kaela\",\r\n"), std::string::npos) << text;
    LuaConfig back("Back");
    ASSERT_TRUE(back.LoadFile("PLAYER:playercfg.lua"));
    back.PushTable("playercfg");
    std::string name;
    float volume = 0;
    std::vector<int> keys;
    EXPECT_TRUE(back.GetString("name", name));
    EXPECT_TRUE(back.GetFloat("volume", volume));
    EXPECT_TRUE(back.GetIntArray("keys", keys));
    back.PopTable();
    EXPECT_EQ(name, "Kaela");
    // An exact comparison works because 0.75 is an exact binary fraction and five decimals hold it
    // fully.
    EXPECT_EQ(volume, 0.75f);
    EXPECT_EQ(keys, (std::vector<int>{1, 2, 3}));
}

TEST_F(LuaConfigSaveTest, TablesThatContainThemselvesEnd)
{
    LuaConfig config("Cycles");
    // Three shapes: t holds itself directly, a and b hold one another, and d holds the same table
    // twice without any loop. The first two must be cut where they return to a table still being
    // written, and the third must not be cut.
    config.RunString("t = {x = 1}  t.self = t  a = {name = 'a'}  b = {name = 'b', a = a}  a.b = b"
                     "  shared = {1}  d = {one = shared, two = shared}",
                     false);
    EXPECT_EQ(Save(config, [](LuaConfig& c) { c.SaveVar("t", 0, true, true); }), Crlf("t = {\n  x = 1,\n}\n"));
    EXPECT_EQ(Save(config, [](LuaConfig& c) { c.SaveVar("a", 0, true, true); }),
              Crlf("a = {\n  b = {\n    name = \"b\",\n  },\n  name = \"a\",\n}\n"));
    // The same table twice, not inside itself, is written twice.
    EXPECT_EQ(Save(config, [](LuaConfig& c) { c.SaveVar("d", 0, true, true); }),
              Crlf("d = {\n  one = {\n    1,\n  },\n  two = {\n    1,\n  },\n}\n"));
    // One trace comes from t.self and one from the way back to a through b; d adds none. The count
    // is taken before the globals are saved below, so that save cannot change it.
    EXPECT_EQ(TraceCount("contains itself"), 2) << AllReports();
    // The globals table reachable from itself.
    config.RegisterDefaultLibs(LuaConfig::LIB_Base);
    // globals() returns the globals table, so G makes that table an entry of itself. Without the
    // cut SaveAll would go round without end.
    config.RunString("G = globals()", false);
    const std::string all = Save(config, [](LuaConfig& c) { c.SaveAll(false, false); });
    EXPECT_EQ(all.find("G = "), std::string::npos);
}

TEST_F(LuaConfigSaveTest, LoadingStreams)
{
    LuaConfig config("Load");
    RamStream empty;
    empty.Open(0);
    EXPECT_TRUE(config.Load(&empty, 0)) << "an empty stream runs nothing";
    EXPECT_FALSE(config.Load(nullptr, 0));
    RamStream stream;
    stream.Open(0);
    // The broken second line matters: Lua compiles a whole chunk before running it, so the valid
    // "loaded = 5" on the first line must not take effect either.
    const std::string text = "loaded = 5\nbroken = = 1\n";
    stream.Write(text.data(), static_cast<uint32_t>(text.size()));
    EXPECT_FALSE(config.Load(&stream, -1)) << "a negative second argument is refused";
    EXPECT_FALSE(config.Load(&stream, 0));
    int loaded = 0;
    EXPECT_FALSE(config.GetInt("loaded", loaded)) << "a syntax error runs nothing";
    // A larger chunk than the local buffer, through a stream that is not in memory.
    QvTest::TempDir dir;
    Alias("data", dir / "data");
    std::string big = "values = {}\n";
    for (int i = 1; i <= 2000; ++i)
        big += "values[" + std::to_string(i) + "] = " + std::to_string(i) + "\n";
    // Guards the test itself: the text comes to 37798 bytes, and if someone shortened the loop
    // below 8192 the load could fit in one piece and prove nothing.
    ASSERT_GT(big.size(), 8192u);
    QvTest::WriteFile(dir / "data/big.lua", big);
    EXPECT_TRUE(config.LoadFile("DATA:big.lua"));
    config.PushTable("values");
    // The exact count shows that no line was lost or cut where one piece of the file ends and the
    // next begins.
    EXPECT_EQ(config.CountEntry(), 2000);
    config.PopTable();
}

}  // namespace
