/*
 * Lets programs written against DirectPlay 8 talk over UDP on the loopback interface, with loss,
 * reordering and frozen peers made to order for tests. Registration puts factories for the address
 * and peer classes into the COM class table. A peer's public methods change the session under its
 * lock and then send, while its own thread receives, resends, times out and calls the
 * application's handler for what arrives. Joined peers exchange numbered, acknowledged datagrams;
 * enumeration and connecting use bare ones. The switches, counters and host ports at namespace
 * level are shared by every peer of the process.
 */
#include "tests/Support/Net/LoopbackDirectPlay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "VRK3/Private/Emu/Win/VRK.Unknown.h"

namespace LoopbackDirectPlay {

namespace {

using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

// Totals over every peer of the process. Nothing sets a counter back, so a test has to compare the
// values before and after.
std::atomic<uint32_t> s_sent{0};
std::atomic<uint32_t> s_heldBack{0};
std::atomic<uint32_t> s_enumResponses{0};
std::atomic<uint32_t> s_enumQueries{0};
// Makes GetPeerInfo hand out a name cut short, without a terminator, and report success where it
// would otherwise answer DPNERR_BUFFERTOOSMALL.
std::atomic<bool> s_cutNames{false};
// Read once, as a peer is constructed: a later change touches only peers made after it.
std::atomic<uint32_t> s_reorderSeed{1};
// 0 loses nothing. N loses a datagram whenever the draw divides by N, so 4 loses about one in four
// and 1 loses every one.
std::atomic<uint32_t> s_loseOneIn{0};
std::atomic<uint32_t> s_lost{0};
// Guaranteed datagrams sent and not yet acknowledged (nor given up with their link), over every
// kit peer of this process.
std::atomic<int64_t> s_unacknowledged{0};
// Reorderable datagrams held back and not yet sent.
std::atomic<int64_t> s_heldNow{0};
// The seeded draw of lost datagrams.
std::mutex s_lossLock;
// Drawn from and reseeded only under s_lossLock, since the threads of all peers share the one
// sequence.
std::minstd_rand s_lossDraw;

// The ports of kit peers that act as if their process had been killed, and the port of each
// joined kit peer of this process by its local player.
std::mutex s_frozenLock;
// Kept by port, because a peer checks its own port when it sends and receives, while a test names
// the peer by its player id; s_localPorts leads from the one to the other.
std::set<uint16_t> s_frozen;
std::map<DPNID, uint16_t> s_localPorts;

// Port 0 takes the entry out, as Close does. Host and onConnectReply call this with the peer's
// lock held, so nothing under s_frozenLock may take a peer's lock.
void SetLocalPort(DPNID id, uint16_t port)
{
    std::lock_guard<std::mutex> lock(s_frozenLock);
    if (port != 0)
        s_localPorts[id] = port;
    else
        s_localPorts.erase(id);
}

// A peer asks this of its own port: sendNow then drops what it would send, and run skips its
// timers and discards what it receives. The socket stays open, so to the others the peer has
// simply fallen silent.
bool Frozen(uint16_t port)
{
    std::lock_guard<std::mutex> lock(s_frozenLock);
    return s_frozen.count(port) != 0;
}

// The ports of this process's hosting peers, and of hosts in other processes the test named:
// where an enumeration without a host address asks.
std::mutex s_hostsLock;
// A port goes in when its peer starts to host or inherits the session in onLeave, and out in
// Close. timers takes s_hostsLock while holding the peer's lock, so a peer's lock must not be
// taken under it.
std::set<uint16_t> s_hostPorts;
// Kept apart from s_hostPorts so that ForgetHostsOfOtherProcesses can clear it without losing the
// hosts of this process. A port in both sets is asked once.
std::set<uint16_t> s_otherProcessHosts;

// Datagram kinds.
enum Kind : uint8_t {
    // The kind is the first byte of a datagram, so peers in different processes must agree on
    // these values, and a new kind belongs at the end. These first four travel bare, as do
    // kReliable and kAck.
    kEnumQuery = 1,
    kEnumResponse,
    kConnect,
    kConnectReply,
    // From here to kAppDesc a datagram is read only if it came inside a kReliable one; handle
    // drops a bare one.
    kPlayerJoined,
    kData,
    kLeave,
    kDestroyed,
    kPeerInfo,
    kAppDesc,
    // A datagram of the kinds above that must arrive, numbered per sender and receiver.
    kReliable,
    // Every numbered datagram below this one has arrived (not numbered itself).
    kAck,
    // Sent numbered when nothing else went to a player for a while, so that a silent peer that
    // is gone is noticed.
    kKeepAlive,
    // One piece of a datagram too large for one (a flag byte, 1 while more pieces follow, then
    // the bytes); the pieces go numbered one after another and are read as the whole.
    kPiece,
};

// Guaranteed sends: a numbered datagram not acknowledged within kResendAfter goes again; one
// unacknowledged for kDeadAfter means the peer is gone (its process killed, its socket closed)
// and it leaves the session as if it had said so. A full receive buffer on a loaded machine
// drops datagrams without a word, so nothing that must arrive may rely on one send.
constexpr auto kResendAfter = std::chrono::milliseconds(40);
// Counted from the first send, not the last: with a resend every 40 ms a datagram gets up to about
// 150 tries before its receiver is given up.
constexpr auto kDeadAfter = std::chrono::seconds(6);
// A player that dies while nothing is under way is noticed only when a keep-alive goes
// unacknowledged, so after about 250 ms plus kDeadAfter.
constexpr auto kKeepAliveAfter = std::chrono::milliseconds(250);
// How long a closing peer waits for its farewell to be acknowledged.
constexpr auto kCloseLinger = std::chrono::seconds(1);
// At most so many numbered datagrams of one sender kept ahead of a gap, and resent in one go.
constexpr size_t kMostAhead = 4096;
// Keeps one stalled link from flooding the socket: with 200 datagrams overdue, one pass of
// keepLinks resends the 64 with the lowest numbers and later passes take the rest.
constexpr size_t kMostResentAtOnce = 64;
// The most a datagram carries: a larger send goes in pieces (UDP refuses datagrams near 64 KiB).
constexpr size_t kMostInDatagram = 32768;
// The most one send may carry, whole.
constexpr size_t kMostInSend = 16u << 20;

// Builds a datagram: the kind byte, then the fields with no tags between them. Reader takes them
// back by position, so the code that writes a kind and the code that reads it must list the same
// fields in the same order.
class Writer {
public:
    explicit Writer(uint8_t kind) { m_bytes.push_back(kind); }
    Writer& u32(uint32_t value)
    {
        // Low byte first whatever the machine's byte order: 0x01020304 goes out as 04 03 02 01.
        for (int i = 0; i < 4; ++i)
            m_bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
        return *this;
    }
    Writer& guid(const GUID& value)
    {
        // Copied as it lies in memory, unlike u32, so sender and receiver must share one byte
        // order; both are on this machine.
        const auto* first = reinterpret_cast<const uint8_t*>(&value);
        m_bytes.insert(m_bytes.end(), first, first + sizeof value);
        return *this;
    }
    Writer& bytes(const Bytes& value)
    {
        u32(static_cast<uint32_t>(value.size()));
        m_bytes.insert(m_bytes.end(), value.begin(), value.end());
        return *this;
    }
    // Counts characters, not bytes, and gives each one 4 bytes: L"ab" becomes 2, 'a', 'b', which
    // is 12 bytes in all. The terminator is not sent.
    Writer& text(const std::wstring& value)
    {
        u32(static_cast<uint32_t>(value.size()));
        for (wchar_t c : value)
            u32(static_cast<uint32_t>(c));
        return *this;
    }
    const Bytes& data() const { return m_bytes; }

private:
    Bytes m_bytes;
};

// Reads what Writer wrote without running past the end. The first field that does not fit turns
// ok() false for good, and later reads give zeros or empty values, so a caller can read all its
// fields and check ok() once before using them. The bytes are not owned and must outlive the
// reader.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool ok() const { return m_ok; }
    uint32_t u32()
    {
        if (!need(4))
            return 0;
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= static_cast<uint32_t>(m_data[m_at + i]) << (8 * i);
        m_at += 4;
        return value;
    }
    GUID guid()
    {
        GUID value = {};
        if (need(sizeof value)) {
            std::memcpy(&value, m_data + m_at, sizeof value);
            m_at += sizeof value;
        }
        return value;
    }
    Bytes bytes()
    {
        const uint32_t size = u32();
        if (!need(size))
            return {};
        Bytes value(m_data + m_at, m_data + m_at + size);
        m_at += size;
        return value;
    }
    std::wstring text()
    {
        const uint32_t size = u32();
        // Widened before multiplying: a count of 0x40000000 times 4 would wrap to 0 in 32 bits and
        // pass the check, and the loop would then append a billion characters.
        if (!need(static_cast<size_t>(size) * 4))
            return {};
        std::wstring value;
        for (uint32_t i = 0; i < size; ++i)
            value.push_back(static_cast<wchar_t>(u32()));
        return value;
    }

private:
    // m_at moves only after this has said yes, so it never passes m_size and the subtraction
    // cannot wrap, whereas m_at + size could overflow.
    bool need(size_t size)
    {
        if (m_ok && m_size - m_at >= size)
            return true;
        m_ok = false;
        return false;
    }
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
    bool m_ok = true;
};

// The application description as the kit keeps it.
struct Description {
    DWORD flags = 0;
    GUID instance = {};
    GUID application = {};
    DWORD maxPlayers = 0;
    std::wstring name;
    std::wstring password;
    Bytes data;

