/*
 * Runs the file exchange as blocking poll loops over the session's message queue. Run waits until
 * the known players have joined, requests the level and badges this peer lacks, then loops until
 * everyone is ready and confirmed. Incoming messages pass through OnMessage to a handler per
 * subtype: a header turns a recorded request into a FileDownload, chunks fill it, and the complete
 * file is inflated and stored. The player table ties the phases together, since its states,
 * pending counts and confirmations decide when a loop may end. Handlers record an error through
 * Fail and return; the loops notice it after draining the queue.
 */
#include "Source/Engine/Network/ContentDownloadFSM.h"

#include <zlib.h>

#include <algorithm>
#include <cinttypes>
#include <cstring>
#include <iterator>

#include "Source/Engine/Badge.h"
#include "Source/Engine/FrontEnd/SpaghettiFrontEnd.h"
#include "Source/Engine/LevelManager.h"
#include "Source/Engine/MD5Hash.h"
#include "Source/Engine/MD5Order.h"
#include "Source/Engine/gameSettings.h"
#include "Source/FileIO/ByteStream.h"
#include "Source/FileIO/FilePath.h"
#include "Source/NetworkSession/source/NetClock.h"
#include "Source/NetworkSession/source/Session.h"
#include "VRK3/Public/Emu/Win/VRK.WinBase.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/ZLib/Compression.h"

namespace {

// Writes byte by byte, so neither the host's byte order nor the alignment of `out` matters: 0x0108
// becomes 08 01 00 00.
void Put32(uint8_t* out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(value >> (8 * i));
}

// The top byte is widened to unsigned before the shift; as a promoted int, a value of 0x80 or more
// shifted by 24 would reach the sign bit.
uint32_t Get32(const uint8_t* in) { return in[0] | in[1] << 8 | in[2] << 16 | static_cast<uint32_t>(in[3]) << 24; }

// Traces print player ids whole (64 bits).
unsigned long long Id(uint64_t id) { return static_cast<unsigned long long>(id); }

// The smallest size of each subtype's message (index: subtype).
constexpr uint32_t kMessageSize[8] = {0, ContentDownloadFSM::kRequestSize, ContentDownloadFSM::kHeaderSize,
                                      ContentDownloadFSM::kChunkSize, ContentDownloadFSM::kProgressSize, 2, 2, 2};

void DigestRecord(const MD5Hash& hash, uint8_t* out)
{
    // The whole record is cleared first, so the bytes after the digest go out as zeros and not as
    // whatever the buffer held.
    std::memset(out, 0, ContentDownloadFSM::kDigestRecord);
    out[0] = hash.IsValid() ? 1 : 0;
    if (hash.IsValid())
        hash.GetValue(out + 1);
}

// Reverse of DigestRecord. Only a flag of exactly 1 yields a digest; anything else gives a default
// MD5Hash, which SaveLevel refuses through IsValid.
MD5Hash HashOfRecord(const uint8_t* record) { return record[0] == 1 ? MD5Hash(record + 1) : MD5Hash(); }

// The whole file at `path`, or false.
bool ReadFile(const std::string& path, std::vector<uint8_t>& out)
{
    ByteStream* stream = path.empty() ? nullptr : FilePath::OpenStream(path.c_str(), SM_Read);
    if (stream == nullptr)
        return false;
    // A short read shrinks `out` to what arrived and returns false. An empty file counts as read,
    // since 0 bytes were wanted and 0 came.
    const uint32_t length = stream->GetLen();
    out.resize(length);
    const uint32_t read = length > 0 ? stream->Read(out.data(), length) : 0;
    delete stream;
    out.resize(read);
    return read == length;
}

// A slot's badge as the game settings hold it.
Badge BadgeOf(const GamePlayerInfo& info)
{
    Badge badge;
    badge.m_location = info.badgeLocation;
    std::memcpy(badge.m_name, info.badgeName, sizeof badge.m_name);
    return badge;
}

// Rounds up, so a partly filled last chunk counts: 600 bytes give (600 + 255) / 256 = 3 chunks,
// and 256 bytes give 1.
uint32_t Chunks(uint32_t bytes) { return (bytes + ContentDownloadFSM::kChunkData - 1) / ContentDownloadFSM::kChunkData; }

}  // namespace

// Transfers -----------------------------------------------------------------------------------------

ContentDownloadFSM::FileDownload::FileDownload(uint64_t sender, const uint8_t* header, uint32_t kind)
    : m_sender(sender), m_fileId(static_cast<int32_t>(Get32(header + 8))), m_kind(kind), m_size(Get32(header + 4))
{
    // The name field starts at 12 and is 64 bytes long, which puts the digest record at 76.
    // strnlen stops at the field's end because a peer may send a name without a terminator.
    const auto* name = reinterpret_cast<const char*>(header + 12);
    m_name.assign(name, strnlen(name, kNameField));
    std::memcpy(m_digestRecord, header + 76, kDigestRecord);
    // Memory for the whole file is set aside here, so the announced size must already have passed
    // the limit in OnFileHeader.
    m_data.reserve(m_size);
}

