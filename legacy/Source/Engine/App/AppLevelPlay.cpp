// The legacy program's "-load=" level: made, ticked and drawn as the legacy view driver does it,
// until the game session and the front end start games themselves.
#include "Source/Engine/App/AppLevelPlay.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>
#include <strings.h>

#include "Source/Camera/CameraOrbitTarget.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/Campaign.h"
#include "Source/Engine/App/AppLevelMission.h"
#include "Source/Engine/KeyBinding.h"
#include "Source/Engine/CameraHooks.h"
#include "Source/Engine/CameraTuning.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/FocalPoint.h"
#include "Source/Engine/FrontEnd/LobbyAutoFill.h"
#include "Source/Engine/FogOfWarVis.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/GameObjInit.h"
#include "Source/Engine/InitList.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/LevelManager.h"
#include "Source/Engine/LuaMainUI.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/MD5Hash.h"
#include "Source/Engine/Network/DummyNetwork.h"
#include "Source/Engine/OrderBase.h"
#include "Source/Engine/OrderFeedbackManager.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Physics/PhysicsEngine.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/ReactiveFleet.h"
#include "Source/Engine/SimHooks/Drawing.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/TimerMap.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/UniverseInterp.h"
#include "Source/Engine/Viewer.h"
#include "Source/Engine/gameRender.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/mainScreen_region.h"
#include "Source/Engine/region.h"
#include "Source/Engine/renderer.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Saga/Graphics/LuaShadow.h"
#include "Source/Saga/Saga.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// At most this many ticks a pass: a pass that took long does not stall the window catching up.
constexpr int kMostTicksAPass = 3;
// The level's lens: its near clip, and the distance the whole field is seen from.
constexpr float kNearClip = 10.0f;
constexpr float kFieldDistance = 6500.0f;

