/*
 * Runs multiplayer game setup over a network session, keeping the host settings and one record per
 * player slot in step between peers. Update drains the session's messages, OnMessage checks their
 * size, sender and contents, and the handlers store the result and tell the callbacks. On the
 * host, StartGame announces the match and Update repeats the announcement until the human players
 * confirm or time runs out. OnStartGame then ends staging on each peer and gives the session up,
 * after which Update does nothing.
 */
#include "Source/Engine/Network/StagingArea.h"

#include "Source/Engine/LevelManager.h"
#include "Source/Engine/MD5Hash.h"

#include <cstring>
#include <iterator>
#include <vector>

#include "Source/Engine/Badge.h"
#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/Engine/LevelManager.h"
#include "Source/Engine/MD5Hash.h"
#include "Source/Engine/Network/ContentDownloadFSM.h"
#include "Source/Engine/Network/NetworkFuncs.h"
#include "Source/Engine/Network/NetworkServices.h"
#include "Source/Engine/Network/P2PNetwork.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/gameSettings.h"
#include "Source/NetworkSession/source/Session.h"
#include "Source/NetworkSession/source/SteamSession.h"
#include "Source/Platform/Timer.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "VRK3/Private/Emu/MSVC/VRK.MSVCRand.h"
#include "VRK3/Public/Emu/Win/VRK.MMSystem.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// These values travel as the second byte of a message, so peers must agree on them and an existing
// number cannot change its meaning.
enum Subtype : uint8_t {
    kPlayerSettings = 1,
    kHostSettings = 2,
    kStartGame = 3,
    kChat = 4,
    kPlayerDropped = 5,
    kStartConfirmation = 6,
    kConnectionFailure = 8,
    kRequestPlayerSettings = 9,
};

// Not a player's id but a mark that makes Send broadcast.
constexpr uint64_t kToAll = ~0ull;
constexpr uint32_t kStartSize = 2 + StagingArea::HostSettings::kSize + 8 * StagingArea::PlayerSettings::kSize;
// A race index a peer may name: none (-1) or one of the race table's first entries.
constexpr int kRaceLimit = 32;

// Keeps the last six decimal digits of an id, enough to tell players apart in a trace;
// 76561190001234567 becomes 234567.
unsigned long long ShortTraceId(uint64_t id) { return static_cast<unsigned long long>(id % 1000000); }

// Integers are written byte by byte, lowest first, so the wire format does not depend on the
// machine's byte order or alignment: 0x1234 becomes 34 12.
void Put16(uint8_t* out, uint16_t value)
{
    out[0] = static_cast<uint8_t>(value);
    out[1] = static_cast<uint8_t>(value >> 8);
}

void PutStaging32(uint8_t* out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(value >> (8 * i));
}

void Put64(uint8_t* out, uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint16_t Get16(const uint8_t* in) { return static_cast<uint16_t>(in[0] | in[1] << 8); }

// The top byte is cast before its shift because 0x80 or more would reach the sign bit of an int,
// and Get64 would then widen a negative value into the upper half.
uint32_t GetStaging32(const uint8_t* in) { return in[0] | in[1] << 8 | in[2] << 16 | static_cast<uint32_t>(in[3]) << 24; }

uint64_t Get64(const uint8_t* in) { return GetStaging32(in) | static_cast<uint64_t>(GetStaging32(in + 4)) << 32; }

std::string Header(uint8_t subtype) { return std::string{static_cast<char>(StagingArea::kFamily), static_cast<char>(subtype)}; }

// A message with a 64-bit id at offset 4 (bytes 2-3 padding).
std::string IdMessage(uint8_t subtype, uint64_t id)
{
    std::string bytes = Header(subtype);
    bytes.resize(12, '\0');
    Put64(reinterpret_cast<uint8_t*>(&bytes[4]), id);
    return bytes;
}

}  // namespace

// ---- Records ---------------------------------------------------------------------------------------

StagingArea::PlayerSettings::PlayerSettings(int slot) : flags(static_cast<uint16_t>(slot & 7)) {}

// Fields are packed without padding at fixed offsets and end at byte 55; FromBytes must mirror
// every offset. A race of -1 is written as FF FF and comes back as -1 through the int16_t cast
// there.
void StagingArea::PlayerSettings::ToBytes(uint8_t* out) const
{
    Put16(out, flags);
    Put16(out + 2, static_cast<uint16_t>(race));
    std::memcpy(out + 4, teamColour, 3);
    std::memcpy(out + 7, stripeColour, 3);
    out[10] = badgeFolder;
    std::memcpy(out + 11, badgeFile, 32);
    PutStaging32(out + 43, shipSubstitutions);
    Put64(out + 47, networkId);
}