bool ContentDownloadFSM::FileDownload::Update(const uint8_t* chunk)
{
    // Bounds the copy by what is still missing, so a file never grows past its announced size: 600
    // bytes arrive as 256, 256 and 88. Chunks carry no offset, so the file comes out right only if
    // they arrive in the order they were sent.
    const uint32_t take = std::min<uint32_t>(kChunkData, m_size - static_cast<uint32_t>(m_data.size()));
    m_data.insert(m_data.end(), chunk + 8, chunk + 8 + take);
    return m_data.size() == m_size;
}

// Takes over the contents of `data` by moving them, so the caller must not use its vector
// afterwards.
ContentDownloadFSM::FileUpload::FileUpload(uint64_t receiver, int32_t fileId, uint32_t kind, std::vector<uint8_t>& data)
    : m_receiver(receiver), m_fileId(fileId), m_kind(kind), m_data(std::move(data))
{
}

bool ContentDownloadFSM::FileUpload::Update(Net::Session* session)
{
    // When the session cannot report on its queue, the count is taken as 0 and sending goes on.
    const auto queued = [&] {
        uint32_t count = 0, bytes = 0;
        return session->GetSendQueueInfo(m_receiver, count, bytes) ? count : 0u;
    };
    // The queue is asked again after each send, so the limit follows what is really waiting.
    // Uploads to the same receiver share that queue and therefore the limit of 10.
    for (uint32_t count = queued(); count < kMaxQueued && m_sent < m_data.size(); count = queued()) {
        // Built anew and zeroed for each chunk, so the unused tail of the last one carries zeros
        // instead of data from the chunk before.
        uint8_t message[kChunkSize] = {kFamily, kFileChunk};
        Put32(message + 4, static_cast<uint32_t>(m_fileId));
        const uint32_t take = std::min<uint32_t>(kChunkData, static_cast<uint32_t>(m_data.size()) - m_sent);
        std::memcpy(message + 8, m_data.data() + m_sent, take);
        session->SendTo(m_receiver, message, kChunkSize, Net::PacketType::Data, Net::SendMode::Reliable, Net::SendPriority::Normal);
        m_sent += take;
    }
    // True means everything was handed to the session, not that the receiver has it. EnterLoop
    // then drops the upload.
    return m_sent >= m_data.size();
}

std::vector<uint8_t> ContentDownloadFSM::Compress(const uint8_t* in, uint32_t size)
{
    std::vector<uint8_t> out;
    out.reserve(size);
    CompressionStream stream(CompressionStream::Compress);
    stream.SetCompressInput(in, size, true);
    uint8_t piece[kChunkData];
    // A return of 0 ends the stream. The piece size is only a buffer size here; the result is cut
    // into messages later by FileUpload::Update.
    while (const uint32_t got = stream.ReadCompressed(piece, sizeof piece))
        out.insert(out.end(), piece, piece + got);
    return out;
}

bool ContentDownloadFSM::Decompress(const std::vector<uint8_t>& in, std::vector<uint8_t>& out, uint32_t limit)
{
    out.clear();
    // Only a first guess at the inflated size, capped by the limit: 1000 compressed bytes reserve
    // at most 5000. The vector still grows when the data inflates further.
    out.reserve(std::min<size_t>(static_cast<size_t>(in.size()) * 5, limit));
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return false;
    // zlib declares its input pointer without const, but inflate only reads from it.
    stream.next_in = const_cast<Bytef*>(in.data());
    stream.avail_in = static_cast<uInt>(in.size());
    uint8_t piece[kChunkData];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = piece;
        stream.avail_out = sizeof piece;
        status = inflate(&stream, Z_NO_FLUSH);
        const size_t got = sizeof piece - stream.avail_out;
        // Tested before the piece is appended, so `out` never exceeds the limit however far the
        // stream would expand. The status set here only has to differ from Z_STREAM_END to make
        // the result false.
        if (out.size() + got > limit) {
            status = Z_MEM_ERROR;
            break;
        }
        out.insert(out.end(), piece, piece + got);
        // No progress and no input left means the stream was cut short. The status stays
        // Z_BUF_ERROR, so the function returns false.
        if (status == Z_BUF_ERROR && stream.avail_in == 0)
            break;
        if (status == Z_BUF_ERROR)
            status = Z_OK;
    }
    // Reached from each way out of the loop, since the breaks leave only the loop; zlib's internal
    // state would leak otherwise.
    inflateEnd(&stream);
    // Only a stream that ended (its Adler-32 checked) with nothing after it counts.
    return status == Z_STREAM_END && stream.avail_in == 0;
}

// The machine ----------------------------------------------------------------------------------------

ContentDownloadFSM::ContentDownloadFSM(Net::Session* session) : m_session(session)
{
    // Without a session the player table stays empty and Run returns false before touching the
    // pointer.
    if (m_session == nullptr)
        return;
    m_localId = m_session->GetLocalPlayerID();
    std::vector<uint64_t> ids;
    m_session->GetPlayerList(std::back_inserter(ids));
    // Indexing creates an entry with state 0, so each listed player has to report in before
    // WaitForPlayers can succeed. Messages from ids not in this table are ignored later.
    for (uint64_t id : ids)
        m_players[id];
}

