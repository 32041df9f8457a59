/*
 * Hosts and joins network sessions for the multiplayer menus. HostServer makes a session in one
 * call, while a ConnectionAgent is a state machine whose owner calls Update until it returns true
 * and then takes the session with GetResult, which is null after a failure or a cancel. Both sides
 * build the same kind of authentication record from the build and the mounted archives, and both
 * pick the application id by whether the lobby has a network. Sessions come from replaceable maker
 * functions, and a Net exception thrown while one is being made ends in a message box.
 */
#include "Source/Engine/Menus/Multiplayer/MultiplayerConnect.h"

#include <strings.h>

#include <cwctype>
#include <string>
#include <vector>

#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/Engine/Menus/ErrorMessage.h"
#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/Engine/Menus/Multiplayer/ConnectionAgent.h"
#include "Source/Engine/Network/ChatMsg.h"
#include "Source/FileIO/Archive.h"
#include "Source/FileIO/ArchiveManager.h"
#include "Source/NetworkSession/source/NetAddress.h"
#include "Source/NetworkSession/source/NetException.h"
#include "Source/NetworkSession/source/Session.h"
#include "Source/Platform/CmdLine.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"

namespace {

// The project's own identifiers (random, fixed once): every peer of the program uses them.
constexpr GUID kLobbyApplication = {0x5C3A9E71, 0x2B4D, 0x4F86, {0x9A, 0x17, 0xE2, 0x6B, 0x40, 0xD8, 0x93, 0x01}};
// Differs from the lobby id in the last byte only, which is enough to make lobby and direct
// sessions two distinct applications.
constexpr GUID kDirectApplication = {0x5C3A9E71, 0x2B4D, 0x4F86, {0x9A, 0x17, 0xE2, 0x6B, 0x40, 0xD8, 0x93, 0x02}};

// Message boxes of the connection: the accept button and the text.
constexpr unsigned int kConnectionMessageStyle = UI::ErrorMessage::BTN_Accept | UI::ErrorMessage::BTN_Text;
constexpr size_t kMostPasswordCharacters = 255;
constexpr uint32_t kMostPlayers = 6;

// The bound is written as i + n because size() - n would wrap around for a text shorter than the
// part. With "rules" and "GameRules", 0 + 9 <= 5 fails at once and the answer is false.
bool NameContainsNoCase(const std::string& text, const char* part)
{
    const size_t n = std::char_traits<char>::length(part);
    for (size_t i = 0; i + n <= text.size(); ++i)
        if (strncasecmp(text.c_str() + i, part, n) == 0)
            return true;
    return false;
}

std::vector<MultiplayerConnect::ArchiveTable> ArchiveTablesOf(const Archive& archive)
{
    std::vector<MultiplayerConnect::ArchiveTable> tables;
    for (auto toc = archive.TOC_begin(); toc != archive.TOC_end(); ++toc) {
        const char* name = (*toc).GetTOCName();
        const char* alias = (*toc).GetTOCAlias();
        // Null becomes an empty string here, since a std::string must not be built from a null
        // pointer.
        tables.push_back({name != nullptr ? name : "", alias != nullptr ? alias : ""});
    }
    return tables;
}

// The record host and joiner compare: the build digest with the version text, then every
// mounted archive's digest with its interface name, in the manager's order, unless left out.
void FillAuthentication(Net::Authentication& authentication)
{
    // Static, so the build's authenticator is constructed once, on the first call, and serves both
    // hosting and joining afterwards.
    static const Authenticator build;
    unsigned char digest[16];
    build.GetHash(digest);
    wchar_t localised[1024] = L"";
    // When the string is not found, the empty text makes VersionTextFrom fall back to its built-in
    // format, so the first entry is added either way.
    const bool found = Localizer::GetString(localised, 1024, 3388);
    authentication.AddEntry(digest, MultiplayerConnect::VersionTextFrom(found ? localised : L""));
    ArchiveManager* archives = ArchiveManager::Instance();
    if (archives == nullptr)
        return;
    std::vector<const Archive*> list;
    archives->ListArchives(list);
    for (const Archive* archive : list) {
        if (archive == nullptr)
            continue;
        const char* fileName = archive->GetFilename();
        // An archive skipped here is absent from the record, so host and joiner may differ in it
        // without a mismatch.
        if (MultiplayerConnect::ArchiveLeftOut(fileName != nullptr ? fileName : "", ArchiveTablesOf(*archive)))
            continue;
        archive->GetMD5Hash(digest);
        const wchar_t* name = archive->GetUIName();
        authentication.AddEntry(digest, name != nullptr ? name : L"");
    }
}

MultiplayerConnect::HostMaker DefaultHostMaker()
{
    return [](const Net::Authentication& authentication, const Net::SessionDescription& description,
              const Net::PlayerDescription& player, uint16_t port) {
        return std::make_unique<Net::Session>(authentication, description, player, port);
    };
}

ConnectionAgent::JoinMaker DefaultJoinMaker()
{
    return [](const GUID& application, const Net::Authentication& authentication, const Net::Address& host,
              const wchar_t* password, const Net::PlayerDescription& player) {
        return std::make_unique<Net::Session>(application, authentication, &host, password, player);
    };
}

void ShowConnectionMessage(const std::wstring& text)
{
    dbTracefAux("MultiplayerConnect: %ls", text.c_str());
    UI::ErrorMessage::Show(text.c_str(), kConnectionMessageStyle, nullptr);
}

void FlushConnectionScreens()
{
    if (UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i())
        screens->Flush();
}

}  // namespace

