// The legacy script core over data files the tests write: definition files run under their own
// names and tell what keeps them from running once, the runner's status messages, the loading
// screen left alone while scripts run, and a state's tolua binding closed before the state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Engine/ScriptCore.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "src/Foreign/Lua/lualib.h"
#include "src/Foreign/tolua/tolua.h"
#include "tests/Source/FileIO/FileIOTestSupport.h"
#include "tests/Support/TestSupport.h"

namespace LegacyScriptCoreTest {

using FileIOTest::Report;
using FileIOTest::Reports;

std::string WindowsPath(std::string path)
{
    for (char& c : path)
        c = c == '/' ? '\\' : c;
    return path;
}

class LegacyScriptCore : public FileIOTest::Fixture {
protected:
    void SetUp() override
    {
        FileIOTest::Fixture::SetUp();
        // The script layer's own files as the legacy data has them.
        Write("ui/UI.lua", "-- no tuning values yet\n");
        FilePathHD* source = FilePathHD::Create(WindowsPath(m_dir.Path()).c_str(), SM_Read);
        ASSERT_NE(source, nullptr);
        ASSERT_TRUE(FilePath::AddAlias("data", m_dir.Path().c_str(), 100, source));
        ASSERT_TRUE(sctInitialize());
        Reports().clear();
    }
    void TearDown() override
    {
        sctDenitialize();
        FileIOTest::Fixture::TearDown();
    }
    void Write(const std::string& relative, const std::string& text) const
    {
        QvTest::WriteFile(m_dir / relative, text);
    }
    static std::vector<std::string> FatalTexts()
    {
        std::vector<std::string> texts;
        for (const Report& report : Reports())
            if (report.Fatal())
                texts.push_back(report.pieces[0]);
        return texts;
    }

    QvTest::TempDir m_dir;
};

// A definition function that reports a refused argument as the definition functions do, and ends
// the file's run.
int Refusing(lua_State* L)
{
    sctDefinitionReport(L, "Refusing: Invalid type for the probe");
    lua_error(L, nullptr);
    return 0;
}

// A file that does not run is one fatal report "<file>:<line>: <error>" (for one that does not
// parse, the line the parser stopped at), told once; one with nothing to run is warned of by name and counts as run.
TEST_F(LegacyScriptCore, DefinitionRunsTellWhatKeepsThemFromRunningOnce)
{
    ExpectFatal();
    struct Case {
        const char* name;
        const char* text;
        bool ran;
        const char* report;  // the start of the one fatal report, or the warning of a file that ran
    };
    const Case cases[] = {
        {"empty", "", true, "data:run\\empty.ship: the definition script is empty (0 bytes)"},
        {"comments", "-- to come\n\n  -- still to come\n", true,
         "data:run\\comments.ship: the definition script is empty (nothing but blanks and comments)"},
        {"syntax", "x = 1\ny = = 2\n", false, "data:run\\syntax.ship:2: "},
        {"raised", "x = 1\n\nerror('stop here')\n", false, "data:run\\raised.ship:3: stop here"},
        // Until the definition functions are registered, a definition's call of one is Lua's error
        // of calling nil.
        {"unregistered", "x = 1\nsetSupplyValue(x, 'Fighter', 1)\n", false, "data:run\\unregistered.ship:2: "},
        {"refused", "x = 1\n\nrefusing(x)\n", false, "data:run\\refused.ship:3: Refusing: Invalid type for the probe"},
    };
    sctSetState(SCT_ObjectState);
    sctRegister("refusing", Refusing);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(std::string("run/") + c.name + ".ship", c.text);
        const std::string path = std::string("data:run\\") + c.name + ".ship";
        Reports().clear();
        EXPECT_EQ(sctDefinitionRun(path.c_str()), c.ran);
        const std::vector<std::string> fatal = FatalTexts();
        if (c.ran) {
            EXPECT_TRUE(fatal.empty());
            EXPECT_TRUE(Reported(c.report)) << AllReports();
        } else {
            ASSERT_EQ(fatal.size(), 1u) << AllReports();
            EXPECT_EQ(fatal[0].rfind(c.report, 0), 0u) << fatal[0];
            EXPECT_EQ(fatal[0].find('\n'), std::string::npos) << "one line: " << fatal[0];
        }
        // Asked for again, the same file says nothing more.
        Reports().clear();
        EXPECT_EQ(sctDefinitionRun(path.c_str()), c.ran);
        EXPECT_TRUE(Reports().empty()) << AllReports();
    }
    // A missing file is false and silent.
    Reports().clear();
    bool missing = false;
    EXPECT_FALSE(sctDefinitionRun("data:run\\missing.ship", &missing));
    EXPECT_TRUE(missing);
    EXPECT_TRUE(Reports().empty()) << AllReports();
    sctResetState();
    // A new start of the scripts tells again.
    sctDenitialize();
    ASSERT_TRUE(sctInitialize());
    sctSetState(SCT_ObjectState);
    Reports().clear();
    EXPECT_FALSE(sctDefinitionRun("data:run\\raised.ship"));
    EXPECT_EQ(FatalTexts(), std::vector<std::string>{"data:run\\raised.ship:3: stop here"});
    sctResetState();
}

