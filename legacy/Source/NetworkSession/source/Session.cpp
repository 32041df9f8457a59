/*
 * Joins or hosts a DirectPlay peer session and turns the transport's callbacks into a queue of
 * messages that GetMessageA hands out. Incoming data goes from Callback through
 * OnReceiveEnciphered, Decipher and OnReceive to Queue; outgoing data goes through SendTo, which
 * pads and enciphers it before the transport gets it. Data from an id without a cipher waits in
 * m_fromUnknown until the player's creation sets the cipher and calls ReadKeptData. Reply buffers
 * are allocated in AdmitJoiner and in the enumeration case of Callback, and freed when the
 * transport returns them.
 */
#include "Source/NetworkSession/source/Session.h"

#include <cstdio>
#include <cstring>
#include <wchar.h>
#include <memory>
#include <stdexcept>
#include <utility>

#include "Source/NetworkSession/source/MTAutoHandle.h"
#include "Source/NetworkSession/source/NetException.h"
#include "VRK3/Public/Emu/Win/VRK.MMSystem.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace Net {

namespace {

constexpr DWORD kConnectionInfoSize = 92;
// What GetPlayerInfo reads the transport's record into.
constexpr DWORD kPeerInfoBufferSize = 2048;
constexpr uint8_t kPadMarker = 0xFF;

// Normal priority and ordered delivery have no flag of their own: they are what remains when none
// is added. No loop-back means the sender's own message does not come back to it through Callback.
DWORD SendFlags(SendMode mode, SendPriority priority)
{
    DWORD flags = DPNSEND_SYNC | DPNSEND_GUARANTEED | DPNSEND_NOLOOPBACK;
    if (mode == SendMode::ReliableUnordered)
        flags |= DPNSEND_NONSEQUENTIAL;
    if (priority == SendPriority::High)
        flags |= DPNSEND_PRIORITY_HIGH;
    else if (priority == SendPriority::Low)
        flags |= DPNSEND_PRIORITY_LOW;
    return flags;
}

}  // namespace

Session::Session() : DirectPlay(NoTransport{}) {}

// The player information is set before Connect so that it is in place when the host learns of the
// joiner. m_connectResult starts at 1 in the initializer list, ahead of any completion that
// Callback could store.
Session::Session(const GUID& application, const Authentication& authentication, const Address* host, const wchar_t* password,
                 const PlayerDescription& localPlayer)
    : m_connectResult(1), m_authentication(authentication)
{
    if (host == nullptr)
        throw std::invalid_argument("Session (Connect): Invalid host address");
    if (localPlayer.name.empty())
        throw std::invalid_argument("Session (Connect): Invalid player name");
    DPN_PLAYER_INFO info;
    localPlayer.Build(info);
    if (FAILED(m_transport->SetPeerInfo(&info, nullptr, nullptr, DPNSETPEERINFO_SYNC)))
        throw std::invalid_argument("Session (Connect): Can't set player name");
    DPN_APPLICATION_DESC desc;
    std::memset(&desc, 0, sizeof desc);
    desc.dwSize = kApplicationDescSize;
    desc.guidApplication = application;
    // A null and an empty password both mean none; the flag and the pointer are set together or
    // not at all.
    if (password != nullptr && password[0] != L'\0') {
        desc.dwFlags = DPNSESSION_REQUIREPASSWORD;
        desc.pwszPassword = const_cast<WCHAR*>(password);
    }
    std::unique_ptr<Address> device = Address::Create(GetProvider(), 0);
    if (device == nullptr)
        throw ENoNetwork();
    // An empty digest list goes out as a null pointer with size 0, which AdmitJoiner on the host
    // accepts only if the host's list is empty too.
    const auto& hashes = m_authentication.GetHashes();
    DPNHANDLE handle = 0;
    // The connect is asynchronous: its completion can reach Callback on another thread before this
    // call returns. The result is then no longer 1, and the test below does not store the handle
    // of a finished operation.
    const HRESULT started =
        m_transport->Connect(&desc, host->GetRaw(), nullptr, nullptr, nullptr, hashes.empty() ? nullptr : hashes.data(),
                             static_cast<DWORD>(hashes.size() * sizeof(Authentication::Hash)), nullptr, nullptr, &handle, 0);
    // Kept for cancelling while the connect runs.
    if (m_connectResult == 1)
        m_connectHandle = handle;
    // DPNSUCCESS_PENDING, the usual answer of an asynchronous connect, is a success code and does
    // not throw. A refusal by the host comes later, through GetConnectResult.
    if (FAILED(started)) {
        if (started == DPNERR_INVALIDHOSTADDRESS)
            throw EInvalidAddress();
        throw ENoNetwork();
    }
    m_isHost = false;
}

