// The content download before a networked game: every peer makes sure it has the level and the
// badge image of every other player, fetching what it lacks from the peer that has it. Files
// travel as zlib streams (level 9) in chunks of 256 data bytes, at most 10 messages queued towards
// one receiver; progress goes to every peer at most every 101 ms; a peer that has everything
// says "ready" every 1001 ms until every peer is ready and has confirmed its ready.
//
// Peers are not trusted: a file header is taken only from the peer it was asked of, for a file
// asked for and of a size within the kind's limit; chunks count only for the download of their
// sender; inflated data is capped; a received level must carry the digest the match was set up
// with; badges stay in memory (never a file at a path a peer names). A peer that stays silent
// while this peer still waits on it, or leaves the level asked of it unsent, makes the run fail,
// naming it.
//
// Wire format (data messages of the session; byte 0 the family 0x5E, its lowest bit ignored;
// byte 1 the subtype; little-endian; bytes 2-3 padding where a field starts at 4):
//   1 file request  12 bytes: file id (i32: -1 level, else the slot whose badge), kind (u32: 0 level, 1 badge)
//   2 file header  184 bytes: compressed size (u32), file id, name (64 bytes, zero-padded),
//                             digest record (108 bytes: valid flag, 16-byte digest, padding, state)
//   3 file chunk   264 bytes: file id, 256 data bytes (the last chunk's tail undefined)
//   4 progress      12 bytes: chunks done, chunks total (unreliable)
//   5 joined, 6 ready (unreliable), 7 ready confirmation: 2 bytes
// Subtype 0 is the game start the game sends once it is ready to play (GameObj).
//
// Game thread only; Run blocks, polling the session's queue that its receive thread fills.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Net {
class Session;
}  // namespace Net

class ContentDownloadFSM {
public:
    static constexpr uint8_t kFamily = 0x5E;
    static constexpr uint8_t kGameStart = 0x00;
    enum Subtype : uint8_t {
        kFileRequest = 1,
        kFileHeader = 2,
        kFileChunk = 3,
        kProgress = 4,
        kJoined = 5,
        kReady = 6,
        kReadyConfirmation = 7,
    };
    enum FileKind : uint32_t { kLevel = 0, kBadge = 1 };

    static constexpr uint32_t kRequestSize = 12;
    static constexpr uint32_t kHeaderSize = 184;
    static constexpr uint32_t kChunkSize = 264;
    static constexpr uint32_t kProgressSize = 12;
    static constexpr uint32_t kChunkData = 256;
    static constexpr uint32_t kNameField = 64;
    static constexpr uint32_t kDigestRecord = 108;
    static constexpr int32_t kLevelFileId = -1;

    static constexpr uint32_t kMaxQueued = 10;
    static constexpr uint32_t kProgressPeriod = 101;
    static constexpr uint32_t kReadyPeriod = 1001;
    static constexpr uint32_t kJoinedPeriod = 500;
    // Compressed sizes a header may declare, and the most a stream may inflate to. A level is a
    // Lua text of a few hundred kilobytes at most; a badge a small TGA image.
    static constexpr uint32_t kLevelLimit = 4u << 20;
    static constexpr uint32_t kLevelInflatedLimit = 16u << 20;
    static constexpr uint32_t kBadgeLimit = 256u << 10;
    static constexpr uint32_t kBadgeInflatedLimit = 1u << 20;
    // How long a peer this one still waits on may stay silent in the main loop.
    static constexpr uint32_t kSilenceLimit = 60000;

    struct PlayerInfo {
        // 0 not heard from, 1 joined, 2 ready.
        uint32_t state = 0;
        // Files asked of this player and not yet received.
        uint32_t pending = 0;
        uint32_t chunksDone = 0;
        uint32_t chunksTotal = 1;
        // The player confirmed this peer's ready message.
        bool readyConfirmed = false;
    };

    // The receiving end of one transfer.
    class FileDownload {
    public:
        // From a header already checked: its size is within `limit`.
        FileDownload(uint64_t sender, const uint8_t* header, uint32_t kind);
        // Appends min(256, size - received) bytes of the chunk's data area; true when complete.
        bool Update(const uint8_t* chunk);
        uint32_t Chunks() const { return (m_size + kChunkData - 1) / kChunkData; }
        uint32_t ChunksReceived() const { return static_cast<uint32_t>((m_data.size() + kChunkData - 1) / kChunkData); }

        uint64_t m_sender;
        int32_t m_fileId;
        uint32_t m_kind;
        uint32_t m_size;
        std::string m_name;
        uint8_t m_digestRecord[kDigestRecord];
        std::vector<uint8_t> m_data;
        // When the header or the last chunk came.
        uint32_t m_lastData = 0;
    };