namespace MultiplayerConnect {

const GUID& LobbyApplicationId() { return kLobbyApplication; }

const GUID& DirectApplicationId() { return kDirectApplication; }

// Evaluated anew on each call: hosting, searching and joining have to run under the same lobby
// state, or the two sides end up with different ids.
const GUID& ApplicationId()
{
    Lobby* lobby = ApplicationLobby();
    return lobby != nullptr && lobby->GetNetwork() != nullptr ? kLobbyApplication : kDirectApplication;
}

// Searches without a host address, unlike the agent's search for one host's port. Null means the
// enumerator could not be made; no message is shown, so the caller has to test for it.
std::unique_ptr<Net::SessionEnumerator> EnumSession()
{
    try {
        return std::make_unique<Net::SessionEnumerator>(ApplicationId(), nullptr);
    } catch (const Net::Exception&) {
        return nullptr;
    }
}

// Returns a reference to a static made on first use, so assigning to Maker() replaces how
// HostServer creates sessions until RestoreMaker puts the default back.
HostMaker& Maker()
{
    static HostMaker maker = DefaultHostMaker();
    return maker;
}

void RestoreMaker() { Maker() = DefaultHostMaker(); }

// Reads the port option as plain decimal digits; 0 stands for no usable port, whether it is
// missing, empty, malformed or too large.
uint16_t PortOption()
{
    std::string text;
    if (!CmdLine::Get("port", text) || text.empty())
        return 0;
    unsigned long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return 0;
        value = value * 10 + static_cast<unsigned long>(c - '0');
        // Testing after each digit keeps the value from overflowing on long input: "70000" reaches
        // 7000, then 70000, and returns 0, while "65535" passes.
        if (value > 65535)
            return 0;
    }
    return static_cast<uint16_t>(value);
}

// Used by both host and joiner, so "Secret" and "SECRET" match. Both also cut after
// kMostPasswordCharacters, and a null password equals an empty one.
std::wstring LowerPassword(const wchar_t* password)
{
    std::wstring lower;
    for (size_t i = 0; password != nullptr && password[i] != L'\0' && i < kMostPasswordCharacters; ++i)
        lower.push_back(static_cast<wchar_t>(std::towlower(static_cast<wint_t>(password[i]))));
    return lower;
}

bool ArchiveLeftOut(const std::string& fileName, const std::vector<ArchiveTable>& tables)
{
    if (NameContainsNoCase(fileName, "GameRules"))
        return true;
    // Beyond the file name rule, only an archive with exactly one table can be left out. A lone
    // table with the alias "Locale" qualifies, as case is ignored; the same table beside a second
    // one does not.
    if (tables.size() != 1)
        return false;
    const ArchiveTable& table = tables.front();
    return strcasecmp(table.alias.c_str(), "locale") == 0 || strcasecmp(table.name.c_str(), "QV2Speech") == 0 ||
           strcasecmp(table.name.c_str(), "QV2Music") == 0;
}

std::wstring VersionTextFrom(const std::wstring& localised)
{
    std::wstring format = localised;
    // A format of 200 characters is still used; one of 201, like an empty one, gives way to the
    // built-in text.
    if (format.empty() || format.size() > 200)
        format = L"Quorvane2 v%d.%d";
    return FormatVersionText(format);
}