    // Copies the strings and data the record points at, so the caller may free them afterwards.
    // The instance is left alone: Host makes it and SetApplicationDesc keeps it.
    void read(const DPN_APPLICATION_DESC& desc)
    {
        flags = desc.dwFlags;
        application = desc.guidApplication;
        maxPlayers = desc.dwMaxPlayers;
        name = desc.pwszSessionName != nullptr ? desc.pwszSessionName : L"";
        password = desc.pwszPassword != nullptr ? desc.pwszPassword : L"";
        const auto* first = static_cast<const uint8_t*>(desc.pvApplicationReservedData);
        data = first != nullptr ? Bytes(first, first + desc.dwApplicationReservedDataSize) : Bytes();
    }
    // The number of players is not part of Description: the caller passes it in from m_players,
    // and readWire returns it. readWire follows the order of fields used here.
    void write(Writer& out, DWORD current) const
    {
        out.u32(flags).guid(instance).guid(application).u32(maxPlayers).u32(current).text(name).text(password).bytes(data);
    }
    DWORD readWire(Reader& in)
    {
        flags = in.u32();
        instance = in.guid();
        application = in.guid();
        maxPlayers = in.u32();
        const DWORD current = in.u32();
        name = in.text();
        password = in.text();
        data = in.bytes();
        return current;
    }
    // The Windows record with its strings and data after it, in `storage`.
    DPN_APPLICATION_DESC* fill(std::vector<uint64_t>& storage, DWORD current) const
    {
        // The 2 is for the two terminators. A vector of 64-bit words gives the record the
        // alignment its pointers need, and dividing by 8 and adding 2 rounds up with room to
        // spare: 100 bytes take 14 words, which is 112 bytes.
        const size_t bytes = sizeof(DPN_APPLICATION_DESC) + (name.size() + password.size() + 2) * sizeof(WCHAR) + data.size();
        storage.assign(bytes / 8 + 2, 0);
        auto* desc = reinterpret_cast<DPN_APPLICATION_DESC*>(storage.data());
        fillInto(desc, current);
        return desc;
    }
    size_t size() const { return sizeof(DPN_APPLICATION_DESC) + (name.size() + password.size() + 2) * sizeof(WCHAR) + data.size(); }
    // Lays out record, name, password and data one straight after another, which must come to
    // exactly size() bytes, the room the callers have checked. The pointers lead into the same
    // buffer, so the filled record is of use only while that buffer lives.
    void fillInto(DPN_APPLICATION_DESC* desc, DWORD current) const
    {
        auto* tail = reinterpret_cast<uint8_t*>(desc + 1);
        // The value that Host and SetApplicationDesc require, so a record filled here can be
        // handed back to them.
        desc->dwSize = 72;
        desc->dwFlags = flags;
        desc->guidInstance = instance;
        desc->guidApplication = application;
        desc->dwMaxPlayers = maxPlayers;
        desc->dwCurrentPlayers = current;
        desc->pwszSessionName = reinterpret_cast<WCHAR*>(tail);
        std::memcpy(tail, name.c_str(), (name.size() + 1) * sizeof(WCHAR));
        tail += (name.size() + 1) * sizeof(WCHAR);
        // An empty password shows as a null pointer, yet its terminator is still written and
        // skipped, because size() counts it.
        desc->pwszPassword = password.empty() ? nullptr : reinterpret_cast<WCHAR*>(tail);
        std::memcpy(tail, password.c_str(), (password.size() + 1) * sizeof(WCHAR));
        tail += (password.size() + 1) * sizeof(WCHAR);
        desc->pvReservedData = nullptr;
        desc->dwReservedDataSize = 0;
        desc->pvApplicationReservedData = data.empty() ? nullptr : tail;
        desc->dwApplicationReservedDataSize = static_cast<DWORD>(data.size());
        if (!data.empty())
            std::memcpy(tail, data.data(), data.size());
    }
};

// ---------------------------------------------------------------------------------------------
// Addresses

class LoopAddress : public IDirectPlay8Address {
public:
    // On success the caller gets a reference of its own to release. Any other interface is left to
    // the base class.
    HRESULT QueryInterface(REFIID interfaceId, void** out) override
    {
        if (out != nullptr && IsEqualGUID(interfaceId, IID_IDirectPlay8Address)) {
            AddRef();
            *out = static_cast<IDirectPlay8Address*>(this);
            return S_OK;
        }
        return IUnknown_Mac::QueryInterface(interfaceId, out);
    }
    // The count starts at 1 for whoever made the object, so `new` and Make hand over a reference
    // that must be released.
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override
    {
        const ULONG count = --m_refs;
        if (count == 0)
            delete this;
        return count;
    }
    HRESULT SetSP(const GUID* provider) override
    {
        if (provider == nullptr)
            return DPNERR_INVALIDPARAM;
        m_provider = *provider;
        return S_OK;
    }
    HRESULT GetSP(GUID* provider) override
    {
        if (provider == nullptr)
            return DPNERR_INVALIDPARAM;
        *provider = m_provider;
        return S_OK;
    }
    HRESULT SetDevice(const GUID* device) override
    {
        if (device == nullptr)
            return DPNERR_INVALIDPARAM;
        m_device = *device;
        return S_OK;
    }
    HRESULT GetDevice(GUID* device) override
    {
        if (device == nullptr)
            return DPNERR_INVALIDPARAM;
        *device = m_device;
        return S_OK;
    }
    HRESULT GetComponentByName(const WCHAR* name, void* buffer, DWORD* size, DWORD* type) override
    {
        if (name == nullptr || size == nullptr)
            return DPNERR_INVALIDPARAM;
        const auto it = m_components.find(name);
        if (it == m_components.end())
            return DPNERR_DOESNOTEXIST;
        const DWORD needed = static_cast<DWORD>(it->second.second.size());
        // A null buffer is how a caller learns the size: it gets DPNERR_BUFFERTOOSMALL with *size
        // set to the component's length. The type is told only on success.
        if (buffer == nullptr || *size < needed) {
            *size = needed;
            return DPNERR_BUFFERTOOSMALL;
        }
        std::memcpy(buffer, it->second.second.data(), needed);
        *size = needed;
        if (type != nullptr)
            *type = it->second.first;
        return S_OK;
    }
    HRESULT AddComponent(const WCHAR* name, const void* data, DWORD size, DWORD type) override
    {
        if (name == nullptr || (data == nullptr && size != 0))
            return DPNERR_INVALIDPARAM;
        const auto* first = static_cast<const uint8_t*>(data);
        // A component of the same name is replaced. The bytes are copied, so the caller may free
        // them; null data comes only with size 0 and makes an empty component.
        m_components[name] = {type, Bytes(first, first + size)};
        return S_OK;
    }
    HRESULT GetNumComponents(DWORD* count) override
    {
        if (count == nullptr)
            return DPNERR_INVALIDPARAM;
        *count = static_cast<DWORD>(m_components.size());
        return S_OK;
    }
    HRESULT Clear() override
    {
        m_components.clear();
        return S_OK;
    }
    HRESULT Duplicate(IDirectPlay8Address** copy) override
    {
        if (copy == nullptr)
            return DPNERR_INVALIDPARAM;
        // The duplicate has a count of its own, starting at 1, and its own components, so a change
        // to one address does not reach the other.
        auto* made = new LoopAddress;
        made->m_provider = m_provider;
        made->m_device = m_device;
        made->m_components = m_components;
        *copy = made;
        return S_OK;
    }
    HRESULT SetEqual(IDirectPlay8Address* other) override
    {
        // Only an address of this kit can be read here; another implementation, or null, casts to
        // null and is refused.
        auto* loop = dynamic_cast<LoopAddress*>(other);
        if (loop == nullptr)
            return DPNERR_INVALIDPARAM;
        m_provider = loop->m_provider;
        m_device = loop->m_device;
        m_components = loop->m_components;
        return S_OK;
    }
    // Equal when both name the same host text and port.
    HRESULT IsEqual(IDirectPlay8Address* other) override
    {
        auto* loop = dynamic_cast<LoopAddress*>(other);
        if (loop == nullptr)
            return DPNERR_INVALIDPARAM;
        // S_FALSE also passes SUCCEEDED(), so a caller has to compare with S_OK. Provider and
        // device play no part in the comparison.
        return host() == loop->host() && port() == loop->port() ? S_OK : S_FALSE;
    }

    std::wstring host() const
    {
        const auto it = m_components.find(DPNA_KEY_HOSTNAME);
        if (it == m_components.end())
            return L"";
        const Bytes& bytes = it->second.second;
        // The division drops an incomplete last character. Going through c_str() below cuts the
        // text at its first terminator, which Make stores in the component: without that
        // L"localhost" would come back one character longer and fail the comparison in Connect.
        std::wstring text(bytes.size() / sizeof(WCHAR), L'\0');
        std::memcpy(text.data(), bytes.data(), text.size() * sizeof(WCHAR));
        return std::wstring(text.c_str());
    }
    // 0 when the address has none.
    uint16_t port() const
    {
        const auto it = m_components.find(DPNA_KEY_PORT);
        // A port counts only when it is stored in exactly the size of a DWORD; any other size
        // reads as no port.
        if (it == m_components.end() || it->second.second.size() != sizeof(DWORD))
            return 0;
        DWORD value = 0;
        std::memcpy(&value, it->second.second.data(), sizeof value);
        return static_cast<uint16_t>(value);
    }
    // The caller owns the one reference. Port 0 adds no port component, which port() reads as 0
    // again, so it serves for a device without a port of its own.
    static LoopAddress* Make(const std::wstring& host, uint16_t port)
    {
        auto* address = new LoopAddress;
        address->m_provider = CLSID_DP8SP_TCPIP;
        address->AddComponent(DPNA_KEY_HOSTNAME, host.c_str(), static_cast<DWORD>((host.size() + 1) * sizeof(WCHAR)),
                              DPNA_DATATYPE_STRING);
        if (port != 0) {
            const DWORD value = port;
            address->AddComponent(DPNA_KEY_PORT, &value, sizeof value, DPNA_DATATYPE_DWORD);
        }
        return address;
    }

private:
    std::atomic<ULONG> m_refs{1};
    GUID m_provider = {};
    GUID m_device = {};
    std::map<std::wstring, std::pair<DWORD, Bytes>> m_components;
};

// ---------------------------------------------------------------------------------------------
// The peer

struct Player {
    uint16_t port = 0;
    std::wstring name;
    Bytes data;
};

// Running totals of one peer over all its links, counted once per receiver: 100 bytes sent to
// three players add 300 bytes and 3 packets. byPriority is indexed 0 for low, 1 for normal and 2
// for high.
struct Figures {
    DWORD bytesSent = 0;
    DWORD packetsSent = 0;
    DWORD bytesReceived = 0;
    DWORD packetsReceived = 0;
    DWORD byPriority[3] = {};
};

// One participant of a session, host or joiner. Host, Connect or EnumHosts opens the socket and
// starts the thread; from then on run alone receives, and handle passes each datagram to the
// method for its kind. Public methods may come from other threads, so session state is changed
// under m_lock. Sending and calling the handler wait until it is released, because sendNow takes
// it again and the handler may call back into this object.
class LoopPeer : public IDirectPlay8Peer {
public:
    // Each peer starts its own draw from the same seed, so the same sends in the same order are
    // held back alike in every run.
    LoopPeer() : m_random(s_reorderSeed.load()) {}
    // Close may already have been called by the application: with the socket closed and the thread
    // joined, it finds nothing more to do.
    ~LoopPeer() override { Close(0); }

    HRESULT QueryInterface(REFIID interfaceId, void** out) override
    {
        if (out != nullptr && IsEqualGUID(interfaceId, IID_IDirectPlay8Peer)) {
            AddRef();
            *out = static_cast<IDirectPlay8Peer*>(this);
            return S_OK;
        }
        return IUnknown_Mac::QueryInterface(interfaceId, out);
    }
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override
    {
        const ULONG count = --m_refs;
        if (count == 0)
            delete this;
        return count;
    }

    HRESULT Initialize(PVOID context, PFNDPNMESSAGEHANDLER handler, DWORD) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (handler == nullptr)
            return DPNERR_INVALIDPARAM;
        if (m_handler != nullptr)
            return DPNERR_ALREADYINITIALIZED;
        m_handler = handler;
        m_context = context;
        return S_OK;
    }