Session::Session(const Authentication& authentication, const SessionDescription& description, const PlayerDescription& localPlayer,
                 uint16_t port)
    : m_authentication(authentication)
{
    // DirectPlay reads a maximum of 0 as no limit, so this test refuses an unlimited session as
    // well as one for a single player.
    if (description.maxPlayers < 2)
        throw std::invalid_argument("Session (Host): Invalid number of players");
    if (description.sessionName.empty())
        throw std::invalid_argument("Session (Host): Invalid session name");
    if (localPlayer.name.empty())
        throw std::invalid_argument("Session (Host): Invalid player name");
    DPN_PLAYER_INFO info;
    localPlayer.Build(info);
    if (FAILED(m_transport->SetPeerInfo(&info, nullptr, nullptr, DPNSETPEERINFO_SYNC)))
        throw std::invalid_argument("Session (Host): Can't set player name");
    std::vector<Address> addresses;
    if (!GetLocalAddresses(addresses, port))
        throw ENoNetwork();
    // These are borrowed pointers to the addresses held in the vector above, which must stay in
    // scope until Host has returned.
    std::vector<IDirectPlay8Address*> devices;
    for (const Address& address : addresses)
        devices.push_back(address.GetRaw());
    DPN_APPLICATION_DESC desc;
    description.Build(desc);
    // The host's own player is created during Host: the flags must already say so.
    m_isHost = true;
    // Set before Host for the same reason: queries and joiners can reach Callback while Host is
    // still running, and would be rejected with these flags false.
    m_visible = true;
    m_joinable = true;
    if (FAILED(m_transport->Host(&desc, devices.data(), static_cast<DWORD>(devices.size()), nullptr, nullptr, nullptr, 0)))
        throw ENoNetwork();
}

// A connect that is still running is cancelled first, then the transport is closed, and only then
// are the tables emptied. Clearing them earlier would let a late callback fill them again.
Session::~Session()
{
    if (m_transport != nullptr && m_connectHandle != 0)
        m_transport->CancelAsyncOperation(m_connectHandle, 0);
    // The transport's threads must not reach a session being taken apart: closed here, its
    // callbacks have ended; the background release then finds it closed.
    if (m_transport != nullptr)
        m_transport->Close(0);
    {
        // Each block releases its lock before the next one is taken, so the players and messages
        // locks are not held together here.
        CSLock players(m_playersLock);
        m_players.clear();
    }
    {
        CSLock messages(m_messagesLock);
        m_messages.clear();
    }
    // The transport's callbacks find no owner from here on (DirectPlayDeleter), but one running
    // now may still hold a lock: the tables are cleared under them.
    CSLock players(m_playersLock);
    m_ciphers.clear();
    m_fromUnknown.clear();
}

uint32_t Session::GetNumberPlayer() const
{
    CSLock players(m_playersLock);
    return static_cast<uint32_t>(m_players.size());
}

bool Session::GetPlayerList(std::vector<uint32_t>& ids) const
{
    CSLock players(m_playersLock);
    for (const auto& player : m_players)
        ids.push_back(player.first);
    return !m_players.empty();
}

