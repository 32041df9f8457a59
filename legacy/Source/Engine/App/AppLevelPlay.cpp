// The legacy program's "-load=" level: made, ticked and drawn as the legacy view driver does it,
// until the game session and the front end start games themselves.
#include "Source/Engine/App/AppLevelPlay.h"

#include <SDL.h>

#include <algorithm>
#include <memory>

#include "Source/Camera/CameraOrbitTarget.h"
#include "Source/Engine/App/AppLevelMission.h"
#include "Source/Engine/CameraHooks.h"
#include "Source/Engine/CameraTuning.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/FogOfWarVis.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/LevelManager.h"
#include "Source/Engine/MD5Hash.h"
#include "Source/Engine/Physics/PhysicsEngine.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/ReactiveFleet.h"
#include "Source/Engine/SimHooks/Drawing.h"
#include "Source/Engine/TimerMap.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Viewer.h"
#include "Source/Engine/gameRender.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/region.h"
#include "Source/Engine/renderer.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Saga/Graphics/LuaShadow.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// The deathmatch levels' players: two, allied with nobody, races 1 and 2.
constexpr int kPlayers = 2;
// At most this many ticks a pass: a pass that took long does not stall the window catching up.
constexpr int kMostTicksAPass = 3;

// What the level's start made, taken down in reverse.
// stand-in: qv_engine_app_prevel
struct LevelPlay {
    bool events = false;
    bool ids = false;
    bool physics = false;
    bool reactive = false;
    bool gameFrame = false;
    bool tuning = false;
    bool fog = false;
    bool view = false;
    bool announced = false;
    CameraOrbitTarget camera;
    // Ticks since the level started, and the clock's reading then: the clock only paces the ticks
    // (ten a second), it never enters one.
    uint32_t ticks = 0;
    uint32_t startedAt = 0;
    bool drawing = false;
    regHookFunction previousPredraw = nullptr;
    void (*previousBackground)(const char*) = nullptr;
};

std::unique_ptr<LevelPlay> gPlay;

// The level's own sky, loaded through the game frame while the level is read.
void LoadLevelBackground(const char* name)
{
    if (!gameRenderLoadBackground(name))
        dbTracefAux("Game Renderer: the level's background '%s' did not load", name != nullptr ? name : "");
}

// The pass's frame start, then the world from the level's camera; the interface and the cursor
// follow over it.
void DrawLevel()
{
    if (gPlay == nullptr)
        return;
    if (gPlay->previousPredraw != nullptr)
        gPlay->previousPredraw();
    AppLevelPlay::PlaceCamera(gPlay->camera, gPlay->ticks);
    gameRendererStart3D(&gPlay->camera);
    gameRender3DSetup(&gPlay->camera);
    gameRender3D(&gPlay->camera);
    gameRendererEnd3D();
    const uint32_t listed = g_pViewer != nullptr ? g_pViewer->renderlist.count() : 0u;
    if (!gPlay->announced && listed > 0) {
        dbTracefAux("Game Renderer: level running (%u objects drawn, frame %u)", listed, gameRenderGetCounter());
        gPlay->announced = true;
    }
}

// The level's players as a game sets them up: a slot each (the local player and the other, of
// teams of their own) handed to the universe, which makes the players and what the game keeps for
// them (the event pointers among it).
bool AddPlayers()
{
    GameSettings& settings = *GameSettings::Instance();
    settings.setMaxPlayers(kPlayers);
    for (int i = 0; i < kPlayers; ++i) {
        GameSettings::PlayerSlot& slot = settings.slot(static_cast<uint32_t>(i));
        slot = GameSettings::PlayerSlot();
        slot.race = 1 + i % 2;
        slot.team = i;
        slot.name = L"Player" + std::wstring(1, static_cast<wchar_t>(L'0' + i));
        slot.type = i == 0 ? GameSettings::PST_Human : GameSettings::PST_Computer;
    }
    return universeAllocateAndAddPlayers();
}

}  // namespace