// Only decodes: the caller must have checked that the bytes are there, and ValidPlayerSettings
// judges the values.
StagingArea::PlayerSettings StagingArea::PlayerSettings::FromBytes(const uint8_t* in)
{
    PlayerSettings settings;
    settings.flags = Get16(in);
    settings.race = static_cast<int16_t>(Get16(in + 2));
    std::memcpy(settings.teamColour, in + 4, 3);
    std::memcpy(settings.stripeColour, in + 7, 3);
    settings.badgeFolder = in[10];
    std::memcpy(settings.badgeFile, in + 11, 32);
    settings.shipSubstitutions = GetStaging32(in + 43);
    settings.networkId = Get64(in + 47);
    return settings;
}

// The packed record ends at byte 83, the last one being the level's player count. The seed takes
// two bytes, which is why it is kept to 16 bits.
void StagingArea::HostSettings::ToBytes(uint8_t* out) const
{
    std::memcpy(out, slotTypes, 8);
    std::memcpy(out + 8, startPositions, 8);
    std::memcpy(out + 16, options, 32);
    std::memcpy(out + 48, levelDigest, 16);
    std::memcpy(out + 64, rulesDigest, 16);
    Put16(out + 80, randomSeed);
    out[82] = levelPlayers;
}

StagingArea::HostSettings StagingArea::HostSettings::FromBytes(const uint8_t* in)
{
    HostSettings settings;
    std::memcpy(settings.slotTypes, in, 8);
    std::memcpy(settings.startPositions, in + 8, 8);
    std::memcpy(settings.options, in + 16, 32);
    std::memcpy(settings.levelDigest, in + 48, 16);
    std::memcpy(settings.rulesDigest, in + 64, 16);
    settings.randomSeed = Get16(in + 80);
    settings.levelPlayers = in[82];
    return settings;
}

// ---- Life --------------------------------------------------------------------------------------------

StagingArea::StagingArea(std::unique_ptr<Net::Session> session, ICallbacks* callbacks, unsigned long long lobbyId)
    : m_session(std::move(session)), m_callbacks(callbacks), m_lobbyId(lobbyId)
{
    // Each record carries its slot number in the low three bits of its flags, even while empty.
    // OnMessage relies on this when it refuses a start message whose record i names another slot.
    for (int i = 0; i < kSlots; ++i)
        m_players[i] = PlayerSettings(i);
    // On the host the callbacks get the settings by way of this call before any message is read.
    if (m_session != nullptr && m_session->IsHost() && m_callbacks != nullptr)
        m_callbacks->OnNetCreateHost(m_hostSettings);
}

StagingArea::~StagingArea()
{
    // The chat is left alone while the screens are shutting down; a missing manager does not count
    // as shutting down.
    UI::NewUIScreenManager* manager = UI::NewUIScreenManager::i();
    if (manager == nullptr || !manager->IsShuttingDown()) {
        if (UI::FEChatScreen* chat = UI::FEChatScreen::Find())
            chat->RemovePlayerFromChannel(m_lobbyId, NetworkFuncs::GetSteamID());
        UI::FEChatScreen::ChangePlayerStatus(2, UI::ChatUI::PlayerStatus_Clear);
    }
}

uint64_t StagingArea::LocalId() const { return m_session != nullptr ? m_session->GetLocalPlayerID() : 0; }

uint64_t StagingArea::HostId() const { return m_session != nullptr ? m_session->GetHostID() : 0; }

// Returns -1 for an unknown player. Empty slots hold an id of 0, so a search for 0 would otherwise
// find the first empty slot and pass it off as a player.
int StagingArea::SlotOf(uint64_t id) const
{
    if (id == 0)
        return -1;
    for (int i = 0; i < kSlots; ++i)
        if (m_players[i].networkId == id)
            return i;
    return -1;
}

int StagingArea::GetNumberPlayer() const { return m_session != nullptr ? static_cast<int>(m_session->GetNumberPlayer()) : 0; }

