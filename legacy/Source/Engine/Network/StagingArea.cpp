/*
 * Keeps the players' slots and the host's game record the same on all peers of a session before a
 * game, then hands that session over to the game. Update drains the session; OnMessage checks each
 * message's family, length and sender before a record reaches m_slots or m_host, and the callbacks
 * are told of the result. Local changes go the other way: stored first, then broadcast. Records
 * have a fixed size and are written low byte first, so Write and Read must change together. Once
 * OnStartGame sets m_started, Update reads no more, and messages of other families wait in
 * m_leftovers.
 */
#include "Source/Engine/Network/StagingArea.h"

#include <cctype>
#include <cstring>

#include "Source/Engine/gameSettings.h"
#include "Source/NetworkSession/source/Session.h"
#include "VRK3/Private/Emu/MSVC/VRK.MSVCRand.h"
#include "VRK3/Public/Emu/Win/VRK.MMSystem.h"

namespace {

constexpr const char* kStagingWho = "StagingArea";

// Low byte first, whatever the machine's own order: 0x1234 goes out as 34 12. Higher bits are
// dropped.
void Put16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put24(std::vector<uint8_t>& out, uint32_t value)
{
    Put16(out, value);
    out.push_back(static_cast<uint8_t>(value >> 16));
}

void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    Put16(out, value);
    Put16(out, value >> 16);
}

// The Get functions check no bounds: the caller must have made sure of the bytes, as OnMessage
// does by length.
uint32_t Get16(const uint8_t* in) { return in[0] | static_cast<uint32_t>(in[1]) << 8; }
uint32_t Get24(const uint8_t* in) { return Get16(in) | static_cast<uint32_t>(in[2]) << 16; }
uint32_t Get32(const uint8_t* in) { return Get16(in) | Get16(in + 2) << 16; }

std::vector<uint8_t> Header(StagingArea::Kind kind) { return {StagingArea::kFamily, static_cast<uint8_t>(kind)}; }

// The exact length of each kind; a chat's is checked on its own.
size_t LengthOf(uint8_t kind)
{
    switch (kind) {
    case StagingArea::Heartbeat:
        return 2;
    case StagingArea::SlotRecord:
        return 2 + StagingArea::PlayerSettings::kBytes;
    case StagingArea::HostRecord:
        return 2 + StagingArea::HostSettings::kBytes;
    case StagingArea::Start:
        return 2 + StagingArea::HostSettings::kBytes + StagingArea::kSlots * StagingArea::PlayerSettings::kBytes;
    default:
        // Zero marks a kind with no fixed length; OnMessage drops such a message quietly.
        return 0;
    }
}

}  // namespace

// ---- Records -------------------------------------------------------------------------------------