namespace AppLevelPlay {

bool OwnLeadShip(vector3& centre, float& radius)
{
    if (universe == nullptr)
        return false;
    for (Ent* ent : universe->getAwakeEntsOfType(EntType::Ship)) {
        const Player* owner = static_cast<const EntWithMesh*>(ent)->getPlayerOwner();
        if (owner == nullptr || owner->getPlayerIndex() != 0)
            continue;
        centre = ent->getPosition();
        radius = ent->getBoundingSphere().Radius;
        return true;
    }
    return false;
}

void PlaceCamera(CameraOrbitTarget& camera, uint32_t ticks)
{
    const int width = g_windowWidth > 0 ? g_windowWidth : 1;
    const int height = g_windowHeight > 0 ? g_windowHeight : 1;
    constexpr float kNearClip = 10.0f;
    camera.setVerticalFOV(60.0f);
    camera.setAspectRatio(static_cast<float>(width) / static_cast<float>(height));
    camera.setNearClip(kNearClip);
    camera.setFarClip(100000.0f);
    vector3 lead;
    float radius = 0.0f;
    const bool own = OwnLeadShip(lead, radius);
    camera.setTarget(own ? lead : vector3(0.0f, 0.0f, 0.0f));
    camera.setDistance(own ? std::max(3.0f * kNearClip, 12.0f * radius) : 6500.0f);
    camera.setOrbit(30.0f + 0.6f * static_cast<float>(ticks % 600));
    camera.setDeclination(20.0f);
    camera.update();
}

std::string LevelPath(const std::string& name)
{
    if (name.empty() || name.find_first_of("/\\:") != std::string::npos || name.find("..") != std::string::npos)
        return "";
    const std::string suffix = ".level";
    const bool suffixed = name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
    // The rules' "Levels" folder, which the level manager was last restarted with; the rules'
    // default one before the level manager is up.
    std::string folder = "data:LevelData\\Multiplayer\\Deathmatch\\";
    if (const LevelManager* levels = LevelManager::instance()) {
        std::string rulesFolder;
        levels->GetDirectory(LevelDesc::GameData, rulesFolder);
        if (!rulesFolder.empty())
            folder = rulesFolder;
    }
    return folder + name + (suffixed ? "" : suffix);
}

bool Playing() { return gPlay != nullptr; }

std::string Start()
{
    std::string name;
    if (!CmdLine::Get("load", name))
        return "";
    const std::string path = LevelPath(name);
    if (path.empty())
        return "the level '" + name + "' is not a name of a deathmatch level (no folders, no '..')";
    Stop();
    gPlay = std::make_unique<LevelPlay>();
    LevelPlay& play = *gPlay;
    play.events = GameEventSys::Initialize();
    play.ids = EntID::Initialize();
    GameSettings::Replace(MD5Hash());
    play.physics = PhysicsEngine::startup();
    if (!play.events || !play.ids || !play.physics || !Universe::Startup() || !AddPlayers()) {
        Stop();
        return "the game's services for the level " + path + " did not start";
    }
    play.reactive = ReactiveFleet::initialise();
    // The game frame before the level: a level that names its sky loads it into the frame.
    play.gameFrame = gameRenderStartupGame();
    SimHooks::Drawing& drawing = SimHooks::drawing();
    play.previousBackground = drawing.loadBackground;
    drawing.loadBackground = &LoadLevelBackground;
    // The level manager registers the level's libraries by name: the shadow colour's library joins
    // the library manager first, as the loader's own does inside LoadLevel.
    LuaShadow::EnsureRegistered();
    const bool loaded = LevelManager::LoadLevel(path.c_str(), true);
    drawing.loadBackground = play.previousBackground;
    if (!loaded) {
        Stop();
        return path + ": the level did not load";
    }
    play.tuning = CameraTuning::startup();
    if (play.tuning)
        CameraTuning::i()->initialize();
    installCameraHooks();
    play.fog = FogOfWarVis::Startup();
    play.view = viewStartup();
    if (g_pViewer != nullptr) {
        g_pViewer->m_camera = &play.camera;
        g_pViewer->m_player = universe->getPlayer(0);
    }
    if (g_pCameraDistanceTask != nullptr)
        g_pCameraDistanceTask->m_camera = &play.camera;
    play.previousPredraw = regSetPredrawFunction(DrawLevel);
    play.drawing = true;
    play.startedAt = SDL_GetTicks();
    dbTracefAux("AppObj: level %s loaded: %u players", path.c_str(), universe->getPlayerCount());
    AppLevelMission::Start();
    return "";
}

void Frame()
{
    if (gPlay == nullptr || universe == nullptr)
        return;
    LevelPlay& play = *gPlay;
    const uint32_t due = (SDL_GetTicks() - play.startedAt) / static_cast<uint32_t>(UniverseUpdatePeriod * 1000.0f);
    for (int i = 0; i < kMostTicksAPass && play.ticks < due; ++i) {
        const int32_t repetitions = universe->getSpeedRepetitions();
        for (int32_t r = 0; r < repetitions; ++r) {
            universe->m_frameCount += 1;
            universe->simulate();
        }
        AppLevelMission::AfterTicks();
        ++play.ticks;
    }
    // No scheduler runs this road's passes: the mission's waits count down here, by the timers'
    // own clock (stopped while the universe is paused), as the scheduler does after its tasks.
    if (TimerMap::IsInitialized())
        TimerMap::Instance()->Update();
    // Behind by more than a few passes' worth: the clock starts again from here.
    if (play.ticks < due)
        play.startedAt = SDL_GetTicks() - play.ticks * static_cast<uint32_t>(UniverseUpdatePeriod * 1000.0f);
}

void Stop()
{
    if (gPlay == nullptr)
        return;
    AppLevelMission::Stop();
    LevelPlay& play = *gPlay;
    if (play.drawing)
        regSetPredrawFunction(play.previousPredraw);
    if (g_pCameraDistanceTask != nullptr && g_pCameraDistanceTask->m_camera == &play.camera)
        g_pCameraDistanceTask->m_camera = nullptr;
    if (play.view)
        viewShutdown();
    if (play.fog)
        FogOfWarVis::Shutdown();
    if (play.tuning)
        CameraTuning::shutdown();
    if (play.gameFrame)
        gameRenderShutdownGame();
    if (play.reactive)
        ReactiveFleet::shutdown();
    Universe::Shutdown();
    if (play.physics)
        PhysicsEngine::shutdown();
    if (play.ids)
        EntID::Shutdown();
    if (play.events)
        GameEventSys::Shutdown();
    gPlay.reset();
}

}  // namespace AppLevelPlay
