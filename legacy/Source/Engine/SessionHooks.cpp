#include "Source/Engine/SessionHooks.h"

#include "Source/Engine/Campaign.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/recorder.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/Engine/Movepad.h"
#include "Source/Engine/NIS/NISManager.h"
#include "Source/Engine/Network/ChatMsg.h"
#include "Source/Engine/Network/PingInterfaceHooks.h"
#include "Source/Engine/Network/PingManager.h"
#include "Source/Engine/Network/SyncChecking.h"
#include "Source/Engine/Selector.h"
#include "Source/Engine/Subtitle.h"
#include "Source/Engine/mainuiRender.h"
#include "Source/Engine/SessionHooksWalk.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/NetworkSession/source/Session.h"
#include "Source/SteamLobby/SteamFuncs.h"

// The legacy game object's members of the session hooks (its answers are GameObj's, in
// GameObj_lifecycle.cpp): whether the game is live, a player's drop, a kick-out, a slot's
// computer player, a new local player, the orders' road (GameObj_network.cpp), the campaign's
// folder, the executed chat lines; the pings' ties to the interface: their group targets offered to the picker through the
// frame's camera, and what their drawing asks of the interface (the objects under the mouse, the
// disc's move mode, a turning camera), and the frame's drawing of them; the application's: the local player's session id, in a
// recorded game played back the recorder's slot, the deletion of a session the settings still hold,
// and the platform statistics through Steam.
namespace {

// The playing cinematic's simulation step, on the universe's tick.
void CinematicsTick(float dt)
{
    if (NISManager* manager = NISManager::i())
        manager->update(dt);
}

// A loaded countdown counter shown again in the countdown region.
void SubtitleCounterAdded(SubtitleCounter* counter)
{
    if (Subtitle* subtitles = Subtitle::instance())
        subtitles->addTimeCounter(counter);
}

// An executed chat order: its line goes into the chat ring the chat screen reads.
void ChatLine(const GameMsg_Chat& chat) { ChatMsg::instance()->receiveMessage(&chat); }

// The campaign's mission has shown what follows its end: the game may leave.
void CampaignPostLevelComplete()
{
    if (GameObj* game = GameObj::Instance())
        game->setPostLevelComplete();
}

template <class Walk>
void GameHooks(SimHooks::Session& s, Walk walk)
{
    walk(Campaign::s_postLevelComplete, &CampaignPostLevelComplete);
    walk(s.liveGame, &GameObj::HookLiveGame);
    walk(s.dropPlayer, &GameObj::HookDropPlayer);
    // This edition's drop-player order is a kick-out for the peer it names.
    walk(s.kickPlayer, &GameObj::HookKickedOut);
    walk(s.cpuPlayer, &GameObj::HookCpuPlayer);
    walk(s.switchLocalPlayer, &GameObj::HookSwitchLocalPlayer);
    walk(s.sendOrder, &GameObj::SendOrder);
    walk(s.campaignDirectory, &GameObj::HookCampaignDirectory);
    walk(s.cinematicsUpdate, &CinematicsTick);
    walk(s.subtitleCounterAdded, &SubtitleCounterAdded);
    walk(s.chatLine, &ChatLine);
    // The event pointers' brackets are drawn with the menus' bracket drawing.
    walk(s.drawToTarget, &MenuSupport::DrawToTarget);
}

auto kInstall = [](auto& member, auto hook) { SessionHooksWalk::Install(member, hook); };
auto kUninstall = [](auto& member, auto hook) { SessionHooksWalk::Uninstall(member, hook); };

// Each answer asks the interface only while it exists (MainUI::i() would make one).
void PingTargets(const Camera* camera, bool inSensorsManager)
{
    if (PingManager* pings = PingManager::Instance())
        pings->addMetaSelTargs(camera, inSensorsManager);
}

void AddPingTarget(const Selection& selection, float x, float y, float radius, float depth, uint32_t kind,
                   uint32_t priority)
{
    if (MainUI::isCreated())
        MainUI::i()->selector().addMetaSelTarg(&selection, vector2(x, y), radius, depth, kind, priority);
}

const Selection* PingMouseOver() { return MainUI::isCreated() ? &MainUI::i()->selector().getMouseOver() : nullptr; }

bool PingMoveMode(float& originY)
{
    originY = 0.0f;
    if (!MainUI::isCreated())
        return false;
    const int32_t state = MainUI::i()->impl().getUIState();
    if (state != MUI_MoveState && state != MUI_MoveAttackState)
        return false;
    originY = MainUI::i()->movepad().getOrigin().y;
    return true;
}

bool PingCameraMoving() { return MainUI::isCreated() && MainUI::i()->impl().inCameraMotion(); }

void RenderPings(const Camera* camera, float scaledTime, float sensorsBlend)
{
    if (PingManager* pings = PingManager::Instance())
        pings->render(camera, scaledTime, sensorsBlend);
}

template <class Walk>
void PingHooks(PingInterfaceHooks& hooks, Walk walk)
{
    walk(Selector::s_addCameraPingTargets, &PingTargets);
    walk(hooks.addMetaSelTarg, &AddPingTarget);
    walk(hooks.mouseOverSelection, &PingMouseOver);
    walk(hooks.moveMode, &PingMoveMode);
    walk(hooks.cameraMoving, &PingCameraMoving);
    walk(muiPingRenderer, &RenderPings);
}

template <class Walk>
void WalkPingHooks(Walk walk)
{
    PingInterfaceHooks hooks = PingInterface();
    PingHooks(hooks, walk);
    // Slots left empty go back to the pings' neutral answers.
    SetPingInterface(hooks);
}

}  // namespace