// Returns 0 for a bad slot, for the local player and for a player without a link. Steam sessions
// report the link's average round trip, others ask the session for its connection figures.
int StagingArea::GetPing(int slot) const
{
    if (m_session == nullptr || slot < 0 || slot >= kSlots)
        return 0;
    const uint64_t id = m_players[slot].networkId;
    if (id == LocalId())
        return 0;
    if (m_session->IsSteamSession()) {
        auto link = const_cast<const Net::Session*>(m_session.get())->LockPlayerLink(id);
        return link ? link->GetNetStats().GetAverageRTT() : 0;
    }
    {
        auto link = const_cast<const Net::Session*>(m_session.get())->LockPlayerLink(id);
        if (!link)
            return 0;
    }
    Net::ConnectionInfo info;
    // The link exists but has no figures, so the ping is shown as very high instead of as a
    // perfect 0.
    if (!m_session->GetConnectionInfo(id, info))
        return 9999;
    return static_cast<int>(info.roundTripLatencyMs);
}

// ---- Sending ------------------------------------------------------------------------------------------

void StagingArea::Send(const std::string& bytes, uint64_t to) const
{
    // Without a session sending is silently skipped, which lets callers such as
    // UpdatePlayerSettings change the local record all the same.
    if (m_session == nullptr)
        return;
    if (to == kToAll)
        m_session->Broadcast(bytes.data(), static_cast<uint32_t>(bytes.size()), Net::PacketType::Data, Net::SendMode::Reliable,
                             Net::SendPriority::Normal);
    else
        m_session->SendTo(to, bytes.data(), static_cast<uint32_t>(bytes.size()), Net::PacketType::Data,
                          Net::SendMode::Reliable, Net::SendPriority::Normal);
}

void StagingArea::SendHostSettings(uint64_t to) const
{
    std::string bytes = Header(kHostSettings);
    bytes.resize(2 + HostSettings::kSize);
    m_hostSettings.ToBytes(reinterpret_cast<uint8_t*>(&bytes[2]));
    Send(bytes, to);
}

void StagingArea::SendPlayerSettings(int slot, uint64_t to) const
{
    std::string bytes = Header(kPlayerSettings);
    bytes.resize(2 + PlayerSettings::kSize);
    m_players[slot].ToBytes(reinterpret_cast<uint8_t*>(&bytes[2]));
    Send(bytes, to);
}

void StagingArea::SendMsgReqPlayerSettings(int slot) const
{
    std::string bytes = Header(kRequestPlayerSettings);
    // Two header bytes, two padding bytes and the slot at offset 4 make the 8 bytes that OnMessage
    // asks for.
    bytes.resize(8, '\0');
    PutStaging32(reinterpret_cast<uint8_t*>(&bytes[4]), static_cast<uint32_t>(slot));
    Send(bytes, HostId());
}

void StagingArea::SendMsgGameStartConfirmation() const { Send(IdMessage(kStartConfirmation, LocalId()), HostId()); }

// Carries the complete state, host settings first and then the player records in slot order, so a
// peer that missed an earlier change still starts with the same data as the host.
void StagingArea::SendMsgStartGame() const
{
    std::string bytes = Header(kStartGame);
    bytes.resize(kStartSize);
    auto* out = reinterpret_cast<uint8_t*>(&bytes[2]);
    m_hostSettings.ToBytes(out);
    for (int i = 0; i < kSlots; ++i)
        m_players[i].ToBytes(out + HostSettings::kSize + i * PlayerSettings::kSize);
    Send(bytes, kToAll);
}

// The slot comes from the settings' own flags, so a caller changes the slot the record names. The
// local copy is stored first because SendPlayerSettings reads it from there.
void StagingArea::UpdatePlayerSettings(const PlayerSettings& settings)
{
    m_players[settings.Slot()] = settings;
    SendPlayerSettings(settings.Slot(), kToAll);
}

void StagingArea::UpdateHostSettings(const HostSettings& settings)
{
    // In a session only the host may change these; without one the settings are simply stored.
    if (m_session != nullptr && !m_session->IsHost())
        return;
    if (m_session != nullptr) {
        // The old and new slot types must be compared before the assignment below, since a slot
        // that was human and no longer is has its player dropped.
        for (int i = 0; i < kSlots; ++i) {
            if (m_hostSettings.slotTypes[i] == ST_Human && settings.slotTypes[i] != ST_Human && m_players[i].networkId != 0 &&
                i < settings.levelPlayers)
                DropPlayer(m_players[i].networkId);
        }
    }
    m_hostSettings = settings;
    if (m_session != nullptr)
        SendHostSettings(kToAll);
}

