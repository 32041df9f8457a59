// The legacy edition's Lua states through a real LuaConfig: no folder scan, dofilepath strict about
// its argument and never switched off, files loaded by any path, and broken files reported by
// name.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Source/FileIO/FileIOTestSupport.h"
#include "tests/Support/TestSupport.h"

namespace {

using FileIOTest::Reports;

// Runs short scripts in real LuaConfig states and reads the outcome back from Lua globals through
// Global. Tests that load files write them to a temporary folder first and reach them through the
// alias made by AliasData or through the working folder. Where an error text is expected, Reports
// is cleared before the run so that an older message cannot satisfy the check. SetUp turns
// allow_doFilePath on because it is a global that one test changes.
class LegacyLuaConfigTest : public FileIOTest::Fixture {
protected:
    void SetUp() override
    {
        FileIOTest::Fixture::SetUp();
        allow_doFilePath = true;
    }
    // The test's folder "data" under the alias "data".
    void AliasData()
    {
        QvTest::MakeFolders(m_dir / "data");
        std::string windows = m_dir / "data";
        for (char& c : windows)
            c = c == '/' ? '\\' : c;
        ASSERT_TRUE(FilePath::AddAlias("data", "hd data", 100, FilePathHD::Create(windows.c_str(), SM_Read)));
    }
    // Returns strings and numbers as their text, since lua_isstring accepts both, and anything
    // else as its type name in angle brackets, such as "<nil>" for a name that was never set.
    static std::string Global(LuaConfig& config, const char* name)
    {
        lua_State* L = config.GetState();
        lua_getglobals(L);
        lua_pushstring(L, name);
        // The raw read goes straight to the globals table, so no tag method runs. It replaces the
        // pushed name with the value.
        lua_rawget(L, -2);
        const std::string text =
            lua_isstring(L, -1) ? lua_tostring(L, -1) : "<" + std::string(lua_typename(L, lua_type(L, -1))) + ">";
        // Removes the value and the globals table, leaving the stack as it was found. The text was
        // copied before, as Lua may free its own string once the value is popped.
        lua_pop(L, 2);
        return text;
    }