ContentDownloadFSM::~ContentDownloadFSM() = default;

// Keeps the first error only, so failure() reports the cause and not something that followed from
// it. It stops nothing by itself; the loops test m_failure after ReceiveMessages.
void ContentDownloadFSM::Fail(std::string text)
{
    if (!m_failure.empty())
        return;
    m_failure = std::move(text);
    dbTracefAux("ContentDownloader: ERROR: %s", m_failure.c_str());
}

// Null when this peer is not in the player table, so callers test the result before using it.
ContentDownloadFSM::PlayerInfo* ContentDownloadFSM::Local()
{
    auto found = m_players.find(m_localId);
    return found != m_players.end() ? &found->second : nullptr;
}

void ContentDownloadFSM::Send(uint64_t to, const uint8_t* data, uint32_t size, bool reliable)
{
    m_session->SendTo(to, data, size, Net::PacketType::Data, reliable ? Net::SendMode::Reliable : Net::SendMode::Unreliable,
                      Net::SendPriority::Normal);
}

void ContentDownloadFSM::Broadcast(const uint8_t* data, uint32_t size, bool reliable)
{
    m_session->Broadcast(data, size, Net::PacketType::Data, reliable ? Net::SendMode::Reliable : Net::SendMode::Unreliable,
                         Net::SendPriority::Normal);
}

bool ContentDownloadFSM::Run()
{
    if (m_session == nullptr)
        return false;
    dbTracefAux("ContentDownloader: Waiting for players");
    if (!WaitForPlayers()) {
        dbTracefAux("ContentDownloader: ERROR: Some players did not connect on time. Aborting.");
        // A failure recorded while waiting is more precise than the timeout text, so it is kept.
        if (m_failure.empty())
            m_failure = "some players did not connect on time";
        return false;
    }
    dbTracefAux("ContentDownloader: All players connected. Sending file requests.");
    IssueFileRequests();
    // Starts the progress period now, so the first progress message goes out a full period into
    // the main phase.
    m_lastProgress = Net::GetTime();
    dbTracefAux("ContentDownloader: entering main phase");
    return EnterLoop();
}

void ContentDownloadFSM::Pass()
{
    if (onPass)
        onPass();
    else
        // The session's receive thread needs the messages lock between these polls.
        Sleep(1);
}

bool ContentDownloadFSM::WaitForPlayers()
{
    // This peer marks itself directly, because OnMessage drops messages that carry the local id.
    OnPlayerJoined(m_localId);
    const uint32_t limit = m_session->IsSteamSession() ? 15000 : 40000;
    const uint32_t start = Net::GetTime();
    bool sent = false;
    uint32_t lastJoined = 0;
    const uint8_t joined[2] = {kFamily, kJoined};
    while (!AreAllPlayersConnected() && Net::ElapsedSince(Net::GetTime(), start) < static_cast<int32_t>(limit)) {
        ReceiveMessages();
        // Joined is repeated while waiting, so a peer that was not yet listening for the first one
        // can still pick up a later one. OnPlayerJoined ignores the repeats.
        if (!sent || Net::ElapsedSince(Net::GetTime(), lastJoined) > static_cast<int32_t>(kJoinedPeriod)) {
            Broadcast(joined, 2, true);
            lastJoined = Net::GetTime();
            sent = true;
        }
        UpdateUI();
        if (!m_failure.empty())
            return false;
        Pass();
    }
    // The loop ends either because everyone joined or because time ran out; this test tells the
    // two apart.
    if (!AreAllPlayersConnected())
        return false;
    // Sent once more because the loop may have ended just after a peer was first heard, before the
    // next repeat was due, or may not have run at all.
    Broadcast(joined, 2, true);
    return true;
}

void ContentDownloadFSM::Request(uint64_t id, int32_t fileId, uint32_t kind)
{
    uint8_t message[kRequestSize] = {kFamily, kFileRequest};
    Put32(message + 4, static_cast<uint32_t>(fileId));
    Put32(message + 8, kind);
    Send(id, message, kRequestSize, true);
    // The entry here lasts until the header arrives and is what entitles the peer to send one. The
    // pending count below lasts longer, until the file is complete or given up, and holds back
    // this peer's ready.
    m_requests[{id, fileId}] = Asked{kind, Net::GetTime()};
    auto player = m_players.find(id);
    if (player != m_players.end())
        ++player->second.pending;
}

