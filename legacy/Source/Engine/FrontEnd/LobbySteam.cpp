/*
 * Every lobby call is passed on to one SteamPeer, with texts turned from wide to UTF-8 on the way
 * out and back on the way in. Hosting and settings changes share one conversion of the description
 * into Steam parameters, and SessionGetDescription does the reverse for a listed lobby. Events run
 * the other way: the peer calls Dispatch, which converts the texts and calls the application's
 * lobby at once if there is one. The peer and the chat status live in Data, created in the
 * constructor before the peer is given the dispatcher's address.
 */
#include "Source/Engine/FrontEnd/LobbySteam.h"

#include <cstring>

#include "Source/Engine/FrontEnd/Lobby.h"
#include "src/Shared/Cross/Localizer/Localizer.h"

// Defined here and only declared in the header, so this state can change without touching the
// class's users.
struct LobbySteam::Data {
    std::unique_ptr<SteamPeer> peer;
    // 2 not connected, 1 connected.
    int chatStatus = 2;
};

namespace LobbySteamText {

namespace {

constexpr wchar_t kReplacement = 0xFFFD;
constexpr size_t kOptionPartLength = 255;

// The excluded range D800 to DFFF holds the UTF-16 surrogates, which UTF-8 may not encode.
bool IsScalar(uint32_t code) { return code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF); }

// The UTF-8 form of one scalar value.
size_t EncodeOne(uint32_t code, char out[4])
{
    // The caller must pass a scalar value, as no range is checked here. The lead byte carries the
    // high bits and each following byte six more: U+20AC takes the three-byte branch and gives E2
    // (0xE0 | 2), 82 (0x80 | 2) and AC (0x80 | 0x2C).
    if (code < 0x80) {
        out[0] = static_cast<char>(code);
        return 1;
    }
    if (code < 0x800) {
        out[0] = static_cast<char>(0xC0 | (code >> 6));
        out[1] = static_cast<char>(0x80 | (code & 0x3F));
        return 2;
    }
    if (code < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (code >> 12));
        out[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (code & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (code >> 18));
    out[1] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (code & 0x3F));
    return 4;
}

// One character of UTF-8 from `text` (not at its end); how many bytes it took.
size_t DecodeOne(const unsigned char* text, uint32_t& code)
{
    const unsigned char lead = text[0];
    size_t length = 0;
    uint32_t minimum = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    // Leads C0 and C1 could only start overlong forms and F5 upwards would pass U+10FFFF, so they
    // fall to the last branch with the stray continuation bytes: one byte consumed, one U+FFFD.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        minimum = 0x10000;
    } else {
        code = kReplacement;
        return 1;
    }
    // Bytes are read one at a time and the loop stops at the first that is no continuation, so it
    // never reads past the terminator. For E2 82 41 it returns 2 with U+FFFD, and the 41 is then
    // decoded as an ordinary "A".
    for (size_t i = 1; i < length; ++i) {
        // A missing continuation (the terminator included) ends the bad sequence before it.
        if ((text[i] & 0xC0) != 0x80) {
            code = kReplacement;
            return i;
        }
        code = (code << 6) | (text[i] & 0x3F);
    }
    // The minimum catches overlong forms the lead test lets through: E0 80 80 yields 0, below
    // 0x800. IsScalar catches encoded surrogates such as ED A0 80 (D800) and values above 10FFFF
    // such as F4 90 80 80. The whole sequence is consumed for one U+FFFD.
    if (code < minimum || !IsScalar(code))
        code = kReplacement;
    return length;
}

}  // namespace

// Null gives an empty string, as does an empty text, so callers may pass a null text straight in.
std::string StringQV2ToSteam(const wchar_t* text)
{
    std::string out;
    for (const wchar_t* c = text; c != nullptr && *c != L'\0'; ++c) {
        uint32_t code = static_cast<uint32_t>(*c);
        if (!IsScalar(code))
            code = kReplacement;
        char bytes[4];
        // The replacement is made before the length is known because U+FFFD itself takes three
        // bytes of the room left. With 1022 bytes held, a two-byte character would make 1024,
        // above 1023, and ends the text.
        const size_t length = EncodeOne(code, bytes);
        // A character that does not fit whole is left out with the rest.
        if (out.size() + length > kBufferSize - 1)
            break;
        out.append(bytes, length);
    }
    return out;
}

std::wstring StringSteamToQV2(const char* text)
{
    std::wstring out;
    if (text == nullptr)
        return out;
    const auto* at = reinterpret_cast<const unsigned char*>(text);
    // DecodeOne consumes at least one byte, so the loop always advances. The limit counts wide
    // characters, not UTF-8 bytes.
    while (*at != 0 && out.size() < kBufferSize - 1) {
        uint32_t code = 0;
        at += DecodeOne(at, code);
        out.push_back(static_cast<wchar_t>(code));
    }
    return out;
}

