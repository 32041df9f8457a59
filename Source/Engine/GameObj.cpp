#include "Source/Engine/GameObj.h"

#include "Source/Engine/Order.h"
#include "Source/Engine/StandIn.h"

GameObj* GameObj::Instance()
{
    static GameObj game;
    return &game;
}

void GameObj::SetLocalPlayerToCpuPlayer() { StandIn::record("GameObj::SetLocalPlayerToCpuPlayer"); }

void GameObj::ChangeLocalPlayer(int32_t index) { StandIn::record("GameObj::ChangeLocalPlayer", static_cast<uint32_t>(index)); }

void GameObj::SendOrder(std::unique_ptr<Order> order, bool)
{
    if (order != nullptr)
        StandIn::record("GameObj::SendOrder", order->type);
}