namespace {

// The position in this table is the folder byte sent in records, so reordering it would change
// what peers understand. Entry 2 is the fallback.
const char* const kStagingBadgeFolders[StagingArea::Badge::kFolders] = {"data:badges", "profiles:badges", "builtin:badges"};

bool SameBadgeFolder(const std::string& a, const char* b)
{
    // Equal lengths are settled first, which keeps b[i] within its text in the loop.
    if (a.size() != std::strlen(b))
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

void StagingArea::Badge::SetDefault()
{
    folder = 2;
    name.fill('\0');
    // Copies the 11 characters without their zero; the fill above supplies it.
    std::memcpy(name.data(), "default.tga", 11);
}

// Splits at the last slash of either kind and looks the folder up without regard to case:
// "Data:Badges\a.tga" gives folder 0 and name "a.tga". On false the badge is unchanged.
bool StagingArea::Badge::SetFromPath(const std::string& path)
{
    const size_t cut = path.find_last_of("\\/");
    if (cut == std::string::npos)
        return false;
    const std::string folderText = path.substr(0, cut);
    const std::string file = path.substr(cut + 1);
    if (file.size() > kName)
        return false;
    for (uint8_t f = 0; f < kFolders; ++f) {
        if (!SameBadgeFolder(folderText, kStagingBadgeFolders[f]))
            continue;
        folder = f;
        // Clears the tail of a longer earlier name. All the bytes are sent and compared, so
        // leftovers would make equal badges differ.
        name.fill('\0');
        std::memcpy(name.data(), file.data(), file.size());
        return true;
    }
    return false;
}

std::string StagingArea::Badge::Name() const
{
    // The search is bounded by kName, so a name that fills the array is taken whole and nothing
    // beyond it is read.
    const void* end = std::memchr(name.data(), '\0', kName);
    return std::string(name.data(), end != nullptr ? static_cast<const char*>(end) - name.data() : kName);
}

std::string StagingArea::Badge::GetPath() const
{
    // A folder number outside the table falls back to entry 2 instead of indexing past its end.
    return std::string(kStagingBadgeFolders[folder < kFolders ? folder : 2]) + "\\" + Name();
}

void StagingArea::Badge::Write(std::vector<uint8_t>& out) const
{
    out.push_back(folder);
    out.insert(out.end(), name.begin(), name.end());
}

StagingArea::Badge StagingArea::Badge::Read(const uint8_t* in)
{
    // A bad badge does not spoil the record around it: the freshly constructed badge is returned
    // in its place.
    Badge badge;
    // A peer's record names a folder there is, and a name that ends within its bytes.
    if (in[0] >= kFolders || std::memchr(in + 1, 0, kName) == nullptr)
        return badge;
    badge.folder = in[0];
    std::memcpy(badge.name.data(), in + 1, kName);
    return badge;
}

void StagingArea::PlayerSettings::Write(std::vector<uint8_t>& out) const
{
    // Bits 0-2 hold the index, 3-4 the difficulty, 5-7 the race, 8-10 the team and 11 ready. Index
    // 2, difficulty 1, race 3, team 4 and ready give 2 + 8 + 96 + 1024 + 2048 = 3178. The masks
    // keep a large value from spilling into its neighbour.
    Put16(out, (index & 7) | (difficulty & 3) << 3 | (race & 7) << 5 | (team & 7) << 8 | (ready ? 1u : 0u) << 11);
    Put24(out, baseColour);
    Put24(out, stripeColour);
    badge.Write(out);
    Put32(out, playerId);
}

StagingArea::PlayerSettings StagingArea::PlayerSettings::Read(const uint8_t* in)
{
    const uint32_t bits = Get16(in);
    // Three bits allow 0 to 7, so whoever uses the index has to check it against kSlots first.
    PlayerSettings player(bits & 7);
    player.difficulty = bits >> 3 & 3;
    player.race = bits >> 5 & 7;
    player.team = bits >> 8 & 7;
    player.ready = (bits >> 11 & 1) != 0;
    // Only 24 bits of a colour travel; the top byte is set to 0xFF on arrival.
    player.baseColour = Get24(in + 2) | 0xFF000000u;
    player.stripeColour = Get24(in + 5) | 0xFF000000u;
    player.badge = Badge::Read(in + 8);
    // The offset follows from Write: 2 bytes of bits, two colours of 3, the folder byte and a 32
    // byte name make 41.
    player.playerId = Get32(in + 41);
    return player;
}

// Compares what would be sent, so a difference that does not travel, such as a colour's top byte,
// does not count.
bool StagingArea::PlayerSettings::operator==(const PlayerSettings& other) const
{
    std::vector<uint8_t> a;
    std::vector<uint8_t> b;
    Write(a);
    other.Write(b);
    return a == b;
}

void StagingArea::HostSettings::Write(std::vector<uint8_t>& out) const
{
    // The order here fixes the offsets in Read: 6, 6, 32, 16 and 16 bytes, then the seed at 76 and
    // the player count at 78, 79 bytes in all.
    out.insert(out.end(), slotTypes.begin(), slotTypes.end());
    out.insert(out.end(), startPositions.begin(), startPositions.end());
    out.insert(out.end(), options.begin(), options.end());
    out.insert(out.end(), levelHash.begin(), levelHash.end());
    out.insert(out.end(), rulesHash.begin(), rulesHash.end());
    Put16(out, randomSeed);
    out.push_back(levelPlayers);
}

StagingArea::HostSettings StagingArea::HostSettings::Read(const uint8_t* in)
{
    HostSettings host;
    std::memcpy(host.slotTypes.data(), in, 6);
    std::memcpy(host.startPositions.data(), in + 6, 6);
    std::memcpy(host.options.data(), in + 12, 32);
    std::memcpy(host.levelHash.data(), in + 44, 16);
    std::memcpy(host.rulesHash.data(), in + 60, 16);
    host.randomSeed = static_cast<uint16_t>(Get16(in + 76));
    host.levelPlayers = in[78];
    return host;
}

// ---- Messages ------------------------------------------------------------------------------------

std::vector<uint8_t> StagingArea::HeartbeatMessage() { return Header(Heartbeat); }

std::vector<uint8_t> StagingArea::SlotMessage(const PlayerSettings& player)
{
    std::vector<uint8_t> bytes = Header(SlotRecord);
    player.Write(bytes);
    return bytes;
}

std::vector<uint8_t> StagingArea::HostMessage(const HostSettings& host)
{
    std::vector<uint8_t> bytes = Header(HostRecord);
    host.Write(bytes);
    return bytes;
}

// Carries the host's record and every slot, so all peers start from the same state whatever they
// had received before.
std::vector<uint8_t> StagingArea::StartMessage(const HostSettings& host, const std::array<PlayerSettings, kSlots>& slots)
{
    std::vector<uint8_t> bytes = Header(Start);
    host.Write(bytes);
    for (const PlayerSettings& player : slots)
        player.Write(bytes);
    return bytes;
}

std::vector<uint8_t> StagingArea::ChatMessage(const wchar_t* text)
{
    std::vector<uint8_t> bytes = Header(Chat);
    // Each character takes four bytes because wchar_t differs in size between platforms. "Hi"
    // makes 2 + 8 + 4 = 14 bytes; a null text becomes an empty line.
    for (const wchar_t* c = text != nullptr ? text : L""; *c != 0; ++c)
        Put32(bytes, static_cast<uint32_t>(*c));
    Put32(bytes, 0);
    return bytes;
}

// ---- The area ------------------------------------------------------------------------------------

StagingArea::StagingArea(Net::Session* session, ICallbacks* callbacks) : m_session(session), m_callbacks(callbacks)
{
    // A slot's record carries its own index, since records are stored and sent by it.
    for (uint32_t i = 0; i < kSlots; ++i)
        m_slots[i] = PlayerSettings(i);
    // The callbacks are called from within the constructor, so they must be ready before the area
    // is fully built. A joining peer gets its record later, by message.
    if (m_session != nullptr && m_session->IsHost() && m_callbacks != nullptr)
        m_callbacks->OnNetCreateHost(m_host);
}

StagingArea::~StagingArea()
{
    // False once OnStartGame has passed the session to the game settings, which prevents a second
    // delete.
    if (m_ownsSession)
        delete m_session;
}

bool StagingArea::Refuse(uint32_t from, const char* reason)
{
    m_refusals.Refuse(kStagingWho, from, reason);
    return false;
}

// Id 0 names nobody and is refused even if the session should give 0 as its host.
bool StagingArea::IsFromHost(uint32_t from) const { return m_session != nullptr && from != 0 && from == m_session->GetHostID(); }

void StagingArea::Broadcast(const std::vector<uint8_t>& bytes, bool heartbeat)
{
    if (m_session == nullptr)
        return;
    m_session->Broadcast(bytes.data(), static_cast<uint32_t>(bytes.size()),
                         heartbeat ? Net::SendMode::ReliableUnordered : Net::SendMode::Reliable, Net::SendPriority::Normal);
    // Any other broadcast already shows that this peer is alive, so the wait for the next
    // heartbeat starts again.
    if (!heartbeat)
        m_heartbeat = 0.0f;
}

void StagingArea::SendTo(uint32_t to, const std::vector<uint8_t>& bytes)
{
    if (m_session != nullptr)
        m_session->SendTo(to, bytes.data(), static_cast<uint32_t>(bytes.size()), Net::SendMode::Reliable,
                          Net::SendPriority::Normal);
}

int StagingArea::SlotOfPlayer(uint32_t id) const
{
    // Free slots hold id 0, so without this test a search for 0 would find the first free one.
    if (id == 0)
        return -1;
    for (uint32_t i = 0; i < kSlots; ++i) {
        if (m_slots[i].playerId == id)
            return static_cast<int>(i);
    }
    return -1;
}

void StagingArea::Update(float seconds)
{
    m_heartbeat += seconds;
    if (m_heartbeat >= kHeartbeatSeconds) {
        // Subtracting keeps the remainder, so the beat does not drift. After a long frame one beat
        // goes out per call until the surplus is used up.
        m_heartbeat -= kHeartbeatSeconds;
        Broadcast(HeartbeatMessage(), true);
    }
    if (m_session == nullptr)
        return;
    Net::Message message;
    // m_started has to be tested first: a start message handled in this loop may set m_session to
    // null. It also leaves later messages in the session for the game to read.
    while (!m_started && m_session->GetMessageA(message)) {
        switch (message.kind) {
        case Net::Message::Data:
            OnMessage(message);
            break;
        case Net::Message::PlayerCreated:
            // Only the host gives out slots; the other peers learn of them from its records.
            if (m_session->IsHost())
                OnCreatePlayer(message.playerId);
            break;
        case Net::Message::PlayerDestroyed:
            OnDestroyPlayer(message.playerId);
            break;
        case Net::Message::HostMigrated:
            OnNetHostMigration();
            break;
        default:
            break;
        }
    }
}

void StagingArea::OnMessage(const Net::Message& message)
{
    const std::vector<uint8_t>& data = message.data;
    if (data.empty())
        return;
    const uint32_t from = message.playerId;
    // The lowest bit of the first byte is ignored, so two neighbouring values count as this
    // family.
    if ((data[0] & 0xFE) != kFamily) {
        // A peer that started already may ask for files or send its first bundles before this
        // peer has read the start: they are kept for the phases they belong to.
        if (m_leftovers.size() < kMaxLeftovers)
            m_leftovers.push_back(message);
        else
            Refuse(from, "more messages before the start than can be kept");
        return;
    }
    if (data.size() < 2) {
        Refuse(from, "a staging message without its kind");
        return;
    }
    const uint8_t kind = data[1];
    // Handled ahead of the length table because a chat line has no fixed length.
    if (kind == Chat) {
        // The least is the header and one zero character, 6 bytes. Testing the size first keeps
        // the read of the last four bytes in range.
        if (data.size() < 6 || (data.size() - 2) % 4 != 0 || Get32(&data[data.size() - 4]) != 0) {
            Refuse(from, "a chat line that does not end in a zero character");
            return;
        }
        std::wstring text;
        // Stops short of the closing zero: for 14 bytes it reads at 2 and 6.
        for (size_t at = 2; at + 4 < data.size(); at += 4)
            text.push_back(static_cast<wchar_t>(Get32(&data[at])));
        // A zero inside would cut the line short at c_str. Testing after the cast also catches a
        // value that becomes zero in a 16 bit wchar_t.
        if (text.find(L'\0') != std::wstring::npos) {
            Refuse(from, "a chat line that does not end in a zero character");
            return;
        }
        // The slot is -1 when the sender holds none.
        if (m_callbacks != nullptr)
            m_callbacks->OnNetChat(SlotOfPlayer(from), text.c_str());
        return;
    }
    const size_t length = LengthOf(kind);
    if (length == 0 && kind != Heartbeat)
        return;
    // The exact match is what allows the Read calls below to work without bounds checks.
    if (data.size() != length) {
        Refuse(from, "a staging message of the wrong length");
        return;
    }
    switch (kind) {
    case SlotRecord: {
        const PlayerSettings player = PlayerSettings::Read(&data[2]);
        // A peer speaks for its own slot only (one free or already its own, the record naming
        // the sender); the host for any.
        const bool own = player.index < kSlots && player.playerId == from &&
                         (m_slots[player.index].playerId == 0 || m_slots[player.index].playerId == from);
        if (!IsFromHost(from) && !own) {
            Refuse(from, "a slot record for another player's slot");
            return;
        }
        OnPlayerSettings(player);
        return;
    }
    case HostRecord:
        if (!IsFromHost(from)) {
            Refuse(from, "the game's record not from the host");
            return;
        }
        // The record is replaced as a whole. Its slot types decide how OnPlayerSettings reports
        // the slot records that follow.
        m_host = HostSettings::Read(&data[2]);
        if (m_callbacks != nullptr)
            m_callbacks->OnNetHostSettings(m_host);
        return;
    case Start: {
        if (!IsFromHost(from)) {
            Refuse(from, "a start not from the host");
            return;
        }
        std::array<PlayerSettings, kSlots> slots;
        for (uint32_t i = 0; i < kSlots; ++i)
            slots[i] = PlayerSettings::Read(&data[2 + HostSettings::kBytes + i * PlayerSettings::kBytes]);
        OnStartGame(HostSettings::Read(&data[2]), slots);
        return;
    }
    default:
        return;
    }
}

void StagingArea::OnCreatePlayer(uint32_t id)
{
    PlayerSettings player;
    // The callbacks choose the slot by filling in the record; if they decline, or there are none,
    // the newcomer is dropped.
    if (m_callbacks == nullptr || !m_callbacks->OnNetCreatePlayer(player)) {
        DropPlayer(id);
        return;
    }
    player.playerId = id;
    // Set before OnPlayerSettings runs, which looks up the session's player only for slots of type
    // 1.
    if (player.index < kSlots)
        m_host.slotTypes[player.index] = 1;
    if (m_callbacks != nullptr)
        m_callbacks->OnNetHostSettings(m_host);
    // The host's record goes out ahead of the slot records, so that a receiver knows the slot's
    // type when its record arrives.
    Broadcast(HostMessage(m_host));
    OnPlayerSettings(player);
    // A newcomer has none of the earlier records, so it is sent every slot, its own included. The
    // host's own arrival needs no such sending.
    if (m_session != nullptr && id != m_session->GetLocalPlayerID()) {
        for (uint32_t i = 0; i < kSlots; ++i)
            SendTo(id, SlotMessage(m_slots[i]));
    }
}

void StagingArea::OnPlayerSettings(const PlayerSettings& player)
{
    if (player.index >= kSlots)
        return;
    // Stored before anything is reported, so the slots stay right even without callbacks.
    m_slots[player.index] = player;
    if (m_callbacks == nullptr)
        return;
    if (m_host.slotTypes[player.index] == 1) {
        // The slot is meant for a session player but nobody holds it yet, so there is no name to
        // report.
        if (player.playerId == 0)
            return;
        Net::PlayerDescription description;
        if (m_session != nullptr && m_session->GetPlayerDescription(player.playerId, description)) {
            m_callbacks->OnNetPlayerSettings(player, description.name.c_str(), player.playerId == m_session->GetLocalPlayerID(),
                                             player.playerId == m_session->GetHostID());
        } else if (m_session != nullptr && m_session->IsHost()) {
            // The session does not know this id. Only the host acts on that; another peer keeps
            // the record and reports nothing.
            DropPlayer(player.playerId);
        }
        return;
    }
    m_callbacks->OnNetPlayerSettings(player, L"", false, false);
}

void StagingArea::OnDestroyPlayer(uint32_t id)
{
    if (id == 0)
        return;
    for (uint32_t i = 0; i < kSlots; ++i) {
        if (m_slots[i].playerId != id)
            continue;
        // The callback comes before the reset, so the slot still holds the leaving player's record
        // while it runs.
        if (m_callbacks != nullptr)
            m_callbacks->OnNetDestroyPlayer(static_cast<int>(i));
        m_slots[i] = PlayerSettings(i);
    }
}

void StagingArea::OnNetHostMigration()
{
    if (m_callbacks != nullptr)
        m_callbacks->OnNetHostMigration();
}

// Stores and broadcasts without a callback to the local side. The receivers accept the record only
// for the sender's own slot, or for any slot when the sender is the host.
void StagingArea::UpdatePlayerSettings(const PlayerSettings& player)
{
    if (player.index >= kSlots)
        return;
    m_slots[player.index] = player;
    Broadcast(SlotMessage(player));
}

void StagingArea::UpdateHostSettings(const HostSettings& host)
{
    if (m_session == nullptr || !m_session->IsHost())
        return;
    // Must run while m_host still holds the old types: a slot going from type 1 to another loses
    // its player. The slot's record itself stays until OnDestroyPlayer clears it.
    for (uint32_t i = 0; i < kSlots; ++i) {
        if (m_host.slotTypes[i] == 1 && host.slotTypes[i] != 1 && m_slots[i].playerId != 0)
            DropPlayer(m_slots[i].playerId);
    }
    m_host = host;
    Broadcast(HostMessage(m_host));
}

void StagingArea::SendPlayerSettings(int slot, uint32_t to)
{
    if (slot < 0 || static_cast<uint32_t>(slot) >= kSlots)
        return;
    // All bits set means everyone here, whereas SendChatMessage uses 0 for that.
    if (to == 0xFFFFFFFFu)
        Broadcast(SlotMessage(m_slots[slot]));
    else
        SendTo(to, SlotMessage(m_slots[slot]));
}

void StagingArea::SendChatMessage(const wchar_t* text, uint32_t to)
{
    const std::vector<uint8_t> bytes = ChatMessage(text);
    if (to == 0) {
        // Goes straight to the session, so unlike the area's own Broadcast it does not restart the
        // heartbeat timer.
        if (m_session != nullptr)
            m_session->Broadcast(bytes.data(), static_cast<uint32_t>(bytes.size()), Net::SendMode::Reliable,
                                 Net::SendPriority::Normal);
    } else {
        SendTo(to, bytes);
    }
    // The sender's own line is reported here directly, also when it was meant for one player or
    // there is no session.
    if (m_callbacks != nullptr)
        m_callbacks->OnNetChat(SlotOfPlayer(m_session != nullptr ? m_session->GetLocalPlayerID() : 0), text != nullptr ? text : L"");
}

void StagingArea::StartGame()
{
    if (m_session == nullptr || !m_session->IsHost() || m_started)
        return;
    // The session is hidden and closed before the records are sent, so that nobody joins a game
    // whose slots are already settled.
    m_session->SetVisible(false);
    m_session->SetJoinable(false);
    srand_wincompatible(timeGetTime());
    // Chosen by the host and stored before the start message is built, so that every peer receives
    // the same seed.
    m_host.randomSeed = static_cast<uint16_t>(rand_wincompatible());
    Broadcast(StartMessage(m_host, m_slots));
    // Copies are passed because OnStartGame writes to m_host and m_slots while still reading its
    // arguments.
    const HostSettings host = m_host;
    const std::array<PlayerSettings, kSlots> slots = m_slots;
    OnStartGame(host, slots);
}

void StagingArea::OnStartGame(const HostSettings& host, const std::array<PlayerSettings, kSlots>& slots)
{
    m_started = true;
    m_host = host;
    if (m_callbacks != nullptr)
        m_callbacks->OnNetHostSettings(m_host);
    // The host's record is in place by now, as the slot types are read here, and the session has
    // not been given away yet, as the names come from it.
    for (const PlayerSettings& player : slots)
        OnPlayerSettings(player);
    // Ownership of the session moves to the settings. A previous one is deleted unless it is this
    // same session, which would otherwise be destroyed just before its use. Without settings the
    // area keeps and owns it.
    if (GameSettings* settings = GameSettings::Instance()) {
        Net::Session* previous = settings->takeSession();
        if (previous != m_session)
            delete previous;
        settings->setSession(m_session);
        m_ownsSession = false;
        // From here the area's sends and queries find no session and do nothing or give their
        // defaults.
        m_session = nullptr;
    }
    // Comes last, so the callbacks find the records settled and the session already with the game
    // settings.
    if (m_callbacks != nullptr)
        m_callbacks->OnNetStartGame();
}

uint32_t StagingArea::GetPing(int slot) const
{
    // 9999 is the answer whenever there is no measured time: no session, a slot out of range or no
    // connection details.
    if (m_session == nullptr || slot < 0 || static_cast<uint32_t>(slot) >= kSlots)
        return 9999;
    const uint32_t id = m_slots[slot].playerId;
    if (id == m_session->GetLocalPlayerID())
        return 0;
    DPN_CONNECTION_INFO info{};
    return m_session->GetConnectionInfo(id, info) ? static_cast<uint32_t>(info.dwRoundTripLatencyMS) : 9999;
}

void StagingArea::DropPlayer(uint32_t id)
{
    // Only asks the session to drop the player; the slot is cleared when OnDestroyPlayer runs.
    if (m_session != nullptr)
        m_session->DropPlayer(id);
}

uint32_t StagingArea::GetNumberPlayer() const { return m_session != nullptr ? m_session->GetNumberPlayer() : 0; }

std::vector<Net::Message> StagingArea::TakeLeftovers()
{
    std::vector<Net::Message> taken;
    // The swap hands the messages over in their order of arrival and leaves the store empty, so a
    // second call returns none.
    taken.swap(m_leftovers);
    return taken;
}