// The runner's result and, when asked, its fatal report " <path>\n<status message>\n" (the
// diagnostics keep it without the last line end).
TEST_F(LegacyScriptCore, RunnerStatusMessages)
{
    ExpectFatal();
    struct Case {
        const char* name;
        const char* text;  // null: no file
        bool fatalOnError;
        bool ran;
        const char* message;  // the status message reported, or null for none
        size_t memoryLeft;    // bytes the state may take beyond what it holds (0: no limit)
    };
    // A chunk that takes all the memory it can.
    const char* const kGreedy = "t = {} for i = 1, 1000000 do t[i] = 'line ' .. i end\n";
    // A chunk whose error handler fails too.
    const char* const kHandlerFails = "_ERRORMESSAGE = function(m) error('again') end\nerror('stop')\n";
    const Case cases[] = {
        {"fine", "x = 1\n", true, true, nullptr, 0},
        {"empty", "", true, true, nullptr, 0},
        {"missing", nullptr, true, false, nullptr, 0},
        {"syntax", "x = = 1\n", true, false, "LUA_ERRSYNTAX: syntax error during precompilation", 0},
        {"syntax quiet", "x = = 1\n", false, false, nullptr, 0},
        {"error", "error('stop')\n", true, false, "LUA_ERRRUN: error while running the chunk", 0},
        {"error quiet", "error('stop')\n", false, false, nullptr, 0},
        {"memory", kGreedy, true, false, "LUA_ERRMEM: memory allocation error (_ERRORMESSAGE not called)", 65536},
        // Last: it leaves the state a failing handler.
        {"handler", kHandlerFails, true, false,
         "LUA_ERRERR: error while running _ERRORMESSAGE (_ERRORMESSAGE not called)", 0},
    };
    sctSetState(SCT_ObjectState);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = std::string("run/") + c.name + ".lua";
        if (c.text != nullptr)
            Write(file, c.text);
        const std::string path = std::string("data:run\\") + c.name + ".lua";
        Reports().clear();
        const size_t held = static_cast<size_t>(lua_getgccount(gpLuaState)) * 1024;
        const size_t limit = lua_setmemlimit(gpLuaState, c.memoryLeft == 0 ? 0 : held + c.memoryLeft);
        EXPECT_EQ(sctScriptRun(path.c_str(), c.fatalOnError), c.ran);
        lua_setmemlimit(gpLuaState, limit);
        const std::vector<std::string> fatal = FatalTexts();
        if (c.message == nullptr) {
            EXPECT_TRUE(fatal.empty()) << AllReports();
            continue;
        }
        ASSERT_EQ(fatal.size(), 1u) << AllReports();
        EXPECT_EQ(fatal[0], " " + path + "\n" + c.message);
    }
    sctResetState();
}

// The legacy runner does not let the loading screen move on before a chunk runs.
TEST_F(LegacyScriptCore, ScriptsRunWithoutRefreshingTheLoadingScreen)
{
    static int refreshes;
    refreshes = 0;
    SimHooks::Session& session = SimHooks::session();
    const auto kept = session.loadingUpdate;
    session.loadingUpdate = [] { ++refreshes; };
    Write("run/a.lua", "x = 1\n");
    Write("run/a.ship", "x = 2\n");
    sctSetState(SCT_ObjectState);
    EXPECT_TRUE(sctScriptRun("data:run\\a.lua", true));
    EXPECT_TRUE(sctDefinitionRun("data:run\\a.ship"));
    sctResetState();
    session.loadingUpdate = kept;
    EXPECT_EQ(refreshes, 0);
}

// What a collection handler of a state's last values finds of the state's tolua binding.
int gCollected;
int gBindingSeen;

int NoteBinding(lua_State* L)
{
    ++gCollected;
    lua_getglobal(L, "tolua");
    gBindingSeen += lua_istable(L, -1) ? 1 : 0;
    lua_pop(L, 1);
    return 0;
}

// Closing a state closes its tolua binding first: the collection handlers that run while the
// interpreter closes meet none. A state never opened closes as well.
TEST_F(LegacyScriptCore, ToluaIsClosedBeforeTheState)
{
    for (const bool open : {true, false}) {
        SCOPED_TRACE(open ? "opened" : "never opened");
        gCollected = 0;
        gBindingSeen = 0;
        sctSetState(SCT_WeaponState);
        lua_State* L = gpLuaState;
        if (open) {
            ASSERT_EQ(tolua_open(L), 1);
        }
        const int tag = lua_newtag(L);
        lua_pushcfunction(L, NoteBinding);
        lua_settagmethod(L, tag, "gc");
        // Kept alive until the interpreter closes.
        lua_newuserdata(L, 4);
        lua_pushvalue(L, -1);
        lua_settag(L, tag);
        lua_pop(L, 1);
        lua_setglobal(L, "kept");
        lua_getglobal(L, "tolua");
        EXPECT_EQ(lua_istable(L, -1), open);
        lua_pop(L, 1);
        sctResetState();
        sctCloseState(SCT_WeaponState);
        EXPECT_EQ(sctStateConfigs[SCT_WeaponState].state, nullptr);
        EXPECT_EQ(gCollected, 1);
        EXPECT_EQ(gBindingSeen, 0);
    }
}

}  // namespace LegacyScriptCoreTest
