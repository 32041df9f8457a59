// The legacy "luarender" library in a script state: its 22 functions and no others, the switches
// each sets, those a multiplayer game leaves alone (the fog-of-war switch but for a recorded game
// played back), the forced level's floor and the pixel size.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/FogOfWarVis.h"
#include "Source/Engine/gameRender.h"
#include "Source/Engine/gameRenderDebug.h"
#include "Source/Engine/luaRender.h"
#include "Source/Engine/renderer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// Runs one-line Lua scripts through the registered library and then reads the engine's own flags
// to see what each call changed. Two file-wide booleans stand in for the state of the game: the
// fixture hands their reader functions to the library as hooks, so a test sets them before it runs
// a script. The switches are globals that outlive a test, so the fixture resets them on both sides
// of each one, and the table-driven tests reset them again before each case.
bool gMultiplayer = false;
bool gPlayingBack = false;
bool Multiplayer() { return gMultiplayer; }
bool PlayingBack() { return gPlayingBack; }

// The baseline the cases measure against: ships, effects, background and engines drawn, debug
// displays off, no forced level. A case shows its effect only by moving a switch away from this.
void ResetSwitches()
{
    g_bRenderAIPaths = false;
    g_bRenderKasVolumes = false;
    g_renderShips = true;
    g_renderEffects = true;
    g_bDisplayBackground = true;
    g_bRenderEngines = true;
    gameRenderShowShipDebug(false);
    gameRenderShowPathTolerance(false);
    gameRenderShowUnitCaps(false);
    gameRenderShowResourceDebug(false);
    gameRenderShowWeaponDebug(false);
    // No page is named here, yet the "render" page has to go off with this call: the multiplayer
    // pass expects it off after the earlier pass switched it on.
    grdInfoEnable(nullptr, false);
    gbForceLOD = false;
    gForcedLOD = 0;
}

class LegacyRenderScripts : public ::testing::Test {
protected:
    void SetUp() override
    {
        gMultiplayer = false;
        gPlayingBack = false;
        // The hooks are plain function pointers and can capture nothing, which is why the two
        // booleans live at file scope.
        LuaRender::setGameHooks(Multiplayer, PlayingBack);
        ResetSwitches();
        ASSERT_TRUE(LuaRenderLib::instance().Register(script));
    }
    void TearDown() override
    {
        LuaRenderLib::instance().DeRegister(script);
        // Cleared so that nothing run after this fixture asks these test functions about its game.
        LuaRender::setGameHooks(nullptr, nullptr);
        // Called after each test, though only the fog-of-war test starts the object up.
        FogOfWarVis::Shutdown();
        ResetSwitches();
    }
    // A failing script is reported with its text and the test goes on. Results come back through
    // Lua globals the script assigns, such as `result`.
    void run(const std::string& call) { EXPECT_TRUE(script.RunString(call.c_str(), false)) << call; }

    LuaConfig script{"luarender test"};
};

const char* const kFunctions[] = {
    "setForceLOD",      "setForcedLODLevel", "ShowAIPaths",       "ShowEngines",     "RenderEffects",
    "RenderShips",      "ShowBackground",    "ShowBattleScar",    "ShowLevelVolumes", "ShowShipDebug",
    "ShowPathTolerance", "ShowUnitCaps",     "ShowResourceDebug", "ShowWeaponDebug", "ShowInfo",
    "FOWVis",           "GetFOWVis",         "Wireframe",         "PixelWidth",      "PixelHeight",
    "EnableATIDisplay", "ReloadBattleScarTextures"};

TEST_F(LegacyRenderScripts, RegistersItsFunctionsAndRemovesThemAgain)
{
    static_assert(sizeof kFunctions / sizeof kFunctions[0] == 22);
    for (const char* name : kFunctions)
        EXPECT_EQ(script.GetType(name), LuaConfig::LT_Function) << name;
    // The other edition's target and navigation-light debug switches are not this one's.
    EXPECT_EQ(script.GetType("ShowShipTargetDebug"), LuaConfig::LT_Nil);
    EXPECT_EQ(script.GetType("ShowNavLightDebug"), LuaConfig::LT_Nil);
    LuaRenderLib::instance().DeRegister(script);
    for (const char* name : kFunctions)
        EXPECT_EQ(script.GetType(name), LuaConfig::LT_Nil) << name;
    // Registered again so that the DeRegister in TearDown has a library to remove.
    ASSERT_TRUE(LuaRenderLib::instance().Register(script));
}