void StagingArea::SendChatMessage(const wchar_t* text, unsigned long long to) const
{
    if (m_session == nullptr || text == nullptr)
        return;
    // Each character takes four bytes whatever the width of wchar_t, and the loop runs one past
    // the length to add a zero unit. Two characters give 2 + 3 * 4 = 14 bytes.
    std::string bytes = Header(kChat);
    size_t length = std::wcslen(text);
    // A longer line is more than a chat order carries (and four bytes a character could outgrow a
    // message): it is cut, as the game's chat cuts it, and a peer's is refused.
    if (length > ChatOrder::kMaxText) {
        dbTracefAux("StagingArea: a chat line of %zu characters is cut to its first %zu before it is sent", length,
                    ChatOrder::kMaxText);
        length = ChatOrder::kMaxText;
    }
    for (size_t i = 0; i <= length; ++i) {
        uint8_t unit[4];
        PutStaging32(unit, i < length ? static_cast<uint32_t>(text[i]) : 0u);
        bytes.append(reinterpret_cast<const char*>(unit), 4);
    }
    // An id of 0 means everyone.
    Send(bytes, to != 0 ? to : kToAll);
    if (m_callbacks != nullptr)
        m_callbacks->OnNetChat(SlotOf(LocalId()), LocalId(), text);
}

// A Steam session announces the drop as a message, and each receiver passes the id to its own
// session; other sessions drop the player directly. Clearing the slot is not done here but in
// OnDestroyPlayer.
void StagingArea::DropPlayer(unsigned long long id)
{
    if (m_session == nullptr)
        return;
    if (m_session->IsSteamSession())
        Send(IdMessage(kPlayerDropped, id), kToAll);
    else
        m_session->DropPlayer(id);
    if (UI::FEChatScreen* chat = UI::FEChatScreen::Find())
        chat->RemovePlayerFromChannel(0, id);
}

// ---- Update -----------------------------------------------------------------------------------------

void StagingArea::Update(float seconds)
{
    if (m_session == nullptr)
        return;
    Net::Message message;
    // Both conditions are tested again for each message because OnStartGame, reached through
    // OnMessage, sets m_started and gives the session away. Messages still queued at that moment
    // are left for the session's next owner.
    while (!m_started && m_session != nullptr && m_session->GetMessageA(message)) {
        switch (message.kind) {
        case Net::Message::Data:
            OnMessage(message);
            break;
        case Net::Message::PlayerCreated:
            // Only the host gives out slots; the other peers learn of a newcomer from the host
            // settings it then broadcasts.
            if (m_session->IsHost())
                OnCreatePlayer(message.playerId);
            if (UI::FEChatScreen* chat = UI::FEChatScreen::Find(); chat != nullptr && !m_session->IsSteamSession()) {
                Net::PlayerDescription description;
                if (m_session->GetPlayerDescription(message.playerId, description))
                    chat->AddPlayerToChannel(0, message.playerId, description.name.c_str(), 0);
            }
            break;
        case Net::Message::PlayerDestroyed:
            OnDestroyPlayer(message.playerId);
            break;
        case Net::Message::HostMigrated:
            if (m_callbacks != nullptr)
                m_callbacks->OnNetHostMigration(SDR_HostChanged);
            break;
        case Net::Message::PlayerDisconnected:
            OnConnectionFailure(message.playerId);
            break;
        default:
            break;
        }
    }
    // From here on only a host that has announced the start and is waiting for confirmations has
    // work to do.
    if (m_session == nullptr || !m_session->IsHost() || !m_startAnnounced || m_started)
        return;
    // Every human slot but the host's own must confirm; the host need not sit in slot 0.
    const int hostSlot = SlotOf(LocalId());
    bool allConfirmed = true;
    for (int i = 0; i < kSlots; ++i) {
        if (i != hostSlot && m_hostSettings.slotTypes[i] == ST_Human && !m_confirmed[i])
            allConfirmed = false;
    }
    // Once the wait is over the match starts without the missing confirmations, so one silent peer
    // cannot hold up the rest. The host passes its own members here, which is why OnStartGame
    // copies them.
    if (allConfirmed || m_startTimeout < 0.0f) {
        OnStartGame(m_hostSettings, m_players);
        return;
    }
    m_startTimeout -= seconds;
    m_resendAccumulator += seconds;
    // The announcement goes out again about every half second while the host waits, so with the
    // five seconds set in HostAnnounceGameStart a peer gets roughly ten more chances to answer.
    if (m_resendAccumulator >= 0.5f) {
        m_resendAccumulator = 0.0f;
        SendMsgStartGame();
    }
}

