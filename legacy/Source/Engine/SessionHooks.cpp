#include "Source/Engine/SessionHooks.h"

#include "Source/Engine/GameObj.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/NetworkSession/source/Session.h"

// The legacy game object's members of the session hooks: the game is live while it has an
// interface proxy, a player drop goes out as the drop-player order (the legacy game has no kick),
// the computer player of a slot and a new local player are the game's. The application's: the
// local player's session id.
namespace {

bool LiveGame()
{
    const GameObj* game = GameObj::Instance();
    return game != nullptr && game->getUIProxy() != nullptr;
}

void DropPlayer(uint64_t playerId, bool)
{
    GameObj* game = GameObj::Instance();
    if (game != nullptr && game->getSession() != nullptr)
        game->DropPlayer(static_cast<uint32_t>(playerId));
}

QV2CpuPlayer* CpuPlayerOf(uint32_t playerIndex)
{
    const GameObj* game = GameObj::Instance();
    return game != nullptr ? game->getCpuPlayerOf(playerIndex) : nullptr;
}

void SwitchLocalPlayer(uint32_t index)
{
    if (GameObj* game = GameObj::Instance())
        game->ChangeLocalPlayer(index);
}

uint64_t LocalPlayerId(Net::Session* settingsSession)
{
    if (settingsSession != nullptr)
        return settingsSession->GetLocalPlayerID();
    const GameObj* game = GameObj::Instance();
    return game != nullptr && game->getSession() != nullptr ? game->getSession()->GetLocalPlayerID() : 0;
}

template <class F>
void Install(F& member, F hook)
{
    member = hook;
}

// Back to none only when the member still holds this hook.
template <class F>
void Uninstall(F& member, F hook)
{
    if (member == hook)
        member = nullptr;
}

template <class Walk>
void GameHooks(SimHooks::Session& s, Walk walk)
{
    walk(s.liveGame, &LiveGame);
    walk(s.dropPlayer, &DropPlayer);
    walk(s.cpuPlayer, &CpuPlayerOf);
    walk(s.switchLocalPlayer, &SwitchLocalPlayer);
}

template <class Walk>
void ApplicationHooks(SimHooks::Session& s, Walk walk)
{
    walk(s.localPlayerId, &LocalPlayerId);
}

}  // namespace

namespace SessionHooks {

void InstallGame()
{
    GameHooks(SimHooks::session(), [](auto& member, auto hook) { Install(member, hook); });
}

void UninstallGame()
{
    GameHooks(SimHooks::session(), [](auto& member, auto hook) { Uninstall(member, hook); });
}

void InstallApplication()
{
    ApplicationHooks(SimHooks::session(), [](auto& member, auto hook) { Install(member, hook); });
}

void UninstallApplication()
{
    ApplicationHooks(SimHooks::session(), [](auto& member, auto hook) { Uninstall(member, hook); });
}

}  // namespace SessionHooks
