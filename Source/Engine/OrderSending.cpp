#include "Source/Engine/OrderSending.h"

#include <memory>

#include "Source/Engine/Orders.h"
#include "Source/Engine/SimHooks.h"
#include "Source/Engine/gameSettings.h"

namespace {

uint32_t LocalSender()
{
    const int32_t local = GameSettings::Started() ? GameSettings::Instance()->GetLocalPlayerIndex() : 0;
    return static_cast<uint32_t>(local < 0 ? 0 : local);
}

// Without a running game (no hook) the order is dropped.
void Send(std::unique_ptr<Order> order)
{
    if (const auto sendOrder = SimHooks::session().sendOrder)
        sendOrder(std::move(order), false);
}

}  // namespace

void sendQueuePlayerDropOrder(uint64_t playerID, uint32_t frame)
{
    Send(std::make_unique<QueuePlayerDropOrder>(LocalSender(), playerID, frame));
}

void sendChatOrder(const GameMsg_Chat& chat) { Send(std::make_unique<ChatOrder>(chat)); }

void sendPlayerKickOrder(uint64_t playerID) { Send(std::make_unique<PlayerKickOrder>(LocalSender(), playerID)); }
