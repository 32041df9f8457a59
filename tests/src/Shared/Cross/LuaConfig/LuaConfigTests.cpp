/*
 * Pins down how LuaConfig wraps a Lua 4.0 state, from its construction through typed reads and
 * writes, walks, native functions and variables, to running and loading scripts. The state keeps
 * its globals table at the bottom of the Lua stack; PushTable, PushTableEx and AddTable put
 * another value on top, getters and setters work on whatever is on top, and PopTable takes it off
 * again. Pushes and pops must therefore balance, and StackHeight guards many of the calls for that
 * reason. Scripts usually leave a result in global r, which the tests then read raw as text.
 * Printed output, alerts and diagnostic reports are captured by the fixture and checked along with
 * the values.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Source/FileIO/ArchiveManager.h"
#include "src/Foreign/Lua/lualib.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/src/Shared/Cross/LuaConfig/LuaConfigTestSupport.h"
#include "tools/bigtool/BigWriter.h"

namespace {

using LuaConfigTest::Alerts;
using LuaConfigTest::Printed;
using LuaConfigTest::StackHeight;

class LuaConfigState : public LuaConfigTest::Fixture {
protected:
    // Runs `text` and fails the test when it does not run.
    void Run(LuaConfig& config, const char* text)
    {
        // ASSERT_TRUE leaves only Run, not the test that called it, so the test goes on after a
        // failed script and later checks may fail as a consequence. The captured reports are added
        // to the message to show the first cause.
        ASSERT_TRUE(config.RunString(text, false)) << text << "\n" << AllReports();
    }
    lua_State* L(LuaConfig& config) { return config.GetState(); }
    std::string Global(LuaConfig& config, const char* name) { return LuaConfigTest::GlobalText(config, name); }
};

// ----- construction -------------------------------------------------------------------------

TEST_F(LuaConfigState, BuiltWithItsGlobalsAndTheGlobalsTableCurrent)
{
    LuaConfig config("Rules");
    // One slot in use means that the globals table is the current table, so getters called without
    // a PushTable read globals.
    EXPECT_EQ(lua_gettop(L(config)), 1);
    EXPECT_TRUE(lua_istable(L(config), 1));
    EXPECT_STREQ(config.GetName(), "Rules");
    // A C function receives only the lua_State, and GetConfigSelf is how it gets back to the
    // owning object through the _LuaConfig userdata.
    EXPECT_EQ(LuaConfig::GetConfigSelf(L(config)), &config);
    EXPECT_STREQ(LuaConfig::GetConfigName(L(config)), "Rules");
    EXPECT_EQ(Global(config, "_LuaConfig"), "<userdata>");
    EXPECT_EQ(Global(config, "_tagTable"), "<table>");
    EXPECT_EQ(Global(config, "_VERSION"), "Lua 4.0");
    for (const char* present : {"print", "tonumber", "tostring", "_ALERT", "_ERRORMESSAGE", "function_set_error",
                                "dofilepath", "doscanpath", "sin", "floor"})
        EXPECT_EQ(Global(config, present), "<function>") << present;
    // Only the math library beyond the minimal base and io: no string library, no full base, no
    // file functions.
    for (const char* absent : {"strlen", "dofile", "settagmethod", "openfile", "exit", "getn"})
        EXPECT_EQ(Global(config, absent), "<nil>") << absent;
    EXPECT_EQ(config.GetType("PI"), LuaConfig::LT_Number);
}

TEST_F(LuaConfigState, NameAndSelfCanBeTakenAway)
{
    LuaConfig config("");
    EXPECT_STREQ(config.GetName(), "");
    // The rename goes through the lua_State alone, so the match in GetName shows that the name is
    // kept in the state and not in a separate copy in the object.
    LuaConfig::SetConfigName(L(config), "Renamed");
    EXPECT_STREQ(config.GetName(), "Renamed");

    // A script can overwrite _LuaConfig; only the state's own userdata counts as its self.
    int other = 0;
    // This userdata is a valid pointer but not to this LuaConfig. GetConfigSelf has to answer
    // null, because returning it would let callers treat an int as a LuaConfig.
    lua_pushuserdata(L(config), &other);
    lua_setglobal(L(config), "_LuaConfig");
    EXPECT_EQ(LuaConfig::GetConfigSelf(L(config)), nullptr);
    // Without its self, the function cannot reach a LuaConfig to load into, so it must fail the
    // running script and leave a trace. The path need not exist, as the call stops before any
    // loading.
    EXPECT_FALSE(config.RunString("dofilepath('DATA:x.lua')", false));
    EXPECT_EQ(TraceCount("dofilepath missing self"), 1) << AllReports();
    Run(config, "_LuaConfig = nil");
    EXPECT_EQ(LuaConfig::GetConfigSelf(L(config)), nullptr);
    EXPECT_FALSE(config.RunString("doscanpath('DATA:', '*.lua')", false));
    EXPECT_EQ(TraceCount("doscanpath missing self"), 1);
    // Lua would readily convert the number 5 to "5", so the empty name shows that only a real
    // string is accepted.
    Run(config, "_LuaConfigName = 5");
    EXPECT_STREQ(config.GetName(), "");
}

// ----- field names and typed getters ------------------------------------------------------------

const char kValues[] =
    "t = { whole = 3, f = 2.9, neg = -2.9, s = 'abc', sn = '12.5', s0 = '0', s1 = '1', letters = 'xyz',"
    " tbl = {}, fn = print, big = 3e9, minus1 = -1, seven = 'abcdefg', eight = 'abcdefgh', [2] = 'two', [7] = 7 }";

TEST_F(LuaConfigState, GettersByTypeAndNameLeaveTheStackAlone)
{
    LuaConfig config("Getters");
    Run(config, kValues);
    config.PushTable("t");
    // For one field name: whether it reads as a number, the values expected through the double,
    // int and bool getters, its text or null, and the stored type. Conversion and type are
    // separate matters: '12.5' reads as the number 12.5 but its type stays string.
    struct Case {
        const char* name;
        bool isNumber;
        double number;
        int asInt;
        bool asBool;
        const char* text;  // null: not a string
        int type;
    };
    // A name that starts with a digit picks an array element by its leading number, so "2x" reads
    // element 2 and "7th" element 7. Ints drop the fraction toward zero (-2.9 gives -2), 3e9 does
    // not fit an int and gives INT32_MIN, and a bool is true for a nonzero number, so '0' is false
    // although Lua itself would count it as true.
    const Case cases[] = {
        {"whole", true, 3, 3, true, "3", LuaConfig::LT_Number},
        {"f", true, 2.9, 2, true, "2.9", LuaConfig::LT_Number},
        {"neg", true, -2.9, -2, true, "-2.9", LuaConfig::LT_Number},
        {"s", false, 0, 0, false, "abc", LuaConfig::LT_String},
        {"sn", true, 12.5, 12, true, "12.5", LuaConfig::LT_String},
        {"s0", true, 0, 0, false, "0", LuaConfig::LT_String},
        {"s1", true, 1, 1, true, "1", LuaConfig::LT_String},
        {"tbl", false, 0, 0, false, nullptr, LuaConfig::LT_Table},
        {"fn", false, 0, 0, false, nullptr, LuaConfig::LT_Function},
        {"missing", false, 0, 0, false, nullptr, LuaConfig::LT_Nil},
        {"2", false, 0, 0, false, "two", LuaConfig::LT_String},    // element 2
        {"2x", false, 0, 0, false, "two", LuaConfig::LT_String},   // also element 2
        {"7th", true, 7, 7, true, "7", LuaConfig::LT_Number},      // element 7
        {"big", true, 3e9, INT32_MIN, true, "3000000000", LuaConfig::LT_Number},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StackHeight height(config, c.name);
        EXPECT_EQ(config.GetType(c.name), c.type);
        // -99 matches no value in the table, so finding it afterwards proves that a failed read
        // left the variable alone.
        double number = -99;
        EXPECT_EQ(config.GetNumber(c.name, number), c.isNumber);
        EXPECT_EQ(number, c.isNumber ? c.number : -99);
        double d = -99;
        EXPECT_EQ(config.GetDouble(c.name, d), c.isNumber);
        float f = -99;
        EXPECT_EQ(config.GetFloat(c.name, f), c.isNumber);
        EXPECT_EQ(f, c.isNumber ? static_cast<float>(c.number) : -99.0f);
        int i = -99;
        EXPECT_EQ(config.GetInt(c.name, i), c.isNumber);
        EXPECT_EQ(i, c.isNumber ? c.asInt : -99);
        // Starts as true because a getter that wrongly stored false on failure would go unnoticed
        // if the variable were false already.
        bool b = true;
        EXPECT_EQ(config.GetBool(c.name, b), c.isNumber);
        EXPECT_EQ(b, c.isNumber ? c.asBool : true) << "untouched when not a number";
        int withDefault = 0;
        // The overloads with a default return true even when the field is absent or not a number,
        // so their result cannot be used to find out whether the value was there.
        EXPECT_TRUE(config.GetInt(c.name, withDefault, 7));
        EXPECT_EQ(withDefault, c.isNumber ? c.asInt : 7);
        float floatDefault = 0;
        EXPECT_TRUE(config.GetFloat(c.name, floatDefault, 0.5f));
        EXPECT_EQ(floatDefault, c.isNumber ? static_cast<float>(c.number) : 0.5f);
        bool boolDefault = false;
        EXPECT_TRUE(config.GetBool(c.name, boolDefault, true));
        EXPECT_EQ(boolDefault, c.isNumber ? c.asBool : true);
        const char* internal = config.GetStringInternal(c.name);
        // Numbers count as text here: field whole is read as "3", while tables, functions and nil
        // give no string.
        std::string text;
        EXPECT_EQ(config.GetString(c.name, text), c.text != nullptr);
        if (c.text != nullptr) {
            ASSERT_NE(internal, nullptr);
            EXPECT_STREQ(internal, c.text);
            EXPECT_EQ(text, c.text);
        } else {
            EXPECT_EQ(internal, nullptr);
        }
        // DoesExist wants the key's exact spelling. Key 2 is found as "2", but "2x" and "7th" are
        // not, although the getters accept both, so a successful read does not imply that
        // DoesExist is true.
        EXPECT_EQ(config.DoesExist(c.name), std::strcmp(c.name, "missing") != 0 && std::strcmp(c.name, "2x") != 0 &&
                                                std::strcmp(c.name, "7th") != 0);
    }
    config.PopTable();
}

TEST_F(LuaConfigState, UnsignedAndBufferedReads)
{
    LuaConfig config("Unsigned");
    Run(config, kValues);
    config.PushTable("t");
    // The fraction is dropped first and a negative result then wraps modulo 2^32: -2.9 becomes -2
    // and then 4294967296 - 2 = 4294967294. 3e9, too large for the signed read, fits here, and the
    // non-numeric s falls back on the default 11.
    const struct {
        const char* name;
        unsigned int expected;
    } unsignedCases[] = {{"minus1", 4294967295u}, {"big", 3000000000u}, {"f", 2u}, {"neg", 4294967294u}, {"s", 11u}};
    for (const auto& c : unsignedCases) {
        StackHeight height(config, c.name);
        unsigned int value = 0;
        // The suffix in 11u matters: together with the unsigned variable it selects the unsigned
        // overload.
        EXPECT_TRUE(config.GetInt(c.name, value, 11u));
        EXPECT_EQ(value, c.expected) << c.name;
    }
    // The size includes the terminator: "abcdefg" has 7 characters and fits in 8, "abcdefgh" needs
    // 9, and the number 3 needs 2. A text that does not fit is refused whole and not cut short.
    const struct {
        const char* name;
        uint32_t size;
        bool ok;
    } bufferCases[] = {{"seven", 8, true}, {"eight", 8, false}, {"eight", 9, true}, {"whole", 2, true},
                       {"whole", 1, false}, {"tbl", 64, false}, {"missing", 64, false}};
    for (const auto& c : bufferCases) {
        StackHeight height(config, c.name);
        char buffer[16];
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(config.GetString(c.name, buffer, c.size), c.ok) << c.name << " in " << c.size;
        if (!c.ok) {
            EXPECT_EQ(buffer[0], 'x') << "nothing written";
        }
    }
    config.PopTable();
}

TEST_F(LuaConfigState, GettersOnSomethingThatIsNotATableReportAndGoOn)
{
    LuaConfig config("Misuse");
    Run(config, kValues);
    config.PushTable("t");
    config.PushTable("whole");  // the current value is now a number
    // Must come before the first misuse, because the fixture fails a test on a fatal report that
    // was not announced.
    ExpectFatal();
    {
        StackHeight height(config, "misuse");
        double d = 5;
        EXPECT_FALSE(config.GetNumber("x", d));
        int i = 5;
        EXPECT_TRUE(config.GetInt("x", i, 9));
        EXPECT_EQ(i, 9);
        EXPECT_EQ(config.GetType("x"), LuaConfig::LT_Nil);
        EXPECT_EQ(config.GetStringInternal("x"), nullptr);
        // LUA_NOREF says that there was no table to look in. A missing field of a real table gives
        // LUA_REFNIL instead, as ReferencesHoldValues shows.
        EXPECT_EQ(config.CreateRef("x"), LUA_NOREF);
        config.SetNumber("x", 1);
        config.SetString("x", "y");
        std::vector<int> ints;
        EXPECT_FALSE(config.GetIntArray("x", ints));
        std::vector<float> floats;
        EXPECT_FALSE(config.GetFloatArray("x", floats));
        // The walkers are quiet.
        const int fatalBefore = FatalCount();
        char key[16] = "";
        EXPECT_FALSE(config.NextEntry(key, sizeof key, nullptr));
        EXPECT_EQ(config.CountEntry(), 0);
        EXPECT_FALSE(config.DoesExist("x"));
        float buffer[4];
        EXPECT_EQ(config.GetFloatArray("x", buffer, 4), 0u);
        // The count taken before the walkers must not have moved. NextEntry, CountEntry, DoesExist
        // and the buffer form of GetFloatArray answer with false or zero and no report, unlike the
        // vector form above.
        EXPECT_EQ(FatalCount(), fatalBefore);
    }
    // A lower bound, so a call may report more than once; the checks on the message texts below
    // tie the reports to the methods.
    EXPECT_GE(FatalCount(), 8);
    EXPECT_TRUE(Reported("LUA -- GetNumber"));
    EXPECT_TRUE(Reported("LUA -- luaconfig"));
    EXPECT_TRUE(Reported("LUA -- CreateRef"));
    EXPECT_TRUE(Reported("LUA -- setnumber"));
    EXPECT_TRUE(Reported("LUA -- setstring"));
    EXPECT_TRUE(Reported("LUA -- luaconfig, getintarray not pointing to table"));
    EXPECT_TRUE(Reported("LUA -- luaconfig, getfloatarray not pointing to table"));
    // Pushes and pops stay paired even when misused.
    config.PushTable("x");
    EXPECT_TRUE(Reported("LUA -- incorrect use of PushTable/PopTable"));
    config.PopTable();
    config.AddTable("x");
    EXPECT_TRUE(Reported("LUA -- addtable"));
    config.PopTable();
    // The four pushes were t, whole and x through PushTable and x through AddTable. Two were
    // popped above, and these last two pops must bring the stack back to the globals table alone,
    // which holds only if the misused pushes also took up a slot.
    config.PopTable();
    config.PopTable();
    EXPECT_EQ(lua_gettop(L(config)), 1);
}

// ----- setters, wide strings and arrays -------------------------------------------------------

TEST_F(LuaConfigState, SettersAreRawAndFollowTheDigitRule)
{
    LuaConfig config("Setters");
    config.AddTable("s");
    {
        StackHeight height(config, "setters");
        config.SetNumber("n", 2.5);
        // "3" and "4th" follow the same digit rule as the getters, so they set elements 3 and 4
        // and not string keys; the script below reads them back as s[3] and s[4].
        config.SetNumber("3", 30);
        config.SetNumber("4th", 40);
        config.SetString("text", "hello");
        config.SetString("5", "five");
        // An empty name, a null name and a null value are dropped without a report. So is a value
        // of 513 characters, while 512 is still stored.
        config.SetString("", "ignored");
        config.SetString(nullptr, "ignored");
        config.SetString("none", nullptr);
        config.SetString("long", std::string(513, 'x').c_str());
        config.SetString("limit", std::string(512, 'x').c_str());
    }
    config.PopTable();
    Run(config, "r = s.n .. ',' .. s[3] .. ',' .. s[4] .. ',' .. s.text .. ',' .. s[5]");
    EXPECT_EQ(Global(config, "r"), "2.5,30,40,hello,five");
    // PushTableEx enters a table that exists and makes one that does not (replacing a value).
    config.PushTableEx("s");
    config.SetNumber("again", 1);
    config.PopTable();
    config.PushTableEx("fresh");
    config.SetNumber("x", 2);
    config.PopTable();
    Run(config, "notTable = 5");
    // notTable holds the number 5, so PushTableEx has to replace it with a new table; going into
    // the number would leave the setters without a table.
    config.PushTableEx("notTable");
    config.PopTable();
    Run(config, "r = s.again .. fresh.x");
    EXPECT_EQ(Global(config, "r"), "12");
    EXPECT_EQ(config.GetType("notTable"), LuaConfig::LT_Table);
    EXPECT_EQ(lua_gettop(L(config)), 1);
    config.PushTable("s");
    // The seven are n, 3, 4, text, 5, limit and again. An ignored call that had stored something
    // would raise the count.
    EXPECT_EQ(config.CountEntry(), 7);
    EXPECT_EQ(config.GetType("long"), LuaConfig::LT_Nil);
    EXPECT_EQ(config.GetType("limit"), LuaConfig::LT_String);
    config.PopTable();

    // Raw: a "settable"-style method of a tagged table never runs.
    config.RegisterDefaultLibs(LuaConfig::LIB_Base);
    Run(config, "u = settag({}, newtag()); settagmethod(tag(u), 'index', function() return 'inherited' end)"
                "settagmethod(tag(u), 'settable', function() error('not raw') end)");
    config.PushTable("u");
    // Reads do go through Lua's tag methods while writes do not, so a table with an 'index' method
    // can supply fields it does not hold itself.
    EXPECT_EQ(std::string(config.GetStringInternal("missing")), "inherited") << "reads run the index method";
    // A write that was not raw would call the 'settable' method, which raises an error, and x
    // would be missing from the rawget below.
    config.SetNumber("x", 1);
    config.PopTable();
    Run(config, "r = rawget(u, 'x')");
    EXPECT_EQ(Global(config, "r"), "1");
}

TEST_F(LuaConfigState, WideStringsAsTextOrAsCodes)
{
    LuaConfig config("Wide");
    config.RegisterDefaultLibs(LuaConfig::LIB_Base);
    struct Case {
        const wchar_t* text;
        int storedType;
        const char* stored;  // as Lua sees it: the string, or the codes joined
    };
    // Letters, digits, the slash and the space go in as an ordinary Lua string. A single other
    // character, such as the dot in a.b, turns the whole text into a table of character codes
    // closed by 0, here 97, 46, 98, 0, so nothing outside plain text is lost.
    const Case cases[] = {
        {L"abc", LuaConfig::LT_String, "abc"},
        {L"x/9 z", LuaConfig::LT_String, "x/9 z"},
        {L"a.b", LuaConfig::LT_Table, "97,46,98,0"},
        {L"caf\u00e9", LuaConfig::LT_Table, "99,97,102,233,0"},
        {L"\u4e2d", LuaConfig::LT_Table, "20013,0"},
        {L"", LuaConfig::LT_String, ""},
    };
    // join walks from element 1 to the first missing one and puts commas between the codes, so the
    // closing 0 shows up in the result. In Lua 0 is a true value and does not stop the loop.
    Run(config, "function join(t) local s = '' local i = 1 while t[i] do s = s .. (i > 1 and ',' or '') .. t[i] i = i + 1 end return s end");
    Run(config, "function show(v) if type(v) == 'table' then return join(v) end return v end");
    for (const Case& c : cases) {
        StackHeight height(config, "wide");
        config.SetWString("w", c.text);
        EXPECT_EQ(config.GetType("w"), c.storedType);
        Run(config, "r = show(w)");
        EXPECT_EQ(Global(config, "r"), c.stored);
        wchar_t back[32];
        // The reader must take both stored forms, so a caller need not know whether the text was
        // kept as a string or as codes.
        EXPECT_TRUE(config.GetWString("w", back, 32));
        EXPECT_EQ(std::wstring(back), c.text);
    }
    // 256 characters or more: nothing happens.
    config.SetWString("w", std::wstring(256, L'q').c_str());
    // w still holds the empty string from the last case above, so reading "" here means that the
    // 256-character call changed nothing.
    Run(config, "r = show(w)");
    EXPECT_EQ(Global(config, "r"), "");
    config.SetWString("w", std::wstring(255, L'q').c_str());
    EXPECT_EQ(config.GetType("w"), LuaConfig::LT_String);

    // size counts characters including the terminator. A table without a closing 0 loses its last
    // character to it, so {104, 105} gives "h". Codes must lie in 0 to 65535, and one bad code
    // refuses the whole text. The three codes of {104, 105, 0} are refused with a size of 3, while
    // the string 'abcd' fits in 5.
    const struct {
        const char* lua;
        uint32_t size;
        bool ok;
        const wchar_t* text;
    } reads[] = {
        {"w = {104, 105}", 8, true, L"h"},  // the last character becomes the terminator
        {"w = {104, 105, 0}", 8, true, L"hi"},
        {"w = {104, 105, 0}", 3, false, L""},
        {"w = {104, -1, 0}", 8, false, L""},
        {"w = {104, 65536, 0}", 8, false, L""},
        {"w = {65535, 0}", 8, true, L"\uffff"},
        {"w = {}", 8, false, L""},
        {"w = 'abcd'", 5, true, L"abcd"},
        {"w = 'abcd'", 4, false, L""},
        {"w = 42", 8, true, L"42"},
        {"w = print", 8, false, L""},
    };
    for (const auto& r : reads) {
        Run(config, r.lua);
        StackHeight height(config, r.lua);
        wchar_t back[16] = L"";
        EXPECT_EQ(config.GetWString("w", back, r.size), r.ok) << r.lua;
        // The buffer is compared only after a success, as a failed read makes no promise here
        // about its content.
        if (r.ok) {
            EXPECT_EQ(std::wstring(back), r.text) << r.lua;
        }
    }
    // 600 codes: too many for the reader.
    Run(config, "many = {} for i = 1, 600 do many[i] = 65 end");
    // With room for 1024 characters the refusal can only come from the reader's own limit on the
    // number of codes.
    wchar_t big[1024];
    EXPECT_FALSE(config.GetWString("many", big, 1024));
}

TEST_F(LuaConfigState, ArraysReadAndWritten)
{
    LuaConfig config("Arrays");
    Run(config, "a = {1, 2.5, -3.7, 'x', '8'}  big = {} for i = 1, 600 do big[i] = i end  words = {'one', 'two'}"
                "  mixed = {'one', 2, {}, 'four'}  counted = {10, 20, 30; n = 2}");
    {
        StackHeight height(config, "fixed arrays");
        float floats[5];
        EXPECT_EQ(config.GetFloatArray("a", floats, 5), 5u);
        // Elements that are no numbers become 0 and do not shift the others, so 'x' reads as 0 in
        // fourth place, while '8' converts to 8.
        EXPECT_EQ(std::vector<float>(floats, floats + 5), (std::vector<float>{1, 2.5f, -3.7f, 0, 8}));
        // Too little room gives 0 and not the first four elements, so a short buffer looks the
        // same as an absent array to the caller.
        EXPECT_EQ(config.GetFloatArray("a", floats, 4), 0u) << "more elements than room";
        int ints[5];
        EXPECT_EQ(config.GetIntArray("a", ints, 5), 5u);
        EXPECT_EQ(std::vector<int>(ints, ints + 5), (std::vector<int>{1, 2, -3, 0, 8}));
        EXPECT_EQ(config.GetIntArray("counted", ints, 5), 2u) << "the Lua size: its n";
        // The two strings still count as elements, so a nonzero result tells how many slots were
        // filled and not that they held numbers.
        EXPECT_EQ(config.GetIntArray("words", ints, 5), 2u);
        EXPECT_EQ(config.GetIntArray("missing", ints, 5), 0u);
    }
    {
        StackHeight height(config, "vector arrays");
        // The 99 must be gone afterwards, which shows that the vector is replaced and not appended
        // to.
        std::vector<int> ints = {99};
        EXPECT_TRUE(config.GetIntArray("a", ints));
        EXPECT_EQ(ints, (std::vector<int>{1, 2, -3, 0, 8}));
        EXPECT_FALSE(config.GetIntArray("big", ints)) << "600 elements exceed the 512 of the buffer";
        // A failed read empties the vector, so old values cannot be mistaken for new ones.
        EXPECT_TRUE(ints.empty());
        std::vector<float> floats = {1};
        EXPECT_FALSE(config.GetFloatArray("big", floats));
        EXPECT_TRUE(floats.empty());
        EXPECT_FALSE(config.GetFloatArray("missing", floats));
        unsigned char bytes[8];
        Run(config, "b = {1, 255, 256, -1}");
        EXPECT_EQ(config.GetByteArray("b", bytes, 8), 4);
        // Bytes keep the low eight bits: 256 becomes 0 and -1 becomes 255.
        EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + 4), (std::vector<unsigned char>{1, 255, 0, 255}));
        EXPECT_EQ(config.GetByteArray("b", bytes, 3), 0);
        std::vector<std::string> words;
        EXPECT_TRUE(config.GetStringArray("words", words));
        EXPECT_EQ(words.size(), 2u);
        words.clear();
        // The number 2 is no obstacle, since Lua converts it to a string; it is the table in third
        // place that makes the read fail.
        EXPECT_FALSE(config.GetStringArray("mixed", words)) << "a table value stops the read";
        EXPECT_FALSE(config.GetStringArray("missing", words));
    }
    {
        StackHeight height(config, "setters");
        const double doubles[] = {1.5, -2};
        config.SetNumberArray("d", doubles, 2);
        const int ints[] = {7, 8, 9};
        config.SetIntArray("i", ints, 3);
        const unsigned char bytes[] = {0, 200};
        config.SetByteArray("b", bytes, 2);
        config.SetStringArray("s", {"x", "y z"});
    }
    // All four arrays are read from element 1 on, which is where the setters must have begun for
    // Lua code to find them.
    Run(config, "r = d[1] .. ',' .. d[2] .. ';' .. i[1] .. i[2] .. i[3] .. ';' .. b[1] .. ',' .. b[2] .. ';' .. s[1] .. s[2]");
    EXPECT_EQ(Global(config, "r"), "1.5,-2;789;0,200;xy z");
}

TEST_F(LuaConfigState, StringArrayKeepsWhatWasReadBeforeAFailure)
{
    LuaConfig config("Strings");
    // One table value among strings: whatever the walk order, the strings before it stay.
    Run(config, "m = {'a', 'b', 'c', {}, 'e'}");
    lua_State* state = L(config);
    lua_getglobal(state, "m");
    // The expected count comes from the same walk that Lua offers to native code, so the test
    // holds whatever order the table keeps its elements in.
    int before = 0;
    lua_pushnil(state);
    while (lua_next(state, -2) != 0) {
        const bool isTable = lua_istable(state, -1);
        // lua_next leaves the key below the value; popping just the value keeps the key on the
        // stack, where the next step needs it.
        lua_pop(state, 1);
        if (isTable)
            break;
        ++before;
    }
    // The walk leaves m on the stack, and its last key too when the loop breaks off. Cutting back
    // to one slot makes the globals table current again, without which GetStringArray would look
    // for m inside m.
    lua_settop(state, 1);
    std::vector<std::string> out;
    StackHeight height(config, "GetStringArray");
    EXPECT_FALSE(config.GetStringArray("m", out));
    EXPECT_EQ(static_cast<int>(out.size()), before);
}

// ----- walks ----------------------------------------------------------------------------------

// The keys of global table `name` in Lua's own walk order, as "k1 k2 ...".
std::string LuaWalkOrder(LuaConfig& config, const char* name)
{
    // The script strings the keys together with a space after each one, so they must be strings or
    // numbers. It overwrites global r, and registering LIB_Base adds further functions to the
    // state as a side effect.
    const std::string script = "r = '' local k = next(" + std::string(name) + ", nil) while k do r = r .. k .. ' ' k = next(" +
                               name + ", k) end";
    config.RegisterDefaultLibs(LuaConfig::LIB_Base);
    config.RunString(script.c_str(), false);
    lua_getglobal(config.GetState(), "r");
    // The text is copied into a std::string before the pop, since Lua may free the string once
    // nothing refers to it.
    std::string order = lua_tostring(config.GetState(), -1);
    lua_pop(config.GetState(), 1);
    return order;
}

TEST_F(LuaConfigState, NextEntryWalksInTheTablesOrder)
{
    LuaConfig config("Walk");
    Run(config, "t = {a = 1, [10] = 2, b = 'x', [3] = {}, c = print}");
    const std::string expected = LuaWalkOrder(config, "t");
    config.PushTable("t");
    EXPECT_EQ(config.CountEntry(), 5);
    std::string order;
    std::vector<int> types;
    {
        StackHeight height(config, "NextEntry");
        // The buffer is both input and output: an empty key starts the walk, and each call finds
        // the entry after the key in the buffer and writes the new key there. Changing the buffer
        // between calls would move or break the walk.
        char key[512] = "";
        LuaConfig::LuaType type;
        while (config.NextEntry(key, sizeof key, &type)) {
            order += std::string(key) + " ";
            types.push_back(type);
        }
    }
    EXPECT_EQ(order, expected);
    EXPECT_EQ(types.size(), 5u);
    std::string iterated;
    // The iterator form keeps its place in the object and must visit the same keys in the same
    // order as the buffer form.
    LuaConfig::Iterator it;
    while (config.NextEntry(it))
        iterated += it.name + " ";
    EXPECT_EQ(iterated, expected);
    EXPECT_TRUE(config.DoesExist("10"));
    EXPECT_TRUE(config.DoesExist("a"));
    // The key 10 is spelled "10"; a different spelling of the same number does not count as
    // existing.
    EXPECT_FALSE(config.DoesExist("10.0"));
    config.PopTable();
}

TEST_F(LuaConfigState, WalksStopAtKeysTheyCannotName)
{
    LuaConfig config("Keys");
    // A table key: the walk ends there.
    Run(config, "k = {} t = {a = 1} t[k] = 2 t.b = 3");
    config.PushTable("t");
    int steps = 0;
    {
        StackHeight height(config, "table key");
        char key[64] = "";
        while (config.NextEntry(key, sizeof key, nullptr))
            ++steps;
    }
    // Where the table key falls depends on the table's inner order, so the walk may name none, one
    // or both of a and b before it ends. Three steps would mean that it had passed the key it
    // cannot name.
    EXPECT_LT(steps, 3);
    config.PopTable();

    // A key of 600 characters ends a walk with a 512-character buffer; the stack is unchanged.
    Run(config, ("u = {['" + std::string(600, 'k') + "'] = 1}").c_str());
    config.PushTable("u");
    {
        StackHeight height(config, "long key");
        char key[512] = "";
        // The 600-character key cannot fit in 512 with its terminator, and a shortened key would
        // be useless for finding the next entry, so the walk has to end.
        EXPECT_FALSE(config.NextEntry(key, sizeof key, nullptr));
        LuaConfig::Iterator it;
        EXPECT_TRUE(config.NextEntry(it)) << "the iterator has no length limit";
        EXPECT_EQ(it.name.size(), 600u);
    }
    config.PopTable();

    // A key that is not in the table (here the string "1st" read back as element 1 of a table
    // without one): the step fails with a report instead of ending the program.
    Run(config, "v = {['1st'] = 'x'}");
    config.PushTable("v");
    {
        StackHeight height(config, "missing key");
        char key[64] = "";
        ASSERT_TRUE(config.NextEntry(key, sizeof key, nullptr));
        EXPECT_STREQ(key, "1st");
        // The buffer now holds "1st", which starts with a digit and is looked up as element 1.
        // That element does not exist, so Lua's own next raises an error, which must come back as
        // false with the stack restored.
        EXPECT_FALSE(config.NextEntry(key, sizeof key, nullptr));
        EXPECT_FALSE(config.NextEntry(key, sizeof key, nullptr));
    }
    config.PopTable();
    EXPECT_GE(TraceCount("invalid key for `next'"), 1) << AllReports();
}

// ----- references, C functions, hooks -----------------------------------------------------------

std::vector<std::string>& HookLog()
{
    // The hooks are plain functions without a context argument, so their log has to be reachable
    // as a static. It lives on from test to test, which is why the tests that use it clear it
    // first.
    static std::vector<std::string> log;
    return log;
}
void OnRegister(const char* name) { HookLog().push_back(std::string("+") + name); }
void OnClear(const char* name) { HookLog().push_back(std::string("-") + name); }

// For combine(5) the stack holds 5, &a and &b, so the two pointers are at top - 1 and top. With a
// = 3 and b = 4 the result is 3 * 100 + 4 + 5 = 309; swapped upvalues would give 408, so the order
// is checked as well.
int Upvalues(lua_State* L)
{
    // Upvalues follow the arguments.
    const int top = lua_gettop(L);
    const int a = *static_cast<int*>(lua_touserdata(L, top - 1));
    const int b = *static_cast<int*>(lua_touserdata(L, top));
    lua_pushnumber(L, a * 100 + b + lua_tonumber(L, 1));
    return 1;
}

int Answer(lua_State* L)
{
    lua_pushnumber(L, 42);
    return 1;
}

TEST_F(LuaConfigState, CFunctionsWithUpvaluesAndHooks)
{
    LuaConfig config("CFunc");
    HookLog().clear();
    config.SetOnRegister(OnRegister);
    config.SetOnClear(OnClear);
    int a = 3;
    int b = 4;
    // The array holds the addresses of a and b, and Upvalues reads through them at call time, so
    // both variables must still exist whenever a script calls combine.
    void* upvalues[] = {&a, &b};
    config.RegisterCFunc("combine", Upvalues, 2, upvalues);
    config.RegisterCFunc("answer", Answer);
    Run(config, "r = combine(5) .. ',' .. answer()");
    EXPECT_EQ(Global(config, "r"), "309,42");
    config.ClearFunction("combine");
    config.ClearFunction("combine");  // already gone: no hook
    config.ClearVariable("r");
    EXPECT_EQ(Global(config, "combine"), "<nil>");
    // The log shows one entry for each registration and each clearing that changed something, in
    // order. The second ClearFunction adds none, and ClearVariable uses the same hook as
    // ClearFunction.
    EXPECT_EQ(HookLog(), (std::vector<std::string>{"+combine", "+answer", "-combine", "-r"}));
}

TEST_F(LuaConfigState, ReferencesHoldValues)
{
    LuaConfig config("Refs");
    Run(config, "function f() return 7 end  t = {x = 'y'}");
    StackHeight height(config, "refs");
    const int ref = config.CreateRef("f");
    EXPECT_GE(ref, 0);
    // A nil value in a proper table gives LUA_REFNIL, not an error.
    EXPECT_EQ(config.CreateRef("missing"), LUA_REFNIL);
    Run(config, "f = nil");  // refused: f is a function (protection), still fine for the ref
    // The reference holds the function itself and not its name, so it would stay valid whatever
    // became of global f.
    ASSERT_TRUE(lua_getref(L(config), ref));
    EXPECT_TRUE(lua_isfunction(L(config), -1));
    lua_pop(L(config), 1);
    config.RemoveRef(ref);
    // A released reference pushes nothing, so no pop follows; the height check that runs when the
    // test ends would notice a leftover value.
    EXPECT_FALSE(lua_getref(L(config), ref));
}

// ----- overwrite protection -----------------------------------------------------------------------

TEST_F(LuaConfigState, GlobalFunctionsAreProtectedFromScripts)
{
    LuaConfig config("Protect");
    Run(config, "function f() return 1 end");
    // The script still counts as successful: the refused definition prints a message, execution
    // goes on and the first f stays.
    Run(config, "function f() return 2 end");
    EXPECT_EQ(Printed(), (std::vector<std::string>{"Cannot overwrite function f"}));
    Run(config, "r = f()");
    EXPECT_EQ(Global(config, "r"), "1");
    Run(config, "f = nil");
    Run(config, "f = 5");
    // One message each for the second definition, the nil and the 5. Assigning nil is refused too,
    // since otherwise a script could remove f and then define it afresh.
    EXPECT_EQ(Printed().size(), 3u);
    Run(config, "r = f()");
    EXPECT_EQ(Global(config, "r"), "1");
    // Native registration passes, and so does a raw clear.
    config.RegisterCFunc("f", Answer);
    Run(config, "r = f()");
    EXPECT_EQ(Global(config, "r"), "42");
    // Once the function has been cleared from native code, f is nil, and the definition that
    // follows counts as a first one.
    config.ClearFunction("f");
    Run(config, "function f() return 3 end");
    Run(config, "r = f()");
    EXPECT_EQ(Global(config, "r"), "3");
    // Switched off, a script may redefine.
    config.FunctionOverwriteProtection(false);
    Run(config, "function f() return 4 end  r = f()");
    EXPECT_EQ(Global(config, "r"), "4");
    config.FunctionOverwriteProtection(true);
    // f was redefined while protection was off. Switched on again, protection covers that version
    // too, so the result stays 4.
    Run(config, "function f() return 5 end  r = f()");
    EXPECT_EQ(Global(config, "r"), "4");
    EXPECT_EQ(Printed().back(), "Cannot overwrite function f");
    // Values other than functions are not protected.
    Run(config, "x = 1  x = 'two'");
    EXPECT_EQ(Global(config, "x"), "two");
}

// ----- tags and tagged C variables --------------------------------------------------------------

TEST_F(LuaConfigState, TagsAreRecordedByName)
{
    LuaConfig config("Tags");
    const int wide = config.AddTag("wchar_t", nullptr, nullptr);
    EXPECT_GT(wide, 0);
    // Asking again for a known name returns the same tag, so several callers can add the same type
    // without agreeing on who is first.
    EXPECT_EQ(config.AddTag("wchar_t", nullptr, nullptr), wide);
    EXPECT_EQ(LuaConfig::GetTag(L(config), "wchar_t"), wide);
    // 0 stands for an unknown name, and the tag handed out above is greater than 0, so the two
    // cannot be confused.
    EXPECT_EQ(LuaConfig::GetTag(L(config), "other"), 0);
    Run(config, "r = _tagTable.wchar_t");
    EXPECT_EQ(Global(config, "r"), std::to_string(wide));
    // What scripts do to _tagTable does not change what native code trusts.
    Run(config, "_tagTable.wchar_t = 1");
    // The script has just changed the entry in _tagTable, yet GetTag still returns the first
    // value: the table informs scripts but is not the source for native lookups.
    EXPECT_EQ(LuaConfig::GetTag(L(config), "wchar_t"), wide);
    Run(config, "_tagTable = nil");
    EXPECT_EQ(config.AddTag("late", nullptr, nullptr), 0) << "no tag table, no new tag";
}

TEST_F(LuaConfigState, TaggedVariablesReadAndWriteNativeMemory)
{
    LuaConfig config("Tagged");
    int i = 5;
    uint32_t u = 7;
    float f = 1.5f;
    bool b = false;
    // Adding a variable before RegisterDefaultTypes produces a fatal report, which has to be
    // announced first. The types must be registered before AddInt and its siblings are used.
    ExpectFatal();
    config.AddInt(&i, "early");
    EXPECT_TRUE(Reported("needs RegisterDefaultTypes"));
    config.RegisterDefaultTypes();
    HookLog().clear();
    config.SetOnRegister(OnRegister);
    config.AddInt(&i, "gi");
    config.AddULong(&u, "gu");
    config.AddFloat(&f, "gf");
    config.AddBool(&b, "gb");
    EXPECT_EQ(HookLog(), (std::vector<std::string>{"+gi", "+gu", "+gf", "+gb"}));
    // A bool reads as a number, 0 for false, because Lua 4.0 has no boolean type.
    Run(config, "r = gi .. ',' .. gu .. ',' .. gf .. ',' .. gb");
    EXPECT_EQ(Global(config, "r"), "5,7,1.5,0");
    // Assignment converts to the native type: -2.9 is cut to -2, -1 wraps to 4294967295 in the
    // unsigned variable, and any nonzero number such as 3 makes the bool true.
    Run(config, "gi = -2.9  gu = -1  gf = 0.25  gb = 3");
    EXPECT_EQ(i, -2);
    EXPECT_EQ(u, 4294967295u);
    EXPECT_EQ(f, 0.25f);
    EXPECT_TRUE(b);
    i = 11;
    // i was changed from C++ just before, and the script sees 11 at once: the global is a view of
    // the variable and holds no copy.
    Run(config, "r = gi + 1");
    EXPECT_EQ(Global(config, "r"), "12");
    Run(config, "gi = '40'");
    EXPECT_EQ(i, 40);
    // Not a number: a Lua error, the variable unchanged, the binding intact.
    EXPECT_FALSE(config.RunString("gi = {}", false));
    EXPECT_EQ(i, 40);
    // The failed assignment of a table must not have replaced the tagged global by a plain value;
    // if it had, this would set a Lua global and leave i at 40.
    Run(config, "gi = 41");
    EXPECT_EQ(i, 41);
}

TEST_F(LuaConfigState, ATableGivenAVariablesTagIsRefused)
{
    LuaConfig config("Forged");
    config.RegisterDefaultTypes();
    config.RegisterDefaultLibs(LuaConfig::LIB_Base);
    int i = 5;
    config.AddInt(&i, "gi");
    // A script learns the tag, gives it to a table and makes the variable's methods run on it.
    EXPECT_FALSE(config.RunString("local t = settag({}, tag(rawget(globals(), 'gi'))); y = t; y = 5", false));
    EXPECT_FALSE(config.RunString("local m = gettagmethod(tag(rawget(globals(), 'gi')), 'getglobal'); m('gi', {})", false));
    int refused = 0;
    for (const std::string& alert : Alerts())
        refused += alert.find("tagged variable expected") != std::string::npos ? 1 : 0;
    // Both scripts must fail for this very reason; the false results alone could also come from a
    // simple mistake in the script text.
    EXPECT_EQ(refused, 2);
    EXPECT_EQ(i, 5);
}

// ----- libraries ------------------------------------------------------------------------------

TEST_F(LuaConfigState, DefaultLibrariesOpenOnceAndNeverExit)
{
    LuaConfig config("Libs");
    config.RegisterDefaultLibs(LuaConfig::LIB_IO | LuaConfig::LIB_String);
    EXPECT_EQ(Global(config, "strlen"), "<function>");
    EXPECT_EQ(Global(config, "openfile"), "<function>");
    EXPECT_EQ(Global(config, "exit"), "<nil>") << "scripts cannot end the program";
    EXPECT_EQ(Global(config, "dofile"), "<nil>");
    // A later call with other flags adds to the libraries already open; strlen and openfile came
    // from the first one.
    config.RegisterDefaultLibs(LuaConfig::LIB_Base | LuaConfig::LIB_Debug);
    EXPECT_EQ(Global(config, "dofile"), "<function>");
    EXPECT_EQ(Global(config, "getinfo"), "<function>");
    // The full base library's _ALERT forwards to the process-wide alert callback.
    EXPECT_FALSE(config.RunString("error('to the callback')", false));
    ASSERT_FALSE(Alerts().empty());
    EXPECT_NE(Alerts().back().find("to the callback"), std::string::npos);
    // With the full base library the error goes to the shared callback only. With the minimal base
    // it would appear as a trace that starts with the state's name, as
    // ErrorsGoToTheAlertHandlerAndTheStateGoesOn expects.
    EXPECT_EQ(TraceCount("LUA 'Libs'"), 0);
}

// ----- running code ---------------------------------------------------------------------------

TEST_F(LuaConfigState, RunStringCallsAFunctionByName)
{
    LuaConfig config("Run");
    Run(config, "count = 0 function Update() count = count + 1 end");
    struct Case {
        const char* text;
        bool ok;
        int count;
    };
    // The rows build on one another, as they share the state: count goes 0, 1, 2, 12 and stays at
    // 12 when the unknown name fails. Reordering them would change the expected counts.
    const Case cases[] = {
        {"Update", true, 1},        // runs "Update();"
        {"Update()", true, 2},      // a call already
        {"count = count + 10", true, 12},
        {"NoSuchFunction", false, 12},
    };
    for (const Case& c : cases) {
        StackHeight height(config, c.text);
        EXPECT_EQ(config.RunString(c.text, true), c.ok) << c.text;
        int count = 0;
        config.GetInt("count", count);
        EXPECT_EQ(count, c.count) << c.text;
    }
    EXPECT_FALSE(config.RunString("Update", false)) << "without callIfFunction it is an expression";
    // Results of a chunk never stay on the table stack.
    {
        // A chunk's return values left on the stack would sit above the globals table and become
        // the current value for the next getter.
        StackHeight height(config, "results");
        EXPECT_TRUE(config.RunString("return 1, 2, 3", false));
        EXPECT_TRUE(config.RunBuffer("return 'a', 'b'", 15));
    }
    // The first five bytes are "x = 1", so y stays nil. The length decides where the chunk ends,
    // not a terminating zero.
    EXPECT_TRUE(config.RunBuffer("x = 1 y = 2", 5)) << "only the bytes given run";
    EXPECT_EQ(Global(config, "y"), "<nil>");
    EXPECT_FALSE(config.RunBuffer("x = = 1", 7));
    EXPECT_FALSE(config.RunBuffer(nullptr, 0));
    EXPECT_FALSE(config.RunBuffer("\033Lua", 4)) << "precompiled chunks are refused";
}

TEST_F(LuaConfigState, ErrorsGoToTheAlertHandlerAndTheStateGoesOn)
{
    LuaConfig config("Alerts");
    // first is nil, so indexing it fails at run time; the second script below fails at compile
    // time. Both must reach the same handler, and the trace count rises from 1 to 2.
    EXPECT_FALSE(config.RunString("first.x = 1", false));
    EXPECT_EQ(TraceCount("LUA 'Alerts' -- "), 1) << AllReports();
    EXPECT_EQ(TraceCount("attempt to index global `first'"), 1);
    EXPECT_FALSE(config.RunString("x = = 1", false));
    EXPECT_EQ(TraceCount("LUA 'Alerts' -- "), 2);
    Run(config, "ok = 1");
    EXPECT_EQ(Global(config, "ok"), "1");

    // A callback of the state's own.
    static std::vector<std::string> received;
    // The vector is static so that the lambda can reach it without a capture, which lets it
    // convert to a plain function pointer. It also outlives the test, hence the clearing.
    received.clear();
    config.SetAlertCallback([](const char* text) { received.emplace_back(text); });
    EXPECT_FALSE(config.RunString("second.x = 1", false));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_NE(received[0].find("second"), std::string::npos);
    // The state's own callback takes the place of the trace and does not come on top of it.
    EXPECT_EQ(TraceCount("second"), 0);

    // A script cannot point the alert handler at memory of its choosing.
    config.SetAlertCallback(nullptr);
    // The global _ALERTCB is set to a userdata. The error that follows must still go to the
    // default trace, so the handler cannot be taking its function pointer from this global.
    Run(config, "_ALERTCB = _LuaConfig");
    EXPECT_FALSE(config.RunString("third.x = 1", false));
    EXPECT_EQ(TraceCount("third"), 1);
    EXPECT_EQ(received.size(), 1u);
}

TEST_F(LuaConfigState, FailingScriptMethodsDoNotEndTheProgram)
{
    LuaConfig config("Methods");
    config.RegisterDefaultLibs(LuaConfig::LIB_Base);
    // The 'gettable' method raises an error only for key 'boom' and otherwise reads raw, so one
    // table offers both a working and a failing lookup through script code.
    Run(config, "t = settag({a = 1}, newtag())"
                "settagmethod(tag(t), 'index', function() error('index failed') end)"
                "settagmethod(tag(t), 'gettable', function(t, k) if k == 'boom' then error('gettable failed') end return rawget(t, k) end)"
                "settagmethod(tag(nil), 'getglobal', function(n) if n == 'trap' then error('getglobal failed') end end)");
    config.PushTable("t");
    {
        StackHeight height(config, "script methods");
        double d = 0;
        EXPECT_TRUE(config.GetNumber("a", d));
        EXPECT_EQ(d, 1);
        // The error is raised inside a getter called from C++, with no RunString around it to
        // catch it. The getter has to contain it, give the answer for a missing value and restore
        // the stack.
        EXPECT_FALSE(config.GetNumber("boom", d));
        EXPECT_EQ(config.GetType("boom"), LuaConfig::LT_Nil);
    }
    config.PopTable();
    EXPECT_GE(Alerts().size(), 2u);
    EXPECT_NE(Alerts().front().find("gettable failed"), std::string::npos);
    // Native registration with a failing "setglobal" method on nil.
    Run(config, "settagmethod(tag(nil), 'setglobal', function(n) error('setglobal failed') end)");
    // later is nil at this point, so storing the function runs the 'setglobal' method just set for
    // nil. Its error has to end as an alert, and RegisterCFunc must return normally.
    config.RegisterCFunc("later", Answer);
    EXPECT_NE(Alerts().back().find("setglobal failed"), std::string::npos);
}

// ----- loading files ------------------------------------------------------------------------------

TEST_F(LuaConfigState, LoadFileThroughAliasPaths)
{
    QvTest::TempDir dir;
    Alias("data", dir / "data");
    QvTest::WriteFile(dir / "data/scripts/Ships.lua", "ships = 3\n");
    QvTest::WriteFile(dir / "data/Broken.lua", "a = 1\nb = = 2\n");
    QvTest::WriteFile(dir / "data/Fails.lua", "c = 1\nundefined.field = 1\nd = 1\n");
    LuaConfig config("");
    struct Case {
        const char* path;
        bool ok;
    };
    // Alias and file names match without regard to case, and both kinds of slash work. The part
    // before the colon must be a bare alias, so "a/b:Ships.lua" is refused.
    const Case cases[] = {
        {"DATA:scripts\\Ships.lua", true},
        {"data:Scripts/ships.lua", true},
        {"scripts/Ships.lua", false},     // no alias
        {"a/b:Ships.lua", false},         // a separator before the colon
        {"a\\DATA:Ships.lua", false},
        {"DATA:scripts\\None.lua", false},
        {"NOALIAS:Ships.lua", false},
    };
    for (const Case& c : cases) {
        StackHeight height(config, c.path);
        EXPECT_EQ(config.LoadFile(c.path), c.ok) << c.path;
    }
    EXPECT_STREQ(config.GetName(), "DATA:scripts\\Ships.lua") << "an unnamed state takes the first path";
    EXPECT_EQ(TraceCount("cannot open 'DATA:scripts\\None.lua'"), 1) << AllReports();
    // The three are the path without a colon and the two with a separator before it. "NOALIAS:"
    // has the right form and fails for another reason, so it does not count.
    EXPECT_EQ(TraceCount("the path has no alias"), 3);

    // A syntax error names the file and the line; the next load still works.
    EXPECT_FALSE(config.LoadFile("DATA:Broken.lua"));
    EXPECT_EQ(TraceCount("at line 2 in file `DATA:Broken.lua'"), 1) << AllReports();
    // The error is on the second line, but nothing of the file has run, since the whole chunk must
    // compile first. Fails.lua below compiles and stops midway, so c is set and d is not.
    EXPECT_EQ(Global(config, "a"), "<nil>");
    EXPECT_FALSE(config.LoadFile("DATA:Fails.lua"));
    EXPECT_EQ(Global(config, "c"), "1") << "what ran before the error stays";
    EXPECT_EQ(Global(config, "d"), "<nil>");
    EXPECT_EQ(TraceCount("attempt to index global `undefined'"), 1);
    EXPECT_EQ(TraceCount("DATA:Fails.lua' at line 2"), 1) << "the traceback names the file and line\n" << AllReports();
    EXPECT_TRUE(config.LoadFile("DATA:scripts\\Ships.lua"));
}

TEST_F(LuaConfigState, LoadFileFromAnArchive)
{
    QvTest::TempDir dir;
    BigTool::BigWriter writer;
    const int toc = writer.AddTOC("data", "Data");
    std::string error;
    ASSERT_TRUE(writer.AddFile(toc, "scripts/level.lua", FileIOTest::Bytes("level = 'from archive'\n"),
                               BigTool::Storage::Stream, &error));
    ASSERT_TRUE(writer.Write(dir / "game.big", BigTool::WriteOptions{}, &error)) << error;
    // The order matters: the manager is started before the archive is loaded, and the archive is
    // mapped before a path can find it. No disk folder is set up as an alias here, so DATA: can
    // only lead into the archive.
    ArchiveManager::Startup();
    const uint32_t key = ArchiveManager::Instance()->LoadArchive((dir / "game.big").c_str(), "");
    ASSERT_TRUE(ArchiveManager::Instance()->MapArchiveFilePath(key, 100, nullptr));
    {
        LuaConfig config("Archive");
        // The archive holds "scripts/level.lua"; the different case and the backslash show that
        // archive paths are matched as loosely as disk paths.
        EXPECT_TRUE(config.LoadFile("DATA:Scripts\\Level.lua"));
        EXPECT_EQ(Global(config, "level"), "from archive");
    }
    // The aliases are removed while the manager still exists, and the block above has already
    // ended the LuaConfig that was loading through them.
    FilePath::RemoveAllAliases();
    ArchiveManager::Shutdown();
}

TEST_F(LuaConfigState, ScriptsLoadFilesWhenAllowed)
{
    QvTest::TempDir dir;
    Alias("data", dir / "data");
    QvTest::WriteFile(dir / "data/lib/a.lua", "loaded = (loaded or '') .. 'a'\n");
    QvTest::WriteFile(dir / "data/lib/b.lua", "loaded = (loaded or '') .. 'b'\n");
    QvTest::WriteFile(dir / "data/lib/c.txt", "not lua\n");
    QvTest::WriteFile(dir / "data/lib/bad.lua", "x = = 1\n");
    QvTest::WriteFile(dir / "data/self.lua", "depth = (depth or 0) + 1\ndofilepath('DATA:self.lua')\n");
    LuaConfig config("Scripts");
    // A script can tell three outcomes apart: 1 when the file ran, 0 when it could not be loaded,
    // and nil when the argument was empty or no string. The four backslashes become two in the Lua
    // source and one in the path.
    Run(config, "r1 = dofilepath('DATA:lib\\\\a.lua')  r2 = dofilepath('DATA:lib\\\\none.lua')  r3 = dofilepath('')"
                "  r4 = dofilepath(5)");
    EXPECT_EQ(Global(config, "r1"), "1");
    EXPECT_EQ(Global(config, "r2"), "0");
    EXPECT_EQ(Global(config, "r3"), "<nil>");
    EXPECT_EQ(Global(config, "r4"), "<nil>");
    Run(config, "loaded = ''  n = doscanpath('DATA:lib', '*.lua')  m = doscanpath('DATA:lib', '')");
    // The result counts the files that loaded, not those that matched; a broken file is left out
    // of the count and does not stop the scan.
    EXPECT_EQ(Global(config, "n"), "2") << "a.lua and b.lua load; bad.lua does not";
    EXPECT_EQ(Global(config, "loaded"), "ab");
    EXPECT_EQ(Global(config, "m"), "<nil>");
    // A file that loads itself ends in a Lua error deep down, not in a crash.
    EXPECT_TRUE(config.LoadFile("DATA:self.lua"));
    int depth = 0;
    EXPECT_TRUE(config.GetInt("depth", depth));
    EXPECT_GT(depth, 10);
    EXPECT_GE(TraceCount("stack overflow"), 1) << AllReports().substr(0, 2000);
    // The switch is a global shared by the whole process, not a setting of this state, so it is
    // put back at the end of the test.
    allow_doFilePath = false;
    Run(config, "r5 = dofilepath('DATA:lib\\\\a.lua')  r6 = doscanpath('DATA:lib', '*.lua')");
    EXPECT_EQ(Global(config, "r5"), "<nil>");
    EXPECT_EQ(Global(config, "r6"), "<nil>");
    allow_doFilePath = true;
}

TEST_F(LuaConfigState, CollectionAfterLoads)
{
    QvTest::TempDir dir;
    Alias("data", dir / "data");
    // Garbage: a large string built and dropped.
    QvTest::WriteFile(dir / "data/garbage.lua", "local s = '' for i = 1, 2000 do s = s .. 'xxxxxxxxxx' end\n");
    LuaConfig collected("Collected");
    LuaConfig kept("Kept");
    // With collection off, the strings dropped by the script stay counted after the load. That is
    // about 20 MB of intermediate text, since the 2000 steps build strings of 10, 20 and so on up
    // to 20000 characters.
    kept.EnableGarbageCollect(false);
    ASSERT_TRUE(collected.LoadFile("DATA:garbage.lua"));
    ASSERT_TRUE(kept.LoadFile("DATA:garbage.lua"));
    // The two states ran the same file, so the difference comes from the collection after loading.
    // Comparing them avoids a fixed number, which would depend on Lua's own bookkeeping.
    EXPECT_LT(lua_getgccount(collected.GetState()), lua_getgccount(kept.GetState()));
    const int before = lua_getgccount(kept.GetState());
    // An explicit call must still collect while the automatic collection is off.
    kept.GarbageCollect();
    EXPECT_LT(lua_getgccount(kept.GetState()), before);
}

}  // namespace
