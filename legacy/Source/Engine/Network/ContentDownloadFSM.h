// The legacy content download before a multiplayer game: every peer asks the owners for the files
// it lacks (a client the host's level, anyone another player's badge image), serves what others
// ask of it, shows the slowest player's progress on the loading screen and returns once every peer
// has said it is ready. Files travel zlib-compressed in chunks of 256 bytes.
//
// Peers are not trusted: a header is taken only for a file asked of its sender, within the size
// its kind may have; a badge's name must be a badge folder's file, a level's is cut to a plain
// file name; a stream may expand at most five times; a level whose digest differs from its header
// is refused; chunks count only for a download from their sender. What is refused is named once
// per peer and reason, and the download goes on.
//
// Wire (game messages; byte 0 is 0x60, its lowest bit ignored; byte 1 the kind; bytes 2-3
// padding; least significant byte first):
//   0 ready       2 bytes
//   1 request    12 bytes: file id (i32: -1 the level, else the slot whose badge), kind (0 level, 1 badge)
//   2 header    184 bytes: compressed size, file id, name (64 bytes), digest record (108 bytes:
//                          valid flag, 16-byte digest, the sender's working state)
//   3 chunk     264 bytes: file id, 256 data bytes (the last chunk's tail unused)
//   4 progress   12 bytes: chunks done, chunks total
//
// Game thread only; Run blocks, reading the session's queue that its transport fills.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/MD5Hash.h"
#include "Source/NetworkSession/source/RefusalLog.h"
#include "Source/NetworkSession/source/Session.h"

class ContentDownloadFSM {
public:
    static constexpr uint8_t kFamily = 0x60;
    enum Kind : uint8_t { kReady = 0, kRequest = 1, kHeader = 2, kChunk = 3, kProgress = 4 };
    enum FileKind : uint32_t { kLevel = 0, kBadge = 1 };
    static constexpr uint32_t kRequestSize = 12;
    static constexpr uint32_t kHeaderSize = 184;
    static constexpr uint32_t kChunkSize = 264;
    static constexpr uint32_t kProgressSize = 12;
    static constexpr uint32_t kChunkData = 256;
    static constexpr uint32_t kNameField = 64;
    static constexpr uint32_t kDigestRecord = 108;
    static constexpr int32_t kLevelFileId = -1;
    // A chunk goes only while the send queue to its receiver holds at most this many messages.
    static constexpr unsigned long kMaxQueued = 9;
    static constexpr uint32_t kProgressPeriodMs = 100;
    // Compressed sizes a header may declare: a level is a Lua text, a badge a small image.
    static constexpr uint32_t kLevelLimit = 4u << 20;
    static constexpr uint32_t kBadgeLimit = 256u << 10;
    static constexpr uint32_t kExpansionLimit = 5;
    static constexpr uint32_t kBadgeNameMax = 32;

    struct PlayerInfo {
        uint32_t ready = 0;
        uint32_t outstanding = 0;
        uint32_t done = 0;
        uint32_t total = 1;
    };

