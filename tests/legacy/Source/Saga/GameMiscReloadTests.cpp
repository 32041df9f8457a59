// The game-misc library's mission-script reloads against a running host: the script loaded again
// in every kind of game but a multiplayer one, where neither the whole script nor one file reloads.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Source/Engine/LuaGameMisc.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/MD5Hash.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Engine/LegacyDataServices.h"
#include "tests/legacy/Source/Saga/SagaTestKit.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace {

// Drives the reload calls against a live script host and reads counters kept in Lua globals to see
// whether they took effect. SetUp loads a script that counts its own loads, the test changes the
// rubric on the shared GameSettings instance before each pair of calls, and TearDown puts the old
// rubric back. The settings are created here only when nothing has started them yet, and shut down
// only in that case.
class LegacyGameMiscReload : public ::testing::Test {
protected:
    LegacyGameMiscReload() : services(saves.Path()) {}
    void SetUp() override
    {
        m_ownSettings = !GameSettings::Started();
        if (m_ownSettings)
            GameSettings::Replace(MD5Hash());
        ASSERT_TRUE(GameSettings::Started());
        m_rubric = GameSettings::Instance()->getGameRubric();
        host = std::make_unique<SagaKit::Host>();
        // The counter starts from nil, so the first load gives 1 and a reload in the same Lua
        // state gives 2. A reload into a fresh state would show 1 again and fail the test.
        m_script = scripts.write("mission.lua", "loads = (loads or 0) + 1\nfunction OnInit() end\n");
        m_other = scripts.write("other.lua", "others = (others or 0) + 1\n");
        ASSERT_TRUE((*host)->LoadScript(m_script));
    }
    void TearDown() override
    {
        host.reset();
        GameSettings::Instance()->setGameRubric(m_rubric);
        if (m_ownSettings)
            GameSettings::Shutdown();
    }

    QvTest::TempDir saves;
    LegacyDataServices services;
    SimKit::World world{2};
    SagaKit::ScriptFolder scripts;
    std::unique_ptr<SagaKit::Host> host;
    std::string m_script, m_other;
    bool m_ownSettings = false;
    GameSettings::GameRubric m_rubric = GameSettings::GR_NONE;
};

TEST_F(LegacyGameMiscReload, TheScriptsReloadInEveryKindOfGameButAMultiplayerOne)
{
    const struct {
        GameSettings::GameRubric rubric;
        bool reloads;
    } rows[] = {
        {GameSettings::GR_MULTIPLAYER, false},
        {GameSettings::GR_CAMPAIGN, true},
        {GameSettings::GR_SKIRMISH, true},
        {GameSettings::GR_NONE, true},
    };
    double loads = host->number("loads");
    ASSERT_EQ(loads, 1);
    // SetUp writes other.lua but does not load it, so this count starts at 0 while loads starts at
    // 1.
    double others = 0;
    // The expected counts run on from row to row: 1 and 0 after the multiplayer row, then 2 and 1,
    // 3 and 2, 4 and 3.
    for (const auto& row : rows) {
        GameSettings::Instance()->setGameRubric(row.rubric);
        LuaGameMisc::Saga_Reload();
        LuaGameMisc::Saga_ReloadFile(m_other.c_str());
        if (row.reloads) {
            ++loads;
            ++others;
        }
        EXPECT_EQ(host->number("loads"), loads) << "rubric " << row.rubric;
        // In the first row the global is still nil, so it is copied through "or 0" before it is
        // read as a number. A copy that fails to run gives -1, which no expected count equals.
        EXPECT_EQ(host->run("others_seen = others or 0") ? host->number("others_seen") : -1, others)
            << "rubric " << row.rubric;
    }
}

}  // namespace