// Asks the transport first and consults m_players only for the name, so a stored player whom the
// transport no longer knows gives false. The outputs are written only on success.
bool Session::GetPlayerInfo(uint32_t id, std::wstring& name, bool& isHost, bool& isLocal) const
{
    if (m_transport == nullptr)
        return false;
    // The record and the strings it points to, in one buffer.
    alignas(8) uint8_t buffer[kPeerInfoBufferSize];
    auto* info = reinterpret_cast<DPN_PLAYER_INFO*>(buffer);
    std::memset(buffer, 0, sizeof buffer);
    info->dwSize = kPlayerInfoSize;
    DWORD size = sizeof buffer;
    // The buffer has a fixed size; a record that does not fit makes the call fail, and the result
    // is false.
    if (FAILED(m_transport->GetPeerInfo(id, info, &size, 0)) || (info->dwInfoFlags & DPNINFO_NAME) == 0 ||
        info->pwszName == nullptr)
        return false;
    {
        // While Callback is creating a player the stored name is still empty, so the transport's
        // name is used. Callback already holds this lock at that point, so the lock must allow a
        // second entry by the same thread.
        CSLock players(m_playersLock);
        auto stored = m_players.find(id);
        if (stored != m_players.end() && !stored->second.empty()) {
            name = stored->second;
        } else {
            // A name without a terminator is cut where the buffer ends.
            const auto* text = reinterpret_cast<const uint8_t*>(info->pwszName);
            const bool inside = text >= buffer && text < buffer + sizeof buffer;
            // Counts the characters from the name to the end of the buffer. A name at offset 48
            // leaves 2000 bytes, which is 1000 characters when WCHAR has 2 bytes and 500 when it
            // has 4.
            const size_t room = inside ? static_cast<size_t>(buffer + sizeof buffer - text) / sizeof(WCHAR) : kPeerInfoBufferSize;
            name.assign(info->pwszName, ::wcsnlen(info->pwszName, room));
        }
    }
    isHost = (info->dwPlayerFlags & DPNPLAYER_HOST) != 0;
    isLocal = (info->dwPlayerFlags & DPNPLAYER_LOCAL) != 0;
    return true;
}

// Asks twice: the first call, without a buffer, must answer that the buffer is too small and gives
// the size; the second fills the record. If the record outgrows that size in between, the second
// call fails and the result is false.
bool Session::GetPlayerDescription(uint32_t id, PlayerDescription& description) const
{
    if (m_transport == nullptr)
        return false;
    DWORD size = 0;
    if (m_transport->GetPeerInfo(id, nullptr, &size, 0) != DPNERR_BUFFERTOOSMALL)
        return false;
    // Words of 8 bytes keep the record aligned for its pointers. The size is rounded up and one
    // word is added: 30 bytes give 4 + 1 words, and 0 bytes still give one word, so dwSize can be
    // written.
    std::vector<uint64_t> buffer((size + sizeof(uint64_t) - 1) / sizeof(uint64_t) + 1, 0);
    auto* info = reinterpret_cast<DPN_PLAYER_INFO*>(buffer.data());
    info->dwSize = kPlayerInfoSize;
    if (FAILED(m_transport->GetPeerInfo(id, info, &size, 0)))
        return false;
    // Copies the name and data out of the buffer, which is gone when the method returns.
    description = PlayerDescription(*info);
    // A stored name that is not empty wins over the transport's, as in GetPlayerInfo.
    CSLock players(m_playersLock);
    auto stored = m_players.find(id);
    if (stored != m_players.end() && !stored->second.empty())
        description.name = stored->second;
    return true;
}

