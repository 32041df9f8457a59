/*
 * Finds games on the local network and describes the hosted one to others. A lister wraps the
 * session layer's enumerator; when its count differs from the stored list, Think copies the list
 * and queues messages whose ids are positions in m_sessions. GetMessage hands those out, and
 * SessionGetDescription turns an id back into a description. Map, mode, version and player counts
 * travel in a fixed-size EnumInfo record, which the host attaches to its session and the finder
 * decodes.
 */
#include "Source/Engine/FrontEnd/LobbyLAN.h"

#include <cstdio>
#include <iterator>

#include "Source/Engine/Menus/Multiplayer/MultiplayerConnect.h"
#include "Source/NetworkSession/source/Session.h"
#include "Source/NetworkSession/source/SessionEnumerator.h"

namespace {

// The session layer's enumerator, read under its lock.
class EnumeratorLister : public LobbyLAN::Lister {
public:
    explicit EnumeratorLister(std::unique_ptr<Net::SessionEnumerator> enumerator) : m_enumerator(std::move(enumerator)) {}

    // Takes no copy of the list: the output iterator below throws each entry away and adds one.
    size_t Count() const override
    {
        // Counts through the copying read, which holds the lock for the whole list.
        struct Counter {
            // A pointer, because the iterator may be copied while the list is written; all copies
            // then add to the same total.
            size_t* count;
            Counter& operator*() { return *this; }
            // Counting happens in the assignment alone, so the increments can do nothing and each
            // entry is counted once.
            Counter& operator=(const Net::SessionInfo&)
            {
                ++*count;
                return *this;
            }
            Counter& operator++() { return *this; }
            Counter operator++(int) { return *this; }
        };
        size_t count = 0;
        m_enumerator->GetSessionList(Counter{&count});
        return count;
    }
    // Appends to sessions without clearing it, so a caller wanting just the current list passes an
    // empty vector.
    void GetSessionList(std::vector<Net::SessionInfo>& sessions) const override
    {
        m_enumerator->GetSessionList(std::back_inserter(sessions));
    }

private:
    std::unique_ptr<Net::SessionEnumerator> m_enumerator;
};

// Gives null when no enumeration could be started; Think and UpdateSessionList then do nothing.
std::unique_ptr<LobbyLAN::Lister> EnumerateLAN()
{
    std::unique_ptr<Net::SessionEnumerator> enumerator = MultiplayerConnect::EnumSession();
    if (enumerator == nullptr)
        return nullptr;
    return std::make_unique<EnumeratorLister>(std::move(enumerator));
}

// Lowest byte first. The buffer is not grown: at + 4 must lie within it.
void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

// Each character takes four bytes, so "AB" at 0 fills bytes 0 to 7. Nothing is written after the
// text; the end mark is the zero fill Encode starts with, and a text of full length has none.
void PutText(std::vector<uint8_t>& out, size_t at, size_t length, const std::wstring& text)
{
    for (size_t i = 0; i < length && i < text.size() && text[i] != L'\0'; ++i)
        PutU32(out, at + 4 * i, static_cast<uint32_t>(text[i]));
}

// Stops at the first zero unit or after length units, so a text without an end mark is still
// bounded. The caller must have checked that bytes holds 4 * length bytes from at.
std::wstring GetText(const std::vector<uint8_t>& bytes, size_t at, size_t length)
{
    std::wstring text;
    for (size_t i = 0; i < length; ++i) {
        uint32_t unit = 0;
        for (int b = 0; b < 4; ++b)
            unit |= static_cast<uint32_t>(bytes[at + 4 * i + static_cast<size_t>(b)]) << (8 * b);
        if (unit == 0)
            break;
        // A peer's text may hold anything: what is no Unicode scalar value is shown as the
        // replacement character.
        if (unit > 0x10FFFF || (unit >= 0xD800 && unit <= 0xDFFF))
            unit = 0xFFFD;
        text.push_back(static_cast<wchar_t>(unit));
    }
    return text;
}

// Gives 0 when FindIntParam writes no value. One byte is kept, so counts up to 255 pass unchanged.
uint8_t CountByte(const LobbySessionDesc& description, const char* name)
{
    int value = 0;
    description.FindIntParam(name, value);
    return static_cast<uint8_t>(value);
}

}  // namespace

// The offsets are the wire layout and must match Decode: map from 0, mode from 256, then four
// single bytes from 384. With four bytes a character that leaves room for 64 characters of map and
// 32 of mode.
std::vector<uint8_t> EnumInfo::Encode() const
{
    std::vector<uint8_t> bytes(kSize, 0);
    PutText(bytes, 0, kMapLength, map);
    PutText(bytes, 256, kModeLength, gameMode);
    bytes[384] = versionMajor;
    bytes[385] = versionMinor;
    bytes[386] = currentPlayers;
    bytes[387] = maxPlayers;
    return bytes;
}

bool EnumInfo::Decode(const std::vector<uint8_t>& bytes, EnumInfo& info)
{
    // The data comes from another machine; the fixed offsets below rely on this exact size. On
    // false, info is unchanged.
    if (bytes.size() != kSize)
        return false;
    info.map = GetText(bytes, 0, kMapLength);
    info.gameMode = GetText(bytes, 256, kModeLength);
    info.versionMajor = bytes[384];
    info.versionMinor = bytes[385];
    info.currentPlayers = bytes[386];
    info.maxPlayers = bytes[387];
    return true;
}