// Size is checked before any field is read, then the sender, then the values, and a handler runs
// only when all of them pass. Update calls this with a live session.
void StagingArea::OnMessage(const Net::Message& message)
{
    const std::vector<uint8_t>& data = message.data;
    // A peer that started before this one sends its game-start message (0x5E 0x00) while this
    // one still reads the queue: kept for the game's start wait, which would wait for it forever.
    if (data.size() >= 2 && (data[0] & 0xFE) == ContentDownloadFSM::kFamily && data[1] == ContentDownloadFSM::kGameStart) {
        m_startedPeers.push_back(message.playerId);
        return;
    }
    // The lowest bit of the family byte is ignored, so two neighbouring values are accepted as
    // this family.
    if (data.size() < 2 || (data[0] & 0xFE) != kFamily)
        return;
    const uint64_t sender = message.playerId;
    const uint64_t host = HostId();
    const auto refuse = [&](const char* why) {
        dbTracefAux("StagingArea: a message of subtype %u from player %llu refused: %s", data[1], ShortTraceId(sender), why);
    };
    // Returns false after tracing the refusal, so a case can leave at once. Longer messages than
    // needed pass.
    const auto needs = [&](size_t size) {
        if (data.size() >= size)
            return true;
        refuse("too short");
        return false;
    };
    switch (data[1]) {
    case kPlayerSettings: {
        if (!needs(2 + PlayerSettings::kSize))
            return;
        const PlayerSettings settings = PlayerSettings::FromBytes(&data[2]);
        // A peer owns only its own slot; the host may send any.
        if (sender != host && (settings.networkId != sender || SlotOf(sender) != settings.Slot())) {
            refuse("a player may send only its own slot's settings");
            return;
        }
        if (!ValidPlayerSettings(settings, sender))
            return;
        OnPlayerSettings(settings);
        return;
    }
    case kHostSettings: {
        if (!needs(2 + HostSettings::kSize))
            return;
        if (sender != host) {
            refuse("only the host sends host settings");
            return;
        }
        const HostSettings settings = HostSettings::FromBytes(&data[2]);
        if (ValidHostSettings(settings, sender))
            OnHostSettings(settings);
        return;
    }
    case kStartGame: {
        if (!needs(kStartSize))
            return;
        if (sender != host) {
            refuse("only the host starts the game");
            return;
        }
        const HostSettings settings = HostSettings::FromBytes(&data[2]);
        // All the records are decoded and checked into a local array first, so one bad slot
        // refuses the whole start and leaves the stored settings untouched.
        PlayerSettings players[kSlots];
        for (int i = 0; i < kSlots; ++i) {
            players[i] = PlayerSettings::FromBytes(&data[2 + HostSettings::kSize + i * PlayerSettings::kSize]);
            if (players[i].Slot() != i) {
                refuse("a slot's settings name another slot");
                return;
            }
            if (!ValidPlayerSettings(players[i], sender))
                return;
        }
        if (ValidHostSettings(settings, sender))
            OnStartGame(settings, players);
        return;
    }
    case kChat: {
        // Two header bytes and one four-byte unit: even an empty line has its closing zero.
        if (!needs(6))
            return;
        std::wstring text;
        // Reads whole units up to the first zero; leftover bytes too few for a unit are ignored,
        // so a line without a closing zero ends with the data.
        for (size_t at = 2; at + 4 <= data.size(); at += 4) {
            const uint32_t unit = GetStaging32(&data[at]);
            if (unit == 0)
                break;
            text.push_back(static_cast<wchar_t>(unit));
        }
        if (text.size() > ChatOrder::kMaxText) {
            refuse("a chat line longer than a peer sends");
            return;
        }
        if (m_callbacks != nullptr)
            m_callbacks->OnNetChat(SlotOf(sender), sender, text.c_str());
        return;
    }
    case kPlayerDropped:
        if (!needs(12))
            return;
        if (sender != host) {
            refuse("only the host drops players");
            return;
        }
        // The callback runs only when the session answers true for the dropped id.
        if (m_session->DroppedPlayer(Get64(&data[4])) && m_callbacks != nullptr)
            m_callbacks->OnLocalPlayerDropped();
        return;
    case kStartConfirmation: {
        if (!needs(12))
            return;
        const uint64_t id = Get64(&data[4]);
        // A player can confirm only for itself; otherwise one peer could make the host believe
        // that another is ready.
        if (id != sender) {
            refuse("a confirmation names another player");
            return;
        }
        const int slot = SlotOf(id);
        // A confirmation from a player without a slot is ignored, since -1 must not index the
        // array.
        if (slot >= 0)
            m_confirmed[slot] = true;
        return;
    }
    case kConnectionFailure:
        if (!needs(12))
            return;
        OnConnectionFailureReport(Get64(&data[4]));
        return;
    case kRequestPlayerSettings: {
        if (!needs(8))
            return;
        // Read as signed, so 0xFFFFFFFF becomes -1 and fails the lower bound.
        const auto slot = static_cast<int32_t>(GetStaging32(&data[4]));
        if (slot < 0 || slot >= kSlots) {
            refuse("no such slot");
            return;
        }
        // The answer goes to the asker alone, not to everyone.
        SendPlayerSettings(slot, sender);
        return;
    }
    default:
        return;
    }
}