// Uses the same two calls and the same rounding as GetPlayerDescription; the description copies
// its strings and data before the buffer goes.
bool Session::GetDescription(SessionDescription& description) const
{
    if (m_transport == nullptr)
        return false;
    DWORD size = 0;
    if (m_transport->GetApplicationDesc(nullptr, &size, 0) != DPNERR_BUFFERTOOSMALL)
        return false;
    std::vector<uint64_t> buffer((size + sizeof(uint64_t) - 1) / sizeof(uint64_t) + 1, 0);
    auto* desc = reinterpret_cast<DPN_APPLICATION_DESC*>(buffer.data());
    desc->dwSize = kApplicationDescSize;
    if (FAILED(m_transport->GetApplicationDesc(desc, &size, 0)))
        return false;
    description = SessionDescription(*desc);
    return true;
}

bool Session::SetDescription(const SessionDescription& description)
{
    if (m_transport == nullptr)
        return false;
    DPN_APPLICATION_DESC desc;
    // The record points into the caller's description, which must not change until the call below
    // has returned.
    description.Build(desc);
    return SUCCEEDED(m_transport->SetApplicationDesc(&desc, 0));
}

Address Session::GetHostAddress() const
{
    Address first;
    DWORD count = 0;
    if (m_transport != nullptr && m_transport->GetLocalHostAddresses(nullptr, &count, 0) == DPNERR_BUFFERTOOSMALL && count > 0) {
        std::vector<IDirectPlay8Address*> addresses(count, nullptr);
        if (SUCCEEDED(m_transport->GetLocalHostAddresses(addresses.data(), &count, 0))) {
            // The second call may change count, so the loop is also bounded by the size of the
            // vector.
            for (DWORD i = 0; i < count && i < addresses.size(); ++i) {
                if (addresses[i] == nullptr)
                    continue;
                if (first.GetRaw() == nullptr)
                    first.SetAddress(addresses[i]);
                // Each address the transport returned carries a reference that must be given back,
                // including those after the first, which are not used.
                addresses[i]->Release();
            }
        }
    }
    if (first.GetRaw() != nullptr)
        return first;
    std::unique_ptr<Address> none = Address::Create(L"0.0.0.0", 0);
    return none != nullptr ? *none : Address();
}

bool Session::DropPlayer(uint32_t id) { return m_transport != nullptr && SUCCEEDED(m_transport->DestroyPeer(id, nullptr, 0, 0)); }

bool Session::Broadcast(const void* data, uint32_t length, SendMode mode, SendPriority priority)
{
    // The local player counts too, so fewer than two means that nobody else is there. That is
    // reported as success, not as a failed send.
    if (GetNumberPlayer() < 2)
        return true;
    return SendTo(0, data, length, mode, priority);
}

// Eight bytes ending in 0x41 stay as they are. Five bytes get 0xFF and two zeros. Eight bytes
// ending in 0x00 grow to sixteen, with 0xFF and seven zeros added.
void Session::AddPadding(std::vector<uint8_t>& bytes)
{
    // A last byte of 0x00 or 0xFF would look like padding to StripPadding, so such data is padded
    // even when its length already fits.
    if (!bytes.empty() && bytes.size() % 8 == 0 && bytes.back() != 0x00 && bytes.back() != kPadMarker)
        return;
    bytes.push_back(kPadMarker);
    bytes.resize(CBlowFish::GetOutputLength(static_cast<uint32_t>(bytes.size())), 0x00);
}

// Works backwards: drops the zeros, then exactly one marker. An 0xFF that belonged to the data and
// stood before the marker is therefore kept.
bool Session::StripPadding(std::vector<uint8_t>& bytes)
{
    // Any other last byte means that no padding was added, and the bytes are already the message.
    if (bytes.empty() || (bytes.back() != 0x00 && bytes.back() != kPadMarker))
        return !bytes.empty();
    while (!bytes.empty() && bytes.back() == 0x00)
        bytes.pop_back();
    if (bytes.empty() || bytes.back() != kPadMarker)
        return false;
    bytes.pop_back();
    // Padding alone counts as a failure, so a message sent with no data is dropped by the
    // receiver.
    return !bytes.empty();
}

