/*
 * Finds sessions on the local network, reports them as lobby messages, and publishes the details
 * of a hosted session. UpdateSessionList merges the finder's answers into m_entries and queues
 * announcements, which NextMessage hands out one at a time; SessionGetDescription answers from the
 * same entries. Joining or hosting stops the listing until SessionList creates a finder again.
 * SessionChangeSettings writes the EnumInfo block that SessionGetDescription decodes from a
 * session's answer.
 */
#include "Source/Engine/FrontEnd/LobbyLAN.h"

#include <cstdio>
#include <cstring>

#include "Source/Engine/Menus/Multiplayer/MultiplayerConnect.h"
#include "Source/NetworkSession/source/DP8Session.h"
#include "Source/NetworkSession/source/Session.h"
#include "VRK3/Public/Emu/Win/VRK.MMSystem.h"

namespace {

// The session layer's enumerator as a finder.
class EnumeratorFinder : public LobbyLAN::Finder {
public:
    explicit EnumeratorFinder(std::unique_ptr<Net::SessionEnumerator> enumerator) : m_enumerator(std::move(enumerator)) {}
    void GetSessionList(std::vector<Net::DP8SessionInfo>& sessions) const override
    {
        m_enumerator->GetSessionList(std::back_inserter(sessions));
    }

private:
    std::unique_ptr<Net::SessionEnumerator> m_enumerator;
};

std::unique_ptr<LobbyLAN::Finder> EnumerateLAN()
{
    std::unique_ptr<Net::SessionEnumerator> enumerator = MultiplayerConnect::EnumSession();
    if (enumerator == nullptr)
        return nullptr;
    return std::make_unique<EnumeratorFinder>(std::move(enumerator));
}

uint8_t CountByte(const LobbySessionDesc& description, const char* name)
{
    int value = 0;
    description.FindIntParam(name, value);
    // Only the low 8 bits are kept: 300 would become 44.
    return static_cast<uint8_t>(value);
}

}  // namespace

// Each character takes 32 bits, whatever the width of wchar_t. A text that fills the field is cut
// at its length and has no terminating zero, so GetText also stops at the length.
void EnumInfo::PutText(uint32_t* field, size_t length, const wchar_t* text)
{
    std::memset(field, 0, length * sizeof(uint32_t));
    for (size_t i = 0; text != nullptr && i < length && text[i] != L'\0'; ++i)
        field[i] = static_cast<uint32_t>(text[i]);
}

std::wstring EnumInfo::GetText(const uint32_t* field, size_t length)
{
    std::wstring text;
    for (size_t i = 0; i < length && field[i] != 0; ++i)
        text.push_back(static_cast<wchar_t>(field[i]));
    return text;
}

// timeGetTime counts milliseconds in 32 bits and starts again from 0 after about 49.7 days, so a
// stored time can be later than now; UpdateSessionList tests for that.
LobbyLAN::LobbyLAN() : LobbyLAN(EnumerateLAN, [] { return static_cast<uint64_t>(timeGetTime()); }) {}

LobbyLAN::LobbyLAN(FinderSource source, Clock clock) : m_source(std::move(source)), m_clock(std::move(clock))
{
    // Calls the member because the parameter has been moved from. The search starts here, without
    // waiting for SessionList.
    m_finder = m_source();
}

LobbyLAN::~LobbyLAN() = default;

uint64_t LobbyLAN::SessionId(const Net::DP8SessionInfo& info)
{
    const GUID instance = info.GetGUIDInstance();
    uint8_t bytes[16];
    static_assert(sizeof(GUID) == 16, "an instance id is 16 bytes");
    std::memcpy(bytes, &instance, 16);
    uint64_t id = 0;
    // Only the second half of the GUID is used: byte 8 becomes the lowest byte of the id and byte
    // 15 the highest.
    for (int i = 0; i < 8; ++i)
        id |= static_cast<uint64_t>(bytes[8 + i]) << (8 * i);
    return id;
}

bool LobbyLAN::NextMessage(BufferMessage& message)
{
    if (m_queue.empty()) {
        message = BufferMessage();
        return false;
    }
    message = std::move(m_queue.front());
    m_queue.pop_front();
    return true;
}

void LobbyLAN::SessionList(bool, int)
{
    // Both arguments are ignored. A running finder is kept, and a new one is made only after
    // StopListing or when the source gave none before.
    if (m_finder == nullptr)
        m_finder = m_source();
}

void LobbyLAN::StopListing()
{
    m_finder.reset();
    // Messages already queued stay, but a SessionAdded among them finds no description any more,
    // and Lobby::Deliver drops it.
    m_entries.clear();
    m_lastRestart = 0;
}

void LobbyLAN::SessionJoin(const wchar_t*) { StopListing(); }

void LobbyLAN::SessionHost(const LobbySessionDesc& description, Net::Session* session)
{
    StopListing();
    SessionChangeSettings(description, session);
}