void ContentDownloadFSM::IssueFileRequests()
{
    GameSettings* settings = GameSettings::Instance();
    if (settings == nullptr)
        return;
    const uint64_t host = m_session->GetHostID();
    // Only a peer that is not the host and has no level asks for it. The file id of -1 cannot
    // clash with a slot number, so the level and the host's badge can be requested from the same
    // peer at once.
    if (!m_session->IsHost() && host != m_localId && settings->getLevelDesc(false) == nullptr)
        Request(host, kLevelFileId, kLevel);
    for (uint32_t slot = 0; slot < 8 && slot < settings->getMaxPlayers(); ++slot) {
        const GamePlayerInfo& info = *settings->GetGPInfoFromPlayerID(slot);
        if (info.networkID == 0 || info.networkID == m_localId)
            continue;
        const Badge badge = BadgeOf(info);
        const std::string path = badge.GetPath();
        // A badge whose file is already on disk is not fetched. An empty path counts as lacking
        // it.
        if (!path.empty() && FilePath::FileExists(path.c_str()))
            continue;
        // Points the slot at folder 3 before the file arrives. SaveBadge builds its key from the
        // same folder and the slot's badge name, so the two must stay in step for the badge to be
        // found.
        settings->setPlayerBadge(slot, 3, badge.GetName());
        Request(info.networkID, static_cast<int32_t>(slot), kBadge);
    }
}

bool ContentDownloadFSM::SilentPeer(uint32_t now)
{
    for (const auto& [id, player] : m_players) {
        if (id == m_localId)
            continue;
        // A peer matters while it owes a file, has not said ready, or has not confirmed this
        // peer's ready. One that has done all three may stay silent without failing the run.
        const bool waitedOn = player.pending > 0 || player.state != 2 || !player.readyConfirmed;
        const auto heard = m_heard.find(id);
        // A player with no recorded time is treated as heard just now and gets the full limit:
        // first seen at 10000 with a limit of 60000, it fails at 70000.
        const uint32_t since = heard != m_heard.end() ? heard->second : now;
        if (heard == m_heard.end())
            m_heard[id] = now;
        if (waitedOn && Net::ElapsedSince(now, since) >= static_cast<int32_t>(silenceLimit)) {
            Fail("nothing heard from player " + std::to_string(id) + " for " + std::to_string(silenceLimit) + " ms while waiting on it");
            return true;
        }
    }
    return false;
}

// Covers what SilentPeer cannot see: a peer that keeps sending progress or ready messages counts
// as heard from, yet may never deliver the file it was asked for.
bool ContentDownloadFSM::StalledTransfer(uint32_t now)
{
    const auto stalled = [&](uint32_t since) { return Net::ElapsedSince(now, since) >= static_cast<int32_t>(silenceLimit); };
    const auto giveUp = [&](uint64_t peer, int32_t fileId, uint32_t kind, const char* what) {
        const std::string text = "player " + std::to_string(peer) + " " + what + " for " + std::to_string(silenceLimit) + " ms";
        if (kind == kLevel) {
            Fail(text);
            return true;
        }
        dbTracefAux("ContentDownload: %s: its badge is given up", text.c_str());
        DropBadge(peer, fileId);
        return false;
    };
    for (auto it = m_requests.begin(); it != m_requests.end();) {
        if (!stalled(it->second.time)) {
            ++it;
            continue;
        }
        // Copies the key and kind before the erase destroys the entry. giveUp comes after the
        // erase and touches neither list being walked, so the iterator stays valid.
        const auto [peer, fileId] = it->first;
        const uint32_t kind = it->second.kind;
        it = m_requests.erase(it);
        if (giveUp(peer, fileId, kind, "left a file request unanswered"))
            return true;
    }
    for (auto it = m_downloads.begin(); it != m_downloads.end();) {
        if (!stalled((*it)->m_lastData)) {
            ++it;
            continue;
        }
        const uint64_t peer = (*it)->m_sender;
        const int32_t fileId = (*it)->m_fileId;
        const uint32_t kind = (*it)->m_kind;
        // Once the download is gone, OnFileChunk finds no match for late chunks of this file and
        // ignores them.
        it = m_downloads.erase(it);
        if (giveUp(peer, fileId, kind, "sent no more of a file"))
            return true;
    }
    return false;
}

bool ContentDownloadFSM::EnterLoop()
{
    const uint32_t start = Net::GetTime();
    // emplace leaves times already noted while waiting for players untouched; only players without
    // one start their silence limit here.
    for (auto& [id, player] : m_players)
        m_heard.emplace(id, start);
    while (!AreAllPlayersReady()) {
        ReceiveMessages();
        // Tested right after the queue is drained, so messages that were already waiting count
        // before a peer is judged silent or a transfer stalled.
        if (!m_failure.empty() || SilentPeer(Net::GetTime()) || StalledTransfer(Net::GetTime()))
            return false;
        const uint32_t now = Net::GetTime();
        // True on every pass until the first ready is sent, so until then SendProgress alone paces
        // the progress messages. Afterwards progress gets a chance only once per ready period.
        const bool readyDue = !m_readySent || Net::ElapsedSince(now, m_lastReady) >= static_cast<int32_t>(kReadyPeriod);
        if (readyDue)
            SendProgress();
        for (auto it = m_uploads.begin(); it != m_uploads.end();) {
            if ((*it)->Update(m_session))
                it = m_uploads.erase(it);
            else
                ++it;
        }
        // Ready goes out unreliably, so a lost one is made good by the next repeat. Repeats
        // continue even after some peers have confirmed, because others may not have.
        if (readyDue && AreWeReady()) {
            const uint8_t ready[2] = {kFamily, kReady};
            Broadcast(ready, 2, false);
            m_readySent = true;
            m_lastReady = Net::GetTime();
            // As a ready from itself; its reply to itself is not delivered.
            OnPlayerReady(m_localId);
            // AreAllPlayersReady tests this peer's own entry too, so the loop could not end
            // without this.
            if (PlayerInfo* local = Local())
                local->readyConfirmed = true;
        }
        UpdateUI();
        if (AreAllPlayersReady())
            break;
        Pass();
    }
    GameSettings* settings = GameSettings::Instance();
    // Everyone being ready does not prove there is a level. If the host leaves before sending it,
    // OnDestroyPlayer removes the request and the host's pending count, and the remaining players
    // can still become ready.
    if (settings == nullptr || settings->getLevelDesc(false) == nullptr) {
        dbTracefAux("ContentDownloader: ERROR: no level to play");
        if (m_failure.empty())
            m_failure = "no level to play";
        return false;
    }
    return true;
}