// Sender and receiver must derive the same key from the id alone, so a change here breaks play
// between differing builds. The indexes run 5, 0, 3, 6, 1, 4, 7, 2: id 0x01234567 gives the
// characters 50361472. They are stored as text, not as digit values.
void Session::CipherKey(uint32_t id, uint8_t key[8])
{
    // Eight digits and the terminator; a 32-bit id never needs more.
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08X", id);
    // Every third digit, cyclically, starting at the sixth: each digit once.
    for (int i = 0; i < 8; ++i)
        key[i] = static_cast<uint8_t>(digits[(5 + 3 * i) % 8]);
}

bool Session::SendTo(uint32_t id, const void* data, uint32_t length, SendMode mode, SendPriority priority)
{
    if (m_transport == nullptr)
        return false;
    const auto* first = static_cast<const uint8_t*>(data);
    // Works on a copy, since padding lengthens the bytes and enciphering overwrites them; the
    // caller's data stays as it was. Null data counts as empty whatever the length.
    std::vector<uint8_t> bytes(first, first + (data != nullptr ? length : 0));
    AddPadding(bytes);
    {
        CSLock players(m_playersLock);
        // The key comes from the sender's id, not the recipient's, so one enciphered buffer serves
        // a broadcast as well. Until the local player has been created there is no cipher and the
        // send fails.
        auto own = m_ciphers.find(m_localID);
        if (own == m_ciphers.end())
            return false;
        own->second.Encode(bytes.data(), bytes.data(), static_cast<uint32_t>(bytes.size()));
    }
    // The players lock is released before the transport is called, so callbacks on other threads
    // need not wait for a synchronous send.
    DPN_BUFFER_DESC buffer = {static_cast<DWORD>(bytes.size()), bytes.data()};
    DPNHANDLE handle = 0;
    return SUCCEEDED(m_transport->SendTo(id, &buffer, 1, 0, nullptr, &handle, SendFlags(mode, priority)));
}

// Leaves no old content behind when the queue is empty: every field of the message is reset, with
// the current clock as its time.
bool Session::GetMessageA(Message& message)
{
    CSLock messages(m_messagesLock);
    if (m_messages.empty()) {
        message.kind = Message::None;
        message.playerId = 0;
        message.time = timeGetTime();
        message.data.clear();
        return false;
    }
    message = std::move(m_messages.front());
    m_messages.pop_front();
    return true;
}

bool Session::GetConnectionInfo(uint32_t id, DPN_CONNECTION_INFO& info) const
{
    // The transport needs the record's size before it fills the record, so the caller need not set
    // it.
    info.dwSize = kConnectionInfoSize;
    return m_transport != nullptr && SUCCEEDED(m_transport->GetConnectionInfo(id, &info, 0));
}

bool Session::GetSendQueueInfo(uint32_t id, unsigned long& messages, unsigned long& bytes) const
{
    // Both counts start at 0 and are copied out in every case, so without a transport the caller
    // reads zeros along with false.
    DWORD count = 0;
    DWORD size = 0;
    const bool known = m_transport != nullptr && SUCCEEDED(m_transport->GetSendQueueInfo(id, &count, &size, DPNGETSENDQUEUEINFO_PRIORITY_NORMAL));
    messages = count;
    bytes = size;
    return known;
}

void Session::SetEnumResponseData(const void* data, uint32_t length)
{
    CSLock lock(m_enumLock);
    const auto* first = static_cast<const uint8_t*>(data);
    // Replaces the earlier answer with a copy. Callback reads these bytes under the same lock, so
    // a query gets either the old answer or the new one, whole.
    m_enumResponseData.assign(first, first + length);
}