void LobbyLAN::UpdateSessionList()
{
    const uint64_t now = m_clock();
    if (m_finder == nullptr)
        return;
    std::vector<Net::DP8SessionInfo> found;
    m_finder->GetSessionList(found);
    for (const Net::DP8SessionInfo& info : found) {
        const uint64_t id = SessionId(info);
        Entry* entry = nullptr;
        for (Entry& e : m_entries)
            if (SessionId(e.info) == id) {
                entry = &e;
                break;
            }
        // A known session is updated in place, which keeps its lastAnnounced; a new entry for each
        // answer would announce it on every pass.
        if (entry != nullptr) {
            entry->info = info;
            entry->lastSeen = now;
        } else {
            Entry fresh;
            fresh.lastSeen = now;
            fresh.info = info;
            m_entries.push_back(std::move(fresh));
        }
    }
    // Sessions that stopped answering go without a message: the screens drop rows that are not
    // refreshed.
    std::vector<Entry> kept;
    // A session seen at 10000 is still kept at 13999 and goes at 14000. Those found in this pass
    // have lastSeen equal to now and stay.
    for (Entry& e : m_entries)
        if (e.lastSeen <= now && now - e.lastSeen < 4000)
            kept.push_back(std::move(e));
    m_entries = std::move(kept);
    for (Entry& e : m_entries) {
        // Repeats the announcement while the session keeps answering: announced at 10000, it is
        // due again at 12001, not at 12000.
        if (e.lastAnnounced == 0 || e.lastAnnounced > now || now - e.lastAnnounced > 2000) {
            e.lastAnnounced = now;
            const uint64_t id = SessionId(e.info);
            m_queue.push_back(BufferMessage::WithId(BufferMessage::SessionAdded, id));
            m_queue.push_back(BufferMessage::WithId(BufferMessage::SessionUpdated, id));
        }
    }
    if (m_lastRestart > now || now - m_lastRestart >= 8001) {
        m_lastRestart = now;
        // Destroys the old finder before the source makes the next one; the assignment alone would
        // have both alive for a moment. If the source returns null, updates do nothing until
        // SessionList tries again.
        m_finder.reset();
        m_finder = m_source();
    }
}

void LobbyLAN::SessionChangeSettings(const LobbySessionDesc& description, Net::Session* session)
{
    if (session == nullptr)
        return;
    // Zeroed first, so no stray memory goes out in fields that are not set below.
    EnumInfo info{};
    EnumInfo::PutText(info.map, 64, description.FindParam("map"));
    EnumInfo::PutText(info.gameMode, 32, description.FindParam("gamemode"));
    EnumInfo::PutText(info.password, 256, description.FindParam("passwordtxt"));
    info.versionMajor = 2;
    info.versionMinor = 1;
    info.maxPlayers = CountByte(description, "maxplayers");
    info.currentPlayers = CountByte(description, "numplayers");
    session->SetEnumResponseData(info);
    session->SetVisible(true);
}

bool LobbyLAN::SessionGetDescription(unsigned long long id, LobbySessionDesc& description) const
{
    const Entry* entry = nullptr;
    for (const Entry& e : m_entries)
        if (SessionId(e.info) == id) {
            entry = &e;
            break;
        }
    // An unknown id leaves the caller's description untouched; it is cleared only once an entry is
    // found.
    if (entry == nullptr)
        return false;
    description.Clear();
    std::wstring url;
    uint16_t port = 0;
    if (!entry->info.hostAddress.GetURL(url, port)) {
        url = L"Unknown";
        port = 0;
    }
    const Net::DP8SessionInfo& info = entry->info;
    description.SetParam("url", url.c_str());
    description.SetParam("port", static_cast<int>(port));
    description.SetParam("name", info.sessionName.c_str());
    description.SetParam("password", info.hasPassword ? 1 : 0);
    description.SetParam("numplayers", static_cast<int>(info.currentPlayers));
    description.SetParam("maxplayers", static_cast<int>(info.maxPlayers));
    description.SetParam("ping", static_cast<int>(info.roundTripMs));
    // An int parameter holds just the low 32 bits of the id; the full one is the argument itself.
    description.SetParam("id", static_cast<int>(static_cast<uint32_t>(id)));
    // Only an answer of exactly this size is decoded, and its player counts then replace those set
    // above. Any other answer leaves map, mode and version unset. The bytes are copied out because
    // the vector's data need not be aligned for the struct.
    if (info.responseData.size() == EnumInfo::kSize) {
        EnumInfo answer;
        std::memcpy(&answer, info.responseData.data(), EnumInfo::kSize);
        description.SetParam("map", EnumInfo::GetText(answer.map, 64).c_str());
        description.SetParam("gamemode", EnumInfo::GetText(answer.gameMode, 32).c_str());
        description.SetParam("passwordtxt", EnumInfo::GetText(answer.password, 256).c_str());
        description.SetParam("numplayers", static_cast<int>(answer.currentPlayers));
        description.SetParam("maxplayers", static_cast<int>(answer.maxPlayers));
        wchar_t version[16];
        std::swprintf(version, 16, L"%d.%d", answer.versionMajor, answer.versionMinor);
        description.SetParam("version", version);
    }
    return true;
}
