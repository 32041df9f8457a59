/*
 * Hosts a lobby through Steam's asynchronous calls. SessionHost stores the settings and requests
 * the lobby; OnLobbyCreated later takes its id and publishes the settings as lobby data, and
 * SessionChangeSettings refreshes them. Publish reads from the stored description, so the settings
 * must be stored before it runs. Chat for the hosted lobby goes to the event receiver held by the
 * dispatch.
 */
#include "Source/SteamLobby/SteamPeer.h"

#include <algorithm>

namespace {

// A hosted game's lobby: public, for the four players a legacy session takes.
constexpr int kLobbyMembers = 4;
// A chat message entry is read into this many bytes.
constexpr int kChatEntryBytes = 1024;

bool IsEmpty(const char* text) { return text == nullptr || text[0] == '\0'; }

}  // namespace

SteamPeer::SteamPeer()
    : m_chatMsgCallback(this, &SteamPeer::OnLobbyChatMsg),
      m_dataUpdateCallback(this, &SteamPeer::OnLobbyDataUpdate),
      m_dispatch(new Dispatch(this)),
      m_session(new Session)
{
    m_session->timer.start();
}

SteamPeer::~SteamPeer()
{
    // Must come before the deletes, since it writes to the session.
    Release();
    delete m_dispatch;
    delete m_session;
}

bool SteamPeer::Initialize(const char*, const char*, SteamEvent* events)
{
    m_dispatch->SetEvents(events);
    return true;
}

void SteamPeer::LeaveLobby()
{
    if (ISteamMatchmaking* matchmaking = SteamMatchmaking())
        matchmaking->LeaveLobby(CSteamID(m_lobby));
}

void SteamPeer::Release()
{
    LeaveLobby();
    m_session->active = false;
}

void SteamPeer::SessionHost(const SteamLobbySessionDesc& settings)
{
    m_session->desc = settings;
    ISteamMatchmaking* matchmaking = SteamMatchmaking();
    // A pending creation is left alone, as setting the call result again would drop it. The
    // settings above are replaced regardless, so OnLobbyCreated publishes the latest ones.
    if (!m_lobbyCreatedResult.IsActive() && matchmaking != nullptr)
        m_lobbyCreatedResult.Set(matchmaking->CreateLobby(k_ELobbyTypePublic, kLobbyMembers), this, &SteamPeer::OnLobbyCreated);
    if (ISteamFriends* friends = SteamFriends())
        friends->SetRichPresence("status", "Creating a lobby");
}

void SteamPeer::Publish(const char* key)
{
    const char* value = m_session->desc.FindParam(key);
    // An unset key is written as empty text, which overwrites a value published earlier.
    if (ISteamMatchmaking* matchmaking = SteamMatchmaking())
        matchmaking->SetLobbyData(CSteamID(m_lobby), key, value != nullptr ? value : "");
}

void SteamPeer::OnLobbyCreated(LobbyCreated_t* result, bool)
{
    if (result->m_eResult != k_EResultOK)
        return;
    // Stored before the calls below, because Publish addresses the lobby through it.
    m_lobby = result->m_ulSteamIDLobby;
    ISteamMatchmaking* matchmaking = SteamMatchmaking();
    ISteamUser* user = SteamUser();
    if (matchmaking != nullptr)
        matchmaking->SetLobbyGameServer(CSteamID(m_lobby), 0, 0, user != nullptr ? user->GetSteamID() : CSteamID());
    Publish("name");
    // The name goes out even when empty, but the other keys follow only with a name.
    if (IsEmpty(m_session->desc.FindParam("name")))
        return;
    for (const char* key : {"url", "port", "map", "gamemode", "numplayers", "maxplayers"})
        Publish(key);
}

void SteamPeer::SessionChangeSettings(const SteamLobbySessionDesc& settings)
{
    m_session->desc = settings;
    // The id is 0 until the first creation succeeds; settings changed before that are only kept,
    // and OnLobbyCreated publishes them.
    if (m_lobby != 0) {
        Publish("name");
        if (!IsEmpty(m_session->desc.FindParam("name"))) {
            for (const char* key : {"map", "gamemode", "numplayers", "maxplayers"})
                Publish(key);
        }
    }
    m_session->open = true;
}

void SteamPeer::SessionCancel()
{
    LeaveLobby();
    m_session->open = false;
}

void SteamPeer::SessionGetList()
{
    // The returned call handle is not kept; the list comes back as a LobbyMatchList_t, for which
    // the dispatch holds a callback.
    if (ISteamMatchmaking* matchmaking = SteamMatchmaking())
        matchmaking->RequestLobbyList();
}

void SteamPeer::ChatConnect(const char* name) { m_dispatch->SetChatName(name); }

void SteamPeer::OnLobbyChatMsg(LobbyChatMsg_t* message)
{
    // The callback reports chat from any lobby the user is in, so others are dropped.
    if (message->m_ulSteamIDLobby != m_lobby)
        return;
    ISteamMatchmaking* matchmaking = SteamMatchmaking();
    if (matchmaking == nullptr)
        return;
    char text[kChatEntryBytes];
    CSteamID sender;
    EChatEntryType type = k_EChatEntryTypeInvalid;
    // Gives the number of bytes copied: 5 puts the terminator at index 5, while a full 1024 is
    // clamped to 1023 and loses its last byte.
    const int got = matchmaking->GetLobbyChatEntry(CSteamID(m_lobby), static_cast<int>(message->m_iChatID), &sender, text,
                                                   kChatEntryBytes, &type);
    // The text ends within the buffer whatever the sender put in it.
    text[std::clamp(got, 0, kChatEntryBytes - 1)] = '\0';
    ISteamFriends* friends = SteamFriends();
    const char* name = friends != nullptr ? friends->GetFriendPersonaName(sender) : nullptr;
    // Without a receiver the message is dropped; a missing sender name is passed as empty text, so
    // the receiver never gets null.
    if (SteamEvent* events = m_dispatch->GetEvents())
        events->OnChat(SteamLobbyChatType_Normal, name != nullptr ? name : "", text);
}