LobbyLAN::LobbyLAN() : LobbyLAN(EnumerateLAN) {}

// Looking for sessions starts with construction; the source is kept so that SessionList can start
// afresh.
LobbyLAN::LobbyLAN(ListerSource source) : m_source(std::move(source)) { m_lister = m_source(); }

LobbyLAN::~LobbyLAN() = default;

// Only the number of sessions is compared, so the full copy is made just when it differs.
void LobbyLAN::Think()
{
    if (m_lister != nullptr && m_lister->Count() != m_sessions.size())
        UpdateSessionList();
}

void LobbyLAN::UpdateSessionList()
{
    if (m_lister == nullptr)
        return;
    const size_t before = m_sessions.size();
    std::vector<Net::SessionInfo> found;
    m_lister->GetSessionList(found);
    m_sessions = std::move(found);
    // Only positions past the former count are announced: growing from 2 to 4 queues added and
    // updated for id 2, then both for id 3.
    for (size_t i = before; i < m_sessions.size(); ++i) {
        m_queue.push_back(BufferMessage::WithId(BufferMessage::SessionAdded, static_cast<uint32_t>(i)));
        m_queue.push_back(BufferMessage::WithId(BufferMessage::SessionUpdated, static_cast<uint32_t>(i)));
    }
}

bool LobbyLAN::GetMessage(BufferMessage& message)
{
    if (m_queue.empty()) {
        // Clears what the caller's reused message held from the call before.
        message = BufferMessage();
        return false;
    }
    message = std::move(m_queue.front());
    m_queue.pop_front();
    return true;
}

// Begins a new search. With the stored list empty, the sessions found are announced again from id
// 0.
void LobbyLAN::SessionList()
{
    m_sessions.clear();
    // Destroys the old lister before the source makes a new one; the assignment alone would have
    // both alive for a moment.
    m_lister.reset();
    m_lister = m_source();
}

void LobbyLAN::SessionListStop()
{
    m_lister.reset();
    m_sessions.clear();
}

// The search ends before hosting starts, even when session is null and there is nothing to
// publish.
void LobbyLAN::SessionHost(const LobbySessionDesc& description, Net::Session* session)
{
    SessionListStop();
    SessionChangeSettings(description, session);
}

void LobbyLAN::SessionChangeSettings(const LobbySessionDesc& description, Net::Session* session)
{
    if (session == nullptr)
        return;
    EnumInfo info;
    const wchar_t* map = description.FindParam("map");
    const wchar_t* mode = description.FindParam("gamemode");
    info.map = map != nullptr ? map : L"";
    info.gameMode = mode != nullptr ? mode : L"";
    info.currentPlayers = CountByte(description, "numplayers");
    info.maxPlayers = CountByte(description, "maxplayers");
    const std::vector<uint8_t> bytes = info.Encode();
    // The data is attached before the session is made visible, so this call does not expose it
    // without its map and mode.
    session->SetEnumResponseData(bytes.data(), static_cast<uint32_t>(bytes.size()));
    session->SetVisible(true);
}

bool LobbyLAN::SessionGetDescription(unsigned long long id, LobbySessionDesc& description)
{
    // Ids are positions in the current list: once it is cleared, each id is refused until a new
    // search fills it.
    if ((id >> 32) != 0 || id >= m_sessions.size())
        return false;
    const Net::SessionInfo& info = m_sessions[static_cast<size_t>(id)];
    description.Clear();
    std::wstring url;
    uint16_t port = 0;
    if (!info.hostAddress.GetURL(url, port)) {
        // Both values are set again, in case the failed call wrote one of them.
        url = L"Unknown";
        port = 0;
    }
    description.SetParam("url", url.c_str());
    description.SetParam("port", static_cast<int>(port));
    description.SetParam("name", info.sessionName.c_str());
    description.SetParam("password", info.hasPassword ? 1 : 0);
    description.SetParam("numplayers", static_cast<int>(info.currentPlayers));
    description.SetParam("maxplayers", static_cast<int>(info.maxPlayers));
    description.SetParam("ping", static_cast<int>(info.roundTripMs));
    description.SetParam("id", static_cast<int>(id));
    EnumInfo answer;
    // The host's own record comes last and sets the player counts again. If it does not decode,
    // the counts above stand and map, gamemode and version are not set.
    if (EnumInfo::Decode(info.responseData, answer)) {
        description.SetParam("map", answer.map.c_str());
        description.SetParam("gamemode", answer.gameMode.c_str());
        description.SetParam("numplayers", static_cast<int>(answer.currentPlayers));
        description.SetParam("maxplayers", static_cast<int>(answer.maxPlayers));
        // Both parts come from single bytes, so the longest text is "255.255", seven characters
        // and the end mark.
        wchar_t version[16];
        std::swprintf(version, 16, L"%d.%d", answer.versionMajor, answer.versionMinor);
        description.SetParam("version", version);
    }
    return true;
}
