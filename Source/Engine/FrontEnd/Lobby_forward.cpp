// The forwarding operations both editions' lobbies share: each does nothing, or answers false,
// without a back-end.
#include "Source/Engine/FrontEnd/Lobby.h"

#include "Source/Engine/FrontEnd/InGameDisconnect.h"
#include "Source/NetworkSession/source/NetDescriptions.h"
#include "Source/NetworkSession/source/Session.h"

// The lobby's task calls the back-end's Think directly instead of coming through here, so a call
// of this comes on top of the task's own.
void Lobby::Think()
{
    if (m_network != nullptr)
        m_network->Think();
}

void Lobby::PlayerSetPlaying(bool playing)
{
    if (m_network != nullptr)
        m_network->PlayerSetPlaying(playing);
}

void Lobby::SessionGetListStop()
{
    if (m_network != nullptr)
        m_network->SessionListStop();
}

void Lobby::RefreshRooms()
{
    if (m_network != nullptr)
        m_network->RoomList();
}

void Lobby::SessionJoin(const wchar_t* name)
{
    if (m_network != nullptr)
        m_network->SessionJoin(name);
}

void Lobby::SessionCancel()
{
    if (m_network != nullptr)
        m_network->SessionCancel();
}

void Lobby::SessionStart()
{
    if (m_network != nullptr)
        m_network->SessionStarted();
}

bool Lobby::SessionGetDescription(unsigned long long id, LobbySessionDesc& description) const
{
    return m_network != nullptr && m_network->SessionGetDescription(id, description);
}

void Lobby::SessionChangeSettings(const LobbySessionDesc& description, Net::Session* session)
{
    // Kept before the back-end is tested, so the lobby's copy follows the new settings even
    // without one. It replaces the whole description, including what SessionHost stored.
    m_hostDesc = description;
    if (m_network != nullptr)
        m_network->SessionChangeSettings(description, session);
}

bool Lobby::SessionIsCreateVisible() const { return m_network != nullptr && m_network->SessionCreateVisible(); }

void Lobby::PlayerGetName(std::wstring& name) const
{
    // Without a back-end the name is emptied, so the caller's string never keeps an older name.
    if (m_network != nullptr)
        m_network->PlayerGetName(name);
    else
        name.clear();
}

bool Lobby::PlayerGetDescription(const wchar_t* name, LobbyPlayerDesc& description) const
{
    // Without a back-end the description is left as the caller passed it, so it may be read only
    // after a true result.
    return m_network != nullptr && m_network->PlayerGetDescription(name, description);
}

void Lobby::PlayerSetViewingRoom(LobbyRoomType room)
{
    if (m_network != nullptr)
        m_network->PlayerSetViewingRoom(room);
}

bool Lobby::RoomGetDescription(unsigned int room, LobbyRoomDesc& description) const
{
    return m_network != nullptr && m_network->RoomGetDescription(room, description);
}

bool Lobby::RoomJoinTitle() { return m_network != nullptr && m_network->RoomJoinTitle(); }

bool Lobby::RoomJoin(unsigned int room) { return m_network != nullptr && m_network->RoomJoin(room); }

bool Lobby::RoomLeave() { return m_network != nullptr && m_network->RoomLeave(); }

bool Lobby::RoomLeaveTitle() { return m_network != nullptr && m_network->RoomLeaveTitle(); }

void Lobby::ChatDisconnect()
{
    if (m_network != nullptr)
        m_network->ChatDisconnect();
}

// Only status 1 counts as chat. The Steam back-end starts at 2, for example, so this is false
// until that status changes.
bool Lobby::HasChat() const { return m_network != nullptr && m_network->ChatGetStatus() == 1; }

// The pointer is lent: m_inGame keeps the object, and the caller must not delete it.
LobbyEvent* Lobby::GetInGameLobbyEvent() { return m_inGame.get(); }

void Lobby::SessionHost(Net::Session* session, const LobbySessionDesc& description)
{
    // All the checks that can fail come before m_hostDesc is touched, so an early return keeps the
    // previous description and tells the back-end nothing.
    if (session == nullptr)
        return;
    const Net::Address host = session->GetHostAddress();
    Net::SessionDescription sessionDesc;
    if (!session->GetDescription(sessionDesc))
        return;
    std::wstring url;
    uint16_t port = 0;
    if (!host.GetURL(url, port))
        return;
    // The copy has to come first, as assigning it later would wipe the session's own values set
    // below.
    m_hostDesc = description;
    m_hostDesc.SetParam("name", sessionDesc.sessionName.c_str());
    m_hostDesc.SetParam("url", url.c_str());
    m_hostDesc.SetParam("port", static_cast<int>(port));
    // Only whether a password is set goes in, as 1 or 0, not its text.
    m_hostDesc.SetParam("password", sessionDesc.password.empty() ? 0 : 1);
    // Runs before the hand-over, because the back-end is given m_hostDesc with these additions,
    // not the caller's description.
    SetHostOwnKeys(sessionDesc);
    if (m_network != nullptr)
        m_network->SessionHost(m_hostDesc, session);
}
