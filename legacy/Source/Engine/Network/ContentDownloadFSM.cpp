/*
 * Fetches the level and player badges this machine lacks from the other players of a session, and
 * serves theirs in turn, until everyone has reported ready. Run sends the requests and then
 * repeats Step, which handles messages, feeds uploads, broadcasts progress and shows the slowest
 * player's share. A file travels as a request, a header and fixed-size chunks of its compressed
 * bytes; the receiver joins, expands and saves it. World stands between the machine and the
 * settings, files, clock and screen. Requests must go out before the first Step, which reports
 * ready as soon as nothing is outstanding.
 */
#include "Source/Engine/Network/ContentDownloadFSM.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>

#include "Source/Engine/GameObj.h"
#include "Source/Engine/LevelManager.h"
#include "Source/Engine/gameSettings.h"
#include "Source/FileIO/ByteStream.h"
#include "Source/FileIO/FilePath.h"
#include "Source/NetworkSession/source/Session.h"
#include "VRK3/Public/Emu/Win/VRK.MMSystem.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/ZLib/Compression.h"

namespace {

constexpr const char* kContentWho = "ContentDownloadFSM";
const char* const kBadgeFolders[3] = {"data:badges", "profiles:badges", "builtin:badges"};

// Writes the low byte first whatever the machine's own order: 0x01020304 becomes 04 03 02 01,
// which ContentGet32 turns back.
void ContentPut32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint32_t ContentGet32(const uint8_t* in)
{
    // The casts matter: a byte would otherwise be promoted to a signed int, and one of 0x80 or
    // more shifted by 24 would reach the sign bit.
    return in[0] | static_cast<uint32_t>(in[1]) << 8 | static_cast<uint32_t>(in[2]) << 16 | static_cast<uint32_t>(in[3]) << 24;
}

// Four bytes, the last two zero, so the first number of a message sits at offset 4, where the
// handlers read it.
std::vector<uint8_t> ContentHeader(ContentDownloadFSM::Kind kind) { return {ContentDownloadFSM::kFamily, kind, 0, 0}; }

// Rounds up: 0 bytes need no chunk, kChunkData bytes need one, and one byte more needs two.
uint32_t ChunksOf(uint32_t bytes) { return (bytes + ContentDownloadFSM::kChunkData - 1) / ContentDownloadFSM::kChunkData; }

ContentDownloadFSM::World& GameContentWorld()
{
    // Made on first use and kept until the program ends, so the reference a machine holds to it
    // stays valid.
    static ContentDownloadFSM::World world;
    return world;
}

}  // namespace

// ---- The game's world ----------------------------------------------------------------------------

bool ContentDownloadFSM::World::HasLevel() const
{
    return GameSettings::Instance() != nullptr && GameSettings::Instance()->getLevelDesc() != nullptr;
}

bool ContentDownloadFSM::World::Level(std::string& name, std::string& path, MD5Hash& hash) const
{
    const GameSettings* settings = GameSettings::Instance();
    const LevelDesc* level = settings != nullptr ? settings->getLevelDesc() : nullptr;
    if (level == nullptr)
        return false;
    name = level->name;
    path = level->path;
    // The level's digest is the digest of its file's bytes.
    std::vector<uint8_t> bytes;
    // When the file cannot be read the call still returns true, with this fresh hash never
    // finished; OnFileRequest then stops at its own read of the file.
    hash = MD5Hash();
    if (ReadFile(path, bytes)) {
        hash.Update(bytes.data(), static_cast<unsigned>(bytes.size()));
        hash.Finish();
    }
    return true;
}

// 0 means that no human player holds the slot, and IssueFileRequests skips such a slot.
uint32_t ContentDownloadFSM::World::SlotPlayer(uint32_t slot) const
{
    const GameSettings* settings = GameSettings::Instance();
    return settings != nullptr && settings->slot(slot).type == GameSettings::PST_Human ? settings->slot(slot).hostId
                                                                                      : 0;
}

std::string ContentDownloadFSM::World::SlotBadge(uint32_t slot) const
{
    const GameSettings* settings = GameSettings::Instance();
    return settings != nullptr ? settings->slot(slot).badge : std::string();
}