void ContentDownloadFSM::ReceiveMessages()
{
    Net::Message message;
    // Empties the queue on each call. A player being destroyed and one being disconnected are
    // handled alike, and other kinds of message are dropped.
    while (m_session->GetMessageA(message)) {
        if (message.kind == Net::Message::Data)
            OnMessage(message.playerId, message.data.data(), static_cast<uint32_t>(message.data.size()));
        else if (message.kind == Net::Message::PlayerDestroyed || message.kind == Net::Message::PlayerDisconnected)
            OnDestroyPlayer(message.playerId);
    }
}

void ContentDownloadFSM::OnMessage(uint64_t sender, const uint8_t* data, uint32_t size)
{
    // Clearing the lowest bit makes 0x5E and 0x5F both pass as the family. The size test comes
    // first because two bytes are read here.
    if (data == nullptr || size < 2 || (data[0] & 0xFE) != kFamily)
        return;
    // A peer that finished first has started its game: its start message is the game's to count
    // (GameObj::WaitStartGame), not lost here.
    if (data[1] == kGameStart) {
        GameSettings* settings = GameSettings::Instance();
        if (settings != nullptr && m_players.count(sender) != 0 && sender != m_localId) {
            const auto& started = settings->getStartedPeers();
            // Recorded once per peer, so a repeated start message does not add it twice.
            if (std::find(started.begin(), started.end(), sender) == started.end())
                settings->addStartedPeer(sender);
        }
        return;
    }
    // Must come before the size test, since the subtype indexes kMessageSize, which ends at 7.
    if (data[1] > kReadyConfirmation)
        return;
    const uint8_t subtype = data[1];
    // The handlers read fixed offsets without checking sizes themselves and depend on this test.
    // Longer messages are accepted and their extra bytes ignored.
    if (size < kMessageSize[subtype]) {
        dbTracefAux("ContentDownload: a message of kind %u from %llu is %u bytes, short of %u: ignored", subtype, Id(sender), size,
                    kMessageSize[subtype]);
        return;
    }
    // Past this point the sender is known to be in the table, so the lookup for progress below
    // cannot create an entry for a stranger.
    if (m_players.count(sender) == 0 || sender == m_localId)
        return;
    m_heard[sender] = Net::GetTime();
    switch (subtype) {
    case kFileRequest:
        OnFileRequest(sender, data);
        break;
    case kFileHeader:
        OnFileHeader(sender, data);
        break;
    case kFileChunk:
        OnFileChunk(sender, data);
        break;
    case kProgress: {
        PlayerInfo& player = m_players[sender];
        // A total of 0 would divide the loading screen's ratio by zero; more done than total means nothing.
        player.chunksTotal = std::max<uint32_t>(Get32(data + 8), 1);
        // The total is set first because it is the bound here: 9 done of 5 is stored as 5 of 5.
        player.chunksDone = std::min(Get32(data + 4), player.chunksTotal);
        break;
    }
    case kJoined:
        OnPlayerJoined(sender);
        break;
    case kReady:
        OnPlayerReady(sender);
        break;
    case kReadyConfirmation:
        OnPlayerReadyConfirmed(sender);
        break;
    default:
        break;
    }
}