// What the level's start made, taken down in reverse.
// stand-in: qv_engine_app_prevel
struct LevelPlay {
    bool events = false;
    bool ids = false;
    // The game start-up list's entries whose chunks a save of the game holds, started as that list
    // starts them, so that a save of this level is a whole game's (in the list's order).
    std::vector<const InitListEntry*> modules;
    bool saga = false;
    bool physics = false;
    bool reactive = false;
    bool gameFrame = false;
    bool tuning = false;
    bool fog = false;
    bool view = false;
    bool interpolation = false;
    bool cameraCommand = false;
    bool announced = false;
    // The local player's interface: the facade (and its engine), the main game region over the
    // window with the game's keys bound on it, and the road its orders take to the ticks.
    bool ui = false;
    // The order feedback the interface's orders register with, made here when no game made it.
    bool feedback = false;
    region* mainRegion = nullptr;
    region* ownRegion = nullptr;
    bool mainScreen = false;
    bool inGameFrontend = false;
    // The game's main-interface library put in the application's state for the level.
    bool gameMainUILib = false;
    std::unique_ptr<DummyNetwork> network;
    bool sessionHooked = false;
    SimHooks::Session previousSession;
    // "-traceOrders": what is under the pointer and the selection as they change, and each order
    // sent and run, in the log.
    bool traceOrders = false;
    std::string tracedMouseOver;
    std::string tracedSelection;
    // The camera the level is drawn through: the camera command's, which the interface measures
    // its targets with too, so that what is clicked is what is drawn.
    CameraOrbitTarget* camera = nullptr;
    // Ticks since the level started, and the clock's reading then: the clock only paces the ticks
    // (ten a second), it never enters one.
    uint32_t ticks = 0;
    uint32_t startedAt = 0;
    // The clock's reading at the last frame drawn: the render clock steps by the time between.
    uint32_t drawnAt = 0;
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

// The pass's frame start, then (without the main screen's region, which draws them itself) the
// world from the level's camera; the interface and the cursor follow over it.
void DrawLevel()
{
    if (gPlay == nullptr)
        return;
    if (gPlay->previousPredraw != nullptr)
        gPlay->previousPredraw();
    if (gPlay->camera == nullptr)
        return;
    // The camera command moves the camera in the frame's set-up (it follows its focal point, the
    // lead ship, and the player's drag and wheel); only the lens follows the window here.
    AppLevelPlay::SetLens(*gPlay->camera);
    const uint32_t now = SDL_GetTicks();
    if (gPlay->mainScreen && gPlay->ownRegion == nullptr && gPlay->ui && MainUI::isCreated()) {
        // The main screen's region draws the game view with the interface over it, after this.
    } else if (gPlay->ui && MainUI::isCreated() && g_pCameraCommand != nullptr &&
               &g_pCameraCommand->getCamera() == gPlay->camera) {
        // The game view's frame: the world through the game camera with the interface over it (its
        // frame moves the render clock on by the frame's time).
        MainUI::i()->drawMainScreen();
    } else {
        // The render clock moves on by the real time since the last frame, so the objects are
        // drawn between their last two ticks (drawing only: no tick reads it).
        Interpolator::nextRenderFrame(static_cast<float>(now - gPlay->drawnAt) * 0.001f);
        gameRendererStart3D(gPlay->camera);
        gameRender3DSetup(gPlay->camera);
        gameRender3D(gPlay->camera);
        gameRendererEnd3D();
    }
    gPlay->drawnAt = now;
    const uint32_t listed = g_pViewer != nullptr ? g_pViewer->renderlist.count() : 0u;
    if (!gPlay->announced && listed > 0) {
        // One camera for all: what the interface measures its targets with is what was drawn.
        const bool shared = g_pCameraCommand != nullptr && gPlay->camera == g_pCameraCommand->getOrbitCamera() &&
                            g_pViewer->m_camera == gPlay->camera &&
                            (g_pCameraDistanceTask == nullptr || g_pCameraDistanceTask->m_camera == gPlay->camera);
        dbTracefAux("Game Renderer: level running (%u objects drawn, frame %u, %s)", listed, gameRenderGetCounter(),
                    shared ? "the game's camera" : "a camera of its own");
        gPlay->announced = true;
    }
}

// The squadrons of a selection as the trace names them (each once, in selection order).
std::string SquadronsText(const Selection& objects)
{
    std::string text;
    std::vector<const Squadron*> named;
    for (Ent* ent : objects) {
        const Squadron* squadron =
            ent != nullptr && ent->getEntType() == EntType::Ship ? static_cast<Ship*>(ent)->getSquadron() : nullptr;
        if (squadron == nullptr || std::find(named.begin(), named.end(), squadron) != named.end())
            continue;
        named.push_back(squadron);
        text += " " + squadron->getName();
    }
    return text;
}

// "-traceOrders": where an order sends its squadrons and what it aims at, after its squadrons: a
// move's destination and the disc's centre it was measured from (so a lifted disc shows as the
// two heights apart), the ships an order on objects names.
std::string OrderAimText(const Order& order)
{
    char text[160];
    if (const auto* move = dynamic_cast<const MoveOrder*>(&order)) {
        std::snprintf(text, sizeof text, "; to %.2f,%.2f,%.2f from %.2f,%.2f,%.2f", move->destination.x,
                      move->destination.y, move->destination.z, move->origin.x, move->origin.y, move->origin.z);
        return text;
    }
    if (const auto* aimed = dynamic_cast<const SquadronList2SelectionBase*>(&order)) {
        const std::string targets = SquadronsText(aimed->targets);
        return "; at" + (targets.empty() ? std::string(" nothing") : targets);
    }
    return "";
}

// The interface's orders join the next tick's bundle, as a game's network takes them.
void SendLevelOrder(std::unique_ptr<Order> order, bool)
{
    if (gPlay == nullptr || gPlay->network == nullptr || order == nullptr)
        return;
    if (gPlay->traceOrders) {
        std::string squadrons;
        if (const auto* listed = dynamic_cast<const SquadronListOrderBase*>(order.get()))
            for (const Squadron* squadron : listed->squadrons)
                squadrons += " " + squadron->getName();
        dbTracefAux("AppObj: order %d of player %u sent for tick %u:%s%s", static_cast<int>(order->type),
                    static_cast<unsigned>(order->player), universe != nullptr ? universe->m_frameCount + 1 : 0u,
                    squadrons.c_str(), OrderAimText(*order).c_str());
    }
    gPlay->network->SendOrder(std::move(order));
}

// "-traceOrders": each order as its tick runs it.
void TraceRunOrder(const Order& order)
{
    dbTracefAux("AppObj: order %d of player %u run at tick %u", static_cast<int>(order.type),
                static_cast<unsigned>(order.player), universe != nullptr ? universe->m_frameCount : 0u);
}

// The local player's interface over the level, as the main screen makes it for a game.
bool StartInterface(LevelPlay& play, const KeyBindingList* keys)
{
    universe->setCurrentPlayerIndex(0);
    MainUI* ui = MainUI::i();
    play.ui = ui != nullptr;
    if (ui == nullptr)
        return false;
    if (OrderFeedbackManager::i() == nullptr)
        play.feedback = OrderFeedbackManager::Initialize();
    // The main screen's region is the game's: its event map, hot keys and the keys bound on it.
    // Without the interface's main screen the level gets a region of its own for the keys.
    GameObj::Hooks& game = GameObj::hooks();
    play.mainScreen = game.startMainScreen();
    play.mainRegion = play.mainScreen ? game.mainRegion() : nullptr;
    if (play.mainRegion == nullptr) {
        ui->impl().attachCurrentPlayer(universe->getPlayer(0));
        play.ownRegion = regChildAlloc(nullptr, 0, 0.0f, 0.0f, 1.0f, 1.0f, 0, 0x1FFFFFFFu, false);
        if (play.ownRegion == nullptr)
            return false;
        regFunctionSet(play.ownRegion, mainRegProcess);
        if (keys != nullptr)
            keys->executeBindings(play.ownRegion);
        play.mainRegion = play.ownRegion;
    } else {
        // The in-game front end: the game's screens (the in-game menu among them), the main region
        // enabled and shown so that the level takes input at once.
        play.inGameFrontend = game.startInGameFrontend();
        // The in-game screens' handler texts (the taskbar's buttons among them) raise the
        // interface's events through the game's main-interface library, which this road's list
        // does not otherwise put in the state they run in.
        LuaConfig* state = UI::GetGlobalLuaState();
        if (state != nullptr && LuaLibMan::GetLibrary(LUALIB_GAMEMAINUI) != nullptr)
            play.gameMainUILib = state->RegisterLibrary(LUALIB_GAMEMAINUI);
    }
    play.network = std::make_unique<DummyNetwork>();
    play.previousSession = SimHooks::session();
    play.sessionHooked = true;
    SimHooks::session().sendOrder = &SendLevelOrder;
    play.traceOrders = CmdLine::Exist("traceOrders");
    if (play.traceOrders)
        SimHooks::session().orderExecuted = &TraceRunOrder;
    return true;
}

// The game's modules that save a chunk and that nothing else here starts: those the game starts
// before its universe, and those it starts once the level is read.
const std::vector<const char*> kSavedModulesFirst = {"BattleScar", "TeamColourRegistry", "NebulaGroupManager",
                                                     "DustCloudGroupManager"};
const std::vector<const char*> kSavedModulesAfterLevel = {"Ping", "Objectives"};

bool StartSavedModules(LevelPlay& play, const std::vector<const char*>& names)
{
    for (const InitListEntry* entry = GameObjInit::Entries(); entry->name != nullptr; ++entry) {
        if (std::find_if(names.begin(), names.end(), [entry](const char* name) {
                return std::strcmp(name, entry->name) == 0;
            }) == names.end())
            continue;
        if (entry->startup != nullptr && !entry->startup()) {
            dbTracefAux("AppObj: the game's module %s did not start", entry->name);
            return false;
        }
        play.modules.push_back(entry);
    }
    return true;
}

// The level's players as a game sets them up: its slots (FillSlots) handed to the universe, which
// makes the players and what the game keeps for them (the event pointers among it).
bool AddPlayers(const LevelDesc& level)
{
    // The command line's start filled the slots from the level's listing: the universe's start
    // has made their players already.
    if (universe->getPlayerCount() > 0)
        return true;
    GameSettings& settings = *GameSettings::Instance();
    if (AppLevelPlay::FillSlots(level, settings) == 0)
        return false;
    return universeAllocateAndAddPlayers();
}

// The loading screen's progress while the level's services come up, one step per entry of the
// game's start-up list this play brings up, under that entry's name.
constexpr const wchar_t* kLoadingSteps[] = {L"GameEventSys", L"EntID",         L"PhysicsEngine", L"Universe",
                                            L"reactive fleet", L"InGame Renderer", L"Load Level", L"CameraCommand",
                                            L"FogOfWarVis",  L"Viewer",        L"UniverseInterp", L"Main Screen"};
constexpr int kLoadingStepCount = static_cast<int>(sizeof kLoadingSteps / sizeof kLoadingSteps[0]);

void LoadingStep(int step)
{
    if (auto progress = GameObj::hooks().loadingProgress)
        progress(step, kLoadingStepCount, kLoadingSteps[step]);
}

}  // namespace