void ContentDownloadFSM::World::ResetSlot(uint32_t slot)
{
    if (GameSettings* settings = GameSettings::Instance())
        settings->resetPlayer(slot);
}

bool ContentDownloadFSM::World::FileExists(const std::string& path) const { return FilePath::FileExists(path.c_str()); }

bool ContentDownloadFSM::World::ReadFile(const std::string& path, std::vector<uint8_t>& bytes) const
{
    std::unique_ptr<ByteStream> stream(FilePath::OpenStream(path.c_str(), SM_Read));
    if (stream == nullptr)
        return false;
    bytes.resize(stream->GetLen());
    // An empty file counts as read. After a short read the vector keeps its full size, so a caller
    // must go by the result and not by the bytes.
    return bytes.empty() || stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size())) == bytes.size();
}

bool ContentDownloadFSM::World::WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::unique_ptr<ByteStream> stream(FilePath::OpenStream(path.c_str(), SM_Write));
    if (stream == nullptr)
        return false;
    const uint32_t size = static_cast<uint32_t>(bytes.size());
    if (stream->Write(bytes.data(), size) != size) {
        // The stream is closed first because Windows normally refuses to delete an open file. A
        // truncated badge left behind would pass FileExists and not be requested again.
        stream.reset();
        FilePath::RemoveFile(path.c_str());
        return false;
    }
    return true;
}

bool ContentDownloadFSM::World::SaveLevelFile(const MD5Hash& hash, const std::string& name, const std::vector<uint8_t>& bytes,
                                              const std::string& peer)
{
    LevelManager* levels = LevelManager::instance();
    const char* begin = reinterpret_cast<const char*>(bytes.data());
    return levels != nullptr && levels->SaveLevelFile(hash, name.c_str(), begin, begin + bytes.size(), peer.c_str());
}

uint32_t ContentDownloadFSM::World::NowMs() const { return timeGetTime(); }

void ContentDownloadFSM::World::ShowProgress(uint32_t done, uint32_t total, const std::wstring& text)
{
    GameObj::ShowLoadingProgress(done, total, text);
}

// ---- Files in flight -----------------------------------------------------------------------------

bool ContentDownloadFSM::FileDownload::Update(const uint8_t* data)
{
    // The last chunk is padded, so only the missing part is taken: with 3 bytes to go, 3 are
    // copied and the padding is ignored. The bytes held thus never pass `size`, and the
    // subtraction cannot wrap.
    const uint32_t count = std::min<uint32_t>(size - static_cast<uint32_t>(bytes.size()), kChunkData);
    bytes.insert(bytes.end(), data, data + count);
    return bytes.size() >= size;
}

// True means that every byte was handed to the session and Step may drop the upload; false leaves
// it in the list for the next Step.
bool ContentDownloadFSM::FileUpload::Update(Net::Session* session)
{
    while (sent < bytes.size()) {
        unsigned long messages = 0;
        unsigned long queued = 0;
        // A queue above kMaxQueued messages ends this turn, so a large file is fed in portions and
        // does not pile up in the session all at once.
        if (session == nullptr || !session->GetSendQueueInfo(to, messages, queued) || messages > kMaxQueued)
            return false;
        const uint32_t count = std::min<uint32_t>(static_cast<uint32_t>(bytes.size()) - sent, kChunkData);
        const std::vector<uint8_t> chunk = ChunkMessage(fileId, bytes.data() + sent, count);
        // A chunk carries no offset, so the receiver appends chunks as they come and depends on
        // their order; this is why they do not go out as ReliableUnordered.
        if (!session->SendTo(to, chunk.data(), static_cast<uint32_t>(chunk.size()), Net::SendMode::Reliable,
                             Net::SendPriority::Normal))
            return false;
        // Moves on only after the session took the chunk; a refused one is built again from the
        // same position at the next Step.
        sent += count;
    }
    return true;
}

// ---- Messages ------------------------------------------------------------------------------------

std::vector<uint8_t> ContentDownloadFSM::RequestMessage(int32_t fileId, uint32_t kind)
{
    std::vector<uint8_t> bytes = ContentHeader(kRequest);
    ContentPut32(bytes, static_cast<uint32_t>(fileId));
    ContentPut32(bytes, kind);
    return bytes;
}