    // The sending end of one transfer.
    class FileUpload {
    public:
        FileUpload(uint64_t receiver, int32_t fileId, uint32_t kind, std::vector<uint8_t>& data);
        // Sends chunks while fewer than 10 messages are queued towards the receiver; true when
        // everything has been sent.
        bool Update(Net::Session* session);

        uint64_t m_receiver;
        int32_t m_fileId;
        uint32_t m_kind;
        uint32_t m_sent = 0;
        std::vector<uint8_t> m_data;
    };

    explicit ContentDownloadFSM(Net::Session* session);
    ~ContentDownloadFSM();
    ContentDownloadFSM(const ContentDownloadFSM&) = delete;
    ContentDownloadFSM& operator=(const ContentDownloadFSM&) = delete;

    // The whole exchange: true when every player became ready and the game settings then hold a
    // level. False when players did not report in time, a peer sent what it may not, or a peer
    // this one waits on went silent (failure() says which).
    bool Run();

    // One data message from `sender` (anything that is not a content message is ignored).
    void OnMessage(uint64_t sender, const uint8_t* data, uint32_t size);
    // A player left: its transfers are cancelled, its entry erased and its slot reset.
    void OnDestroyPlayer(uint64_t id);

    // A zlib stream of `in` at level 9.
    static std::vector<uint8_t> Compress(const uint8_t* in, uint32_t size);
    // Inflates a whole zlib stream (its checksum verified) of at most `limit` bytes; false for a
    // damaged, truncated or larger stream.
    static bool Decompress(const std::vector<uint8_t>& in, std::vector<uint8_t>& out, uint32_t limit);

    // What tests and the loop read.
    const std::map<uint64_t, PlayerInfo>& players() const { return m_players; }
    const std::list<std::unique_ptr<FileDownload>>& downloads() const { return m_downloads; }
    const std::list<std::unique_ptr<FileUpload>>& uploads() const { return m_uploads; }
    // Empty while nothing went wrong; otherwise the error, naming the peer.
    const std::string& failure() const { return m_failure; }

    // Called once every pass of the blocking loops, in place of the pause that lets the session's
    // receive thread in (tests deliver their scripted peers' messages and move the clock here).
    std::function<void()> onPass;
    uint32_t silenceLimit = kSilenceLimit;

private:
    bool WaitForPlayers();
    void IssueFileRequests();
    void Request(uint64_t id, int32_t fileId, uint32_t kind);
    bool EnterLoop();
    void ReceiveMessages();
    void OnFileRequest(uint64_t sender, const uint8_t* data);
    void OnFileHeader(uint64_t sender, const uint8_t* data);
    void OnFileChunk(uint64_t sender, const uint8_t* data);
    void SaveLevel(const FileDownload& download);
    void SaveBadge(const FileDownload& download);
    // A badge refused: the request counts as answered and the slot shows the default badge.
    void DropBadge(uint64_t sender, int32_t slot);
    void OnPlayerJoined(uint64_t id);
    void OnPlayerReady(uint64_t id);
    void OnPlayerReadyConfirmed(uint64_t id);
    void SendProgress();
    void UpdateUI();
    void Pass();
    void Fail(std::string text);
    bool SilentPeer(uint32_t now);
    // A request without a header, or a download without a chunk, for the silence limit: a badge
    // is given up (the default shows), a level fails the run.
    bool StalledTransfer(uint32_t now);
    bool AreAllPlayersConnected() const;
    bool AreAllPlayersReady() const;
    bool AreWeReady() const;
    void Send(uint64_t to, const uint8_t* data, uint32_t size, bool reliable);
    void Broadcast(const uint8_t* data, uint32_t size, bool reliable);
    PlayerInfo* Local();

    Net::Session* m_session;
    uint64_t m_localId = 0;
    std::map<uint64_t, PlayerInfo> m_players;
    // The last time each player was heard from.
    std::map<uint64_t, uint32_t> m_heard;
    // Files asked for and not yet announced: (peer, file id) -> kind and when asked.
    struct Asked {
        uint32_t kind;
        uint32_t time;
    };
    std::map<std::pair<uint64_t, int32_t>, Asked> m_requests;
    bool m_readySent = false;
    uint32_t m_lastReady = 0;
    std::list<std::unique_ptr<FileDownload>> m_downloads;
    std::list<std::unique_ptr<FileUpload>> m_uploads;
    uint32_t m_lastProgress = 0;
    bool m_progressChanged = true;
    std::string m_failure;
};