// Returns null when no session could be made. Null texts count as empty, and the visibility is set
// on the finished session, not through the description.
std::unique_ptr<Net::Session> HostServer(const wchar_t* gameName, const wchar_t* password, const wchar_t* playerName,
                                         bool visible)
{
    Net::Authentication authentication;
    FillAuthentication(authentication);
    Net::SessionDescription description;
    description.sessionName = gameName != nullptr ? gameName : L"";
    description.password = LowerPassword(password);
    description.maxPlayers = kMostPlayers;
    description.application = ApplicationId();
    Net::PlayerDescription player;
    player.name = playerName != nullptr ? playerName : L"";
    try {
        std::unique_ptr<Net::Session> session = Maker()(authentication, description, player, PortOption());
        if (session != nullptr)
            session->SetVisible(visible);
        return session;
    } catch (const Net::Exception& e) {
        ShowConnectionMessage(e.GetMessage());
    }
    return nullptr;
}

}  // namespace MultiplayerConnect

// ---- the connection agent ----

ConnectionAgent* ConnectionAgent::s_instance = nullptr;

ConnectionAgent::JoinMaker& ConnectionAgent::Maker()
{
    static JoinMaker maker = DefaultJoinMaker();
    return maker;
}

void ConnectionAgent::RestoreMaker() { Maker() = DefaultJoinMaker(); }

// Unknown codes share the host-not-found text, so there is a message for every status. The
// returned string is its own object and outlives the temporary exception.
std::wstring ConnectionAgent::FailureText(int32_t status)
{
    switch (status) {
    case kRejected: return Net::EAuthenticationFailed().GetMessage();
    case kInvalidAddress: return Net::EInvalidAddress().GetMessage();
    case kInvalidPassword: return Net::EInvalidPassword().GetMessage();
    case kSessionFull: return Net::ESessionFull().GetMessage();
    default: return Net::EHostNotFound().GetMessage();
    }
}

ConnectionAgent::ConnectionAgent(const wchar_t* hostAddress, unsigned short port, const wchar_t* password,
                                 const wchar_t* playerName)
    : m_hostAddress(hostAddress != nullptr ? hostAddress : L""), m_port(port),
      m_password(MultiplayerConnect::LowerPassword(password)), m_playerName(playerName != nullptr ? playerName : L"")
{
    // The cancel handler is static and reaches the agent through this pointer, so the agent made
    // last is the one a cancel affects. Nothing is connected yet; the first Update starts the
    // work.
    s_instance = this;
    UI::WaitMessage::DisconnectSlots();
    UI::WaitMessage::ConnectOnCancel(&ConnectionAgent::OnCancel);
    UI::WaitMessage::Show(Localizer::GetString(3635).c_str(), true);
    FlushConnectionScreens();
    // A port given by the caller wins over the command line. If both are 0, Update begins by
    // searching for the host's port.
    if (m_port == 0)
        m_port = MultiplayerConnect::PortOption();
}

ConnectionAgent::~ConnectionAgent()
{
    UI::WaitMessage::DisconnectSlots();
    UI::WaitMessage::Hide();
    FlushConnectionScreens();
    // A newer agent may already have taken the pointer; clearing it then would cut that one off
    // from its cancel button.
    if (s_instance == this)
        s_instance = nullptr;
    m_enumerator.reset();
    m_session.reset();
}

// Does one step of the current state per call and returns true once finished, which covers
// success, failure and cancel alike. A port found by the search starts the connection in the same
// call, and its result is polled from the next call on.
bool ConnectionAgent::Update(unsigned int elapsedMs)
{
    switch (m_state) {
    case State_Start:
        if (m_port != 0)
            Connect();
        else
            EnumHostForPort();
        break;
    case State_EnumHost: StateEnumHost(elapsedMs); break;
    case State_Connect: StateConnect(elapsedMs); break;
    default: break;
    }
    return m_state == State_Finished;
}

// Hands over ownership, so a second call gives null. Taken before Update has returned true, the
// session would be missing in StateConnect, which then reports a failure.
std::unique_ptr<Net::Session> ConnectionAgent::GetResult() { return std::move(m_session); }

void ConnectionAgent::OnCancel(UI::InterfaceElement*)
{
    ConnectionAgent* agent = s_instance;
    // A finished agent is left alone, so a late cancel cannot destroy a joined session that waits
    // for GetResult.
    if (agent == nullptr || agent->m_state == State_Finished)
        return;
    agent->m_session.reset();
    agent->m_enumerator.reset();
    agent->m_state = State_Finished;
}