// Checks the values a peer could put out of range before they are stored or used as an index, and
// traces the first reason found.
bool StagingArea::ValidPlayerSettings(const PlayerSettings& settings, uint64_t sender) const
{
    const char* why = nullptr;
    // Only the low nine flag bits are in use: 0x01FF passes, 0x0200 is refused. The race may be -1
    // or 0 to 31.
    if ((settings.flags & 0xFE00) != 0)
        why = "unused flag bits set";
    else if (settings.badgeFolder >= Badge::kFolderCount)
        why = "no such badge folder";
    else if (settings.race < -1 || settings.race >= kRaceLimit)
        why = "no such race";
    if (why == nullptr)
        return true;
    dbTracefAux("StagingArea: player settings of slot %d from player %llu refused: %s", settings.Slot(), ShortTraceId(sender), why);
    return false;
}

bool StagingArea::ValidHostSettings(const HostSettings& settings, uint64_t sender) const
{
    const char* why = nullptr;
    // A level for exactly kSlots players is allowed, as this is a count and not an index.
    if (settings.levelPlayers > kSlots)
        why = "more level players than slots";
    // The loop ends at the first problem, including one found above, so the trace names a single
    // reason.
    for (int i = 0; i < kSlots && why == nullptr; ++i) {
        if (settings.slotTypes[i] > ST_Closed)
            why = "no such slot type";
        else if (settings.startPositions[i] >= kSlots)
            why = "no such start position";
    }
    if (why == nullptr)
        return true;
    dbTracefAux("StagingArea: host settings from player %llu refused: %s", ShortTraceId(sender), why);
    return false;
}

// Runs on the host when a player joins. The callback picks the slot and fills in the settings; if
// there is none, or it refuses, the player is dropped and nothing is stored.
void StagingArea::OnCreatePlayer(uint64_t id)
{
    PlayerSettings settings(0);
    if (m_callbacks == nullptr || !m_callbacks->OnNetCreatePlayer(settings)) {
        DropPlayer(id);
        return;
    }
    settings.networkId = id;
    // The slot must be human before OnPlayerSettings runs, because that method looks up a player's
    // name only for human slots.
    m_hostSettings.slotTypes[settings.Slot()] = ST_Human;
    m_callbacks->OnNetHostSettings(m_hostSettings);
    // Peers that see the slot go from open to human ask for its settings themselves in
    // OnHostSettings, so the new record is not broadcast here.
    SendHostSettings(kToAll);
    OnPlayerSettings(settings);
    // The newcomer knows none of the earlier players, so it is sent every slot, its own included.
    // The host's own arrival needs no such copy.
    if (id != LocalId())
        for (int i = 0; i < kSlots; ++i)
            SendPlayerSettings(i, id);
}

void StagingArea::OnPlayerSettings(const PlayerSettings& settings)
{
    const int slot = settings.Slot();
    // Stored before the callbacks are considered, so the record is current even when nobody
    // listens.
    m_players[slot] = settings;
    if (m_callbacks == nullptr)
        return;
    if (m_hostSettings.slotTypes[slot] == ST_Human) {
        const uint64_t id = settings.networkId;
        // A human slot may be announced before its player's settings arrive; with no id yet there
        // is nothing to show.
        if (id == 0)
            return;
        Net::PlayerDescription description;
        if (m_session != nullptr && m_session->GetPlayerDescription(id, description)) {
            m_callbacks->OnNetPlayerSettings(settings, description.name.c_str(), id == LocalId(), id == HostId());
        } else if (m_session != nullptr && m_session->IsHost()) {
            // The host removes a player the session cannot describe; a peer just leaves the
            // callback out.
            DropPlayer(id);
        }
        return;
    }
    // Computer, open and closed slots have no session player behind them, so they are reported
    // with an empty name.
    m_callbacks->OnNetPlayerSettings(settings, L"", false, false);
}