// The time is read with the lock held, so messages are stamped in the order in which they are
// queued. Callers may hold the players lock here, so this method must not take it.
void Session::Queue(int32_t kind, uint32_t id, std::vector<uint8_t> data)
{
    CSLock messages(m_messagesLock);
    Message message;
    message.kind = kind;
    message.playerId = id;
    message.time = timeGetTime();
    message.data = std::move(data);
    m_messages.push_back(std::move(message));
}

void Session::SetPlayerCipher(uint32_t id)
{
    uint8_t key[8];
    CipherKey(id, key);
    // Creates the entry or keys an existing one again; the key depends only on the id, so a repeat
    // gives the same cipher.
    m_ciphers[id].Initialize(key, sizeof key);
}

// The callers hold the players lock throughout, so newer data from this player waits in
// OnReceiveEnciphered and is queued behind the kept data.
void Session::ReadKeptData(uint32_t id)
{
    auto cipher = m_ciphers.find(id);
    auto kept = m_fromUnknown.find(id);
    if (cipher == m_ciphers.end())
        return;
    if (kept == m_fromUnknown.end())
        return;
    // The list is moved out and its entry erased before reading, which also frees a place for
    // another unknown sender.
    const std::vector<std::vector<uint8_t>> arrived = std::move(kept->second);
    m_fromUnknown.erase(kept);
    for (const std::vector<uint8_t>& data : arrived) {
        std::vector<uint8_t> bytes;
        // A message that fails is dropped alone; those after it are still read.
        if (Decipher(cipher->second, id, data, bytes))
            OnReceive(id, bytes);
    }
}

// A repeated call for a known id updates the name but queues no second PlayerCreated and leaves
// the host fields alone.
void Session::OnCreatePlayer(uint32_t id, const std::wstring& name, bool host)
{
    CSLock players(m_playersLock);
    // Must come before the player is inserted, because an empty table is what marks the local
    // player. The host test below then compares with the id set here.
    if (m_players.empty())
        m_localID = id;
    const bool known = m_players.count(id) != 0;
    m_players[id] = name;
    SetPlayerCipher(id);
    if (!known) {
        if (host) {
            m_hostID = id;
            m_isHost = id == m_localID;
        }
        Queue(Message::PlayerCreated, id);
    }
    // Comes after PlayerCreated is queued, so that whoever reads the queue meets the player before
    // the player's data.
    ReadKeptData(id);
}

void Session::OnDestroyPlayer(uint32_t id)
{
    CSLock players(m_playersLock);
    // Done for unknown ids as well: a peer can leave before its creation was reported, and its
    // kept data would otherwise hold one of the limited places.
    m_fromUnknown.erase(id);
    // PlayerDestroyed is queued only for a player that was in the table, so a repeated report adds
    // nothing.
    if (m_players.erase(id) != 0)
        Queue(Message::PlayerDestroyed, id);
}

void Session::OnReceive(uint32_t from, const std::vector<uint8_t>& data)
{
    if (!data.empty())
        Queue(Message::Data, from, data);
}

bool Session::Decipher(const CBlowFish& cipher, uint32_t from, const std::vector<uint8_t>& data,
                       std::vector<uint8_t>& bytes)
{
    // The output has the size of the input, as whole blocks decipher to the same length;
    // StripPadding shortens it afterwards.
    bytes.assign(data.size(), 0);
    // The sender pads to whole blocks: any other length did not come from a peer.
    if (data.empty() || data.size() % 8 != 0 ||
        !cipher.Decode(data.data(), bytes.data(), static_cast<uint32_t>(data.size()))) {
        dbTracefAux("Session: %zu bytes from player %08X are not whole cipher blocks and are dropped", data.size(), from);
        return false;
    }
    if (!StripPadding(bytes)) {
        dbTracefAux("Session: %zu bytes from player %08X have a broken pad and are dropped", data.size(), from);
        return false;
    }
    return true;
}