// The size stands at offset 4, the file id at 8, the name at 12, the hash flag at 12 + kNameField
// and the digest right after it. OnFileHeader reads these same offsets, so both must change
// together. A longer name is cut to the field, and one that fills it has no closing zero.
std::vector<uint8_t> ContentDownloadFSM::HeaderMessage(uint32_t size, int32_t fileId, const std::string& name, bool hashValid,
                                                       const uint8_t* digest)
{
    std::vector<uint8_t> bytes = ContentHeader(kHeader);
    ContentPut32(bytes, size);
    ContentPut32(bytes, static_cast<uint32_t>(fileId));
    for (uint32_t i = 0; i < kNameField; ++i)
        bytes.push_back(i < name.size() ? static_cast<uint8_t>(name[i]) : 0);
    bytes.push_back(hashValid ? 1 : 0);
    for (uint32_t i = 0; i < 16; ++i)
        bytes.push_back(digest != nullptr ? digest[i] : 0);
    bytes.resize(kHeaderSize, 0);
    return bytes;
}

// Every chunk message has the full kChunkSize, because OnMessage refuses other lengths. The zeros
// after a short last piece are told from data only by the size in the header.
std::vector<uint8_t> ContentDownloadFSM::ChunkMessage(int32_t fileId, const uint8_t* data, uint32_t count)
{
    std::vector<uint8_t> bytes = ContentHeader(kChunk);
    ContentPut32(bytes, static_cast<uint32_t>(fileId));
    bytes.insert(bytes.end(), data, data + std::min(count, kChunkData));
    bytes.resize(kChunkSize, 0);
    return bytes;
}

std::vector<uint8_t> ContentDownloadFSM::ProgressMessage(uint32_t done, uint32_t total)
{
    std::vector<uint8_t> bytes = ContentHeader(kProgress);
    ContentPut32(bytes, done);
    ContentPut32(bytes, total);
    return bytes;
}

std::vector<uint8_t> ContentDownloadFSM::Compress(const std::vector<uint8_t>& bytes)
{
    CompressionStream stream(CompressionStream::Compress);
    stream.SetCompressInput(bytes.data(), static_cast<uint32_t>(bytes.size()), true);
    std::vector<uint8_t> out;
    uint8_t piece[kChunkData];
    while (const uint32_t n = stream.ReadCompressed(piece, sizeof piece))
        out.insert(out.end(), piece, piece + n);
    return out;
}

// The limit is tested before each piece is added, so `out` never grows beyond it: with 80 bytes
// held and a limit of 100, a piece of 30 ends the call. After a failure `out` may hold a part of
// the data. Empty input and empty output both count as failure.
bool ContentDownloadFSM::Expand(const std::vector<uint8_t>& bytes, size_t limit, std::vector<uint8_t>& out)
{
    out.clear();
    if (bytes.empty())
        return false;
    CompressionStream stream(CompressionStream::Expand);
    stream.SetExpandInput(bytes.data(), static_cast<uint32_t>(bytes.size()));
    uint8_t piece[kChunkData];
    while (const uint32_t n = stream.ReadExpanded(piece, sizeof piece)) {
        if (out.size() + n > limit)
            return false;
        out.insert(out.end(), piece, piece + n);
    }
    return !out.empty();
}

// SaveBadge writes to the name a peer sent, so only a plain file name directly inside one of the
// folders passes. "data:badges\crest.tga" is accepted; "data:badges\..\crest.tga" is not, because
// the rest holds another backslash. The comparison is case-sensitive.
bool ContentDownloadFSM::IsBadgePath(const std::string& name)
{
    for (const char* folder : kBadgeFolders) {
        const size_t length = std::strlen(folder);
        if (name.size() <= length + 1 || name.compare(0, length, folder) != 0 || name[length] != '\\')
            continue;
        const std::string file = name.substr(length + 1);
        if (file.size() > kBadgeNameMax || file == "." || file == "..")
            return false;
        return file.find_first_of("\\/:") == std::string::npos;
    }
    return false;
}