TEST_F(LegacyRenderScripts, EachSwitchAndWhatAMultiplayerGameLeavesAlone)
{
    struct Case {
        const char* on;
        std::function<bool()> shown;
        bool heldInMultiplayer;
    };
    // The 4 shows that a number other than 1 also switches on.
    const Case cases[] = {
        {"ShowAIPaths(4)", [] { return g_bRenderAIPaths; }, true},
        {"ShowLevelVolumes(1)", [] { return g_bRenderKasVolumes; }, true},
        {"ShowShipDebug(1)", gameRenderShipDebugShown, true},
        {"ShowPathTolerance(1)", gameRenderPathToleranceShown, true},
        {"ShowUnitCaps(1)", gameRenderUnitCapsShown, true},
        {"ShowResourceDebug(1)", gameRenderResourceDebugShown, true},
        {"ShowWeaponDebug(1)", gameRenderWeaponDebugShown, true},
        {"ShowInfo(1)", [] { return grdFindInfo("render")->enabled; }, true},
        {"setForceLOD(1)", [] { return gbForceLOD; }, false},
    };
    for (bool multiplayer : {false, true}) {
        for (const Case& c : cases) {
            ResetSwitches();
            gMultiplayer = multiplayer;
            run(c.on);
            const bool held = multiplayer && c.heldInMultiplayer;
            // In a multiplayer game "ShowAIPaths(4)" is held, so its flag must still be false,
            // while "setForceLOD(1)" is not held and must read true.
            EXPECT_EQ(c.shown(), !held) << c.on << (multiplayer ? " in a multiplayer game" : "");
        }
    }
    // Only the named page: "ShowInfo" leaves the others off.
    ResetSwitches();
    // The loop ends with the multiplayer flag set, which would hold "ShowInfo" back.
    gMultiplayer = false;
    run("ShowInfo(1)");
    EXPECT_FALSE(grdFindInfo("trails")->enabled);
    run("ShowInfo(0)");
    EXPECT_FALSE(grdFindInfo("render")->enabled);
}

TEST_F(LegacyRenderScripts, DrawingSwitchesTurnOffWhatIsDrawnInAnyGame)
{
    struct Case {
        const char* off;
        bool* flag;
    };
    const Case cases[] = {{"RenderShips(0)", &g_renderShips},
                          {"RenderEffects(0)", &g_renderEffects},
                          {"ShowBackground(0)", &g_bDisplayBackground},
                          {"ShowEngines(0)", &g_bRenderEngines}};
    for (bool multiplayer : {false, true}) {
        for (const Case& c : cases) {
            // Puts the four flags back to true, so a false afterwards can only come from the
            // script.
            ResetSwitches();
            gMultiplayer = multiplayer;
            run(c.off);
            EXPECT_FALSE(*c.flag) << c.off;
        }
    }
}

TEST_F(LegacyRenderScripts, FogOfWarSwitchInAMultiplayerGameOnlyWhilePlayingBack)
{
    run("result = GetFOWVis()");
    bool value = true;
    // Passes when the script gave no boolean as well as when it gave false; `value` starts true so
    // that a stale value cannot decide it.
    EXPECT_FALSE(script.GetBool("result", value) && value) << "no game: no switch";
    // With no fog-of-war object yet, the call still has to run without a script error.
    run("FOWVis(0)");
    ASSERT_TRUE(FogOfWarVis::Startup());
    struct Case {
        bool multiplayer;
        bool playingBack;
        bool switched;
    };
    // The switch works unless the game is multiplayer and not being played back, so of the four
    // combinations only {true, false} leaves it alone.
    const Case cases[] = {{false, false, true}, {true, false, false}, {true, true, true}, {false, true, true}};
    for (const Case& c : cases) {
        // Starts on in each case, so "FOWVis(0)" shows as a change to false where it is allowed.
        FogOfWarVis::Instance()->m_enabled = true;
        gMultiplayer = c.multiplayer;
        gPlayingBack = c.playingBack;
        run("FOWVis(0)");
        EXPECT_EQ(FogOfWarVis::Instance()->m_enabled, !c.switched) << c.multiplayer << c.playingBack;
        run("result = GetFOWVis()");
        ASSERT_TRUE(script.GetBool("result", value));
        EXPECT_EQ(value, !c.switched);
    }
}

TEST_F(LegacyRenderScripts, ForcedLevelAndPixelSize)
{
    run("setForcedLODLevel(3)");
    EXPECT_EQ(gForcedLOD, 3u);
    run("setForcedLODLevel(-2)");
    EXPECT_EQ(gForcedLOD, 0u) << "a negative level is none";
    const int32_t width = g_windowWidth;
    const int32_t height = g_windowHeight;
    // Two different sizes, so a width and height mixed up would fail: 1/256 against 1/192.
    g_windowWidth = 256;
    g_windowHeight = 192;
    run("w = PixelWidth() h = PixelHeight()");
    double w = 0.0, h = 0.0;
    ASSERT_TRUE(script.GetNumber("w", w));
    ASSERT_TRUE(script.GetNumber("h", h));
    EXPECT_FLOAT_EQ(static_cast<float>(w), 1.0f / 256.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(h), 1.0f / 192.0f);
    g_windowWidth = width;
    g_windowHeight = height;
    // Without an interface or battle scars these do nothing, and fail nothing.
    run("EnableATIDisplay(0) ShowBattleScar(0) ReloadBattleScarTextures()");
}

}  // namespace