    HRESULT Host(const DPN_APPLICATION_DESC* application, IDirectPlay8Address** devices, DWORD deviceCount,
                 const DPN_SECURITY_DESC*, const DPN_SECURITY_CREDENTIALS*, void*, DWORD) override
    {
        if (application == nullptr || application->dwSize != 72)
            return DPNERR_INVALIDPARAM;
        // Only the first device is looked at, and only for its port; without one the system picks
        // a port.
        auto* device = deviceCount > 0 && devices != nullptr ? dynamic_cast<LoopAddress*>(devices[0]) : nullptr;
        DPNID local = 0;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (m_handler == nullptr)
                return DPNERR_UNINITIALIZED;
            if (m_socket >= 0)
                return DPNERR_ALREADYINITIALIZED;
            if (!openSocket(device != nullptr ? device->port() : 0))
                return DPNERR_INVALIDHOSTADDRESS;
            m_description.read(*application);
            CoCreateGuid(&m_description.instance);
            m_localId = m_hostId = local = m_nextId++;
            m_players[local] = {m_port, m_localInfo.name, m_localInfo.data};
            m_connected = true;
            SetLocalPort(local, m_port);
        }
        {
            // From now on an enumeration without an address finds this host. The thread that
            // answers starts just below, and a query that comes sooner waits in the socket's
            // buffer.
            std::lock_guard<std::mutex> lock(s_hostsLock);
            s_hostPorts.insert(m_port);
        }
        // Started before the local player is announced, so the handler must be ready for a call
        // from the peer's thread while this one is still in it.
        startThread();
        DPNMSG_CREATE_PLAYER created = {sizeof created, local, nullptr};
        dispatch(DPN_MSGID_CREATE_PLAYER, &created);
        return S_OK;
    }

    HRESULT Connect(const DPN_APPLICATION_DESC* application, IDirectPlay8Address* host, IDirectPlay8Address*,
                    const DPN_SECURITY_DESC*, const DPN_SECURITY_CREDENTIALS*, const void* connectData, DWORD connectDataSize,
                    void*, void*, DPNHANDLE* operation, DWORD) override
    {
        auto* target = dynamic_cast<LoopAddress*>(host);
        if (application == nullptr || operation == nullptr)
            return DPNERR_INVALIDPARAM;
        // Only this machine can be reached, and nothing here looks up a port, so the address has
        // to name one.
        if (target == nullptr || target->port() == 0 || (target->host() != L"127.0.0.1" && target->host() != L"localhost"))
            return DPNERR_INVALIDHOSTADDRESS;
        if (connectDataSize > kMaxConnectData || (connectData == nullptr && connectDataSize != 0))
            return DPNERR_INVALIDPARAM;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (m_handler == nullptr)
                return DPNERR_UNINITIALIZED;
            if (m_socket >= 0)
                return DPNERR_ALREADYINITIALIZED;
            if (!openSocket(0))
                return DPNERR_NOCONNECTION;
            // Kept whole, because timers sends the same bytes again every 250 ms until there is an
            // outcome. onConnect reads the fields in this order: password, connect data, name,
            // player data.
            Writer request(kConnect);
            request.text(application->pwszPassword != nullptr ? application->pwszPassword : L"");
            const auto* first = static_cast<const uint8_t*>(connectData);
            request.bytes(first != nullptr ? Bytes(first, first + connectDataSize) : Bytes());
            request.text(m_localInfo.name).bytes(m_localInfo.data);
            m_connectRequest = request.data();
            m_connectHost = target->port();
            m_connectHandle = *operation = m_nextHandle++;
            // Ten seconds at 250 ms apart allow about 40 requests before timers reports
            // DPNERR_NOCONNECTION.
            m_connectDeadline = Clock::now() + std::chrono::seconds(10);
            m_nextConnectSend = Clock::now();
        }
        // The outcome comes later, as DPN_MSGID_CONNECT_COMPLETE on the peer's thread.
        startThread();
        return DPNSUCCESS_PENDING;
    }

    HRESULT SendTo(DPNID player, const DPN_BUFFER_DESC* buffers, DWORD bufferCount, DWORD, void*, DPNHANDLE* operation,
                   DWORD flags) override
    {
        if (buffers == nullptr && bufferCount != 0)
            return DPNERR_INVALIDPARAM;
        // The buffers are joined into one message of our own, so the caller may reuse them as soon
        // as this returns.
        Bytes payload;
        for (DWORD i = 0; i < bufferCount; ++i)
            payload.insert(payload.end(), buffers[i].pBufferData, buffers[i].pBufferData + buffers[i].dwBufferSize);
        // Larger sends are refused, not lost.
        if (payload.size() > kMostInSend - 16)
            return DPNERR_INVALIDPARAM;
        std::vector<uint16_t> ports;
        DPNID sender = 0;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (!m_connected)
                return DPNERR_NOCONNECTION;
            sender = m_localId;
            // The local player is among the receivers unless DPNSEND_NOLOOPBACK is set; its copy
            // goes through the socket like the rest and comes back on the peer's thread. The flag
            // plays no part in a send to one named player.
            if (player == DPNID_ALL_PLAYERS_GROUP) {
                for (const auto& [id, record] : m_players) {
                    if (id != m_localId || (flags & DPNSEND_NOLOOPBACK) == 0)
                        ports.push_back(record.port);
                }
            } else {
                const auto it = m_players.find(player);
                if (it == m_players.end())
                    return DPNERR_INVALIDPLAYER;
                ports.push_back(it->second.port);
            }
            const int priority = (flags & DPNSEND_PRIORITY_HIGH) != 0 ? 2 : (flags & DPNSEND_PRIORITY_LOW) != 0 ? 0 : 1;
            for (size_t i = 0; i < ports.size(); ++i) {
                m_figures.bytesSent += static_cast<DWORD>(payload.size());
                ++m_figures.packetsSent;
                ++m_figures.byPriority[priority];
            }
        }
        // Handle 0, as there is nothing left to complete: no completion message follows a send.
        if (operation != nullptr)
            *operation = 0;
        // Kind, sender id and length put 9 bytes before the payload, within the 16 that the limit
        // above leaves free: the largest payload, 16777200 bytes, makes a datagram of 16777209,
        // under the 16777216 that onPiece accepts.
        Writer datagram(kData);
        datagram.u32(sender).bytes(payload);
        const bool mayReorder = (flags & DPNSEND_NONSEQUENTIAL) != 0;
        for (uint16_t port : ports)
            send(port, datagram.data(), mayReorder);
        return S_OK;
    }

    HRESULT GetSendQueueInfo(DPNID player, DWORD* messages, DWORD* bytes, DWORD) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // For a known player the queue is always reported empty, even while datagrams wait to be
        // acknowledged; Unacknowledged() counts those.
        if (m_players.count(player) == 0)
            return DPNERR_INVALIDPLAYER;
        if (messages != nullptr)
            *messages = 0;
        if (bytes != nullptr)
            *bytes = 0;
        return S_OK;
    }

    HRESULT GetApplicationDesc(DPN_APPLICATION_DESC* buffer, DWORD* size, DWORD) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (size == nullptr)
            return DPNERR_INVALIDPARAM;
        if (!m_connected)
            return DPNERR_NOCONNECTION;
        const DWORD needed = static_cast<DWORD>(m_description.size());
        // Meant for two calls: one without a buffer, for the size, then one with a buffer whose
        // dwSize is set to 72. dwSize is read only once the buffer is known to be large enough.
        if (buffer == nullptr || *size < needed) {
            *size = needed;
            return DPNERR_BUFFERTOOSMALL;
        }
        if (buffer->dwSize != 72)
            return DPNERR_INVALIDPARAM;
        m_description.fillInto(buffer, static_cast<DWORD>(m_players.size()));
        return S_OK;
    }

    HRESULT SetApplicationDesc(const DPN_APPLICATION_DESC* application, DWORD) override
    {
        std::vector<uint16_t> ports;
        Writer update(kAppDesc);
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (application == nullptr || application->dwSize != 72)
                return DPNERR_INVALIDPARAM;
            // Only the host may change the description, because the others replace theirs with
            // whatever a kAppDesc brings.
            if (!m_connected || m_localId != m_hostId)
                return DPNERR_NOTHOST;
            const GUID instance = m_description.instance;
            m_description.read(*application);
            m_description.instance = instance;
            m_description.write(update, static_cast<DWORD>(m_players.size()));
            ports = otherPorts();
        }
        for (uint16_t port : ports)
            send(port, update.data(), false);
        // The host sends nothing to itself, so its own handler is told here; the others tell
        // theirs in onAppDesc.
        dispatch(DPN_MSGID_APPLICATION_DESC, nullptr);
        return S_OK;
    }

    HRESULT SetPeerInfo(const DPN_PLAYER_INFO* info, PVOID, DPNHANDLE*, DWORD) override
    {
        if (info == nullptr || info->dwSize != 24)
            return DPNERR_INVALIDPARAM;
        std::vector<uint16_t> ports;
        Writer update(kPeerInfo);
        DPNID local = 0;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if ((info->dwInfoFlags & DPNINFO_NAME) != 0)
                m_localInfo.name = info->pwszName != nullptr ? info->pwszName : L"";
            if ((info->dwInfoFlags & DPNINFO_DATA) != 0) {
                const auto* first = static_cast<const uint8_t*>(info->pvData);
                m_localInfo.data = first != nullptr ? Bytes(first, first + info->dwDataSize) : Bytes();
            }
            // Before a session there is nobody to tell: the values wait in m_localInfo until Host
            // or Connect takes them along.
            if (!m_connected)
                return S_OK;
            local = m_localId;
            m_players[local].name = m_localInfo.name;
            m_players[local].data = m_localInfo.data;
            update.u32(local).text(m_localInfo.name).bytes(m_localInfo.data);
            ports = otherPorts();
        }
        for (uint16_t port : ports)
            send(port, update.data(), false);
        DPNMSG_PEER_INFO changed = {sizeof changed, local, nullptr};
        dispatch(DPN_MSGID_PEER_INFO, &changed);
        return S_OK;
    }

    HRESULT GetPeerInfo(DPNID player, DPN_PLAYER_INFO* info, DWORD* size, DWORD) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (size == nullptr)
            return DPNERR_INVALIDPARAM;
        const auto it = m_players.find(player);
        if (it == m_players.end())
            return DPNERR_INVALIDPLAYER;
        const Player& record = it->second;
        const DWORD needed = static_cast<DWORD>(sizeof(DPN_PLAYER_INFO) + (record.name.size() + 1) * sizeof(WCHAR) + record.data.size());
        // Taken when the buffer holds more than the structure but less than the whole. With room
        // for 4 characters and the name L"Player" the caller gets "Play", no terminator and S_OK;
        // *size stays as it was and no data is reported.
        if (s_cutNames && info != nullptr && *size > sizeof(DPN_PLAYER_INFO) && *size < needed) {
            // As much of the name as the buffer holds, with no terminator.
            const size_t room = (*size - sizeof(DPN_PLAYER_INFO)) / sizeof(WCHAR);
            info->dwInfoFlags = DPNINFO_NAME;
            info->pwszName = reinterpret_cast<WCHAR*>(info + 1);
            std::memcpy(info->pwszName, record.name.data(), std::min(room, record.name.size()) * sizeof(WCHAR));
            info->pvData = nullptr;
            info->dwDataSize = 0;
            info->dwPlayerFlags = (player == m_localId ? DPNPLAYER_LOCAL : 0) | (player == m_hostId ? DPNPLAYER_HOST : 0);
            return S_OK;
        }
        if (info == nullptr || *size < needed) {
            *size = needed;
            return DPNERR_BUFFERTOOSMALL;
        }
        // Name and data go straight behind the structure and the pointers lead there, so they are
        // good only as long as the caller's buffer.
        auto* tail = reinterpret_cast<uint8_t*>(info + 1);
        info->dwInfoFlags = DPNINFO_NAME | (record.data.empty() ? 0 : DPNINFO_DATA);
        info->pwszName = reinterpret_cast<WCHAR*>(tail);
        std::memcpy(tail, record.name.c_str(), (record.name.size() + 1) * sizeof(WCHAR));
        tail += (record.name.size() + 1) * sizeof(WCHAR);
        info->pvData = record.data.empty() ? nullptr : tail;
        info->dwDataSize = static_cast<DWORD>(record.data.size());
        if (!record.data.empty())
            std::memcpy(tail, record.data.data(), record.data.size());
        info->dwPlayerFlags = (player == m_localId ? DPNPLAYER_LOCAL : 0) | (player == m_hostId ? DPNPLAYER_HOST : 0);
        *size = needed;
        return S_OK;
    }

    // The caller owns the new address and must release it. The local player is answered too, with
    // this peer's own port.
    HRESULT GetPeerAddress(DPNID player, IDirectPlay8Address** address, DWORD) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        const auto it = m_players.find(player);
        if (address == nullptr)
            return DPNERR_INVALIDPARAM;
        if (it == m_players.end())
            return DPNERR_INVALIDPLAYER;
        *address = LoopAddress::Make(L"127.0.0.1", it->second.port);
        return S_OK;
    }

    // Before a session: the loopback device without a port; hosting: the host's address; a
    // joined peer that does not host has none.
    HRESULT GetLocalHostAddresses(IDirectPlay8Address** addresses, DWORD* count, DWORD) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (count == nullptr)
            return DPNERR_INVALIDPARAM;
        if (m_connected && m_localId != m_hostId)
            return DPNERR_NOTHOST;
        if (addresses == nullptr || *count < 1) {
            *count = 1;
            return DPNERR_BUFFERTOOSMALL;
        }
        addresses[0] = LoopAddress::Make(L"127.0.0.1", m_connected ? m_port : 0);
        *count = 1;
        return S_OK;
    }

    HRESULT CancelAsyncOperation(DPNHANDLE operation, DWORD flags) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Handle 0 is taken as all operations. This method only leaves marks: timers stops the
        // enumeration without a message, and reports a cancelled connect as DPNERR_USERCANCEL on
        // the peer's thread.
        const bool all = (flags & DPNCANCEL_ALL_OPERATIONS) != 0 || operation == 0;
        if (all || operation == m_enumHandle)
            m_enumLeft = 0;
        if ((all || operation == m_connectHandle) && m_connectHandle != 0 && !m_connected)
            m_connectCancelled = true;
        return S_OK;
    }

    // Leaves the session in steps whose order matters: take the handler away, send the farewell,
    // wait for its acknowledgement while the thread still runs, stop the thread, and only then
    // close the socket that the thread polls. Called from the handler on the peer's own thread it
    // neither waits nor joins, as it would be waiting for itself.
    HRESULT Close(DWORD) override
    {
        std::vector<uint16_t> ports;
        Writer leave(kLeave);
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (m_connected) {
                leave.u32(m_localId);
                ports = otherPorts();
            }
            if (m_localId != 0)
                SetLocalPort(m_localId, 0);
            m_connected = false;
            m_handler = nullptr;
        }
        for (uint16_t port : ports)
            send(port, leave.data(), false);
        // With nobody to say farewell to, a datagram may still be held back; this sends it and
        // takes it out of the count of held ones.
        flushHeld();
        // The farewell must arrive, or the others would wait for this peer until it counts as
        // gone: the peer's thread takes the acknowledgements while this one waits for them.
        if (!ports.empty() && m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) {
            const auto end = Clock::now() + kCloseLinger;
            while (Clock::now() < end && awaitingAck(ports))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // run looks at this once a round and its poll waits at most 20 ms, so the join is short
        // unless a handler is still busy.
        m_stop = true;
        if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
            m_thread.join();
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_socket >= 0) {
            ::close(m_socket);
            m_socket = -1;
            std::lock_guard<std::mutex> hosts(s_hostsLock);
            s_hostPorts.erase(m_port);
        }
        m_players.clear();
        {
            // Nobody will acknowledge these any more. They must leave the process-wide count, or
            // Unacknowledged() could not come back to 0.
            std::lock_guard<std::mutex> links(m_linkLock);
            for (const auto& link : m_out)
                s_unacknowledged -= static_cast<int64_t>(link.second.unacked.size());
            m_out.clear();
        }
        // What arrived belongs to the peer's thread: a close from that thread leaves it be.
        if (m_thread.get_id() != std::this_thread::get_id()) {
            m_in.clear();
            m_gone.clear();
        }
        return S_OK;
    }

    HRESULT EnumHosts(PDPN_APPLICATION_DESC application, IDirectPlay8Address* host, IDirectPlay8Address*, PVOID userData,
                      DWORD userDataSize, DWORD enumCount, DWORD retryInterval, DWORD, PVOID, DPNHANDLE* operation,
                      DWORD) override
    {
        if (application == nullptr || operation == nullptr)
            return DPNERR_INVALIDPARAM;
        if (userDataSize > kMaxEnumPayload)
            return DPNERR_ENUMQUERYTOOLARGE;
        auto* target = dynamic_cast<LoopAddress*>(host);
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (m_handler == nullptr)
                return DPNERR_UNINITIALIZED;
            if (m_socket < 0 && !openSocket(0))
                return DPNERR_NOCONNECTION;
            // There is one set of enumeration fields: a second call replaces the running query,
            // its count and its handle.
            m_enumApplication = application->guidApplication;
            const auto* first = static_cast<const uint8_t*>(userData);
            m_enumData = first != nullptr ? Bytes(first, first + userDataSize) : Bytes();
            // 0, from no target or one without a port, means every host in s_hostPorts and
            // s_otherProcessHosts.
            m_enumTarget = target != nullptr ? target->port() : 0;
            // 0: until cancelled.
            m_enumLeft = enumCount != 0 ? enumCount : 0xFFFFFFFF;
            m_enumInterval = std::chrono::milliseconds(retryInterval != 0 ? retryInterval : 100);
            m_nextEnumSend = Clock::now();
            m_enumHandle = *operation = m_nextHandle++;
        }
        startThread();
        return DPNSUCCESS_PENDING;
    }

    // The host removes a player: everyone else, the player itself included, is told.
    HRESULT DestroyPeer(DPNID player, const void*, DWORD, DWORD) override
    {
        std::vector<uint16_t> ports;
        Writer destroyed(kDestroyed);
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (!m_connected || m_localId != m_hostId)
                return DPNERR_NOTHOST;
            if (player == m_localId || m_players.count(player) == 0)
                return DPNERR_INVALIDPLAYER;
            // Taken before the erase, so that the removed player gets the notice too. Its link is
            // kept, and keepLinks goes on resending the notice until it is acknowledged or the
            // link counts as dead.
            ports = otherPorts();
            m_players.erase(player);
            destroyed.u32(player);
        }
        for (uint16_t port : ports)
            send(port, destroyed.data(), false);
        DPNMSG_DESTROY_PLAYER gone = {sizeof gone, player, nullptr, DPNDESTROYPLAYERREASON_HOSTDESTROYEDPLAYER};
        dispatch(DPN_MSGID_DESTROY_PLAYER, &gone);
        return S_OK;
    }

    HRESULT ReturnBuffer(DPNHANDLE, DWORD) override { return S_OK; }

    HRESULT GetConnectionInfo(DPNID player, DPN_CONNECTION_INFO* info, DWORD) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (info == nullptr || info->dwSize != sizeof(DPN_CONNECTION_INFO))
            return DPNERR_INVALIDPARAM;
        if (m_players.count(player) == 0 || player == m_localId)
            return DPNERR_INVALIDPLAYER;
        std::memset(info, 0, sizeof *info);
        info->dwSize = sizeof *info;
        // These are this peer's totals with everyone, whichever player is asked about. They stand
        // under the guaranteed figures because each data send is numbered and resent.
        info->dwBytesSentGuaranteed = m_figures.bytesSent;
        info->dwPacketsSentGuaranteed = m_figures.packetsSent;
        info->dwMessagesTransmittedLowPriority = m_figures.byPriority[0];
        info->dwMessagesTransmittedNormalPriority = m_figures.byPriority[1];
        info->dwMessagesTransmittedHighPriority = m_figures.byPriority[2];
        info->dwBytesReceivedGuaranteed = m_figures.bytesReceived;
        info->dwPacketsReceivedGuaranteed = m_figures.packetsReceived;
        info->dwMessagesReceived = m_figures.packetsReceived;
        return S_OK;
    }

    HRESULT EnumPlayersAndGroups(DPNID* ids, DWORD* count, DWORD) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (count == nullptr)
            return DPNERR_INVALIDPARAM;
        if (ids == nullptr || *count < m_players.size()) {
            *count = static_cast<DWORD>(m_players.size());
            return DPNERR_BUFFERTOOSMALL;
        }
        DWORD at = 0;
        for (const auto& player : m_players)
            ids[at++] = player.first;
        *count = at;
        return S_OK;
    }

    HRESULT GetCaps(DPN_CAPS* caps, DWORD) override
    {
        if (caps == nullptr)
            return DPNERR_INVALIDPARAM;
        *caps = {sizeof *caps, 0, 10000, 1, 0};
        return S_OK;
    }
    HRESULT SetCaps(const DPN_CAPS* caps, DWORD) override { return caps != nullptr ? S_OK : DPNERR_INVALIDPARAM; }
    HRESULT GetSPCaps(const GUID*, DPN_SP_CAPS* caps, DWORD) override
    {
        if (caps == nullptr)
            return DPNERR_INVALIDPARAM;
        *caps = {sizeof *caps, 0, 1, 3, 100, 0, kMaxEnumPayload, 0, 0};
        return S_OK;
    }
    HRESULT SetSPCaps(const GUID*, const DPN_SP_CAPS* caps, DWORD) override { return caps != nullptr ? S_OK : DPNERR_INVALIDPARAM; }

    // Groups, lobbies, providers and contexts are not carried.
    HRESULT EnumServiceProviders(const GUID*, const GUID*, DPN_SERVICE_PROVIDER_INFO*, DWORD*, DWORD*, DWORD) override
    {
        return DPNERR_UNSUPPORTED;
    }
    HRESULT CreateGroup(const DPN_GROUP_INFO*, void*, void*, DPNHANDLE*, DWORD) override { return DPNERR_UNSUPPORTED; }
    HRESULT DestroyGroup(DPNID, PVOID, DPNHANDLE*, DWORD) override { return DPNERR_UNSUPPORTED; }
    HRESULT AddPlayerToGroup(DPNID, DPNID, PVOID, DPNHANDLE*, DWORD) override { return DPNERR_UNSUPPORTED; }
    HRESULT RemovePlayerFromGroup(DPNID, DPNID, PVOID, DPNHANDLE*, DWORD) override { return DPNERR_UNSUPPORTED; }
    HRESULT SetGroupInfo(DPNID, DPN_GROUP_INFO*, PVOID, DPNHANDLE*, DWORD) override { return DPNERR_UNSUPPORTED; }
    HRESULT GetGroupInfo(DPNID, DPN_GROUP_INFO*, DWORD*, DWORD) override { return DPNERR_UNSUPPORTED; }
    HRESULT EnumGroupMembers(DPNID, DPNID*, DWORD*, DWORD) override { return DPNERR_UNSUPPORTED; }
    HRESULT GetPlayerContext(DPNID, PVOID*, DWORD) override { return DPNERR_UNSUPPORTED; }
    HRESULT GetGroupContext(DPNID, PVOID*, DWORD) override { return DPNERR_UNSUPPORTED; }
    HRESULT RegisterLobby(DPNHANDLE, IDirectPlay8LobbiedApplication*, DWORD) override { return DPNERR_UNSUPPORTED; }
    HRESULT TerminateSession(void*, DWORD, DWORD) override { return DPNERR_UNSUPPORTED; }

    // Gives the port of a hosting peer, including one that took over the session in onLeave, and 0
    // for any other.
    uint16_t hostPort()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_connected && m_localId == m_hostId ? m_port : 0;
    }

