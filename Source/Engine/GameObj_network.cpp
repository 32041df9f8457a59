// The network a game runs over, chosen when it starts or loads: a recording's playback network,
// the lock step over the session the game settings hand over, or the network of a game without
// peers; every game but a replay gets the order feedback proxy.
#include "Source/Engine/GameObj.h"

#include "Source/Engine/Network/ContentDownloadFSM.h"
#include "Source/Engine/Network/DummyNetwork.h"
#include "Source/Engine/Network/P2PNetwork.h"
#include "Source/Engine/Network/UIProxy.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/recorder.h"
#include "Source/NetworkSession/source/Session.h"

void GameObj::InitializeNetwork()
{
    if (Recorder::i()->getMode() == Recorder::Mode_Playback) {
        m_network = new PlaybackNetwork;
    } else {
        m_session = GameSettings::Started() ? GameSettings::Instance()->takeSession() : nullptr;
        if (m_session != nullptr) {
            const uint8_t start[2] = {ContentDownloadFSM::kFamily, ContentDownloadFSM::kGameStart};
            m_session->Broadcast(start, 2, Net::PacketType::Data, Net::SendMode::Reliable, Net::SendPriority::Normal);
            WaitStartGame();
            m_network = new P2PNetwork(m_session);
            m_uiProxy = new UIProxy;
            ListDroppedPlayersToChat();
        } else {
            m_network = new DummyNetwork;
            m_uiProxy = new UIProxy;
        }
    }
    m_kickedOut = false;
}
