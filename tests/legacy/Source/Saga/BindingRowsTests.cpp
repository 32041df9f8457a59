// Every typed binding this edition's modules make on their own types, each through the module's own
// registration: its names bound, a call of the right types doing its work where the module can
// do it here, every argument given a wrong type in turn refused with the function's usage (the
// call not made, nothing changed), and a call with one argument too few refused by count.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Source/Engine/CPUPlayer/QV2CpuPlayer.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/Ship/FormationPatternManager.h"
#include "Source/Engine/UnitCaps/UnitCaps.h"
#include "Source/Engine/Universe.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Render/GL/rglDriverConfig.h"
#include "Source/Render/GL/rglInternal.h"
#include "Source/Saga/LuaTeamActionsLib.h"
#include "src/Foreign/Lua/lua.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Support/AliasFolder.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Saga/SagaTestKit.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace {

// A Lua value of a wrong type for each kind of parameter: a table for a string or a number (a
// number passes for a string), a number for a vector.
constexpr const char* kNotAStringOrNumber = "{}";
constexpr const char* kNotAVector = "1";

struct Name {
    const char* name;
    const char* usage;
    std::vector<const char*> arguments;  // a call of the right types, one Lua text per argument
    std::vector<const char*> wrong;      // per argument, a value of a wrong type
    // Whether the right call did the function's work (null: the module's own tests show it, the
    // world it needs not being here); `before` sets up what it changes.
    std::function<bool()> done = nullptr;
    std::function<void()> before = nullptr;
};

struct Row {
    const char* module;
    std::vector<Name> names;
    // Runs the text where the module binds its names; whether it ran to its end.
    std::function<bool(const std::string&)> run;
    // Whether nothing was changed by the refused calls.
    std::function<bool()> unchanged;
};

// The script errors of a state whose standard library writes them to the error stream (the
// computer player's): its _ALERT taken over.
std::vector<std::string> gAlerts;
int CatchAlert(lua_State* L)
{
    gAlerts.emplace_back(lua_isstring(L, 1) ? lua_tostring(L, 1) : "");
    return 0;
}

bool Told(const SagaKit::Diagnostics& diagnostics, const std::string& text)
{
    for (const std::string& alert : gAlerts)
        if (alert.find(text) != std::string::npos)
            return true;
    return diagnostics.contains(text);
}

std::string Call(const Name& name, size_t wrongAt, bool shortOne)
{
    std::string text = std::string(name.name) + "(";
    const size_t count = name.arguments.size() - (shortOne ? 1 : 0);
    for (size_t i = 0; i < count; ++i) {
        if (i != 0)
            text += ", ";
        text += i == wrongAt ? name.wrong[i] : name.arguments[i];
    }
    return text + ")\n";
}

class LegacyBindingRows : public ::testing::Test {
protected:
    void SetUp() override
    {
        allocateRandomStreams();
        // The computer player finds its player in the game's universe.
        universe = SimKit::newUniverse();
        universe->addPlayer(new Player(0, 2));
        FormationPatternManager::release();
        QvTest::WriteFile(m_data / "scripts/formations/placeholder.lua", "");
        m_dataAdded = FilePath::AddAlias("data", kPatternSource, 1000,
                                         FilePathHD::Create(QvTest::AliasFolder::Windows(m_data.Path()).c_str(), SM_Read));
        ASSERT_TRUE(m_dataAdded);
        std::memcpy(m_can, rglCan, sizeof m_can);
        std::memcpy(m_notEmulated, rglNotEmulated, sizeof m_notEmulated);
    }
    void TearDown() override
    {
        std::memcpy(rglCan, m_can, sizeof m_can);
        std::memcpy(rglNotEmulated, m_notEmulated, sizeof m_notEmulated);
        FormationPatternManager::release();
        if (m_dataAdded)
            FilePath::RemoveAlias("data", kPatternSource);
        delete universe;
        universe = nullptr;
        shutdownAllRandomStreams();
    }

    // A pattern script under its own name each time (the manager remembers a name it refused).
    bool RunPattern(const std::string& text)
    {
        const std::string name = "bindingrow" + std::to_string(++m_patterns);
        QvTest::WriteFile(m_data / ("scripts/formations/" + name + ".lua"), text);
        m_lastPattern = FormationPatternManager::getInstance()->getPattern(name);
        return m_lastPattern != nullptr;
    }

    static constexpr const char* kPatternSource = "binding rows' patterns";
    SagaKit::ScriptFolder m_scripts;
    QvTest::TempDir m_data;
    bool m_dataAdded = false;
    int m_patterns = 0;
    const FormationPattern* m_lastPattern = nullptr;
    bool m_can[eCanCount] = {};
    bool m_notEmulated[eCanCount] = {};
};