private:
    // Under the lock.
    bool openSocket(uint16_t port)
    {
        const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        if (fd < 0)
            return false;
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        // Bound to the loopback address alone, so nothing outside this machine can reach the
        // socket. With port 0 the system chooses, and getsockname below reads back the real port,
        // which the ids are built from.
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        socklen_t length = sizeof address;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            ::close(fd);
            return false;
        }
        m_socket = fd;
        m_port = ntohs(address.sin_port);
        // Ids from the port: peers of different sessions never share one.
        m_nextId = (static_cast<DPNID>(m_port) << 12) | 1;
        return true;
    }

    // Under the lock. Leaves out the local player, whose handler is told of changes by a direct
    // dispatch instead.
    std::vector<uint16_t> otherPorts() const
    {
        std::vector<uint16_t> ports;
        for (const auto& [id, record] : m_players) {
            if (id != m_localId)
                ports.push_back(record.port);
        }
        return ports;
    }

    // One thread serves the peer however often EnumHosts is called; assigning over a std::thread
    // that is still joinable would end the process.
    void startThread()
    {
        if (!m_thread.joinable())
            m_thread = std::thread([this] { run(); });
    }

    // The one place where bytes leave the peer. A send that fails, is lost or comes from a frozen
    // peer goes unreported: keepLinks resends numbered datagrams, and timers repeats connect
    // requests and enumeration queries. It takes m_lock, so no caller may hold that.
    void sendNow(uint16_t port, const Bytes& datagram)
    {
        int fd;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            fd = m_socket;
        }
        if (fd < 0 || Frozen(m_port))
            return;
        if (const uint32_t oneIn = s_loseOneIn; oneIn != 0) {
            std::lock_guard<std::mutex> loss(s_lossLock);
            // A lost datagram counts as sent as well as lost, so DatagramsSent() gives the
            // attempts.
            if (s_lossDraw() % oneIn == 0) {
                ++s_lost;
                ++s_sent;
                return;
            }
        }
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        ::sendto(fd, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ++s_sent;
    }

    // A datagram that may be reordered is held back, by a draw, until the next one goes.
    void send(uint16_t port, const Bytes& datagram, bool mayReorder)
    {
        std::vector<std::pair<uint16_t, Bytes>> held;
        {
            std::lock_guard<std::mutex> lock(m_heldLock);
            // At most one datagram is held, and a number is drawn only while none is. If A is held
            // and B follows to the same port, B gets number 1 and A number 2, so a receiver
            // reading in number order sees B first. Numbering A before holding it would undo the
            // reordering.
            if (mayReorder && m_held.empty() && (m_random() & 1) != 0) {
                m_held.emplace_back(port, datagram);
                ++s_heldBack;
                ++s_heldNow;
                return;
            }
            held.swap(m_held);
        }
        sendGuaranteed(port, datagram);
        for (const auto& [heldPort, heldDatagram] : held)
            sendGuaranteed(heldPort, heldDatagram);
        // Counted as held until counted as unacknowledged.
        s_heldNow -= static_cast<int64_t>(held.size());
    }

    // Sends what no later datagram has pushed out. run calls it when a wait of up to 20 ms brought
    // nothing, so the last datagram of a burst is not left behind.
    void flushHeld()
    {
        std::vector<std::pair<uint16_t, Bytes>> held;
        {
            std::lock_guard<std::mutex> lock(m_heldLock);
            held.swap(m_held);
        }
        for (const auto& [port, datagram] : held)
            sendGuaranteed(port, datagram);
        s_heldNow -= static_cast<int64_t>(held.size());
    }

    // Numbers the datagram for its receiver (in pieces if it is large) and keeps it until
    // acknowledged.
    void sendGuaranteed(uint16_t port, const Bytes& datagram)
    {
        std::vector<Bytes> pieces;
        if (datagram.size() <= kMostInDatagram) {
            pieces.push_back(datagram);
        } else {
            // 70000 bytes become pieces of 32768, 32768 and 4464 bytes, with the flag bytes 1, 1
            // and 0.
            for (size_t at = 0; at < datagram.size(); at += kMostInDatagram) {
                const size_t end = std::min(datagram.size(), at + kMostInDatagram);
                Bytes piece{kPiece, static_cast<uint8_t>(end < datagram.size() ? 1 : 0)};
                piece.insert(piece.end(), datagram.begin() + static_cast<std::ptrdiff_t>(at),
                             datagram.begin() + static_cast<std::ptrdiff_t>(end));
                pieces.push_back(std::move(piece));
            }
        }
        std::vector<Bytes> numbered;
        {
            // All pieces are numbered under one hold of the lock, so a datagram from another
            // thread cannot come between them; onPiece relies on this, as it joins whatever pieces
            // it reads in a row.
            std::lock_guard<std::mutex> links(m_linkLock);
            Outgoing& out = m_out[port];
            const auto now = Clock::now();
            for (const Bytes& piece : pieces) {
                // Each receiver has a sequence of its own, starting at 1. The 5 extra bytes are
                // the kReliable kind and the number, low byte first, as onNumbered reads them.
                const uint32_t number = out.next++;
                Bytes bytes;
                bytes.reserve(piece.size() + 5);
                bytes.push_back(kReliable);
                for (int i = 0; i < 4; ++i)
                    bytes.push_back(static_cast<uint8_t>(number >> (8 * i)));
                bytes.insert(bytes.end(), piece.begin(), piece.end());
                // Recorded before it is sent, so that even the quickest acknowledgement finds it.
                out.unacked[number] = {bytes, now, now};
                ++s_unacknowledged;
                numbered.push_back(std::move(bytes));
            }
            out.lastSend = now;
        }
        // Sent after the lock is released: sendNow takes m_lock, and onLeave takes m_linkLock
        // while holding m_lock, so the opposite order here could deadlock.
        for (const Bytes& bytes : numbered)
            sendNow(port, bytes);
    }

    bool awaitingAck(const std::vector<uint16_t>& ports)
    {
        std::lock_guard<std::mutex> links(m_linkLock);
        for (uint16_t port : ports) {
            const auto it = m_out.find(port);
            if (it != m_out.end() && !it->second.unacked.empty())
                return true;
        }
        return false;
    }

    // Says that everything below `expected` has arrived, so one acknowledgement covers all before
    // it and a lost one is made good by the next. It is not numbered, or acknowledgements would
    // need acknowledging themselves.
    void sendAck(uint16_t port, uint32_t expected)
    {
        Writer ack(kAck);
        ack.u32(expected);
        sendNow(port, ack.data());
    }

    // Forgets both directions of a link whose peer left: a new peer on that port later starts
    // from the first number again.
    void forgetLink(uint16_t port)
    {
        {
            std::lock_guard<std::mutex> links(m_linkLock);
            const auto it = m_out.find(port);
            if (it != m_out.end()) {
                s_unacknowledged -= static_cast<int64_t>(it->second.unacked.size());
                m_out.erase(it);
            }
        }
        // Only noted here: onNumbered may be in the middle of reading this very link and hold a
        // reference into m_in, so flushForgotten erases it later.
        m_forget.push_back(port);
    }

    // On the peer's thread: resends what is not acknowledged, lets silent links hear from this
    // peer, and makes a player whose link stays unacknowledged leave.
    void keepLinks(Clock::time_point now)
    {
        std::vector<uint16_t> players;
        bool connected = false;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            // Once Close has marked the peer as not connected the player list stays empty and no
            // keep-alives go out, but the loop over m_out still resends, which is how a lost
            // farewell gets through.
            connected = m_connected;
            if (connected)
                players = otherPorts();
        }
        std::vector<Bytes> resend;
        std::vector<uint16_t> resendTo;
        std::vector<uint16_t> dead;
        std::vector<uint16_t> quiet;
        {
            std::lock_guard<std::mutex> links(m_linkLock);
            for (uint16_t port : players) {
                const auto it = m_out.find(port);
                // A player without a link yet gets a keep-alive as well, which opens one. While
                // something is unacknowledged none is needed, since its resends already test the
                // link.
                if (it == m_out.end() || (it->second.unacked.empty() && now - it->second.lastSend >= kKeepAliveAfter))
                    quiet.push_back(port);
            }
            for (auto& [port, out] : m_out) {
                if (out.unacked.empty())
                    continue;
                // The map is ordered by number, so its first entry is the oldest one waiting. Its
                // `first` time is what counts: `sent` moves with every resend and would never grow
                // old.
                if (now - out.unacked.begin()->second.first >= kDeadAfter) {
                    dead.push_back(port);
                    continue;
                }
                size_t sent = 0;
                for (auto& [number, waiting] : out.unacked) {
                    if (sent == kMostResentAtOnce)
                        break;
                    if (now - waiting.sent < kResendAfter)
                        continue;
                    waiting.sent = now;
                    resend.push_back(waiting.datagram);
                    resendTo.push_back(port);
                    ++sent;
                }
            }
        }
        for (size_t i = 0; i < resend.size(); ++i)
            sendNow(resendTo[i], resend[i]);
        // handle has no case for this kind; being acknowledged is all a keep-alive is for.
        for (uint16_t port : quiet)
            sendGuaranteed(port, Bytes{kKeepAlive});
        for (uint16_t port : dead) {
            // Stays 0 when the port belongs to no current player, such as one removed by
            // DestroyPeer; then only the link is dropped.
            DPNID id = 0;
            {
                std::lock_guard<std::mutex> lock(m_lock);
                for (const auto& [playerId, record] : m_players) {
                    if (record.port == port && playerId != m_localId)
                        id = playerId;
                }
            }
            forgetLink(port);
            if (id != 0)
                onLeave(id, DPNDESTROYPLAYERREASON_CONNECTIONLOST);
        }
        flushForgotten();
    }

    // What a port whose peer left still sends (its farewell sent again, say) is acknowledged
    // and not read, until a new player comes on that port.
    void flushForgotten()
    {
        // While the peer's thread runs, no other touches m_in and m_gone, so they need no lock.
        for (uint16_t port : m_forget) {
            m_in.erase(port);
            m_gone.insert(port);
        }
        m_forget.clear();
    }

    // On the peer's thread: a numbered datagram is read in its order, once; one ahead of a
    // gap waits for the gap. Until this peer has joined nothing is acknowledged (the sender
    // sends again once the roster is here); a closed peer acknowledges and reads nothing.
    void onNumbered(uint16_t from, const uint8_t* data, size_t size)
    {
        if (size < 5)
            return;
        const uint32_t number = static_cast<uint32_t>(data[1]) | static_cast<uint32_t>(data[2]) << 8 |
                                static_cast<uint32_t>(data[3]) << 16 | static_cast<uint32_t>(data[4]) << 24;
        bool connected = false;
        bool joining = false;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            connected = m_connected;
            joining = !m_connected && m_connectHandle != 0 && !m_connectDone;
        }
        // Without an acknowledgement the sender tries again, so what arrives before the roster is
        // delayed and not lost.
        if (joining)
            return;
        if (!connected || m_gone.count(from) != 0) {
            // Acknowledged without being read, so the sender stops resending. A closing peer whose
            // first acknowledgement was lost thus need not wait out the whole of kCloseLinger.
            sendAck(from, number + 1);
            return;
        }
        Incoming& in = m_in[from];
        // Read before, so the acknowledgement was lost or late: it is repeated, and the datagram
        // is not read twice.
        if (number < in.expected) {
            sendAck(from, in.expected);
            return;
        }
        // The number is not below `expected` here, so the difference cannot wrap. With 5 expected,
        // 7 is stored and 5 acknowledged; once 5 and then 6 arrive, 6 and 7 are read in turn and 8
        // is acknowledged. One too far ahead is dropped and comes again by resend.
        if (number - in.expected < kMostAhead && in.ahead.count(number) == 0)
            in.ahead.emplace(number, Bytes(data + 5, data + size));
        while (true) {
            const auto next = in.ahead.find(in.expected);
            if (next == in.ahead.end() || !readable(from, next->second))
                break;
            const Bytes datagram = std::move(next->second);
            in.ahead.erase(next);
            ++in.expected;
            handle(from, datagram.data(), datagram.size(), true);
            // A link forgotten on the way (its peer left) is read no further.
            if (std::find(m_forget.begin(), m_forget.end(), from) != m_forget.end())
                break;
        }
        // Must come before flushForgotten, which may erase the link that `in` refers to.
        sendAck(from, in.expected);
        flushForgotten();
    }

    // Data from a player this peer has not been told of yet (the host's word of a new joiner
    // can come after the joiner's first sends) waits, unacknowledged, until it has been.
    bool readable(uint16_t from, const Bytes& datagram)
    {
        // A large one is judged by its first piece.
        const uint8_t* start = datagram.data();
        size_t size = datagram.size();
        if (size >= 2 && start[0] == kPiece) {
            const auto link = m_in.find(from);
            // Pieces already collected mean that the first one was found readable, so the rest
            // follow without another look.
            if (link != m_in.end() && !link->second.pieces.empty())
                return true;
            start += 2;
            size -= 2;
        }
        if (size == 0 || start[0] != kData)
            return true;
        // When this ends in false the datagram stays in `ahead`, and its next resend brings
        // onNumbered round to ask again.
        Reader in(start + 1, size - 1);
        const DPNID sender = in.u32();
        std::lock_guard<std::mutex> lock(m_lock);
        const auto it = m_players.find(sender);
        // A known port is enough even if the sender id is not known: onData then discards the
        // datagram, whereas keeping it would block everything behind it on the link.
        return it != m_players.end() || knownPort(from);
    }

    // Under the lock.
    bool knownPort(uint16_t port) const
    {
        for (const auto& [id, record] : m_players) {
            if (record.port == port)
                return true;
        }
        return false;
    }

    // On the peer's thread, in the numbered order: the pieces of one datagram come one after
    // another, the last one reads the whole.
    void onPiece(uint16_t from, const uint8_t* data, size_t size)
    {
        const auto link = m_in.find(from);
        if (link == m_in.end() || size < 2)
            return;
        Bytes& whole = link->second.pieces;
        // Bounds what one link can collect. Two bytes of each piece are its kind and flag, so they
        // do not count.
        if (whole.size() + size - 2 > kMostInSend) {
            whole.clear();
            return;
        }
        whole.insert(whole.end(), data + 2, data + size);
        if (data[1] != 0)
            return;
        const Bytes datagram = std::move(whole);
        whole.clear();
        // A whole that again claims to be a piece or a numbered datagram is dropped, so neither
        // can be nested.
        if (!datagram.empty() && datagram[0] != kPiece && datagram[0] != kReliable)
            handle(from, datagram.data(), datagram.size(), true);
    }

    void onAck(uint16_t from, Reader& in)
    {
        const uint32_t expected = in.u32();
        if (!in.ok())
            return;
        std::lock_guard<std::mutex> links(m_linkLock);
        const auto it = m_out.find(from);
        if (it == m_out.end())
            return;
        auto& unacked = it->second.unacked;
        // With 3, 4, 5 and 6 waiting, an acknowledgement of 5 removes 3 and 4. A late one with a
        // lower number finds nothing below it and changes nothing.
        const auto end = unacked.lower_bound(expected);
        s_unacknowledged -= static_cast<int64_t>(std::distance(unacked.begin(), end));
        unacked.erase(unacked.begin(), end);
    }

    HRESULT dispatch(DWORD type, void* message)
    {
        PFNDPNMESSAGEHANDLER handler;
        PVOID context;
        {
            // The handler is copied here and called without the lock, because it may call back
            // into this peer and a std::mutex cannot be locked twice by one thread. Without a
            // handler the answer is DPN_OK.
            std::lock_guard<std::mutex> lock(m_lock);
            handler = m_handler;
            context = m_context;
        }
        return handler != nullptr ? handler(context, type, message) : DPN_OK;
    }

    void run()
    {
        // Room enough for the largest numbered datagram: 32768 bytes, 2 for the piece header and 5
        // for kind and number make 32775.
        std::vector<uint8_t> buffer(65536);
        while (!m_stop) {
            if (!Frozen(m_port))
                timers();
            int fd;
            {
                std::lock_guard<std::mutex> lock(m_lock);
                fd = m_socket;
            }
            pollfd entry = {fd, POLLIN, 0};
            // The short wait has resends, deadlines and m_stop looked at about every 20 ms even
            // when nothing arrives.
            if (::poll(&entry, 1, 20) <= 0) {
                flushHeld();
                continue;
            }
            sockaddr_in from = {};
            socklen_t length = sizeof from;
            const ssize_t size = ::recvfrom(fd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
            // What reaches a frozen peer is taken from the socket and dropped, so it does not turn
            // up late after ThawAll.
            if (size <= 0 || Frozen(m_port))
                continue;
            handle(ntohs(from.sin_port), buffer.data(), static_cast<size_t>(size), false);
        }
    }

    // Connect retries and enumeration queries, on the peer's thread.
    void timers()
    {
        const auto now = Clock::now();
        // What there is to send or report is collected under the lock and acted on after it, since
        // sendNow and dispatch take the same lock.
        Bytes request;
        uint16_t connectPort = 0;
        bool timedOut = false;
        bool cancelled = false;
        std::vector<uint16_t> enumPorts;
        Writer query(kEnumQuery);
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (m_connectHandle != 0 && !m_connected && !m_connectDone) {
                // Cancel and timeout both set m_connectDone, so the completion is reported once
                // and onConnectReply ignores an answer that comes later.
                if (m_connectCancelled) {
                    cancelled = true;
                    m_connectDone = true;
                } else if (now >= m_connectDeadline) {
                    timedOut = true;
                    m_connectDone = true;
                } else if (now >= m_nextConnectSend) {
                    request = m_connectRequest;
                    connectPort = m_connectHost;
                    m_nextConnectSend = now + std::chrono::milliseconds(250);
                }
            }
            if (m_enumLeft > 0 && now >= m_nextEnumSend) {
                // An enumeration without a count starts at 0xFFFFFFFF; at one query every 100 ms
                // that is more than 13 years.
                --m_enumLeft;
                m_nextEnumSend = now + m_enumInterval;
                // The time of sending goes along and comes back unchanged in the response, so the
                // round trip is measured without a list of open queries.
                query.guid(m_enumApplication).u32(static_cast<uint32_t>(
                                                       std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count()))
                    .bytes(m_enumData);
                if (m_enumTarget != 0) {
                    enumPorts.push_back(m_enumTarget);
                } else {
                    std::lock_guard<std::mutex> hosts(s_hostsLock);
                    enumPorts.assign(s_hostPorts.begin(), s_hostPorts.end());
                    for (uint16_t port : s_otherProcessHosts)
                        if (s_hostPorts.count(port) == 0)
                            enumPorts.push_back(port);
                }
            }
        }
        if (!request.empty())
            sendNow(connectPort, request);
        for (uint16_t port : enumPorts)
            sendNow(port, query.data());
        if (timedOut || cancelled) {
            DPNMSG_CONNECT_COMPLETE complete = {sizeof complete, m_connectHandle, nullptr,
                                                cancelled ? DPNERR_USERCANCEL : DPNERR_NOCONNECTION, nullptr, 0, 0};
            dispatch(DPN_MSGID_CONNECT_COMPLETE, &complete);
        }
        keepLinks(now);
    }

    // What passes between joined peers is read only as it came numbered: a bare one (a stray of
    // another session, or a party that is no peer) is not.
    void handle(uint16_t from, const uint8_t* data, size_t size, bool numbered)
    {
        if (size == 0)
            return;
        // The kinds that travel without a number. The test below demands that `bare` and
        // `numbered` differ: a kData straight from the socket and a kConnect inside a numbered
        // datagram are both dropped.
        const bool bare = data[0] == kEnumQuery || data[0] == kEnumResponse || data[0] == kConnect ||
                          data[0] == kConnectReply || data[0] == kReliable || data[0] == kAck;
        if (bare == numbered)
            return;
        Reader in(data + 1, size - 1);
        switch (data[0]) {
        case kEnumQuery:
            onEnumQuery(from, in);
            break;
        case kEnumResponse:
            onEnumResponse(from, in);
            break;
        case kConnect:
            onConnect(from, in);
            break;
        case kConnectReply:
            onConnectReply(in);
            break;
        case kPlayerJoined:
            onPlayerJoined(in);
            break;
        case kData:
            onData(from, in);
            break;
        case kLeave:
            // If the id is cut off u32 gives 0, which is no player's id, and onLeave ignores it.
            onLeave(in.u32(), DPNDESTROYPLAYERREASON_NORMAL);
            break;
        case kDestroyed:
            onDestroyed(in.u32());
            break;
        case kPeerInfo:
            onPeerInfo(in);
            break;
        case kAppDesc:
            onAppDesc(in);
            break;
        case kReliable:
            onNumbered(from, data, size);
            break;
        case kAck:
            onAck(from, in);
            break;
        case kPiece:
            onPiece(from, data, size);
            break;
        default:
            break;
        }
    }

    void onEnumQuery(uint16_t from, Reader& in)
    {
        const GUID application = in.guid();
        const uint32_t sentAt = in.u32();
        Bytes received = in.bytes();
        ++s_enumQueries;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            // Only the host answers. A query with an all-zero application GUID asks for any
            // application.
            if (!in.ok() || !m_connected || m_localId != m_hostId ||
                (!(application == GUID{}) && !(application == m_description.application)))
                return;
        }
        IDirectPlay8Address* sender = LoopAddress::Make(L"127.0.0.1", from);
        IDirectPlay8Address* device = LoopAddress::Make(L"127.0.0.1", 0);
        // The addresses and the received data go away after the call; a handler that wants to keep
        // an address must add a reference of its own.
        DPNMSG_ENUM_HOSTS_QUERY query = {sizeof query, sender, device, received.empty() ? nullptr : received.data(),
                                         static_cast<DWORD>(received.size()), kMaxEnumPayload, nullptr, 0, nullptr};
        const HRESULT answer = dispatch(DPN_MSGID_ENUM_HOSTS_QUERY, &query);
        sender->Release();
        device->Release();
        Bytes response;
        // Copied first, because DPN_MSGID_RETURN_BUFFER hands the buffer back and the handler may
        // free it then. It is handed back even if the handler refused the query.
        if (query.pvResponseData != nullptr) {
            const auto* first = static_cast<const uint8_t*>(query.pvResponseData);
            response.assign(first, first + query.dwResponseDataSize);
            DPNMSG_RETURN_BUFFER returned = {sizeof returned, S_OK, query.pvResponseData, query.pvResponseContext};
            dispatch(DPN_MSGID_RETURN_BUFFER, &returned);
        }
        if (answer != DPN_OK || response.size() > kMaxEnumPayload)
            return;
        Writer reply(kEnumResponse);
        {
            std::lock_guard<std::mutex> lock(m_lock);
            // onEnumResponse reads the same three parts in this order: the echoed time, the
            // description, the handler's data.
            reply.u32(sentAt);
            m_description.write(reply, static_cast<DWORD>(m_players.size()));
            reply.bytes(response);
        }
        sendNow(from, reply.data());
        ++s_enumResponses;
    }

    void onEnumResponse(uint16_t from, Reader& in)
    {
        const uint32_t sentAt = in.u32();
        Description description;
        const DWORD current = description.readWire(in);
        Bytes response = in.bytes();
        if (!in.ok())
            return;
        // desc points into this storage, which therefore has to live until the handler has
        // returned.
        std::vector<uint64_t> storage;
        DPN_APPLICATION_DESC* desc = description.fill(storage, current);
        IDirectPlay8Address* sender = LoopAddress::Make(L"127.0.0.1", from);
        IDirectPlay8Address* device = LoopAddress::Make(L"127.0.0.1", 0);
        // The low 32 bits of a millisecond count, subtracted modulo 2^32, so a wrap in between
        // does no harm: sent at 0xFFFFFFF0 and back at 0x10 gives 32 ms. The asking side reads its
        // own clock both times, so the host's clock does not matter.
        const uint32_t now =
            static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count());
        DPNMSG_ENUM_HOSTS_RESPONSE answer = {sizeof answer, sender, device, desc, response.empty() ? nullptr : response.data(),
                                             static_cast<DWORD>(response.size()), nullptr, now - sentAt};
        dispatch(DPN_MSGID_ENUM_HOSTS_RESPONSE, &answer);
        sender->Release();
        device->Release();
    }

    // Decides in two holds of the lock, with the application's handler asked in between. It runs
    // on the peer's thread, so no second request is handled meanwhile, though calls from other
    // threads may change the session.
    void onConnect(uint16_t from, Reader& in)
    {
        const std::wstring password = in.text();
        Bytes connectData = in.bytes();
        Player joiner;
        joiner.port = from;
        joiner.name = in.text();
        joiner.data = in.bytes();
        if (!in.ok() || connectData.size() > kMaxConnectData)
            return;
        Writer reply(kConnectReply);
        bool answered = false;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (!m_connected || m_localId != m_hostId)
                return;
            // A repeated request of a player already admitted gets the same answer again.
            for (const auto& [id, record] : m_players) {
                if (record.port == from && id != m_localId) {
                    // Carries the roster of this moment, so a joiner whose first answer was lost
                    // also learns of those who came since.
                    writeAdmission(reply, id);
                    answered = true;
                    break;
                }
            }
            // The password is judged before the limit, and the host counts as a player: with
            // maxPlayers 2 one joiner fits and the next gets DPNERR_SESSIONFULL. A maxPlayers of 0
            // sets no limit.
            HRESULT refusal = S_OK;
            if (answered)
                ;
            else if ((m_description.flags & DPNSESSION_REQUIREPASSWORD) != 0 && password != m_description.password)
                refusal = DPNERR_INVALIDPASSWORD;
            else if (m_description.maxPlayers != 0 && m_players.size() >= m_description.maxPlayers)
                refusal = DPNERR_SESSIONFULL;
            if (!answered && refusal != S_OK) {
                reply.u32(static_cast<uint32_t>(refusal)).bytes({});
                answered = true;
            }
        }
        if (answered) {
            sendNow(from, reply.data());
            return;
        }
        IDirectPlay8Address* player = LoopAddress::Make(L"127.0.0.1", from);
        IDirectPlay8Address* device = LoopAddress::Make(L"127.0.0.1", 0);
        DPNMSG_INDICATE_CONNECT indicate = {sizeof indicate, connectData.empty() ? nullptr : connectData.data(),
                                            static_cast<DWORD>(connectData.size()), nullptr, 0, nullptr, nullptr, player, device};
        const HRESULT answer = dispatch(DPN_MSGID_INDICATE_CONNECT, &indicate);
        player->Release();
        device->Release();
        Bytes replyData;
        if (indicate.pvReplyData != nullptr) {
            const auto* first = static_cast<const uint8_t*>(indicate.pvReplyData);
            replyData.assign(first, first + indicate.dwReplyDataSize);
            DPNMSG_RETURN_BUFFER returned = {sizeof returned, S_OK, indicate.pvReplyData, indicate.pvReplyContext};
            dispatch(DPN_MSGID_RETURN_BUFFER, &returned);
        }
        if (answer != DPN_OK) {
            reply.u32(static_cast<uint32_t>(DPNERR_HOSTREJECTEDCONNECTION)).bytes(replyData);
            sendNow(from, reply.data());
            return;
        }
        DPNID id = 0;
        std::vector<uint16_t> others;
        Writer joined(kPlayerJoined);
        {
            std::lock_guard<std::mutex> lock(m_lock);
            // Collected before the joiner is in m_players: it learns of everyone from the roster
            // and needs no notice of itself.
            others = otherPorts();
            id = m_nextId++;
            m_players[id] = joiner;
            // An earlier peer may have left from this port, and while the port is in m_gone
            // whatever comes from it is acknowledged and not read.
            m_gone.erase(from);
            // Kept for repeated requests, which are answered without asking the handler again.
            m_replyData[id] = replyData;
            writeAdmission(reply, id);
            joined.u32(id).u32(from).text(joiner.name).bytes(joiner.data);
        }
        // Sent bare: if it is lost, the joiner's next request brings the answer again.
        sendNow(from, reply.data());
        for (uint16_t port : others)
            send(port, joined.data(), false);
        DPNMSG_CREATE_PLAYER created = {sizeof created, id, nullptr};
        dispatch(DPN_MSGID_CREATE_PLAYER, &created);
    }

    // Under the lock: the acceptance with the roster.
    void writeAdmission(Writer& reply, DPNID id)
    {
        // The joiner must be in m_players by now, because onConnectReply looks for its own id in
        // the roster. That method reads result, reply data, own id, host id, description and
        // roster in this order.
        reply.u32(static_cast<uint32_t>(S_OK)).bytes(m_replyData[id]).u32(id).u32(m_hostId);
        m_description.write(reply, static_cast<DWORD>(m_players.size()));
        reply.u32(static_cast<uint32_t>(m_players.size()));
        for (const auto& [playerId, record] : m_players)
            reply.u32(playerId).u32(record.port).text(record.name).bytes(record.data);
    }

    void onConnectReply(Reader& in)
    {
        const HRESULT result = static_cast<HRESULT>(in.u32());
        Bytes replyData = in.bytes();
        std::vector<DPNID> created;
        DPNHANDLE handle = 0;
        DPNID local = 0;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            // Repeated requests can bring repeated answers; a second one, or one that comes after
            // a timeout or cancel, ends here.
            if (m_connected || m_connectDone || m_connectHandle == 0 || !in.ok())
                return;
            handle = m_connectHandle;
            m_connectDone = true;
            if (result == S_OK) {
                local = in.u32();
                const DPNID host = in.u32();
                Description description;
                description.readWire(in);
                const uint32_t count = in.u32();
                std::map<DPNID, Player> roster;
                for (uint32_t i = 0; i < count && in.ok(); ++i) {
                    const DPNID id = in.u32();
                    Player record;
                    record.port = static_cast<uint16_t>(in.u32());
                    record.name = in.text();
                    record.data = in.bytes();
                    roster[id] = record;
                }
                if (!in.ok() || roster.count(local) == 0)
                    return;
                m_localId = local;
                m_hostId = host;
                m_description = description;
                m_players = roster;
                // Needed in case this peer takes over as host. If its own ids start at 200704001
                // and the highest in the roster is 204800003, the next becomes 204800004; a higher
                // start of its own stays as it is.
                m_nextId = std::max(m_nextId, roster.rbegin()->first + 1);
                m_connected = true;
                SetLocalPort(local, m_port);
                // The local player first, then the others in id order.
                created.push_back(local);
                for (const auto& player : roster) {
                    if (player.first != local)
                        created.push_back(player.first);
                }
            }
        }
        // Players are announced before the completion, so the application knows the whole roster
        // when it hears that it has joined. After a refusal the list is empty and only the
        // completion goes out, with player id 0.
        for (DPNID id : created) {
            DPNMSG_CREATE_PLAYER message = {sizeof message, id, nullptr};
            dispatch(DPN_MSGID_CREATE_PLAYER, &message);
        }
        DPNMSG_CONNECT_COMPLETE complete = {sizeof complete, handle, nullptr, result,
                                            replyData.empty() ? nullptr : replyData.data(), static_cast<DWORD>(replyData.size()), local};
        dispatch(DPN_MSGID_CONNECT_COMPLETE, &complete);
    }

    void onPlayerJoined(Reader& in)
    {
        const DPNID id = in.u32();
        Player record;
        record.port = static_cast<uint16_t>(in.u32());
        record.name = in.text();
        record.data = in.bytes();
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (!in.ok() || !m_connected || m_players.count(id) != 0)
                return;
            m_players[id] = record;
            m_nextId = std::max(m_nextId, id + 1);
        }
        // From here on datagrams from that port are read again, and data of the newcomer that
        // readable kept back goes through at its next resend.
        m_gone.erase(record.port);
        DPNMSG_CREATE_PLAYER created = {sizeof created, id, nullptr};
        dispatch(DPN_MSGID_CREATE_PLAYER, &created);
    }

    // Data whose sender id is not the player of the port it came from (a stray datagram of
    // another session, or one claiming another's id) is not read.
    void onData(uint16_t from, Reader& in)
    {
        const DPNID sender = in.u32();
        Bytes payload = in.bytes();
        {
            std::lock_guard<std::mutex> lock(m_lock);
            const auto it = m_players.find(sender);
            if (!in.ok() || !m_connected || it == m_players.end() || it->second.port != from)
                return;
            m_figures.bytesReceived += static_cast<DWORD>(payload.size());
            ++m_figures.packetsReceived;
        }
        // The payload is a local of this method, so a handler must copy what it wants to keep.
        DPNMSG_RECEIVE received = {sizeof received, sender, nullptr, payload.data(), static_cast<DWORD>(payload.size()), 0};
        dispatch(DPN_MSGID_RECEIVE, &received);
    }

    void onLeave(DPNID id, DWORD reason)
    {
        DPNID newHost = 0;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            const auto it = m_players.find(id);
            // A player can be reported gone twice, by its farewell and by a dead link; the first
            // report counts and the second ends here.
            if (!m_connected || id == m_localId || it == m_players.end())
                return;
            const uint16_t port = it->second.port;
            m_players.erase(it);
            // Takes m_linkLock while m_lock is held, so no code may take the two the other way
            // round.
            forgetLink(port);
            // The lowest remaining id hosts: every peer picks the same one.
            if (id == m_hostId && !m_players.empty()) {
                // The map is ordered by id and still holds the local player, so there is a
                // successor. When 204800001 leaves and 204800002 and 204800003 remain, both pick
                // 204800002 without exchanging a word.
                m_hostId = newHost = m_players.begin()->first;
                if (m_hostId == m_localId) {
                    std::lock_guard<std::mutex> hosts(s_hostsLock);
                    s_hostPorts.insert(m_port);
                }
            }
        }
        DPNMSG_DESTROY_PLAYER gone = {sizeof gone, id, nullptr, reason};
        dispatch(DPN_MSGID_DESTROY_PLAYER, &gone);
        if (newHost != 0) {
            DPNMSG_HOST_MIGRATE migrated = {sizeof migrated, newHost, nullptr};
            dispatch(DPN_MSGID_HOST_MIGRATE, &migrated);
        }
    }

    void onDestroyed(DPNID id)
    {
        bool self = false;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (!m_connected)
                return;
            self = id == m_localId;
            const auto it = m_players.find(id);
            // Removing the local player ends the session: the others are not announced one by one,
            // and the handler gets a single DPN_MSGID_TERMINATE_SESSION.
            if (self) {
                m_connected = false;
                m_players.clear();
            } else if (it == m_players.end()) {
                return;
            } else {
                forgetLink(it->second.port);
                m_players.erase(it);
            }
        }
        if (self) {
            DPNMSG_TERMINATE_SESSION ended = {sizeof ended, DPNERR_CONNECTIONLOST, nullptr, 0};
            dispatch(DPN_MSGID_TERMINATE_SESSION, &ended);
            return;
        }
        DPNMSG_DESTROY_PLAYER gone = {sizeof gone, id, nullptr, DPNDESTROYPLAYERREASON_HOSTDESTROYEDPLAYER};
        dispatch(DPN_MSGID_DESTROY_PLAYER, &gone);
    }

    void onPeerInfo(Reader& in)
    {
        const DPNID id = in.u32();
        std::wstring name = in.text();
        Bytes data = in.bytes();
        {
            std::lock_guard<std::mutex> lock(m_lock);
            auto it = m_players.find(id);
            if (!in.ok() || it == m_players.end())
                return;
            it->second.name = name;
            it->second.data = data;
        }
        DPNMSG_PEER_INFO changed = {sizeof changed, id, nullptr};
        dispatch(DPN_MSGID_PEER_INFO, &changed);
    }

    void onAppDesc(Reader& in)
    {
        Description description;
        // The player count that readWire returns is not used, since each peer counts its own
        // m_players.
        description.readWire(in);
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (!in.ok() || !m_connected)
                return;
            m_description = description;
        }
        dispatch(DPN_MSGID_APPLICATION_DESC, nullptr);
    }

    std::atomic<ULONG> m_refs{1};
    // Guards the session, connect and enumeration fields. It comes first in the lock order:
    // m_linkLock, s_hostsLock and s_frozenLock may be taken under it, never the reverse. It is
    // released before any send and any call of the handler.
    std::mutex m_lock;
    PFNDPNMESSAGEHANDLER m_handler = nullptr;
    PVOID m_context = nullptr;
    // -1 while closed. An open socket also tells Host and Connect that the peer is already in use.
    int m_socket = -1;
    uint16_t m_port = 0;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    bool m_connected = false;
    DPNID m_localId = 0;
    DPNID m_hostId = 0;
    // The next player id to give out. Port 50000 gives 50000 << 12 | 1 = 204800001, with 4095 ids
    // before the block of port 50001. Joiners keep it above each id they hear of, so a peer that
    // takes over as host does not hand out one of those again.
    DPNID m_nextId = 1;
    DPNHANDLE m_nextHandle = 1;
    Player m_localInfo;
    std::map<DPNID, Player> m_players;
    std::map<DPNID, Bytes> m_replyData;
    Description m_description;
    Figures m_figures;
    // The pending connect.
    Bytes m_connectRequest;
    uint16_t m_connectHost = 0;
    DPNHANDLE m_connectHandle = 0;
    // True once the connect has an outcome, be it an answer, a timeout or a cancel.
    bool m_connectDone = false;
    bool m_connectCancelled = false;
    Clock::time_point m_connectDeadline;
    Clock::time_point m_nextConnectSend;
    // The running enumeration.
    DPNHANDLE m_enumHandle = 0;
    GUID m_enumApplication = {};
    Bytes m_enumData;
    uint16_t m_enumTarget = 0;
    DWORD m_enumLeft = 0;
    std::chrono::milliseconds m_enumInterval{100};
    Clock::time_point m_nextEnumSend;
    // Guaranteed sends to each port, and what arrived from each (the latter on the peer's
    // thread only, as are the links forgotten while reading).
    struct Unacked {
        Bytes datagram;
        // Moved by each resend and compared with kResendAfter, while `first` stays put and is
        // compared with kDeadAfter.
        Clock::time_point sent;
        Clock::time_point first;
    };
    struct Outgoing {
        // Must start at the same number as Incoming::expected, or the first datagram of a link
        // would pass for a duplicate or leave a gap that never fills.
        uint32_t next = 1;
        std::map<uint32_t, Unacked> unacked;
        // Moved by new datagrams only, not by resends or acknowledgements.
        Clock::time_point lastSend;
    };
    struct Incoming {
        uint32_t expected = 1;
        // Datagrams ahead of a gap, or kept back by readable, by number; each is less than
        // kMostAhead past `expected` when stored.
        std::map<uint32_t, Bytes> ahead;
        // The pieces of a large datagram read so far.
        Bytes pieces;
    };
    std::mutex m_linkLock;
    std::map<uint16_t, Outgoing> m_out;
    std::map<uint16_t, Incoming> m_in;
    std::vector<uint16_t> m_forget;
    // Ports whose peer left, until onConnect or onPlayerJoined meets a newcomer there.
    std::set<uint16_t> m_gone;
    // A non-sequential datagram held back.
    std::mutex m_heldLock;
    // Holds one datagram at most, with the port it is for. m_heldLock guards both this and
    // m_random.
    std::vector<std::pair<uint16_t, Bytes>> m_held;
    std::minstd_rand m_random;
};

