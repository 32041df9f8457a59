#include "Source/Engine/OrderSending.h"

#include <memory>

#include "Source/Engine/GameObj.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/gameSettings.h"

void sendQueuePlayerDropOrder(uint64_t playerID, uint32_t frame)
{
    const int32_t local = GameSettings::Started() ? GameSettings::Instance()->GetLocalPlayerIndex() : 0;
    GameObj::SendOrder(std::make_unique<QueuePlayerDropOrder>(static_cast<uint32_t>(local < 0 ? 0 : local), playerID, frame));
}