TEST_F(LegacyBindingRows, EveryRowBindsItsNamesWithItsArgumentTypesAndRefusesAWrongType)
{
    UnitCaps caps;
    QV2CpuPlayer cpu;
    ASSERT_TRUE(cpu.Init(0, m_scripts.write("ai.lua", "function oninit()\nend\n")));
    cpu.getLuaConfig()->RegisterCFunc("_ALERT", &CatchAlert);
    // What the computer player's script, the driver script and the group actions are run in.
    const auto runIn = [&](LuaConfig& config, const std::string& text) {
        return config.LoadFile(m_scripts.write("call.lua", text).c_str());
    };
    (void)&s_LuaGlInterfaceLib;
    const auto runDriverScript = [&](const std::string& text) {
        LuaConfig config("");
        config.RegisterLibrary("lualibinterface");
        const bool ran = runIn(config, text);
        config.DeRegisterLibrary("lualibinterface");
        return ran;
    };
    LuaTeamActionsLib::EnsureRegistered();
    const auto runGroupActions = [&](const std::string& text) {
        LuaConfig config("");
        config.RegisterLibrary("luateamactions");
        const bool ran = runIn(config, text);
        config.DeRegisterLibrary("luateamactions");
        return ran;
    };
    const Row rows[] = {
        {"formation patterns",
         {{"formationSlot",
           "formationSlot(position, forward, up)",
           {"{ 1, 2, 3 }", "{ 0, 0, 2 }", "{ 0, 3, 0 }"},
           {kNotAVector, kNotAVector, kNotAVector},
           [&] {
               return m_lastPattern != nullptr && m_lastPattern->getNumberOfSlots() == 1 &&
                      m_lastPattern->getSlot(0).position == vector3(1.0f, 2.0f, 3.0f) &&
                      m_lastPattern->getSlot(0).forward == vector3(0.0f, 0.0f, 1.0f) &&
                      m_lastPattern->getSlot(0).up == vector3(0.0f, 1.0f, 0.0f);
           }}},
         [&](const std::string& text) { return RunPattern(text); },
         [&] { return m_lastPattern == nullptr; }},
        {"unit caps",
         {{"UC_Family", "UC_Family(family, cap)", {"'Fighter'", "3"}, {kNotAStringOrNumber, "'three'"}},
          {"UC_ShipType", "UC_ShipType(shipType, cap)", {"'Bomber'", "3"}, {kNotAStringOrNumber, "'three'"}},
          {"UC_FamilyOverride",
           "UC_FamilyOverride(race, family, cap)",
           {"'Kesh'", "'Fighter'", "3"},
           {kNotAStringOrNumber, kNotAStringOrNumber, "'three'"}},
          {"UC_ShipTypeOverride",
           "UC_ShipTypeOverride(race, shipType, cap)",
           {"'Kesh'", "'Bomber'", "3"},
           {kNotAStringOrNumber, kNotAStringOrNumber, "'three'"}}},
         [&](const std::string& text) { return caps.LoadUnitCap(m_scripts.write("caps.lua", text).c_str()); },
         [&] { return caps.m_familyUnitCaps.empty() && caps.m_shipTypeUnitCaps.empty(); }},
        {"computer player",
         {{"getRace", "getRace()", {}, {},
           [&] {
               double race = 0.0;
               return cpu.getLuaConfig()->GetNumber("race", race) && race == 2.0;
           }}},
         [&](const std::string& text) { return runIn(*cpu.getLuaConfig(), "race = " + text); },
         [] { return true; }},
        {"renderer driver script",
         {{"GL_setCan", "GL_setCan(feature, on)", {"eCanPbuffer", "0"}, {"'pbuffer'", kNotAStringOrNumber},
           [&] { return !rglCan[eCanPbuffer]; }, [&] { rglCan[eCanPbuffer] = true; }},
          {"GL_setEmulated", "GL_setEmulated(feature, on)", {"eCanCubeMap", "1"}, {"'cube'", kNotAStringOrNumber},
           [&] { return !rglNotEmulated[eCanCubeMap]; }, [&] { rglNotEmulated[eCanCubeMap] = true; }}},
         runDriverScript,
         [&] {
             return std::memcmp(rglCan, m_can, sizeof m_can) == 0 &&
                    std::memcmp(rglNotEmulated, m_notEmulated, sizeof m_notEmulated) == 0;
         }},
        {"mission scripting, group actions",
         {{"EntGroup_FillShipsByFamily",
           "EntGroup_FillShipsByFamily(target, source, kind, member)",
           {"'T'", "'S'", "'attackFamily'", "'Fighter'"},
           {kNotAStringOrNumber, kNotAStringOrNumber, kNotAStringOrNumber, kNotAStringOrNumber}}},
         runGroupActions,
         [] { return true; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.module);
        for (const Name& name : row.names) {
            SCOPED_TRACE(name.name);
            ASSERT_EQ(name.arguments.size(), name.wrong.size());
            // The right call, where the module can do its work here.
            if (name.done) {
                if (name.before)
                    name.before();
                EXPECT_TRUE(row.run(Call(name, name.arguments.size(), false)));
                EXPECT_TRUE(name.done());
                std::memcpy(rglCan, m_can, sizeof m_can);
                std::memcpy(rglNotEmulated, m_notEmulated, sizeof m_notEmulated);
            }
            // Each argument of a wrong type: refused with the usage, the function not called.
            for (size_t at = 0; at < name.wrong.size(); ++at) {
                SCOPED_TRACE("argument " + std::to_string(at + 1));
                SagaKit::Diagnostics diagnostics;
                gAlerts.clear();
                const uint32_t fatal = dbFatalReportCount();
                EXPECT_FALSE(row.run(Call(name, at, false)));
                EXPECT_EQ(dbFatalReportCount(), fatal) << "refused before the function could report";
                EXPECT_TRUE(Told(diagnostics, name.usage)) << "the refusal names the call's usage";
                EXPECT_TRUE(row.unchanged());
            }
            // One argument too few, or one too many for a function of none.
            SagaKit::Diagnostics diagnostics;
            gAlerts.clear();
            const uint32_t fatal = dbFatalReportCount();
            std::string counted = name.arguments.empty() ? std::string(name.name) + "(1)\n" : Call(name, 99, true);
            EXPECT_FALSE(row.run(counted));
            EXPECT_TRUE(Told(diagnostics, "[" + std::string(name.name) + "]: invalid number of arguments"));
            EXPECT_EQ(dbFatalReportCount(), fatal);
            EXPECT_TRUE(row.unchanged());
        }
    }
}

}  // namespace