    // What the download reads and writes outside the session: the game settings' slots and
    // level, the files, the clock and the loading screen. The game's own by default.
    class World {
    public:
        virtual ~World() = default;
        virtual bool HasLevel() const;
        // The level's name, its file and its digest record; false without a level.
        virtual bool Level(std::string& name, std::string& path, MD5Hash& hash) const;
        // The session id of a slot's player (0 for none) and the badge path it names.
        virtual uint32_t SlotPlayer(uint32_t slot) const;
        virtual std::string SlotBadge(uint32_t slot) const;
        virtual void ResetSlot(uint32_t slot);
        virtual bool FileExists(const std::string& path) const;
        // The whole file; false when it cannot be read.
        virtual bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes) const;
        // Writes the whole file; false (and no file left) when not all was written.
        virtual bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);
        virtual bool SaveLevelFile(const MD5Hash& hash, const std::string& name, const std::vector<uint8_t>& bytes,
                                   const std::string& peer);
        virtual uint32_t NowMs() const;
        virtual void ShowProgress(uint32_t done, uint32_t total, const std::wstring& text);
    };

    struct FileDownload {
        uint32_t from = 0;
        int32_t fileId = 0;
        uint32_t size = 0;
        std::string name;
        bool hashValid = false;
        uint8_t digest[16] = {};
        std::vector<uint8_t> bytes;
        // Appends a chunk's meaningful bytes; true once the compressed size is reached.
        bool Update(const uint8_t* data);
    };

    struct FileUpload {
        uint32_t to = 0;
        int32_t fileId = 0;
        uint32_t sent = 0;
        std::vector<uint8_t> bytes;
        // Sends chunks while the receiver's queue allows; true once everything is sent.
        bool Update(Net::Session* session);
    };

    explicit ContentDownloadFSM(Net::Session* session);
    // A world of the caller's, which must outlive the machine.
    ContentDownloadFSM(Net::Session* session, World& world);

    // Requests, then the loop until every player is ready; whether a level is there after.
    bool Run();
    void IssueFileRequests();
    // One pass of the loop; true once every player is ready.
    bool Step();
    bool AreWeReady() const;
    bool AreAllPlayersReady() const;
    void OnDestroyPlayer(uint32_t id);
    void OnMessage(const Net::Message& message);

    // The messages as they travel.
    static std::vector<uint8_t> RequestMessage(int32_t fileId, uint32_t kind);
    static std::vector<uint8_t> HeaderMessage(uint32_t size, int32_t fileId, const std::string& name, bool hashValid,
                                              const uint8_t* digest);
    static std::vector<uint8_t> ChunkMessage(int32_t fileId, const uint8_t* data, uint32_t count);
    static std::vector<uint8_t> ProgressMessage(uint32_t done, uint32_t total);
    static std::vector<uint8_t> Compress(const std::vector<uint8_t>& bytes);
    // False when the stream is damaged or would expand past `limit` bytes.
    static bool Expand(const std::vector<uint8_t>& bytes, size_t limit, std::vector<uint8_t>& out);
    // A badge folder, a backslash and a file name of at most 32 characters without separators.
    static bool IsBadgePath(const std::string& name);
    // The part after the last separator, without characters a file name may not hold.
    static std::string CleanLevelName(const std::string& name);

    const std::map<uint32_t, PlayerInfo>& players() const { return m_players; }
    const std::list<FileDownload>& downloads() const { return m_downloads; }
    const std::list<FileUpload>& uploads() const { return m_uploads; }
    bool readySent() const { return m_readySent; }
    const Net::RefusalLog& refusals() const { return m_refusals; }
    // The game messages of the lock step (bundles, chat) that arrived while the download ran,
    // oldest first; taking them empties the list.
    std::vector<Net::Message> TakeLeftovers();
    static constexpr size_t kMaxLeftovers = 4096;

private:
    void Request(uint32_t to, int32_t fileId, uint32_t kind);
    void OnFileRequest(uint32_t from, const std::vector<uint8_t>& data);
    void OnFileHeader(uint32_t from, const std::vector<uint8_t>& data);
    void OnFileChunk(uint32_t from, const std::vector<uint8_t>& data);
    void SaveLevel(const FileDownload& download);
    void SaveBadge(const FileDownload& download);
    void SendProgress();
    void CancelDownloadsFrom(uint32_t id);
    uint32_t LocalId() const;
    PlayerInfo& Local() { return m_players[LocalId()]; }

    Net::Session* m_session;
    World& m_world;
    std::map<uint32_t, PlayerInfo> m_players;
    bool m_readySent = false;
    std::list<FileDownload> m_downloads;
    std::list<FileUpload> m_uploads;
    // The requests this peer made and has not had a header for: (player, file id).
    std::multimap<uint32_t, int32_t> m_asked;
    uint32_t m_lastProgress = 0;
    bool m_progressChanged = true;
    Net::RefusalLog m_refusals;
    std::vector<Net::Message> m_leftovers;
};