std::wstring StringSteamToQV2(const std::string& text) { return StringSteamToQV2(text.c_str()); }

void ConvertDescToSteamDesc(const LobbySessionDesc& description, SteamLobbySessionDesc& steamDescription)
{
    // The target is emptied first, so parameters from an earlier description cannot linger in what
    // gets published.
    steamDescription.Clear();
    for (unsigned long i = 0; i < description.GetParamCount(); ++i) {
        const char* name = description.GetName(i);
        const wchar_t* value = description.GetValue(i);
        if (name == nullptr || name[0] == '\0' || value == nullptr)
            continue;
        // Peers read the option's name alone here: the value stays unpublished.
        if (std::strncmp(name, "opt_", 4) == 0)
            steamDescription.SetParam("CK_GameTypeOption", name);
        else
            steamDescription.SetParam(name, StringQV2ToSteam(value).c_str());
    }
}

void SteamSplitCombinedOption(const std::wstring& combined, std::string& name, std::wstring& value)
{
    // Only the first bar splits: "opt_a|5|6" gives the name "opt_a" and the value "5|6". Without a
    // bar find returns npos and substr(0, npos) keeps the whole text. A bar at the very end is
    // fine too, since substr at the string's size is empty.
    const size_t bar = combined.find(L'|');
    const std::wstring wideName = combined.substr(0, bar).substr(0, kOptionPartLength);
    value = bar == std::wstring::npos ? std::wstring() : combined.substr(bar + 1).substr(0, kOptionPartLength);
    name = StringQV2ToSteam(wideName.c_str());
}

}  // namespace LobbySteamText

using LobbySteamText::StringQV2ToSteam;
using LobbySteamText::StringSteamToQV2;

void LobbySteam::Dispatch::OnServerAdded(unsigned long long lobby)
{
    if (Lobby* theLobby = ApplicationLobby())
        theLobby->SessionUpdated(lobby);
}

void LobbySteam::Dispatch::OnServerUpdated(unsigned long long lobby)
{
    if (Lobby* theLobby = ApplicationLobby())
        theLobby->SessionUpdated(lobby);
}

void LobbySteam::Dispatch::OnChat(SteamLobbyChatType type, const char* from, const char* text)
{
    // The peer's UTF-8 pointers are turned into local wide strings, which stay alive until
    // ChatReceiveMessage returns. Kind 1 is passed as a whisper and any other value as channel
    // talk.
    const std::wstring sender = StringSteamToQV2(from);
    const std::wstring line = StringSteamToQV2(text);
    if (Lobby* theLobby = ApplicationLobby())
        theLobby->ChatReceiveMessage(static_cast<int>(type) == 1 ? LobbyChat_Whisper : LobbyChat_Channel, sender.c_str(),
                                     line.c_str());
}

// The header declares m_dispatch before m_data and members are destroyed in reverse, so the peer
// goes first and the dispatcher it points to outlives it. Swapping the two declarations would
// break that.
LobbySteam::LobbySteam() : m_dispatch(*this), m_data(std::make_unique<Data>())
{
    m_data->peer = std::make_unique<SteamPeer>();
    m_data->peer->Initialize(nullptr, nullptr, &m_dispatch);
}

// Defaulted here, where Data is complete: unique_ptr cannot delete a type that is only declared.
LobbySteam::~LobbySteam() = default;

const SteamPeer* LobbySteam::Peer() const { return m_data->peer.get(); }

// Clearing the message to type 0 keeps a caller that reuses its buffer from seeing an old message
// again.
bool LobbySteam::GetMessage(BufferMessage& message)
{
    message = BufferMessage();
    return false;
}

void LobbySteam::SessionList()
{
    if (m_data->peer != nullptr)
        m_data->peer->SessionGetList();
}

void LobbySteam::SessionListStop()
{
    if (m_data->peer != nullptr)
        m_data->peer->SessionGetListStop();
}

void LobbySteam::SessionJoin(const wchar_t* text)
{
    if (m_data->peer != nullptr)
        m_data->peer->SessionJoin(StringQV2ToSteam(text).c_str());
}

// The session is ignored: what goes to Steam comes from the description alone.
void LobbySteam::SessionHost(const LobbySessionDesc& description, Net::Session*)
{
    if (m_data->peer == nullptr)
        return;
    SteamLobbySessionDesc steam;
    LobbySteamText::ConvertDescToSteamDesc(description, steam);
    m_data->peer->SessionHost(steam);
}

void LobbySteam::SessionChangeSettings(const LobbySessionDesc& description, Net::Session*)
{
    if (m_data->peer == nullptr)
        return;
    SteamLobbySessionDesc steam;
    LobbySteamText::ConvertDescToSteamDesc(description, steam);
    m_data->peer->SessionChangeSettings(steam);
}