// Keeps only the last path part, then drops characters Windows does not allow in file names, then
// leading dots: "maps\.old?.lvl" becomes ".old?.lvl", ".old.lvl" and finally "old.lvl". Dots go
// last because removing a character may bring one to the front. The result can be empty, as for
// "..", and the caller must check that.
std::string ContentDownloadFSM::CleanLevelName(const std::string& name)
{
    const size_t cut = name.find_last_of("\\/:");
    std::string file = cut == std::string::npos ? name : name.substr(cut + 1);
    std::string clean;
    for (char c : file) {
        const auto u = static_cast<unsigned char>(c);
        // The range test must come before strchr, which would also find the closing zero of its
        // list. The unsigned value keeps bytes from 0x80 up, which could be negative as plain
        // char.
        if (u >= 0x20 && u != 0x7F && std::strchr("<>\"|?*", c) == nullptr)
            clean.push_back(c);
    }
    while (!clean.empty() && clean.front() == '.')
        clean.erase(clean.begin());
    return clean;
}

// ---- The machine ---------------------------------------------------------------------------------

ContentDownloadFSM::ContentDownloadFSM(Net::Session* session) : ContentDownloadFSM(session, GameContentWorld()) {}

ContentDownloadFSM::ContentDownloadFSM(Net::Session* session, World& world) : m_session(session), m_world(world)
{
    std::vector<uint32_t> ids;
    if (m_session != nullptr)
        m_session->GetPlayerList(ids);
    // Creates an entry for each player known now, so that AreAllPlayersReady waits for that player
    // before any message has come from it.
    for (uint32_t id : ids)
        m_players[id];
    m_lastProgress = m_world.NowMs();
}

uint32_t ContentDownloadFSM::LocalId() const { return m_session != nullptr ? m_session->GetLocalPlayerID() : 0; }

bool ContentDownloadFSM::Run()
{
    IssueFileRequests();
    m_lastProgress = m_world.NowMs();
    while (!Step()) {
    }
    // The outcome depends on the level alone; a badge that could not be had does not make the
    // download fail.
    return m_world.HasLevel();
}

void ContentDownloadFSM::Request(uint32_t to, int32_t fileId, uint32_t kind)
{
    const std::vector<uint8_t> bytes = RequestMessage(fileId, kind);
    if (m_session != nullptr)
        m_session->SendTo(to, bytes.data(), static_cast<uint32_t>(bytes.size()), Net::SendMode::Reliable,
                          Net::SendPriority::Normal);
    // The count is kept in the entry of the player asked, not in the local one, so erasing a
    // player who leaves also ends the wait for its files.
    ++m_players[to].outstanding;
    m_asked.emplace(to, fileId);
}

void ContentDownloadFSM::IssueFileRequests()
{
    if (m_session == nullptr)
        return;
    // Only a client without a level asks for one, and it asks the host.
    if (!m_session->IsHost() && !m_world.HasLevel())
        Request(m_session->GetHostID(), kLevelFileId, kLevel);
    for (uint32_t slot = 0; slot < 6; ++slot) {
        const uint32_t id = m_world.SlotPlayer(slot);
        if (id == 0 || id == LocalId())
            continue;
        const std::string badge = m_world.SlotBadge(slot);
        // The slot number serves as the file id, which keeps the badges of different players
        // apart. A badge that already exists locally is not requested.
        if (!badge.empty() && !m_world.FileExists(badge))
            Request(id, static_cast<int32_t>(slot), kBadge);
    }
}

bool ContentDownloadFSM::AreWeReady() const
{
    return std::all_of(m_players.begin(), m_players.end(), [](const auto& entry) { return entry.second.outstanding == 0; });
}

bool ContentDownloadFSM::AreAllPlayersReady() const
{
    return std::all_of(m_players.begin(), m_players.end(), [](const auto& entry) { return entry.second.ready == 1; });
}

