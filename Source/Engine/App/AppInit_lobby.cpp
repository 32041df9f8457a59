// The start-up list's "Lobby" and "ChatMsg" entries, which both editions' lists hold.
#include "Source/Engine/App/AppInit.h"

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/Engine/Network/ChatMsg.h"

namespace AppInitNS {

// The lobby's task runs from start-up: the lobby screens and a running game rely on its pump.
bool StartupLobby()
{
    AppObj::Instance()->GetLobby()->Initialize();
    return true;
}
bool ShutdownLobby()
{
    AppObj::Instance()->GetLobby()->Shutdown();
    return true;
}
// The chat ring is made on first use and outlives games.
bool ShutdownChat()
{
    ChatMsg::shutdown();
    return true;
}

}  // namespace AppInitNS
