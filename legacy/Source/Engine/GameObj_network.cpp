// The network a game runs over, chosen when it starts or loads, and the one road by which orders
// reach it. A played-back game gets the recording's playback network and no order feedback; else
// the session the game settings hand over runs the lock step (after every peer said it started),
// and without a session the game runs on the network of a game without peers; both get the proxy.
#include "Source/Engine/GameObj.h"

#include "Source/Engine/recorder.h"
#include "Source/Engine/Network/DummyNetwork.h"
#include "Source/Engine/Network/P2PNetwork.h"
#include "Source/Engine/Network/UIProxy.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/NetworkSession/source/Session.h"

namespace {

bool NetworkPlayingBack() { return Recorder::i()->getMode() == Recorder::Mode_Playback; }

int32_t NetworkLocalIndex()
{
    const Player* local = universe != nullptr ? universe->getCurrentPlayer() : nullptr;
    return local != nullptr ? local->getPlayerIndex() : -1;
}

}  // namespace

void GameObj::InitializeNetwork()
{
    if (NetworkPlayingBack()) {
        m_network = std::make_unique<PlaybackNetwork>();
        m_uiProxy.reset();
    } else {
        m_session.reset(GameSettings::Started() ? GameSettings::Instance()->takeSession() : nullptr);
        if (m_session != nullptr) {
            m_session->Broadcast(kGameStartMessage, sizeof kGameStartMessage, Net::SendMode::Reliable,
                                 Net::SendPriority::Normal);
            const std::vector<Net::Message> early = WaitStartGame();
            auto network = std::make_unique<P2PNetwork>(m_session.get());
            for (const Net::Message& message : early)
                network->OnGameMessage(message);
            m_network = std::move(network);
        } else {
            m_network = std::make_unique<DummyNetwork>();
        }
        m_uiProxy = std::make_unique<UIProxy>();
    }
    m_leaveAfterSending = false;
}

void GameObj::SendOrder(std::unique_ptr<Order> order, bool fromPlayback)
{
    GameObj* game = s_instance;
    if (game == nullptr || game->m_network == nullptr || order == nullptr)
        return;
    // A replay runs the recorded orders alone.
    if (NetworkPlayingBack() && !fromPlayback)
        return;
    if (static_cast<int32_t>(order->getPlayer()) == NetworkLocalIndex() && game->m_uiProxy != nullptr)
        game->m_uiProxy->OnOrderSend(order.get());
    game->m_network->SendOrder(std::move(order));
}