bool ContentDownloadFSM::Step()
{
    // True for an empty player map too: without a session no player is entered, so Run ends at its
    // first Step.
    if (AreAllPlayersReady())
        return true;
    Net::Message message;
    while (m_session != nullptr && m_session->GetMessageA(message)) {
        if (message.kind == Net::Message::Data)
            OnMessage(message);
        else if (message.kind == Net::Message::PlayerDestroyed)
            OnDestroyPlayer(message.playerId);
    }
    // Stops once ready is sent, since the receivers then count this player as 1 of 1 and a later
    // report would replace that.
    if (!m_readySent)
        SendProgress();
    // Uploads go on after this player's own ready message, because others may still be waiting for
    // its files; the loop in Run ends only when all are ready.
    for (auto upload = m_uploads.begin(); upload != m_uploads.end();)
        upload = upload->Update(m_session) ? m_uploads.erase(upload) : std::next(upload);
    if (!m_readySent && AreWeReady()) {
        const std::vector<uint8_t> ready = ContentHeader(kReady);
        // Only the family and kind bytes are sent, the length of 2 that OnMessage expects for this
        // kind.
        if (m_session != nullptr)
            m_session->Broadcast(ready.data(), 2, Net::SendMode::Reliable, Net::SendPriority::Normal);
        m_readySent = true;
        Local() = PlayerInfo{1, 0, 1, 1};
    }
    // The slowest player's progress.
    uint32_t done = 1;
    uint32_t total = 1;
    // Fractions are compared by cross-multiplying in 64 bits, without division or overflow. From
    // 1/1, a player at 3/10 is slower (3 < 10), and one at 1/4 slower still (1 x 10 < 3 x 4). A
    // total of 0 has no fraction and is passed over.
    for (const auto& [id, info] : m_players) {
        if (info.total != 0 && static_cast<uint64_t>(info.done) * total < static_cast<uint64_t>(done) * info.total) {
            done = info.done;
            total = info.total;
        }
    }
    m_world.ShowProgress(done, total, Localizer::GetString(1210));
    return AreAllPlayersReady();
}

void ContentDownloadFSM::SendProgress()
{
    const uint32_t now = m_world.NowMs();
    // The unsigned difference stays right when the millisecond clock wraps to 0. A change within
    // the period keeps its flag and goes out with a later report.
    if (!m_progressChanged || now - m_lastProgress <= kProgressPeriodMs)
        return;
    const PlayerInfo& local = Local();
    const std::vector<uint8_t> bytes = ProgressMessage(local.done, local.total);
    if (m_session != nullptr)
        m_session->Broadcast(bytes.data(), static_cast<uint32_t>(bytes.size()), Net::SendMode::ReliableUnordered,
                             Net::SendPriority::Normal);
    m_lastProgress = now;
    m_progressChanged = false;
}

void ContentDownloadFSM::OnMessage(const Net::Message& message)
{
    const std::vector<uint8_t>& data = message.data;
    if (data.empty())
        return;
    const uint32_t from = message.playerId;
    if ((data[0] & 0xFE) != kFamily) {
        // A peer whose download ended may already play: its bundles are the lock step's.
        if ((data[0] & 0xFE) != 0x5E && m_leftovers.size() < kMaxLeftovers)
            m_leftovers.push_back(message);
        else if ((data[0] & 0xFE) != 0x5E)
            m_refusals.Refuse(kContentWho, from, "more messages during the download than can be kept");
        return;
    }
    if (data.size() < 2) {
        m_refusals.Refuse(kContentWho, from, "a download message without its kind");
        return;
    }
    static constexpr uint32_t kLengths[5] = {2, kRequestSize, kHeaderSize, kChunkSize, kProgressSize};
    const uint8_t kind = data[1];
    // An unknown kind is ignored without a refusal, and the test also keeps the index into
    // kLengths within the table.
    if (kind > kProgress)
        return;
    // The handlers read fixed offsets without testing the size themselves, so they depend on this
    // check. The table is indexed by kind and must follow the order of the Kind values.
    if (data.size() != kLengths[kind]) {
        m_refusals.Refuse(kContentWho, from, "a download message of the wrong length");
        return;
    }
    const auto player = m_players.find(from);
    switch (kind) {
    case kReady:
        // `outstanding` is carried over because it counts what this machine still awaits from that
        // player, which the player's own readiness does not change.
        if (player != m_players.end())
            player->second = PlayerInfo{1, player->second.outstanding, 1, 1};
        return;
    case kRequest:
        OnFileRequest(from, data);
        return;
    case kHeader:
        OnFileHeader(from, data);
        return;
    case kChunk:
        OnFileChunk(from, data);
        return;
    case kProgress:
        if (player != m_players.end()) {
            player->second.done = ContentGet32(&data[4]);
            player->second.total = ContentGet32(&data[8]);
        }
        return;
    default:
        return;
    }
}