// Looks up the sender's cipher under the players lock, then either deciphers the data or keeps it
// as it came.
void Session::OnReceiveEnciphered(uint32_t from, const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> bytes;
    {
        CSLock players(m_playersLock);
        auto cipher = m_ciphers.find(from);
        if (cipher == m_ciphers.end()) {
            auto kept = m_fromUnknown.find(from);
            // A sender already waiting is limited by its own messages, a new one by the number of
            // waiting senders. The 257th message from one sender is dropped, as is anything from a
            // ninth sender while eight are waiting.
            const bool room = kept != m_fromUnknown.end() ? kept->second.size() < kMostKeptFromUnknown
                                                          : m_fromUnknown.size() < kMostUnknownSenders;
            if (!room) {
                dbTracefAux("Session: %zu bytes from player %08X, who has no cipher, are dropped", data.size(), from);
                return;
            }
            // Traces only the first message kept from a sender; the test must come before the
            // insertion below creates the entry.
            if (kept == m_fromUnknown.end())
                dbTracefAux("Session: data from player %08X, who has no cipher yet, kept until the player is known",
                            from);
            m_fromUnknown[from].push_back(data);
            return;
        }
        if (!Decipher(cipher->second, from, data, bytes))
            return;
    }
    // Queued after the players lock is released, since the plain bytes no longer depend on the
    // tables.
    OnReceive(from, bytes);
}

// Admits a joiner only if its digests equal the host's in number, order and content; a closed
// session refuses without a reply.
HRESULT Session::AdmitJoiner(DPNMSG_INDICATE_CONNECT& connect)
{
    // Any result but 0 rejects the joiner.
    if (!m_joinable)
        return 1;
    const auto& hashes = m_authentication.GetHashes();
    const size_t digestBytes = sizeof(Authentication::Hash);
    // The exact size is checked first, so the loop below reads only bytes that the joiner sent.
    // With three digests the joiner must send three times the digest size, neither more nor less.
    bool same = connect.dwUserConnectDataSize == hashes.size() * digestBytes &&
                (hashes.empty() || connect.pvUserConnectData != nullptr);
    for (size_t i = 0; same && i < hashes.size(); ++i)
        same = std::memcmp(static_cast<const uint8_t*>(connect.pvUserConnectData) + i * digestBytes, hashes[i].digest, digestBytes) == 0;
    if (same)
        return DPN_OK;
    // The joiner names the files that differ from the host's name text.
    const auto& names = m_authentication.GetPackedNames();
    if (!names.empty()) {
        // The transport uses the reply after this method has returned, so it cannot be a local.
        // The context carries the same pointer, which comes back with DPN_MSGID_RETURN_BUFFER to
        // be deleted there.
        auto* reply = new uint8_t[names.size() * sizeof(wchar_t)];
        std::memcpy(reply, names.data(), names.size() * sizeof(wchar_t));
        connect.pvReplyData = reply;
        connect.dwReplyDataSize = static_cast<DWORD>(names.size() * sizeof(wchar_t));
        connect.pvReplyContext = reply;
    }
    return 1;
}

