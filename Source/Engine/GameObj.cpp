#include "Source/Engine/GameObj.h"

#include "Source/Engine/Order.h"
#include "Source/Engine/StandIn.h"
#include "src/Shared/Cross/Debug/Debug.h"

GameObj* GameObj::Instance()
{
    static GameObj game;
    return &game;
}

void GameObj::SetLocalPlayerToCpuPlayer() { StandIn::record("GameObj::SetLocalPlayerToCpuPlayer"); }

void GameObj::ChangeLocalPlayer(int32_t index) { StandIn::record("GameObj::ChangeLocalPlayer", static_cast<uint32_t>(index)); }

bool GameObj::StartGame()
{
    StandIn::record("GameObj::StartGame");
    if (StandIn::answer("GameObj::StartGame", false))
        return true;
    dbTracefAux("GameObj: no game can start: the game session is not part of this build yet");
    return false;
}

void GameObj::OnPreLoad() { StandIn::record("GameObj::OnPreLoad"); }

void GameObj::ExitGame() { StandIn::record("GameObj::ExitGame"); }

void GameObj::requestExit() { StandIn::record("GameObj::requestExit"); }

void GameObj::SendOrder(std::unique_ptr<Order> order, bool)
{
    if (order != nullptr)
        StandIn::record("GameObj::SendOrder", order->type);
}
