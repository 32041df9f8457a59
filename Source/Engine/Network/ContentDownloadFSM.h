// The content download before a networked game: every player gets the level and the badges.
#pragma once

#include <cstdint>

namespace Net {
class Session;
}  // namespace Net

// stand-in: qv_network
class ContentDownloadFSM {
public:
    // The first byte of the content download's data messages (its lowest bit ignored; the
    // staging area's are StagingArea::kFamily); the second names the message. Every peer sends
    // kGameStart once it is ready to play.
    static constexpr uint8_t kFamily = 0x5E;
    static constexpr uint8_t kGameStart = 0x00;

    explicit ContentDownloadFSM(Net::Session* session) : m_session(session) {}
    // True when every player has what the game needs (a stand-in that succeeds until the content
    // download exists).
    bool Run();

private:
    Net::Session* m_session;
};
