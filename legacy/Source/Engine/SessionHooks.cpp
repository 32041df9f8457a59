#include "Source/Engine/SessionHooks.h"

#include "Source/Engine/GameObj.h"
#include "Source/Engine/SessionHooksWalk.h"
#include "Source/Engine/SimHooks/Session.h"

// The legacy game object's members of the session hooks (its answers are GameObj's, in
// GameObj_lifecycle.cpp): whether the game is live, a player's drop, a kick-out, a slot's
// computer player, a new local player, the orders' road (GameObj_network.cpp), the campaign's
// folder; the application's: the local player's session id.
namespace {

template <class Walk>
void GameHooks(SimHooks::Session& s, Walk walk)
{
    walk(s.liveGame, &GameObj::HookLiveGame);
    walk(s.dropPlayer, &GameObj::HookDropPlayer);
    // This edition's drop-player order is a kick-out for the peer it names.
    walk(s.kickPlayer, &GameObj::HookKickedOut);
    walk(s.cpuPlayer, &GameObj::HookCpuPlayer);
    walk(s.switchLocalPlayer, &GameObj::HookSwitchLocalPlayer);
    walk(s.sendOrder, &GameObj::SendOrder);
    walk(s.campaignDirectory, &GameObj::HookCampaignDirectory);
}

auto kInstall = [](auto& member, auto hook) { SessionHooksWalk::Install(member, hook); };
auto kUninstall = [](auto& member, auto hook) { SessionHooksWalk::Uninstall(member, hook); };

}  // namespace

void SessionHooks::InstallGame() { GameHooks(SimHooks::session(), kInstall); }
void SessionHooks::UninstallGame() { GameHooks(SimHooks::session(), kUninstall); }
void SessionHooks::InstallApplication() { kInstall(SimHooks::session().localPlayerId, &GameObj::HookLocalPlayerId); }
void SessionHooks::UninstallApplication() { kUninstall(SimHooks::session().localPlayerId, &GameObj::HookLocalPlayerId); }