// Takes over the host's settings on a peer, and on the host itself when OnStartGame passes them
// in.
void StagingArea::OnHostSettings(const HostSettings& settings)
{
    // The loop compares old and new slot types, so it must run before the assignment below. A slot
    // that went from open to human has a player whose settings are not known here yet, unless it
    // is the local one.
    for (int i = 1; i < kSlots; ++i) {
        if (m_hostSettings.slotTypes[i] == ST_Open && settings.slotTypes[i] == ST_Human && m_players[i].networkId != LocalId())
            SendMsgReqPlayerSettings(i);
    }
    m_hostSettings = settings;
    if (m_callbacks != nullptr)
        m_callbacks->OnNetHostSettings(m_hostSettings);
}

void StagingArea::OnDestroyPlayer(uint64_t id)
{
    // Empty slots have an id of 0, so without this check every one of them would count as the
    // player who left.
    if (id == 0)
        return;
    // When the host leaves, the callbacks are told and the slots stay as they are.
    if (id == HostId()) {
        if (m_callbacks != nullptr)
            m_callbacks->OnNetHostMigration(SDR_HostLeft);
        return;
    }
    for (int i = 0; i < kSlots; ++i) {
        if (m_players[i].networkId != id)
            continue;
        if (m_callbacks != nullptr) {
            if (id != LocalId())
                m_callbacks->OnNetDestroyPlayer(i);
            else
                m_callbacks->OnLocalPlayerDropped();
        }
        // The fresh record keeps the slot number in its flags, as the start message requires.
        m_players[i] = PlayerSettings(i);
    }
}

// A peer that loses another peer reports it to the host and leaves the decision there. The host
// itself, or a peer that lost the host, has nobody to ask and treats the player as gone.
void StagingArea::OnConnectionFailure(uint64_t id)
{
    if (m_session != nullptr && !m_session->IsHost() && id != HostId())
        Send(IdMessage(kConnectionFailure, id), HostId());
    else
        OnDestroyPlayer(id);
}

void StagingArea::OnConnectionFailureReport(uint64_t id)
{
    // Dropping a player is the host's decision, so other peers ignore a report.
    if (m_session != nullptr && m_session->IsHost())
        DropPlayer(id);
}

// ---- The start ----------------------------------------------------------------------------------------

void StagingArea::HostAnnounceGameStart()
{
    // The session must exist here; StartGame checks that before calling. Hiding and closing it
    // first keeps new players from joining a match that is being announced.
    m_session->SetVisible(false);
    m_session->SetJoinable(false);
    // Confirmations from an earlier announcement must not count for this one.
    for (bool& confirmed : m_confirmed)
        confirmed = false;
    srand_wincompatible(timeGetTime());
    // The seed is chosen before SendMsgStartGame, because that message carries it and all peers
    // must start from the same number. The cast keeps the 16 bits the record has room for.
    m_hostSettings.randomSeed = static_cast<uint16_t>(rand_wincompatible());
    m_session->SetGameStarted(true);
    SendMsgStartGame();
    // Update begins to collect confirmations only once this is set.
    m_startAnnounced = true;
    m_resendAccumulator = 0.0f;
    m_startTimeout = 5.0f;
}