void ConnectionAgent::Fail(const std::wstring& text)
{
    ShowConnectionMessage(text);
    m_state = State_Finished;
}

void ConnectionAgent::EnumHostForPort()
{
    // Set before the attempt, because Fail in the handler below has to have the last word with
    // State_Finished.
    m_state = State_EnumHost;
    try {
        // Without a transport not even an address can be made.
        std::unique_ptr<Net::Address> host = Net::Address::Create(m_hostAddress.c_str(), 0);
        if (host == nullptr)
            throw Net::ENoNetwork();
        m_enumerator = std::make_unique<Net::SessionEnumerator>(MultiplayerConnect::ApplicationId(), host.get());
    } catch (const Net::Exception& e) {
        m_enumerator.reset();
        Fail(e.GetMessage());
    }
}

void ConnectionAgent::StateEnumHost(unsigned int elapsedMs)
{
    m_elapsed += elapsedMs;
    std::vector<Net::SessionInfo> found;
    if (m_enumerator != nullptr)
        m_enumerator->GetSessionList(std::back_inserter(found));
    // The list is looked at before the time limit, so a host that turns up in the last step still
    // counts. Only the first entry is used.
    if (!found.empty()) {
        std::wstring host;
        uint16_t port = 0;
        if (found.front().hostAddress.GetURL(host, port)) {
            // Just the port is taken over; Connect keeps the address the caller gave. The
            // enumerator lives on until the connection is decided.
            m_port = port;
            Connect();
            return;
        }
        m_enumerator.reset();
        Fail(Net::EHostNotFound().GetMessage());
    } else if (m_elapsed > kEnumLimitMs) {
        m_enumerator.reset();
        Fail(Net::EHostNotFound().GetMessage());
    }
}

void ConnectionAgent::Connect()
{
    m_state = State_Connect;
    // Kept as a member, not a local, because ReportError needs these names when the host rejects
    // the join later.
    m_authentication = Net::Authentication();
    FillAuthentication(m_authentication);
    Net::PlayerDescription player;
    player.name = m_playerName;
    try {
        std::unique_ptr<Net::Address> host = Net::Address::Create(m_hostAddress.c_str(), m_port);
        if (host == nullptr)
            throw Net::ENoNetwork();
        m_session.reset();
        m_session = Maker()(MultiplayerConnect::ApplicationId(), m_authentication, *host, m_password.c_str(), player);
        // A maker that returns null is turned into an exception, so it takes the same way out as a
        // failed constructor.
        if (m_session == nullptr)
            throw Net::EHostNotFound();
    } catch (const Net::Exception& e) {
        m_session.reset();
        Fail(e.GetMessage());
    } catch (const std::invalid_argument&) {
        // The session layer's argument check (an empty player name).
        m_session.reset();
        Fail(Net::EInvalidAddress().GetMessage());
    }
}

void ConnectionAgent::StateConnect(unsigned int)
{
    if (m_session == nullptr) {
        Fail(Net::EHostNotFound().GetMessage());
        return;
    }
    const int32_t status = m_session->GetConnectResult();
    // Positive means still pending, 0 connected, negative failed. The elapsed time is not used
    // here: waiting ends only with the session's result or a cancel.
    if (status > 0)
        return;
    if (status == 0) {
        dbTracefAux("ConnectionAgent: connected");
        m_enumerator.reset();
        m_state = State_Finished;
        return;
    }
    // Has to come before the session is released, as the host's reply is read from it.
    ReportError(status);
    m_enumerator.reset();
    m_session.reset();
    m_state = State_Finished;
}

void ConnectionAgent::ReportError(int32_t status)
{
    // The cast prints a negative status as its bit pattern: -1 appears as 0xFFFFFFFF.
    dbTracefAux("ConnectionAgent: the join was refused (0x%08X)", static_cast<unsigned int>(status));
    // A rejection with a session at hand shows the own names against the host's instead of the
    // general text; the other failures go through FailureText.
    if (status == kRejected && m_session != nullptr) {
        // The host's names, as terminated wide strings within the reply's size (a last one
        // without its terminator ends at the size).
        const std::vector<uint8_t>& reply = m_session->GetConnectReplyData();
        MenuSupport::ErrorUnmatchingMods(m_authentication.GetNames(),
                                         Net::SplitPackedNames(reply.data(), static_cast<uint32_t>(reply.size())));
        return;
    }
    ShowConnectionMessage(FailureText(status));
}