// Runs on the transport's threads, possibly several at once, which is why the shared state is
// behind locks or atomic.
HRESULT Session::Callback(DWORD type, void* message)
{
    switch (type) {
    case DPN_MSGID_APPLICATION_DESC:
        Queue(Message::SessionChanged, 0);
        return DPN_OK;
    case DPN_MSGID_CONNECT_COMPLETE: {
        const auto& complete = *static_cast<const DPNMSG_CONNECT_COMPLETE*>(message);
        // The operation is over, so the destructor has nothing left to cancel.
        m_connectHandle = 0;
        if (complete.pvApplicationReplyData != nullptr && complete.dwApplicationReplyDataSize > 0) {
            const auto* first = static_cast<const uint8_t*>(complete.pvApplicationReplyData);
            m_connectReplyData.assign(first, first + complete.dwApplicationReplyDataSize);
        } else {
            m_connectReplyData.clear();
        }
        m_connectResult = complete.hResultCode;
        return DPN_OK;
    }
    case DPN_MSGID_CREATE_PLAYER: {
        const DPNID id = static_cast<const DPNMSG_CREATE_PLAYER*>(message)->dpnidPlayer;
        CSLock players(m_playersLock);
        if (m_players.empty())
            m_localID = id;
        // The empty name is inserted first: it marks the player as known and makes GetPlayerInfo
        // fall back on the transport's name. A second report for the same id skips this block and
        // queues nothing.
        if (m_players.emplace(id, std::wstring()).second) {
            std::wstring name;
            bool host = false;
            bool local = false;
            if (GetPlayerInfo(id, name, host, local)) {
                m_players[id] = name;
                if (host)
                    m_hostID = id;
                Queue(Message::PlayerCreated, id);
            }
        }
        // Done even when the transport gave no name, so that the player's data can still be
        // deciphered.
        SetPlayerCipher(id);
        ReadKeptData(id);
        return DPN_OK;
    }
    case DPN_MSGID_DESTROY_PLAYER:
        OnDestroyPlayer(static_cast<const DPNMSG_DESTROY_PLAYER*>(message)->dpnidPlayer);
        return DPN_OK;
    case DPN_MSGID_ENUM_HOSTS_QUERY: {
        if (!m_visible)
            return 1;  // rejects the query
        auto& query = *static_cast<DPNMSG_ENUM_HOSTS_QUERY*>(message);
        CSLock lock(m_enumLock);
        if (!m_enumResponseData.empty()) {
            // The transport gets a copy because it uses the bytes after the lock is released, when
            // SetEnumResponseData may replace them. The copy is freed through its context like the
            // reply to a joiner.
            auto* copy = new uint8_t[m_enumResponseData.size()];
            std::memcpy(copy, m_enumResponseData.data(), m_enumResponseData.size());
            query.pvResponseData = copy;
            query.dwResponseDataSize = static_cast<DWORD>(m_enumResponseData.size());
            query.pvResponseContext = copy;
        }
        return DPN_OK;
    }
    case DPN_MSGID_HOST_MIGRATE: {
        const DPNID host = static_cast<const DPNMSG_HOST_MIGRATE*>(message)->dpnidNewHost;
        m_hostID = host;
        // m_hostID and the flag are stored before HostMigrated is queued, so whoever takes the
        // message already sees the new host.
        if (host == m_localID)
            m_isHost = true;
        Queue(Message::HostMigrated, host);
        return DPN_OK;
    }
    case DPN_MSGID_INDICATE_CONNECT:
        return AdmitJoiner(*static_cast<DPNMSG_INDICATE_CONNECT*>(message));
    case DPN_MSGID_PEER_INFO:
        Queue(Message::PeerInfo, static_cast<const DPNMSG_PEER_INFO*>(message)->dpnidPeer);
        return DPN_OK;
    case DPN_MSGID_RECEIVE: {
        const auto& receive = *static_cast<const DPNMSG_RECEIVE*>(message);
        // The received bytes belong to the transport and are valid only during this callback, so
        // they are copied before they are kept or deciphered.
        OnReceiveEnciphered(receive.dpnidSender, std::vector<uint8_t>(receive.pReceiveData, receive.pReceiveData + receive.dwReceiveDataSize));
        return DPN_OK;
    }
    case DPN_MSGID_RETURN_BUFFER:
        // Takes back the buffers of AdmitJoiner and of the enumeration answer. Both are allocated
        // as uint8_t arrays, which this delete must match; a null context does nothing.
        delete[] static_cast<uint8_t*>(static_cast<const DPNMSG_RETURN_BUFFER*>(message)->pvUserContext);
        return DPN_OK;
    // Messages not handled here are accepted, as a result other than DPN_OK can mean a refusal to
    // the transport.
    default:
        return DPN_OK;
    }
}

}  // namespace Net
