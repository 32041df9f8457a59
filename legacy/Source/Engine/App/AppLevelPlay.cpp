// The program's side of the game object's games (AppLevelPlay.h).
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
#include "Source/Saga/Graphics/SagaViewHooks.h"
#include "Source/Engine/Network/LuaPing.h"
#include "Source/Saga/Saga.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// The level's lens: its near clip, and the distance the whole field is seen from.
constexpr float kNearClip = 10.0f;
constexpr float kFieldDistance = 6500.0f;

// What BeforeGame and AfterStart put in, taken out by AfterGame.
struct ProgramGame {
    bool viewHooks = false;
    bool tuning = false;
    bool skyHooked = false;
    void (*previousBackground)(const char*) = nullptr;
    // The first frame that drew objects has been logged.
    bool announced = false;
    bool watching = false;
    // "-traceOrders": the orders' road through the trace, and what was last traced.
    bool traceOrders = false;
    void (*previousSend)(std::unique_ptr<Order>, bool) = nullptr;
    void (*previousExecuted)(const Order&) = nullptr;
    std::string tracedMouseOver;
    std::string tracedSelection;
};

ProgramGame gGame;

// The level's own sky, loaded through the game frame while the level is read.
void LoadLevelBackground(const char* name)
{
    if (!gameRenderLoadBackground(name))
        dbTracefAux("Game Renderer: the level's background '%s' did not load", name != nullptr ? name : "");
}

// The squadrons of a selection as the trace names them (each once, in selection order).
// Only ships of the running world are read: right after a game is loaded in place of another,
// the interface's lists may still name the old world's ships for a pass.
std::string SquadronsText(const Selection& objects)
{
    std::string text;
    std::vector<const Squadron*> named;
    static const std::vector<Ent*> kNone;
    const std::vector<Ent*>& living = universe != nullptr ? universe->getAwakeEntsOfType(EntType::Ship) : kNone;
    for (Ent* ent : objects) {
        if (ent == nullptr || std::find(living.begin(), living.end(), ent) == living.end())
            continue;
        const Squadron* squadron = static_cast<Ship*>(ent)->getSquadron();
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

// "-traceOrders": each order the interface sends, then on to the game's network.
void TraceSentOrder(std::unique_ptr<Order> order, bool fromPlayback)
{
    if (order != nullptr) {
        std::string squadrons;
        if (const auto* listed = dynamic_cast<const SquadronListOrderBase*>(order.get()))
            for (const Squadron* squadron : listed->squadrons)
                squadrons += " " + squadron->getName();
        dbTracefAux("AppObj: order %d of player %u sent for tick %u:%s%s", static_cast<int>(order->type),
                    static_cast<unsigned>(order->player), universe != nullptr ? universe->m_frameCount + 1 : 0u,
                    squadrons.c_str(), OrderAimText(*order).c_str());
    }
    GameObj::SendOrder(std::move(order), fromPlayback);
}

// "-traceOrders": each order as its tick runs it.
void TraceRunOrder(const Order& order)
{
    dbTracefAux("AppObj: order %d of player %u run at tick %u", static_cast<int>(order.type),
                static_cast<unsigned>(order.player), universe != nullptr ? universe->m_frameCount : 0u);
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

void BeforeGame()
{
    AfterGame();
    // The level manager registers the level's libraries by name and the mission script's host its
    // list: the shadow colour's and the pings' libraries join the library manager first.
    LuaShadow::EnsureRegistered();
    LuaPingLib::EnsureRegistered();
    SagaViewHooks::install();
    gGame.viewHooks = true;
    if (CameraTuning::i() == nullptr) {
        gGame.tuning = CameraTuning::startup();
        if (gGame.tuning)
            CameraTuning::i()->initialize();
    }
    SimHooks::Drawing& drawing = SimHooks::drawing();
    gGame.previousBackground = drawing.loadBackground;
    drawing.loadBackground = &LoadLevelBackground;
    gGame.skyHooked = true;
}

void AfterStart(bool started)
{
    if (gGame.skyHooked) {
        SimHooks::drawing().loadBackground = gGame.previousBackground;
        gGame.skyHooked = false;
    }
    if (!started)
        return;
    // The camera goes to the local player's lead ship.
    if (g_pCameraCommand != nullptr)
        FrameOwnFleet(*g_pCameraCommand);
    gGame.announced = false;
    gGame.watching = true;
    gGame.traceOrders = CmdLine::Exist("traceOrders");
    if (gGame.traceOrders) {
        SimHooks::Session& session = SimHooks::session();
        gGame.previousSend = session.sendOrder;
        gGame.previousExecuted = session.orderExecuted;
        session.sendOrder = &TraceSentOrder;
        session.orderExecuted = &TraceRunOrder;
    }
}

void Pass()
{
    if (!gGame.watching || g_pCameraCommand == nullptr)
        return;
    CameraOrbitTarget* camera = g_pCameraCommand->getOrbitCamera();
    // The camera command moves the camera in the frame's set-up (it follows its focal point, the
    // lead ship, and the player's drag and wheel); only the lens follows the window here.
    if (camera != nullptr)
        SetLens(*camera);
    const uint32_t listed = g_pViewer != nullptr ? g_pViewer->renderlist.count() : 0u;
    if (!gGame.announced && listed > 0) {
        // One camera for all: what the interface measures its targets with is what was drawn.
        const bool shared = camera != nullptr && g_pViewer->m_camera == camera &&
                            (g_pCameraDistanceTask == nullptr || g_pCameraDistanceTask->m_camera == camera);
        dbTracefAux("Game Renderer: level running (%u objects drawn, frame %u, %s)", listed, gameRenderGetCounter(),
                    shared ? "the game's camera" : "a camera of its own");
        gGame.announced = true;
    }
    if (gGame.traceOrders && MainUI::isCreated()) {
        const Selector& selector = MainUI::i()->selector();
        const std::string over = SquadronsText(selector.getMouseOver());
        if (over != gGame.tracedMouseOver) {
            dbTracefAux("AppObj: under the pointer:%s", over.empty() ? " nothing" : over.c_str());
            gGame.tracedMouseOver = over;
        }
        const std::string selected = SquadronsText(selector.getSelected());
        if (selected != gGame.tracedSelection) {
            dbTracefAux("AppObj: selected:%s", selected.empty() ? " nothing" : selected.c_str());
            gGame.tracedSelection = selected;
        }
    }
}

void AfterGame()
{
    if (gGame.traceOrders) {
        SimHooks::Session& session = SimHooks::session();
        if (session.sendOrder == &TraceSentOrder)
            session.sendOrder = gGame.previousSend;
        if (session.orderExecuted == &TraceRunOrder)
            session.orderExecuted = gGame.previousExecuted;
    }
    if (gGame.skyHooked)
        SimHooks::drawing().loadBackground = gGame.previousBackground;
    if (gGame.tuning)
        CameraTuning::shutdown();
    if (gGame.viewHooks)
        SagaViewHooks::uninstall();
    gGame = ProgramGame();
}

}  // namespace AppLevelPlay