void ContentDownloadFSM::OnFileRequest(uint32_t from, const std::vector<uint8_t>& data)
{
    const auto fileId = static_cast<int32_t>(ContentGet32(&data[4]));
    const uint32_t kind = ContentGet32(&data[8]);
    std::string name;
    std::string path;
    MD5Hash hash;
    if (kind == kBadge) {
        // The local player's own badge, whatever slot the request names.
        int32_t own = -1;
        for (uint32_t slot = 0; slot < 6 && own < 0; ++slot) {
            if (m_world.SlotPlayer(slot) == LocalId())
                own = static_cast<int32_t>(slot);
        }
        if (own < 0)
            return;
        name = path = m_world.SlotBadge(static_cast<uint32_t>(own));
    } else if (kind == kLevel) {
        if (!m_world.Level(name, path, hash))
            return;
    } else {
        m_refusals.Refuse(kContentWho, from, "a request for a file kind that does not exist");
        return;
    }
    std::vector<uint8_t> bytes;
    if (path.empty() || !m_world.ReadFile(path, bytes))
        return;
    FileUpload upload;
    upload.to = from;
    upload.fileId = fileId;
    // The header gives the compressed size, while the digest of a level covers the uncompressed
    // file; that is why SaveLevel expands before it compares.
    upload.bytes = Compress(bytes);
    uint8_t digest[16] = {};
    hash.GetValue(digest);
    const std::vector<uint8_t> header =
        HeaderMessage(static_cast<uint32_t>(upload.bytes.size()), fileId, name, hash.IsValid(), digest);
    if (m_session != nullptr)
        m_session->SendTo(from, header.data(), static_cast<uint32_t>(header.size()), Net::SendMode::Reliable,
                          Net::SendPriority::Normal);
    // Queued only after the header has been sent, since a chunk that came before its header would
    // be refused as belonging to no download.
    m_uploads.push_back(std::move(upload));
}

void ContentDownloadFSM::OnFileHeader(uint32_t from, const std::vector<uint8_t>& data)
{
    FileDownload download;
    download.from = from;
    download.size = ContentGet32(&data[4]);
    download.fileId = static_cast<int32_t>(ContentGet32(&data[8]));
    const auto* name = reinterpret_cast<const char*>(&data[12]);
    // Stops at the first zero or at the end of the field, so a name that fills the field is read
    // without running into the hash flag.
    download.name.assign(name, std::find(name, name + kNameField, '\0'));
    download.hashValid = data[12 + kNameField] != 0;
    std::memcpy(download.digest, &data[13 + kNameField], 16);
    // Only what was asked of this sender.
    auto asked = m_asked.end();
    for (auto it = m_asked.lower_bound(from); it != m_asked.upper_bound(from); ++it) {
        if (it->second == download.fileId)
            asked = it;
    }
    if (asked == m_asked.end()) {
        m_refusals.Refuse(kContentWho, from, "a file header nobody asked for");
        return;
    }
    const bool level = download.fileId == kLevelFileId;
    // A size of 0 would bring no chunk and so never complete. The upper limit also bounds the
    // memory reserved below.
    if (download.size == 0 || download.size > (level ? kLevelLimit : kBadgeLimit)) {
        m_refusals.Refuse(kContentWho, from, "a file header with a size out of bounds");
        return;
    }
    if (level) {
        download.name = CleanLevelName(download.name);
        if (download.name.empty()) {
            m_refusals.Refuse(kContentWho, from, "a level name that is no file name");
            return;
        }
    } else if (!IsBadgePath(download.name)) {
        m_refusals.Refuse(kContentWho, from, "a badge name outside the badge folders");
        return;
    }
    // Each request admits one header: a second one for the same file finds no entry and is
    // refused. The entry goes only after all checks, so a refused header does not use up the
    // request.
    m_asked.erase(asked);
    download.bytes.reserve(download.size);
    Local().total += ChunksOf(download.size);
    m_progressChanged = true;
    m_downloads.push_back(std::move(download));
}