void LobbySteam::SessionCancel()
{
    if (m_data->peer != nullptr)
        m_data->peer->SessionCancel();
}

void LobbySteam::SessionStarted()
{
    if (m_data->peer != nullptr)
        m_data->peer->SessionStart();
}

bool LobbySteam::SessionUpdate(unsigned long long id) { return m_data->peer != nullptr && m_data->peer->SessionUpdate(id); }

// The caller's description is cleared only after the peer has found the lobby, so on a false
// answer it keeps its old contents.
bool LobbySteam::SessionGetDescription(unsigned long long id, LobbySessionDesc& description)
{
    SteamLobbySessionDesc steam;
    if (m_data->peer == nullptr || !m_data->peer->SessionGetDesc(id, steam))
        return false;
    description.Clear();
    for (unsigned long i = 0; i < steam.GetParamCount(); ++i) {
        const char* name = steam.GetName(i);
        const char* value = steam.GetValue(i);
        if (name == nullptr || name[0] == '\0' || value == nullptr)
            continue;
        // Comparing 17 characters covers the whole key, so any name that merely starts with it is
        // taken as an option too. The value "opt_a", as ConvertDescToSteamDesc writes it, has no
        // bar and becomes a parameter "opt_a" with an empty value; "opt_a|5" would give it the
        // value "5".
        if (std::strncmp(name, "CK_GameTypeOption", 17) == 0) {
            std::string optionName;
            std::wstring optionValue;
            LobbySteamText::SteamSplitCombinedOption(StringSteamToQV2(value), optionName, optionValue);
            description.SetParam(optionName.c_str(), optionValue.c_str());
        } else {
            description.SetParam(name, StringSteamToQV2(value).c_str());
        }
    }
    return true;
}

void LobbySteam::PlayerUpdateList()
{
    if (m_data->peer != nullptr)
        m_data->peer->PlayerUpdateList();
}

void LobbySteam::PlayerGetList(std::vector<std::wstring>& names)
{
    // Cleared before the peer is checked, so without one the caller gets an empty list and not
    // stale names.
    names.clear();
    if (m_data->peer == nullptr)
        return;
    std::vector<std::string> members;
    m_data->peer->PlayerGetList(members);
    for (const std::string& member : members)
        names.push_back(StringSteamToQV2(member));
}

bool LobbySteam::PlayerGetDescription(const wchar_t* name, LobbyPlayerDesc& description)
{
    if (m_data->peer == nullptr)
        return false;
    SteamLobbyPlayerDesc found;
    if (!m_data->peer->PlayerGetDesc(StringQV2ToSteam(name).c_str(), found))
        return false;
    // The fields are written only after a successful lookup; on false the caller's description is
    // untouched.
    description.name = StringSteamToQV2(found.name);
    description.secondText = StringSteamToQV2(found.secondName);
    description.status = found.flag ? 1 : 0;
    return true;
}

void LobbySteam::PlayerGetName(std::wstring& name)
{
    if (m_data->peer != nullptr) {
        name = StringSteamToQV2(m_data->peer->PlayerGetName());
        return;
    }
    // Without a peer the name is a localised text. The zeroed buffer reads as an empty name if
    // nothing is written to it.
    wchar_t text[256] = {};
    Localizer::ConvertLocIDToLocalized(2564, text, 256);
    name = text;
}

void LobbySteam::PlayerSetPlaying(bool playing)
{
    if (m_data->peer != nullptr)
        m_data->peer->PlayerSetPlaying(playing);
}

int LobbySteam::ChatGetStatus() { return m_data->chatStatus; }

void LobbySteam::ChatConnect(const char* name)
{
    if (m_data->peer != nullptr)
        m_data->peer->ChatConnect(name);
    m_data->chatStatus = 1;
}

void LobbySteam::ChatDisconnect()
{
    if (m_data->peer != nullptr)
        m_data->peer->ChatDisconnect();
}

void LobbySteam::ChatSend(LobbyChatType, const wchar_t*, const wchar_t* text)
{
    // The line goes to every member of the hosted lobby: the kind and the recipient stay here.
    if (m_data->peer == nullptr)
        return;
    const std::string line = StringQV2ToSteam(text);
    // SteamMatchmaking() is null while the Steam API is not initialised, and the line is then
    // dropped. The size includes the terminator, so receivers get a complete C string; with the
    // 1023-byte cut, a message is at most 1024 bytes.
    if (ISteamMatchmaking* matchmaking = SteamMatchmaking())
        matchmaking->SendLobbyChatMsg(CSteamID(m_data->peer->GetLobbyID()), line.c_str(), static_cast<int>(line.size() + 1));
}

// Without a peer this is 0, the same answer as on a LAN.
unsigned long long LobbySteam::GetLobbyID() { return m_data->peer != nullptr ? m_data->peer->GetLobbyID() : 0; }