void SessionHooks::InstallGame()
{
    GameHooks(SimHooks::session(), kInstall);
    WalkPingHooks(kInstall);
    // Movie mode switches the game's screens off and back on.
    kInstall(NISManager::s_interface.disable, &MenuSupport::DisableQV2Interface);
    kInstall(NISManager::s_interface.enable, &MenuSupport::EnableQV2Interface);
}

void SessionHooks::UninstallGame()
{
    GameHooks(SimHooks::session(), kUninstall);
    WalkPingHooks(kUninstall);
    kUninstall(NISManager::s_interface.disable, &MenuSupport::DisableQV2Interface);
    kUninstall(NISManager::s_interface.enable, &MenuSupport::EnableQV2Interface);
}

namespace {

// The recorder's slot while it plays a recording back.
bool PlaybackLocalPlayer(uint32_t& slot)
{
    const Recorder* recorder = Recorder::i();
    if (recorder->getMode() != Recorder::Mode_Playback)
        return false;
    slot = recorder->getLocalPlayerID();
    return true;
}

// A session the game settings still hold when they go.
void DeleteSession(Net::Session* session) { delete session; }

// The local player's platform statistic grows by one once Steam has sent the user's statistics;
// off Steam nothing.
void CountSteamStatistic(const char* name)
{
    if (name == nullptr || !SteamFuncs::IsSteamworksInitialized() || !SteamFuncs::AreSteamworksStatsRecieved())
        return;
    int value = 0;
    if (SteamFuncs::GetStat(name, &value))
        SteamFuncs::SetStat(name, value + 1);
}

template <class Walk>
void ApplicationHooks(SimHooks::Session& s, Walk walk)
{
    walk(s.deleteSession, &DeleteSession);
    walk(s.localPlayerId, &GameObj::HookLocalPlayerId);
    walk(s.playbackLocalPlayer, &PlaybackLocalPlayer);
    walk(s.countStatistic, &CountSteamStatistic);
    // A checked playback computes the recording's level-1 words with the sync checker's own.
    walk(s.minimalSyncWord, &SyncChecking::syncCheckingMinimal);
}

}  // namespace

void SessionHooks::InstallApplication() { ApplicationHooks(SimHooks::session(), kInstall); }
void SessionHooks::UninstallApplication() { ApplicationHooks(SimHooks::session(), kUninstall); }