namespace AppLevelPlay {

uint32_t FillSlots(const LevelDesc& level, GameSettings& settings)
{
    const uint32_t count = level.maxPlayers > 0 ? std::min<uint32_t>(static_cast<uint32_t>(level.maxPlayers),
                                                                       LevelDesc::kPlayers)
                                                : 0u;
    // A slot left from an earlier game is written over, as the settings' reset leaves it.
    for (uint32_t i = 0; i < count; ++i)
        settings.resetPlayer(i);
    settings.setLevel(level.hash, count);
    if (count == 0)
        return 0;
    // As the command line's start fills them: the local human "NoName", the lobby's computer
    // players on the first free teams, the level's races where it gives one the game knows.
    settings.addPlayer(0, 0, GameSettings::PST_Human, L"NoName");
    Lobby_AutoFillGameSettings();
    for (uint32_t i = 0; i < count; ++i) {
        const int32_t race = level.players[i].raceID;
        if (race == 1 || race == 2)
            settings.slot(i).race = race;
    }
    return count;
}

Ent* OwnLeadShipObject()
{
    if (universe == nullptr)
        return nullptr;
    for (Ent* ent : universe->getAwakeEntsOfType(EntType::Ship)) {
        const Player* owner = static_cast<const EntWithMesh*>(ent)->getPlayerOwner();
        if (owner != nullptr && owner->getPlayerIndex() == 0)
            return ent;
    }
    return nullptr;
}

bool OwnLeadShip(vector3& centre, float& radius)
{
    const Ent* ent = OwnLeadShipObject();
    if (ent == nullptr)
        return false;
    centre = ent->getPosition();
    radius = ent->getBoundingSphere().Radius;
    return true;
}

void SetLens(Camera& camera)
{
    const int width = g_windowWidth > 0 ? g_windowWidth : 1;
    const int height = g_windowHeight > 0 ? g_windowHeight : 1;
    camera.setVerticalFOV(60.0f);
    camera.setAspectRatio(static_cast<float>(width) / static_cast<float>(height));
    camera.setNearClip(kNearClip);
    camera.setFarClip(100000.0f);
}

void PlaceCamera(CameraOrbitTarget& camera, uint32_t ticks)
{
    SetLens(camera);
    vector3 lead;
    float radius = 0.0f;
    const bool own = OwnLeadShip(lead, radius);
    camera.setTarget(own ? lead : vector3(0.0f, 0.0f, 0.0f));
    const float distance = own ? std::max(3.0f * kNearClip, 12.0f * radius) : kFieldDistance;
    // The camera command's zoom limits come from the camera tuning, which a data folder without
    // one leaves at nothing (the eye would sit inside the hull): the orbit's distance is let in,
    // and the player may zoom out as far as the whole field.
    camera.setMinDistance(std::min(camera.getMinDistance(), distance));
    camera.setMaxDistance(std::max({camera.getMaxDistance(), distance, kFieldDistance}));
    camera.setDistance(distance);
    camera.setOrbit(30.0f + 0.6f * static_cast<float>(ticks % 600));
    camera.setDeclination(-20.0f);
    camera.update();
}

bool FrameOwnFleet(CameraCommand& command)
{
    CameraOrbitTarget& camera = *command.getOrbitCamera();
    PlaceCamera(camera, 0);
    Ent* lead = OwnLeadShipObject();
    if (lead != nullptr)
        command.focus(lead, false, false);
    else
        command.focusOnPoint(camera.getTarget());
    FocalPoint* focus = command.getFocus();
    if (focus == nullptr)
        return false;
    // The focal point takes the placement: the controller's chase then holds the camera there
    // (and follows the ship) instead of drawing it back to where it looked before.
    const OrbitParameters& placed = camera.getParam();
    focus->m_params.target = placed.target;
    focus->m_params.distance = placed.distance;
    focus->m_params.orbit = placed.orbit;
    focus->m_params.declination = placed.declination;
    focus->m_params.roll = placed.roll;
    focus->m_params.held = false;
    focus->m_params.userControl = true;
    focus->m_prevTarget = placed.target;
    return lead != nullptr;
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

std::string LevelName(const std::string& name)
{
    const std::string suffix = ".level";
    const bool suffixed = name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
    return suffixed ? name.substr(0, name.size() - suffix.size()) : name;
}

bool Listed(const LevelManager& levels, const std::string& name)
{
    const std::string wanted = LevelName(name);
    LevelManager::NameList listed;
    levels.GetMultiplayerLevels(listed);
    for (const auto& entry : listed) {
        if (strcasecmp(entry.first.c_str(), wanted.c_str()) == 0)
            return true;
    }
    return false;
}

void MissionLoadingTexts(wchar_t (&title)[kLoadingTextSize], wchar_t (&description)[kLoadingTextSize])
{
    title[0] = description[0] = L'\0';
    Campaign* campaign = Campaign::Instance();
    const std::unique_ptr<Campaign::Level> mission = campaign->GetLevel(campaign->getCurrentLevel());
    if (mission == nullptr)
        return;
    std::wcsncpy(title, mission->loadingScreenTitle.c_str(), kLoadingTextSize - 1);
    title[kLoadingTextSize - 1] = L'\0';
    std::wcsncpy(description, mission->loadingScreenDesc.c_str(), kLoadingTextSize - 1);
    description[kLoadingTextSize - 1] = L'\0';
}

bool Playing() { return gPlay != nullptr; }

std::string SettingsLevelPath()
{
    const GameSettings* settings = GameSettings::Instance();
    LevelManager* levels = LevelManager::instance();
    if (settings == nullptr || levels == nullptr)
        return "";
    const LevelDesc* level = levels->GetLevel(settings->getLevel());
    // A skirmish plays the game's levels and those the player keeps in the profiles' folder alike.
    const bool skirmishLevel =
        level != nullptr && (level->source == LevelDesc::GameData || level->source == LevelDesc::Profile);
    return skirmishLevel ? std::string(level->path) : std::string();
}

const CameraOrbitTarget* DrawnCamera() { return gPlay != nullptr ? gPlay->camera : nullptr; }

std::string Start(const KeyBindingList* keys)
{
    std::string name;
    std::string path;
    if (CmdLine::Get("load", name)) {
        path = LevelPath(name);
    } else {
        path = SettingsLevelPath();
        if (path.empty())
            return "";
        name = path;
    }
    if (path.empty())
        return "the level '" + name + "' is not a name of a deathmatch level (no folders, no '..')";
    Stop();
    gPlay = std::make_unique<LevelPlay>();
    LevelPlay& play = *gPlay;
    LoadingStep(0);
    play.events = GameEventSys::Initialize();
    LoadingStep(1);
    play.ids = EntID::Initialize();
    // The settings the command line made (the default rules, the skirmish, the level); a start
    // without them plays by no rules.
    if (!GameSettings::Started())
        GameSettings::Replace(MD5Hash());
    LoadingStep(2);
    play.physics = PhysicsEngine::startup();
    LoadingStep(3);
    if (!StartSavedModules(play, kSavedModulesFirst)) {
        Stop();
        return "the game's modules for the level " + path + " did not start";
    }
    if (!play.events || !play.ids || !play.physics || !Universe::Startup()) {
        Stop();
        return "the game's services for the level " + path + " did not start";
    }
    LoadingStep(4);
    play.reactive = ReactiveFleet::initialise();
    LoadingStep(5);
    // The game frame before the level: a level that names its sky loads it into the frame.
    play.gameFrame = gameRenderStartupGame();
    SimHooks::Drawing& drawing = SimHooks::drawing();
    play.previousBackground = drawing.loadBackground;
    drawing.loadBackground = &LoadLevelBackground;
    // The level manager registers the level's libraries by name: the shadow colour's library joins
    // the library manager first, as the loader's own does inside LoadLevel.
    LuaShadow::EnsureRegistered();
    // The level's own players join before its objects are made, as many as it names.
    int32_t named = 1;
    LoadingStep(6);
    const bool loaded = LevelManager::LoadLevel(path.c_str(), true, [&named](const LevelDesc& level) {
        named = level.maxPlayers;
        return named > 0 && AddPlayers(level);
    });
    drawing.loadBackground = play.previousBackground;
    if (named <= 0) {
        Stop();
        return path + ": the level names no players (maxPlayers " + std::to_string(named) + ")";
    }
    if (!loaded) {
        Stop();
        return path + ": the level did not load";
    }
    if (!StartSavedModules(play, kSavedModulesAfterLevel)) {
        Stop();
        return path + ": the game's modules did not start";
    }
    // The script host a game saves, empty until a mission script (AppLevelMission) loads into it.
    play.saga = Saga::Startup();
    LoadingStep(7);
    play.tuning = CameraTuning::startup();
    if (play.tuning)
        CameraTuning::i()->initialize();
    // The game's camera command, made here when the program has none up yet (its tuning is up).
    if (g_pCameraCommand == nullptr)
        play.cameraCommand = ccStartup();
    if (g_pCameraCommand == nullptr) {
        Stop();
        return path + ": the game's camera did not start";
    }
    play.camera = g_pCameraCommand->getOrbitCamera();
    FrameOwnFleet(*g_pCameraCommand);
    installCameraHooks();
    LoadingStep(8);
    play.fog = FogOfWarVis::Startup();
    LoadingStep(9);
    play.view = viewStartup();
    // The render clock and the drawn objects' interpolation, as the game's start-up list makes
    // them (after the view).
    LoadingStep(10);
    play.interpolation = intStartup() && UniverseInterp::Startup();
    if (g_pViewer != nullptr) {
        g_pViewer->m_camera = play.camera;
        g_pViewer->m_player = universe->getPlayer(0);
    }
    if (g_pCameraDistanceTask != nullptr)
        g_pCameraDistanceTask->m_camera = play.camera;
    LoadingStep(11);
    if (!StartInterface(play, keys)) {
        Stop();
        return path + ": the game's interface did not start";
    }
    play.previousPredraw = regSetPredrawFunction(DrawLevel);
    play.drawing = true;
    play.startedAt = SDL_GetTicks();
    play.drawnAt = play.startedAt;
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
            // The frame count moves on and the orders sent since the last tick run, then the tick.
            play.network->Execute();
            universe->simulate();
        }
        AppLevelMission::AfterTicks();
        ++play.ticks;
    }
    // No scheduler runs this road's passes: the mission's waits count down here, by the timers'
    // own clock (stopped while the universe is paused), as the scheduler does after its tasks.
    if (TimerMap::IsInitialized())
        TimerMap::Instance()->Update();
    if (play.traceOrders && MainUI::isCreated()) {
        const Selector& selector = MainUI::i()->selector();
        const std::string over = SquadronsText(selector.getMouseOver());
        if (over != play.tracedMouseOver) {
            dbTracefAux("AppObj: under the pointer:%s", over.empty() ? " nothing" : over.c_str());
            play.tracedMouseOver = over;
        }
        const std::string selected = SquadronsText(selector.getSelected());
        if (selected != play.tracedSelection) {
            dbTracefAux("AppObj: selected:%s", selected.empty() ? " nothing" : selected.c_str());
            play.tracedSelection = selected;
        }
    }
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
    if (play.sessionHooked)
        SimHooks::session() = play.previousSession;
    if (play.ownRegion != nullptr)
        regRegionDelete(play.ownRegion);
    if (LuaConfig* state = UI::GetGlobalLuaState(); play.gameMainUILib && state != nullptr)
        state->DeRegisterLibrary(LUALIB_GAMEMAINUI);
    play.gameMainUILib = false;
    if (play.inGameFrontend)
        GameObj::hooks().stopInGameFrontend();
    if (play.mainScreen)
        GameObj::hooks().stopMainScreen();
    play.mainRegion = play.ownRegion = nullptr;
    if (play.ui && MainUI::isCreated())
        MainUI::release();
    if (play.feedback)
        OrderFeedbackManager::Finalize();
    play.network.reset();
    if (g_pCameraDistanceTask != nullptr && play.camera != nullptr && g_pCameraDistanceTask->m_camera == play.camera)
        g_pCameraDistanceTask->m_camera = nullptr;
    if (play.interpolation) {
        UniverseInterp::Shutdown();
        intShutdown();
    }
    if (play.view)
        viewShutdown();
    if (play.cameraCommand)
        ccShutdown();
    if (play.fog)
        FogOfWarVis::Shutdown();
    if (play.tuning)
        CameraTuning::shutdown();
    if (play.gameFrame)
        gameRenderShutdownGame();
    if (play.reactive)
        ReactiveFleet::shutdown();
    Universe::Shutdown();
    if (play.saga)
        Saga::Shutdown();
    for (auto module = play.modules.rbegin(); module != play.modules.rend(); ++module)
        if ((*module)->shutdown != nullptr && !(*module)->shutdown())
            dbTracefAux("AppObj: the game's module %s did not shut down", (*module)->name);
    play.modules.clear();
    if (play.physics)
        PhysicsEngine::shutdown();
    if (play.ids)
        EntID::Shutdown();
    if (play.events)
        GameEventSys::Shutdown();
    gPlay.reset();
}

}  // namespace AppLevelPlay
