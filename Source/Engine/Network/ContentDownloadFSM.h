// The content download before a networked game: every player gets the level and the badges.
#pragma once

namespace Net {
class Session;
}  // namespace Net

// stand-in: qv_network
class ContentDownloadFSM {
public:
    explicit ContentDownloadFSM(Net::Session* session) : m_session(session) {}
    // True when every player has what the game needs (a stand-in that succeeds until the content
    // download exists).
    bool Run();

private:
    Net::Session* m_session;
};