// Announces the match and raises the statistics events for it. The host does not enter the game
// here: Update calls OnStartGame when the confirmations are in or the wait is over.
void StagingArea::StartGame()
{
    if (m_session == nullptr || !m_session->IsHost())
        return;
    HostAnnounceGameStart();
    const std::string guid = GetMultiplayerMatchGUID();
    // The position of a name is its index in the host settings' options, so match_unit_cap reports
    // options[1]; reordering the list would mislabel the values.
    static const char* const kOptionNames[14] = {
        "match_resource_mult",  "match_unit_cap",          "match_starting_resources", "match_lock_teams",
        "match_start_location", "match_ai_strategy",       "match_bounties",           "match_complete_research",
        "match_ru_injection",   "match_challenges",        "match_artifacts",          "match_crates",
        "match_carriers_only",  "match_rush_protection",
    };
    for (int i = 0; i < kSlots; ++i) {
        const uint8_t type = m_hostSettings.slotTypes[i];
        // Open and closed slots have no player to report.
        if (type != ST_Human && type != ST_Computer)
            continue;
        const PlayerSettings& player = m_players[i];
        GorvathRaiseEvent("match_player",
                          {{GorvathField::Text, "match_guid", guid, 0},
                           {GorvathField::Id64, "match_playerid", "", player.networkId},
                           {GorvathField::Text, "match_player_race", Race::GetRaceName(static_cast<uint32_t>(player.race), "UNK"), 0},
                           {GorvathField::Bool, "match_player_cpu", "", type == ST_Computer ? 1u : 0u},
                           {GorvathField::Byte, "match_player_team", "", static_cast<uint64_t>(player.Team())}});
    }
    // The level the match plays is the one its digest names: two levels may share a name.
    std::string level;
    if (LevelManager* levels = LevelManager::instance())
        if (const LevelDesc* desc = levels->GetLevel(MD5Hash(m_hostSettings.levelDigest), false))
            level = desc->name.substr(0, 255);
    std::vector<GorvathField> fields = {{GorvathField::Text, "match_guid", guid, 0},
                                        {GorvathField::Id64, "match_playerid", "", LocalId()},
                                        {GorvathField::Text, "match_level", level, 0}};
    for (int i = 0; i < 14; ++i)
        fields.push_back({GorvathField::Byte, kOptionNames[i], "", m_hostSettings.options[i]});
    GorvathRaiseEvent("match_start", fields);
}

// Runs on the host from Update and on the other peers from the start message. It settles the final
// settings, hands the session to the game and tells the callbacks last.
void StagingArea::OnStartGame(const HostSettings& host, const PlayerSettings* players)
{
    // Set before anything else, so that Update reads no further messages.
    m_started = true;
    // Must be sent while the session is still owned here; after the release below Send would drop
    // it.
    if (m_session != nullptr && !m_session->IsHost())
        SendMsgGameStartConfirmation();
    if (m_session != nullptr && m_session->IsSteamSession()) {
        if (auto* steam = dynamic_cast<Net::SteamSession*>(m_session.get()))
            steam->SwitchSXManager(true);
    }
    // On the host the arguments are this object's own members, which the handlers below overwrite
    // and the callbacks may change. The copies keep the values the match was announced with.
    const HostSettings hostCopy = host;
    PlayerSettings playersCopy[kSlots];
    for (int i = 0; i < kSlots; ++i)
        playersCopy[i] = players[i];
    // Host settings go first because OnPlayerSettings decides by their slot types how to report
    // each player.
    OnHostSettings(hostCopy);
    for (int i = 0; i < kSlots; ++i)
        OnPlayerSettings(playersCopy[i]);
    uint64_t local = ~0ull;
    if (m_session != nullptr) {
        // Read now, since LocalId returns 0 once the session has been given away. Without a
        // session the event below carries all bits set.
        local = LocalId();
        // The lobby is left only once the game has seen every peer's start (GameObj::WaitStartGame):
        // a peer still in its setup screen would take an earlier leave for a player who quit.
        m_session->SetGameStarted(true);
        m_session->RememberLobbyPlayers();
        if (m_session->IsSteamSession())
            UI::FEChatScreen::ChangePlayerStatus(4, UI::ChatUI::PlayerStatus_Set);
        GameSettings* settings = GameSettings::Instance();
        if (settings != nullptr) {
            // Passes on the peers whose game-start message came in during staging, as that message
            // has already left the queue.
            for (uint64_t id : m_startedPeers)
                settings->addStartedPeer(id);
            // A level a peer sends before the match must be the one the host set up.
            static const uint8_t kNone[16] = {};
            if (std::memcmp(hostCopy.levelDigest, kNone, 16) != 0)
                settings->setLevelDigest(MD5Hash(hostCopy.levelDigest));
            // Ownership goes to the game settings, and m_session is null from here on. Without
            // game settings to take it, the session is destroyed instead.
            settings->setSession(m_session.release());
        }
        else
            m_session.reset();
    }
    // Every peer names the match it starts, so that its log can be set beside the others'.
    dbTracefAux("StagingArea: match %s starts", GetMultiplayerMatchGUID());
    GorvathRaiseEvent("match_start_received",
                      {{GorvathField::Text, "match_guid", GetMultiplayerMatchGUID(), 0}, {GorvathField::Id64, "match_playerid", "", local}});
    g_MPMatchStartTime = GetCurrentTimeInMilliseconds();
    // Comes last, so the callback finds the session handed over, the settings stored and the start
    // time set.
    if (m_callbacks != nullptr)
        m_callbacks->OnNetStartGame();
}