    QvTest::TempDir m_dir;
};

TEST_F(LegacyLuaConfigTest, StatesHaveDofilepathButNoFolderScan)
{
    LuaConfig config("Rules");
    EXPECT_STREQ(config.GetName(), "Rules");
    EXPECT_EQ(LuaConfig::GetConfigSelf(config.GetState()), &config);
    for (const char* present : {"dofilepath", "_ALERT", "function_set_error", "print", "sin"})
        EXPECT_EQ(Global(config, present), "<function>") << present;
    EXPECT_EQ(Global(config, "doscanpath"), "<nil>");
    EXPECT_EQ(Global(config, "_tagTable"), "<table>");
    EXPECT_EQ(Global(config, "_LuaConfig"), "<userdata>");
}

TEST_F(LegacyLuaConfigTest, DofilepathCases)
{
    AliasData();
    // Each run adds one to the counter, so a final value of 1 shows that the file ran exactly once
    // in that state.
    QvTest::WriteFile(m_dir / "data/lib/a.lua", "loaded = (loaded or 0) + 1\n");
    // The four backslashes reach Lua as two and the path as one. A file that is not found gives 0
    // without an error, and so does the number 5, which is accepted as an argument. Nil, a table
    // or no argument raises the error, even if a good path follows as the second argument.
    const struct {
        const char* script;
        const char* result;  // the value of r; null: the call raises `error`
        const char* error;
    } cases[] = {
        {"r = dofilepath('data:lib\\\\a.lua')", "1", nullptr},
        {"r = dofilepath('DATA:LIB/A.LUA')", "1", nullptr},
        {"r = dofilepath('data:lib\\\\none.lua')", "0", nullptr},
        {"r = dofilepath('')", "0", nullptr},
        {"r = dofilepath(5)", "0", nullptr},
        {"r = dofilepath()", nullptr, "dofilepath missing argument"},
        {"r = dofilepath({})", nullptr, "dofilepath missing argument"},
        {"r = dofilepath(nil, 'data:lib\\\\a.lua')", nullptr, "dofilepath missing argument"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // A new state for each case keeps r from an earlier script from hiding that this one
        // failed before assigning it.
        LuaConfig config("Scripts");
        Reports().clear();
        const bool ran = config.RunString(c.script, false);
        if (c.result != nullptr) {
            EXPECT_TRUE(ran) << AllReports();
            EXPECT_EQ(Global(config, "r"), c.result);
        } else {
            EXPECT_FALSE(ran);
            EXPECT_EQ(Global(config, "r"), "<nil>");
            EXPECT_TRUE(Reported(c.error)) << AllReports();
        }
    }
    // No switch turns it off in this edition.
    allow_doFilePath = false;
    LuaConfig config("Scripts");
    ASSERT_TRUE(config.RunString("r = dofilepath('data:lib\\\\a.lua')", false));
    EXPECT_EQ(Global(config, "r"), "1");
    EXPECT_EQ(Global(config, "loaded"), "1");
    allow_doFilePath = true;

    // A state whose self was taken away.
    lua_pushnil(config.GetState());
    // The function itself stays registered, but without this global it cannot get back to its
    // LuaConfig, so the call below raises an error instead of returning 0.
    lua_setglobal(config.GetState(), "_LuaConfig");
    Reports().clear();
    EXPECT_FALSE(config.RunString("r2 = dofilepath('data:lib\\\\a.lua')", false));
    EXPECT_TRUE(Reported("dofilepath missing self")) << AllReports();
}

TEST_F(LegacyLuaConfigTest, FilesLoadByAnyPath)
{
    // With no alias at all, paths are the disk's, relative to the working folder.
    QvTest::WriteFile(m_dir / "scripts/x.lua", "x = 'plain'\n");
    // A file whose whole name is "5", for the call with a number further down.
    QvTest::WriteFile(m_dir / "5", "five = 5\n");
    // The relative paths below, "5" among them, are looked up from here.
    ASSERT_EQ(chdir(m_dir.Path().c_str()), 0);
    LuaConfig config("");
    EXPECT_TRUE(config.LoadFile("scripts/x.lua")) << AllReports();
    EXPECT_STREQ(config.GetName(), "scripts/x.lua") << "a state without a name takes its first file's";
    EXPECT_EQ(Global(config, "x"), "plain");
    ASSERT_TRUE(config.RunString("r = dofilepath(5)", false));
    EXPECT_EQ(Global(config, "r"), "1") << "a number is tried as its text";
    EXPECT_EQ(Global(config, "five"), "5");
    EXPECT_FALSE(config.LoadFile("scripts/missing.lua"));
    EXPECT_FALSE(config.LoadFile(nullptr));

    // With aliases, an alias path loads too.
    AliasData();
    QvTest::WriteFile(m_dir / "data/y.lua", "y = 'aliased'\n");
    EXPECT_TRUE(config.LoadFile("data:y.lua"));
    EXPECT_EQ(Global(config, "y"), "aliased");
    // The later load succeeded too, but a name once taken is kept.
    EXPECT_STREQ(config.GetName(), "scripts/x.lua");
}

TEST_F(LegacyLuaConfigTest, ABrokenFileFailsAndIsNamed)
{
    AliasData();
    // Three of these fail while being parsed, so none of their code runs. The file runtime.lua
    // parses and fails on its second line, after x has been set.
    const struct {
        const char* file;
        const char* text;
    } broken[] = {
        {"syntax.lua", "x = = 1\n"},
        {"runtime.lua", "x = 1\ny = nil + 1\n"},
        {"string.lua", "x = 'no end\n"},
        {"unterminated.lua", "s = [[never closed\n"},
    };
    for (const auto& b : broken) {
        SCOPED_TRACE(b.file);
        QvTest::WriteFile(m_dir / (std::string("data/") + b.file), b.text);
        LuaConfig config("Broken");
        Reports().clear();
        const std::string path = std::string("data:") + b.file;
        EXPECT_FALSE(config.LoadFile(path.c_str()));
        EXPECT_TRUE(Reported(b.file)) << AllReports();
        // The state stays usable.
        EXPECT_TRUE(config.RunString("ok = 1", false));
        EXPECT_EQ(Global(config, "ok"), "1");
    }
}

}  // namespace
