// The io and system library, and its confinement of files to one folder.
#include "tests/src/Foreign/Lua/LuaTestSupport.h"

#include <string>

#include "tests/Support/TestSupport.h"

namespace LuaTest {
namespace {

// Gives each test a temporary folder as the root for script files, and MyMod as the mod folder
// below it.
class IoTest : public LuaStateTest {
protected:
    void SetUp() override
    {
        LuaStateTest::SetUp();
        lua_setbaseffileiopath(dir.Path().c_str());
        lua_setbasemodiopath("MyMod");
    }
    void TearDown() override
    {
        // Both setters take no state, so their values outlive L and would reach the next test if
        // they were not reset.
        lua_setbaseffileiopath(nullptr);
        lua_setbasemodiopath(nullptr);
        LuaStateTest::TearDown();
    }
    // Whether writing `name` from a script works, and where the file went.
    bool Writes(const std::string& name)
    {
        // The name travels through a global and not through the source text, so quotes and
        // backslashes in it need no escaping. If writeto gives nil, the && stops before anything
        // is written; otherwise the second chunk writes the data and closes the file.
        lua_pushstring(L, name.c_str());
        lua_setglobal(L, "name");
        return Value("writeto(name) ~= nil") == "1" && Eval("write('data') writeto()") == "";
    }

