/*
 * Detaches the lobby from its network, then, if a GameObj exists, stores the lobby-lost result
 * before asking that game to exit.
 */
#include "Source/Engine/FrontEnd/InGameDisconnect.h"

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/FrontEnd/GameResult.h"
#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/Engine/GameObj.h"

void InGameDisconnect::OnLobbyDisconnected(const wchar_t* reason)
{
    m_lobby.SetNetwork(nullptr);
    GameObj* game = GameObj::Instance();
    if (game == nullptr)
        return;
    if (AppObj* app = AppObj::Instance()) {
        GameResult& result = app->GetGameResult();
        result.resultCode = GameResult::GR_LobbyLost;
        // A null reason becomes an empty message.
        result.message = reason != nullptr ? reason : L"";
    }
    game->requestExit();
}