void ContentDownloadFSM::OnFileChunk(uint32_t from, const std::vector<uint8_t>& data)
{
    const auto fileId = static_cast<int32_t>(ContentGet32(&data[4]));
    auto found = m_downloads.end();
    for (auto it = m_downloads.begin(); it != m_downloads.end(); ++it) {
        if (it->fileId == fileId && it->from == from)
            found = it;
    }
    if (found == m_downloads.end()) {
        m_refusals.Refuse(kContentWho, from, "a chunk of a file not being received from it");
        return;
    }
    ++Local().done;
    m_progressChanged = true;
    if (!found->Update(&data[8]))
        return;
    PlayerInfo& sender = m_players[from];
    // The wait for this file ends with its last byte, before saving, so a file that then fails to
    // expand or match its digest does not keep this player from becoming ready.
    if (sender.outstanding > 0)
        --sender.outstanding;
    // Moved out first, so that the entry can leave the list while the save still has the bytes,
    // name and digest.
    const FileDownload download = std::move(*found);
    m_downloads.erase(found);
    if (download.fileId == kLevelFileId)
        SaveLevel(download);
    else
        SaveBadge(download);
}

void ContentDownloadFSM::SaveLevel(const FileDownload& download)
{
    std::vector<uint8_t> bytes;
    // The allowance grows with the compressed bytes received, so a small download cannot expand to
    // an arbitrary size.
    if (!Expand(download.bytes, static_cast<size_t>(download.bytes.size()) * kExpansionLimit, bytes)) {
        m_refusals.Refuse(kContentWho, download.from, "a level that does not expand within five times its size");
        return;
    }
    MD5Hash actual;
    actual.Update(bytes.data(), static_cast<unsigned>(bytes.size()));
    actual.Finish();
    uint8_t digest[16];
    actual.GetValue(digest);
    // The digest is computed afresh from the expanded bytes; a header that marks its hash as not
    // valid is refused even if the digests agree.
    if (!download.hashValid || std::memcmp(digest, download.digest, 16) != 0) {
        m_refusals.Refuse(kContentWho, download.from, "a level whose digest differs from its header");
        return;
    }
    const MD5Hash hash(download.digest);
    m_world.SaveLevelFile(hash, download.name, bytes, "player " + std::to_string(download.from));
}

void ContentDownloadFSM::SaveBadge(const FileDownload& download)
{
    std::vector<uint8_t> bytes;
    if (!Expand(download.bytes, static_cast<size_t>(download.bytes.size()) * kExpansionLimit, bytes)) {
        m_refusals.Refuse(kContentWho, download.from, "a badge that does not expand within five times its size");
        return;
    }
    // The name can serve as the path because OnFileHeader admitted it only after IsBadgePath.
    m_world.WriteFile(download.name, bytes);
}

void ContentDownloadFSM::CancelDownloadsFrom(uint32_t id)
{
    PlayerInfo& local = Local();
    for (auto it = m_downloads.begin(); it != m_downloads.end();) {
        if (it->from != id) {
            ++it;
            continue;
        }
        // Every chunk but the last adds kChunkData bytes, so the bytes held give back the number
        // of times `done` was raised for this file.
        const uint32_t received = ChunksOf(static_cast<uint32_t>(it->bytes.size()));
        const uint32_t total = ChunksOf(it->size);
        // The counters are unsigned; taking off no more than they hold keeps them from wrapping
        // below 0.
        local.done -= std::min(local.done, received);
        local.total -= std::min(local.total, total);
        it = m_downloads.erase(it);
        m_progressChanged = true;
    }
}

// Clears everything tied to the player. Without its entry in m_players neither ready test waits
// for it any longer, and resetting its slots takes it out of the game settings.
void ContentDownloadFSM::OnDestroyPlayer(uint32_t id)
{
    CancelDownloadsFrom(id);
    m_uploads.remove_if([id](const FileUpload& upload) { return upload.to == id; });
    m_asked.erase(id);
    m_players.erase(id);
    for (uint32_t slot = 0; slot < 6; ++slot) {
        if (m_world.SlotPlayer(slot) == id)
            m_world.ResetSlot(slot);
    }
}

std::vector<Net::Message> ContentDownloadFSM::TakeLeftovers()
{
    std::vector<Net::Message> taken;
    // The swap empties the member, so each kept message is handed out once, in order of arrival.
    taken.swap(m_leftovers);
    return taken;
}