void ContentDownloadFSM::OnFileRequest(uint64_t sender, const uint8_t* data)
{
    // The file id is only echoed back so the asking peer can match the answer. A badge request
    // gets this peer's own badge whatever slot it names.
    const int32_t fileId = static_cast<int32_t>(Get32(data + 4));
    const uint32_t kind = Get32(data + 8);
    if (kind != kLevel && kind != kBadge)
        return;
    // One transfer of a file to a peer at a time: a peer asking again and again gets no more.
    for (const auto& upload : m_uploads)
        if (upload->m_receiver == sender && upload->m_fileId == fileId && upload->m_kind == kind)
            return;
    GameSettings* settings = GameSettings::Instance();
    if (settings == nullptr)
        return;
    std::string name, path;
    uint8_t record[kDigestRecord] = {};
    std::vector<uint8_t> bytes;
    bool have = false;
    if (kind == kBadge) {
        const int32_t slot = settings->GetLocalPlayerIndex();
        if (slot < 0 || slot > 7 || static_cast<uint32_t>(slot) >= settings->getMaxPlayers())
            return;
        const GamePlayerInfo& info = *settings->GetGPInfoFromPlayerID(static_cast<uint32_t>(slot));
        path = BadgeOf(info).GetPath();
        name = path;
        dbTracefAux("ContentDownload: Received BADGE request from %llu, file path = '%s'", Id(sender), path.c_str());
        have = ReadFile(path, bytes);
    } else {
        LevelDesc* level = settings->getLevelDesc(false);
        if (level == nullptr)
            return;
        name = level->name;
        path = level->path;
        // Only a level fills the record. For a badge it stays zero, which reads as no digest.
        DigestRecord(level->hash, record);
        dbTracefAux("ContentDownload: Received LEVEL request from %llu, file path = '%s'", Id(sender), path.c_str());
        // A level held in memory (received, or given on the command line) is sent from there.
        if (level->cachedBytes != nullptr) {
            bytes.assign(level->cachedBytes->begin(), level->cachedBytes->end());
            have = true;
        } else {
            have = ReadFile(path, bytes);
        }
    }
    if (!have) {
        // Said at once rather than left unanswered: a file of no bytes, which the asking peer
        // refuses (a badge falls back to the default one) instead of waiting out its silence limit.
        dbTracefAux("ContentDownload: '%s' asked of this player by %llu cannot be read: answered as empty", path.c_str(), Id(sender));
        uint8_t empty[kHeaderSize] = {kFamily, kFileHeader};
        // The size field at offset 4 is left at zero, which is what OnFileHeader refuses.
        Put32(empty + 8, static_cast<uint32_t>(fileId));
        Send(sender, empty, kHeaderSize, true);
        return;
    }
    std::vector<uint8_t> compressed = Compress(bytes.data(), static_cast<uint32_t>(bytes.size()));
    uint8_t header[kHeaderSize] = {kFamily, kFileHeader};
    Put32(header + 4, static_cast<uint32_t>(compressed.size()));
    Put32(header + 8, static_cast<uint32_t>(fileId));
    // A terminated name: 63 characters at most.
    std::memcpy(header + 12, name.data(), std::min<size_t>(name.size(), kNameField - 1));
    std::memcpy(header + 76, record, kDigestRecord);
    // The header has to go out before any chunk, since the receiver ignores chunks that match no
    // download. Chunks follow only when EnterLoop updates the upload queued below.
    Send(sender, header, kHeaderSize, true);
    m_uploads.push_back(std::make_unique<FileUpload>(sender, fileId, kind, compressed));
}

void ContentDownloadFSM::OnFileHeader(uint64_t sender, const uint8_t* data)
{
    const int32_t fileId = static_cast<int32_t>(Get32(data + 8));
    const uint32_t size = Get32(data + 4);
    // Looked up by sender and file id together, so a peer cannot answer a request made to another.
    const auto request = m_requests.find({sender, fileId});
    if (request == m_requests.end()) {
        dbTracefAux("ContentDownload: a file header from %llu for file %d that was not asked of it: ignored", Id(sender), fileId);
        return;
    }
    const uint32_t kind = request->second.kind;
    const uint32_t limit = kind == kLevel ? kLevelLimit : kBadgeLimit;
    // Removed whether or not the size is accepted, so a second header for the same request is
    // ignored. The kind was copied first because the erase invalidates the iterator.
    m_requests.erase(request);
    if (size == 0 || size > limit) {
        const std::string what = "player " + std::to_string(sender) + " announced a " + (kind == kLevel ? "level" : "badge") + " of " +
                                 std::to_string(size) + " bytes (at most " + std::to_string(limit) + ")";
        if (kind == kLevel) {
            Fail(what);
            return;
        }
        // The match can go on without a badge: the slot shows the default one.
        dbTracefAux("ContentDownload: %s: refused", what.c_str());
        DropBadge(sender, fileId);
        return;
    }
    m_downloads.push_back(std::make_unique<FileDownload>(sender, data, kind));
    m_downloads.back()->m_lastData = Net::GetTime();
    // The total starts at 1 and grows by each file: files of 600 and 256 bytes make it 1 + 3 + 1 =
    // 5. Four chunks then show 4 of 5, and OnPlayerReady sets 1 of 1 at the end.
    if (PlayerInfo* local = Local())
        local->chunksTotal += Chunks(size);
    m_progressChanged = true;
}

