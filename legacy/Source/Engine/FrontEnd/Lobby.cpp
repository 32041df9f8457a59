#include "Source/Engine/FrontEnd/Lobby.h"

#include "Source/Engine/StandIn.h"

namespace {

Lobby* gApplicationLobby = nullptr;

}  // namespace

Lobby* ApplicationLobby() { return gApplicationLobby; }

void SetApplicationLobby(Lobby* lobby) noexcept { gApplicationLobby = lobby; }

void Lobby::Think() { StandIn::record("Lobby::Think"); }

void Lobby::PlayerSetPlaying(bool playing) { StandIn::record("Lobby::PlayerSetPlaying", playing ? 1u : 0u); }

void Lobby::RefreshPlayers() { StandIn::record("Lobby::RefreshPlayers"); }

void Lobby::ChatSendMessage(LobbyChatType type, const wchar_t*, const wchar_t*)
{
    StandIn::record("Lobby::ChatSendMessage", static_cast<uint32_t>(type));
}

void Lobby::PlayerGetName(std::wstring& name)
{
    StandIn::record("Lobby::PlayerGetName");
    name.clear();
}