    QvTest::TempDir dir;
};

struct NameCase {
    const char* name;
    const char* landsAt;  // relative to the folder; null: refused
};

// A leading $ selects the mod folder, so $mod.txt lands at MyMod/mod.txt. Separators and colons
// are refused, before and after the $. The names . and .. are refused as whole names, not as
// prefixes: ..hidden is an ordinary file. A lone $ leaves an empty name, which is refused like the
// empty name itself.
const NameCase kNames[] = {
    {"file.txt", "file.txt"},
    {"..hidden", "..hidden"},
    {"$mod.txt", "MyMod/mod.txt"},
    {"sub/file.txt", nullptr},
    {"sub\\file.txt", nullptr},
    {"C:file.txt", nullptr},
    {"..", nullptr},
    {".", nullptr},
    {"", nullptr},
    {"$", nullptr},
    {"$../x", nullptr},
    {"$..", nullptr},
    {"/etc/passwd", nullptr},
    {"|ls", nullptr},
};

TEST_F(IoTest, FileNamesStayInsideTheFolder)
{
    for (const NameCase& c : kNames) {
        SCOPED_TRACE(std::string("name '") + c.name + "'");
        EXPECT_EQ(Writes(c.name), c.landsAt != nullptr);
        if (c.landsAt) {
            EXPECT_EQ(QvTest::ReadFile(dir / c.landsAt), "data");
        }
    }
    // Refusing sub/file.txt must not leave a new folder behind either.
    EXPECT_FALSE(QvTest::Exists(dir / "sub"));
}

TEST_F(IoTest, LongNamesAreRefused)
{
    EXPECT_TRUE(Writes(std::string(200, 'a')));
    EXPECT_FALSE(Writes(std::string(700, 'b')));
}

TEST_F(IoTest, WithoutAFolderNoFileOpens)
{
    lua_setbaseffileiopath(nullptr);
    EXPECT_FALSE(Writes("file.txt"));
    // A refusal is nil plus a reason, not a raised error, so the script goes on.
    EXPECT_EQ(Eval("print(openfile('file.txt', 'r'))"), "nil\tfile access is not enabled\n");
    lua_setbaseffileiopath(std::string(600, 'x').c_str());  // too long: no folder either
    EXPECT_FALSE(Writes("file.txt"));
}

TEST_F(IoTest, ModNamesThatWouldLeaveTheFolderAreDropped)
{
    // After a bad mod name the $ prefix is still accepted but adds no folder: $plain.txt lands at
    // plain.txt in the root.
    for (const char* bad : {"../evil", "a:b", "a\\b", "..", "", "0123456789012345678901234567890123456789012345678901234567890123456789"}) {
        SCOPED_TRACE(bad);
        lua_setbasemodiopath(bad);
        EXPECT_TRUE(Writes("$plain.txt"));
        EXPECT_EQ(QvTest::ReadFile(dir / "plain.txt"), "data");
    }
}

TEST_F(IoTest, AFolderWithATrailingSeparator)
{
    lua_setbaseffileiopath((dir.Path() + "/").c_str());
    EXPECT_TRUE(Writes("x.txt"));
    EXPECT_EQ(QvTest::ReadFile(dir / "x.txt"), "data");
}

TEST_F(IoTest, EveryFileFunctionIsConfined)
{
    QvTest::WriteFile(dir / "in.txt", "inside\n");
    // Covers both arguments of rename, since either one could point outside the folder.
    const char* refused[] = {
        "x = openfile('../in.txt', 'r')", "x = readfrom('/etc/hostname')", "x = appendto('a/b')",
        "x = remove('../in.txt')",        "x = rename('in.txt', '../out.txt')", "x = rename('/etc/hosts', 'mine')",
        "x = dofile('/dev/null')",
    };
    for (const char* code : refused) {
        SCOPED_TRACE(code);
        EXPECT_EQ(Eval(std::string(code) + " print(x)"), "nil\n");
    }
    // The refused remove and rename calls named ../in.txt and in.txt; the file must have survived
    // both.
    EXPECT_TRUE(QvTest::Exists(dir / "in.txt"));
    EXPECT_EQ(Eval("print(rename('in.txt', 'moved.txt') ~= nil, remove('moved.txt') ~= nil)"), "1\t1\n");
    EXPECT_FALSE(QvTest::Exists(dir / "moved.txt"));
    QvTest::WriteFile(dir / "lib.lua", "loaded = 'yes'");
    EXPECT_EQ(Eval("dofile('lib.lua') print(loaded)"), "yes\n");
}

TEST_F(IoTest, WriteThenReadBack)
{
    const char* code = R"lua(
        writeto("f.txt")
        write("line1\n", 42, " word ", 1.5, "\nrest of it")
        writeto()
        readfrom("f.txt")
        a = read()
        b = read("*n")
        c = read("*w")
        d = read("*n")
        e = read("*a")
        f = read()
        readfrom()
        print(a, b, c, d, e, f)
        h = openfile("f.txt", "r")
        print(read(h, 5), seek(h), seek(h, "end"), seek(h, "set", 1), read(h, "*l"))
        closefile(h)
        print(call(read, {h}, "x", nil))
    )lua";
    // The file holds 28 bytes: 6 for the first line, 2 for 42, 6 for the word with its blanks, 3
    // for 1.5 and 11 for the rest. Five bytes read put the position at 5, and reading from offset
    // 1 gives ine1. The final nil comes from reading a closed handle, an error that call turns
    // into nil.
    EXPECT_EQ(Eval(code), "line1\t42\tword\t1.5\t\nrest of it\tnil\nline1\t5\t28\t1\tine1\nnil\n");
}

TEST_F(IoTest, OpenfileChecksItsMode)
{
    EXPECT_EQ(Eval("print(openfile('m.txt', 'rw+x'))"), "nil\tinvalid mode\n");
    EXPECT_EQ(Eval("h = openfile('m.txt', 'w') write(h, 'abc') closefile(h) print(openfile('m.txt', 'r') ~= nil)"),
              "1\n");
}

TEST_F(IoTest, TmpnameGivesABareNameInsideTheFolder)
{
    const std::string name = Value("tmpname()");
    EXPECT_EQ(name.find('/'), std::string::npos);
    EXPECT_TRUE(QvTest::Exists(dir / name));
    // The first name already exists as a file, and a second call must not hand it out again.
    EXPECT_NE(Value("tmpname()"), name);
}

TEST_F(IoTest, ExecuteRunsNothing)
{
    // The command would create this file if a shell ran it, so its absence shows that nothing ran,
    // whatever execute returned.
    const std::string marker = dir / "ran";
    lua_pushstring(L, ("touch " + marker).c_str());
    lua_setglobal(L, "command");
    EXPECT_EQ(Eval("print(execute(command))"), "nil\texecute is not available\n");
    EXPECT_FALSE(QvTest::Exists(marker));
}

TEST_F(IoTest, SetlocaleChangesNothing)
{
    // Asking for C or for the current setting succeeds; another locale gives nil. An unknown
    // category, below, is an error instead.
    EXPECT_EQ(Value("setlocale('de_DE.UTF-8'), setlocale('fr_FR', 'numeric'), setlocale('C'), setlocale()"),
              "nil\tnil\tC\tC");
    EXPECT_EQ(Value("1.5, format('%.2f', 2.25), tonumber('3.5')"), "1.5\t2.25\t3.5");
    EXPECT_EQ(Run("setlocale('C', 'weird')"), LUA_ERRRUN);
}

TEST_F(IoTest, SystemFunctions)
{
    EXPECT_EQ(Value("type(clock()), type(date()), date('%Y') + 0 > 2000, getenv('QV_SURELY_UNSET_VARIABLE')"),
              "number\tstring\t1\tnil");
    // The standard handles share one tag, and the current input and output start out as the
    // standard ones.
    EXPECT_EQ(Value("type(_INPUT), _INPUT == _STDIN, _OUTPUT == _STDOUT, tag(_STDERR) == tag(_STDIN)"),
              "userdata\t1\t1\t1");
}

}  // namespace
}  // namespace LuaTest