void ContentDownloadFSM::OnFileChunk(uint64_t sender, const uint8_t* data)
{
    const int32_t fileId = static_cast<int32_t>(Get32(data + 4));
    auto found = m_downloads.end();
    for (auto it = m_downloads.begin(); it != m_downloads.end(); ++it)
        if ((*it)->m_fileId == fileId && (*it)->m_sender == sender)
            found = it;
    if (found == m_downloads.end())
        return;
    if (PlayerInfo* local = Local())
        ++local->chunksDone;
    m_progressChanged = true;
    (*found)->m_lastData = Net::GetTime();
    if (!(*found)->Update(data))
        return;
    // Taken out of the list first, so the entry can be erased while the data lives on until it is
    // saved.
    std::unique_ptr<FileDownload> download = std::move(*found);
    m_downloads.erase(found);
    auto player = m_players.find(sender);
    if (player != m_players.end() && player->second.pending > 0)
        --player->second.pending;
    if (download->m_kind == kLevel)
        SaveLevel(*download);
    else
        SaveBadge(*download);
}

void ContentDownloadFSM::SaveLevel(const FileDownload& download)
{
    const std::string peer = "player " + std::to_string(download.m_sender);
    std::vector<uint8_t> bytes;
    if (!Decompress(download.m_data, bytes, kLevelInflatedLimit)) {
        Fail(peer + " sent a level that does not inflate (damaged, or beyond " + std::to_string(kLevelInflatedLimit) + " bytes)");
        return;
    }
    const MD5Hash hash = HashOfRecord(download.m_digestRecord);
    GameSettings* settings = GameSettings::Instance();
    if (!hash.IsValid()) {
        Fail(peer + " sent a level without a digest");
        return;
    }
    // Compares the announced digest with the one in the settings; when they hold no valid digest,
    // this test does not apply.
    if (settings != nullptr && settings->getLevelDigest().IsValid() && MD5Compare(settings->getLevelDigest(), hash) != 0) {
        Fail(peer + " sent a level whose digest is not the match's level");
        return;
    }
    LevelManager* levels = LevelManager::instance();
    const std::vector<char> text(bytes.begin(), bytes.end());
    levels->CacheLevelFile(hash, download.m_name.c_str(), text);
    LevelDesc* level = levels->GetLevel(hash, true);
    if (level == nullptr) {
        Fail(peer + " sent a level that cannot be kept");
        return;
    }
    // A level whose script does not run to its end (broken, precompiled, past its bounds of
    // lines or memory) was never described.
    if (level->parseStamp == LevelDesc().parseStamp) {
        Fail(peer + " sent a level whose script does not load");
        return;
    }
    // A level already chosen in the settings is not replaced by the received one.
    if (settings != nullptr && settings->getLevelDesc(false) == nullptr)
        settings->setLevel(*level);
}

void ContentDownloadFSM::SaveBadge(const FileDownload& download)
{
    std::vector<uint8_t> bytes;
    if (!Decompress(download.m_data, bytes, kBadgeInflatedLimit)) {
        dbTracefAux("ContentDownload: the badge from %llu does not inflate (damaged, or beyond %u bytes): refused", Id(download.m_sender),
                    kBadgeInflatedLimit);
        DropBadge(download.m_sender, download.m_fileId);
        return;
    }
    // Kept under the name this peer gave the slot's badge, never one the sender chose.
    GameSettings* settings = GameSettings::Instance();
    BadgeDownload* store = BadgeDownload::Instance();
    // The file id doubles as the slot number from here on, so it must lie within the match's slots
    // before it is used to look up the player.
    if (settings == nullptr || store == nullptr || download.m_fileId < 0 ||
        static_cast<uint32_t>(download.m_fileId) >= settings->getMaxPlayers()) {
        dbTracefAux("ContentDownload: no place for the badge from %llu: ignored", Id(download.m_sender));
        return;
    }
    const GamePlayerInfo& info = *settings->GetGPInfoFromPlayerID(static_cast<uint32_t>(download.m_fileId));
    // Appended in place: GCC 12 sees a false out-of-bounds copy in the inlined operator+ here.
    std::string path(Badge::kFolders[3]);
    // Gives folder 3, a backslash and the slot's badge name, matching the location
    // IssueFileRequests set for the slot.
    path += "\\";
    path += info.GetBadgeName();
    store->AddBadge(path.c_str(), bytes.data(), static_cast<uint32_t>(bytes.size()));
}

void ContentDownloadFSM::DropBadge(uint64_t sender, int32_t slot)
{
    auto player = m_players.find(sender);
    // The count is unsigned, so the test keeps it from wrapping below zero. Lowering it is what
    // lets AreWeReady pass without the badge.
    if (player != m_players.end() && player->second.pending > 0)
        --player->second.pending;
    GameSettings* settings = GameSettings::Instance();
    if (settings != nullptr && slot >= 0 && static_cast<uint32_t>(slot) < settings->getMaxPlayers())
        settings->setPlayerBadge(static_cast<uint32_t>(slot), GamePlayerInfo().badgeLocation, GamePlayerInfo().GetBadgeName());
}

void ContentDownloadFSM::OnPlayerJoined(uint64_t id)
{
    auto player = m_players.find(id);
    // Only state 0 moves to 1. Joined messages are repeated, and a late one must not pull a ready
    // player back.
    if (player == m_players.end() || player->second.state != 0)
        return;
    dbTracefAux("ContentDownload: Player %llu joined.", Id(id));
    player->second.state = 1;
}