// ---------------------------------------------------------------------------------------------
// Factories

template <class T>
class Factory : public IClassFactory {
public:
    HRESULT CreateInstance(LPUNKNOWN outer, REFIID interfaceId, void** out) override
    {
        if (out == nullptr)
            return E_POINTER;
        *out = nullptr;
        if (outer != nullptr)
            return E_INVALIDARG;
        auto* made = new T;
        const HRESULT result = made->QueryInterface(interfaceId, out);
        // The object begins with one reference and QueryInterface adds the caller's, so this
        // leaves just that one. If the interface is not supported, the release deletes the object.
        made->Release();
        return result;
    }
};

}  // namespace

Registration::Registration(uint32_t reorderSeed)
{
    // Set before the factories are registered, so that the first peer created already draws from
    // this seed.
    s_reorderSeed = reorderSeed;
    auto* peers = new Factory<LoopPeer>;
    auto* addresses = new Factory<LoopAddress>;
    // A cookie of 0 marks a class that failed to register, which the destructor then leaves alone.
    if (FAILED(CoRegisterClassObject(CLSID_DirectPlay8Peer, peers, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &m_peerCookie)))
        m_peerCookie = 0;
    if (FAILED(CoRegisterClassObject(CLSID_DirectPlay8Address, addresses, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                                     &m_addressCookie)))
        m_addressCookie = 0;
    // Gives up the references from `new`; by the rules of COM the class table holds its own until
    // the class is revoked.
    peers->Release();
    addresses->Release();
}

