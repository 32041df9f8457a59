// libFuzzer target: the content download's message handling over any sequence of messages from
// the host, another player and a stranger, in a client's whole run with its requests outstanding.
// Whatever arrives, the run ends, downloads stay within their declared sizes and the kind's
// limits, and no chunk total falls to 0.
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <vector>

#include "Source/Engine/LevelManager.h"
#include "Source/Engine/Network/ContentDownloadFSM.h"
#include "Source/Engine/gameSettings.h"
#include "Source/NetworkSession/source/NetClock.h"
#include "Source/NetworkSession/source/Session.h"
#include "tests/Fuzz/FuzzCheck.h"

namespace {

// Three players; sends go nowhere, the send queue is always empty.
class FuzzSession : public Net::Session {
public:
    FuzzSession()
    {
        for (uint64_t id : {uint64_t{1}, uint64_t{2}, uint64_t{3}})
            m_players[id] = L"p";
    }
    void Queue(int32_t kind, uint64_t id, std::vector<uint8_t> bytes) { QueueMessage(kind, id, std::move(bytes)); }
    uint64_t GetLocalPlayerID() const override { return 2; }
    uint64_t GetHostID() const override { return 1; }
    Net::Address GetHostAddress() const override { return Net::Address(); }
    bool SendTo(uint64_t, const void*, uint32_t, Net::PacketType, Net::SendMode, Net::SendPriority) override { return true; }
    bool Broadcast(const void*, uint32_t, Net::PacketType, Net::SendMode, Net::SendPriority) override { return true; }
    bool GetSendQueueInfo(uint64_t, uint32_t& count, uint32_t& bytes) const override
    {
        count = bytes = 0;
        return true;
    }
};

uint32_t gNow = 1000;
uint32_t FuzzClock() { return gNow; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Each input from the same clock, so that a finding replays as it ran.
    gNow = 1000;
    Net::SetClock(FuzzClock);
    GameSettings* settings = GameSettings::Create(GameSettings::RF_MULTIPLAYER);
    for (uint64_t id : {uint64_t{1}, uint64_t{2}, uint64_t{3}}) {
        GamePlayerInfo info;
        info.slotType = GameSettings::PST_Human;
        info.race = 1;
        info.networkID = id;
        info.badgeLocation = 1;
        info.SetBadge(info.badgeLocation, "b.tga");
        settings->addPlayer(info);
    }
    settings->setLocalPlayerIndex(1);
    FuzzSession session;
    {
        // The client's whole run: it asks the host for the level and both others for their
        // badges; each pass delivers the next message of the input, then the clock runs on until
        // the run ends (a silent peer ends it).
        ContentDownloadFSM fsm(&session);
        size_t at = 0;
        fsm.onPass = [&] {
            if (at + 2 > size) {
                gNow += 1000;
                return;
            }
            ++gNow;
            // Each message: a sender byte (host, other, stranger; the top bit: the sender
            // leaves), a length byte (255: a whole chunk), the bytes.
            static const uint64_t kSenders[4] = {1, 3, 99, 2};
            const uint64_t sender = kSenders[data[at] & 3];
            const size_t length = std::min<size_t>(data[at + 1] == 255 ? 264 : data[at + 1], size - at - 2);
            std::vector<uint8_t> message(data + at + 2, data + at + 2 + length);
            session.Queue((data[at] & 0x80) != 0 ? Net::Message::PlayerDestroyed : Net::Message::Data, sender, std::move(message));
            at += 2 + length;
            for (const auto& download : fsm.downloads()) {
                FuzzCheck(download->m_data.size() <= download->m_size, "a download holds no more than its size");
                FuzzCheck(download->m_size <= (download->m_kind == ContentDownloadFSM::kLevel ? ContentDownloadFSM::kLevelLimit
                                                                                              : ContentDownloadFSM::kBadgeLimit),
                          "a download is within its kind's limit");
            }
            for (const auto& entry : fsm.players())
                FuzzCheck(entry.second.chunksTotal >= 1, "a total of chunks is never 0");
        };
        fsm.Run();
    }
    GameSettings::Shutdown();
    // The levels received go with the input: kept, every later input would find its level known
    // (its outcome would depend on the inputs before it) and search a list that only grows.
    LevelManager::Shutdown();
    Net::SetClock(nullptr);
    return 0;
}