// Runs for each repeat of a peer's ready and confirms it again. It does not require a joined
// first, so a ready also counts as having connected.
void ContentDownloadFSM::OnPlayerReady(uint64_t id)
{
    auto player = m_players.find(id);
    if (player == m_players.end())
        return;
    dbTracefAux("ContentDownload: %llu is READY", Id(id));
    player->second.state = 2;
    // Equal numbers mark the player as complete, so it no longer holds back the ratio UpdateUI
    // shows.
    player->second.chunksDone = 1;
    player->second.chunksTotal = 1;
    if (id == m_localId)
        return;
    const uint8_t confirmation[2] = {kFamily, kReadyConfirmation};
    Send(id, confirmation, 2, true);
}

void ContentDownloadFSM::OnPlayerReadyConfirmed(uint64_t id)
{
    auto player = m_players.find(id);
    if (player == m_players.end())
        return;
    dbTracefAux("ContentDownload: %llu confirmed our READY message", Id(id));
    player->second.readyConfirmed = true;
}

void ContentDownloadFSM::OnDestroyPlayer(uint64_t id)
{
    dbTracefAux("ContentDownload: Lost %llu", Id(id));
    PlayerInfo* local = Local();
    for (auto it = m_downloads.begin(); it != m_downloads.end();) {
        if ((*it)->m_sender != id) {
            ++it;
            continue;
        }
        if (local != nullptr && id != m_localId) {
            local->chunksDone -= std::min(local->chunksDone, (*it)->ChunksReceived());
            // Both subtractions are clamped to avoid unsigned wrap, and the total keeps at least
            // 1. With 2 done of 4 and a lost download of 3 chunks, 2 of them received, this leaves
            // 0 of 1.
            local->chunksTotal -= std::min(local->chunksTotal - 1, (*it)->Chunks());
        }
        m_progressChanged = true;
        it = m_downloads.erase(it);
    }
    m_uploads.remove_if([id](const std::unique_ptr<FileUpload>& upload) { return upload->m_receiver == id; });
    for (auto it = m_requests.begin(); it != m_requests.end();)
        it = it->first.first == id ? m_requests.erase(it) : std::next(it);
    // Erasing the entry also discards its pending count, so no loop waits on the lost player any
    // longer. This peer's own entry is kept.
    if (id != m_localId)
        m_players.erase(id);
    m_heard.erase(id);
    if (GameSettings* settings = GameSettings::Instance()) {
        const int32_t slot = settings->GetIndexFromNetworkID(id);
        if (slot >= 0 && slot <= 7)
            settings->resetPlayer(static_cast<uint32_t>(slot));
    }
}

void ContentDownloadFSM::SendProgress()
{
    const uint32_t now = Net::GetTime();
    // A change that comes too early is not lost: the flag stays set until a message is sent, so a
    // later call past the period reports it.
    if (!m_progressChanged || Net::ElapsedSince(now, m_lastProgress) < static_cast<int32_t>(kProgressPeriod))
        return;
    m_lastProgress = now;
    PlayerInfo* local = Local();
    if (local == nullptr)
        return;
    uint8_t message[kProgressSize] = {kFamily, kProgress};
    Put32(message + 4, local->chunksDone);
    Put32(message + 8, local->chunksTotal);
    Broadcast(message, kProgressSize, false);
    m_progressChanged = false;
}

void ContentDownloadFSM::UpdateUI()
{
    // Finds the player furthest behind, starting from complete. With players at 3 of 4 and 1 of 2,
    // the first gives 3/4 as 3 * 1 < 1 * 4, then the second wins as 1 * 4 < 3 * 2.
    uint32_t done = 1, total = 1;
    for (const auto& [id, player] : m_players) {
        const uint32_t playerTotal = std::max<uint32_t>(player.chunksTotal, 1);
        // done/total < current done/current total, without division.
        if (static_cast<uint64_t>(player.chunksDone) * total < static_cast<uint64_t>(done) * playerTotal) {
            done = player.chunksDone;
            total = playerTotal;
        }
    }
    LoadingScreenRenderer::UpdateCallback(static_cast<int>(done), static_cast<int>(total), Localizer::GetString(1210).c_str());
}

bool ContentDownloadFSM::AreAllPlayersConnected() const
{
    // Lost players have left the table, so they no longer hold up the wait.
    return std::all_of(m_players.begin(), m_players.end(), [](const auto& entry) { return entry.second.state != 0; });
}

// State 2 means a player's ready arrived here and was answered; readyConfirmed means this peer's
// ready arrived there. Leaving on the first alone could strand a peer still waiting for a ready
// that is no longer repeated.
bool ContentDownloadFSM::AreAllPlayersReady() const
{
    return std::all_of(m_players.begin(), m_players.end(),
                       [](const auto& entry) { return entry.second.state == 2 && entry.second.readyConfirmed; });
}

// Counts files still owed to this peer by anyone, including those whose header has come but whose
// chunks are incomplete. True at once when nothing was requested.
bool ContentDownloadFSM::AreWeReady() const
{
    return std::all_of(m_players.begin(), m_players.end(), [](const auto& entry) { return entry.second.pending == 0; });
}