Registration::~Registration()
{
    if (m_peerCookie != 0)
        CoRevokeClassObject(m_peerCookie);
    if (m_addressCookie != 0)
        CoRevokeClassObject(m_addressCookie);
}

uint16_t HostPort(IDirectPlay8Peer* peer)
{
    // Another implementation, or null, casts to null and gives 0, the same as a peer that does not
    // host.
    auto* loop = dynamic_cast<LoopPeer*>(peer);
    return loop != nullptr ? loop->hostPort() : 0;
}

void AddHostOfAnotherProcess(uint16_t port)
{
    std::lock_guard<std::mutex> hosts(s_hostsLock);
    // 0 is what HostPort gives for a peer that does not host, so passing that on adds nothing.
    if (port != 0)
        s_otherProcessHosts.insert(port);
}

void ForgetHostsOfOtherProcesses()
{
    std::lock_guard<std::mutex> hosts(s_hostsLock);
    s_otherProcessHosts.clear();
}

// Includes resends, acknowledgements and datagrams lost on purpose, so it is not the number of
// application messages.
uint32_t DatagramsSent() { return s_sent; }
uint32_t DatagramsHeldBack() { return s_heldBack; }
uint32_t EnumResponsesSent() { return s_enumResponses; }
uint32_t EnumQueriesReceived() { return s_enumQueries; }
void CutNamesAtBuffer(bool cut) { s_cutNames = cut; }

void LoseOneIn(uint32_t oneIn)
{
    // Seeding with the rate starts the draw alike each time the same rate is set; which datagrams
    // it hits still depends on the order in which the threads send. 0 ends the loss, and
    // DatagramsLost() keeps its total.
    std::lock_guard<std::mutex> loss(s_lossLock);
    s_lossDraw.seed(oneIn);
    s_loseOneIn = oneIn;
}
uint32_t DatagramsLost() { return s_lost; }
uint32_t Unacknowledged()
{
    // The two counts are read separately while other threads may be changing them, so the sum is
    // kept from going below 0 before it becomes unsigned. At 0 the guaranteed sends have been
    // acknowledged or given up with their link; keep-alives count too while they wait.
    return static_cast<uint32_t>(std::max<int64_t>(s_heldNow.load() + s_unacknowledged.load(), 0));
}

bool Freeze(uint32_t localPlayer)
{
    std::lock_guard<std::mutex> lock(s_frozenLock);
    // Finds a player from the time it has joined until its peer closes. Any other id, such as a
    // player of another process, gives false.
    const auto it = s_localPorts.find(localPlayer);
    if (it == s_localPorts.end())
        return false;
    s_frozen.insert(it->second);
    return true;
}

void ThawAll()
{
    // Thawed peers send and receive again, but one frozen for longer than kDeadAfter may have been
    // dropped by the others meanwhile, and this does not bring it back.
    std::lock_guard<std::mutex> lock(s_frozenLock);
    s_frozen.clear();
}

}  // namespace LoopbackDirectPlay
