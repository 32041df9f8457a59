#include "Source/Engine/FrontEnd/Lobby.h"

#include "Source/Engine/StandIn.h"

void Lobby::Think() { StandIn::record("Lobby::Think"); }

void Lobby::ChatDisconnect() { StandIn::record("Lobby::ChatDisconnect"); }

void Lobby::PlayerSetPlaying(bool playing) { StandIn::record("Lobby::PlayerSetPlaying", playing ? 1 : 0); }

namespace UI {

namespace {
bool g_chatNotifications = true;
}

void FEChatScreen::SetNotifications(bool on) { g_chatNotifications = on; }

bool FEChatScreen::GetNotifications() { return g_chatNotifications; }

void FEChatScreen::ChangePlayerStatus(uint32_t status, int32_t type)
{
    StandIn::record("UI::FEChatScreen::ChangePlayerStatus", status << 8 | static_cast<uint32_t>(type));
}

void FEChatScreen::RemovePlayerFromChannel(uint64_t channel, uint64_t player)
{
    StandIn::record("UI::FEChatScreen::RemovePlayerFromChannel", static_cast<uint32_t>(channel));
    StandIn::record("UI::FEChatScreen::RemovePlayerFromChannel(player)", static_cast<uint32_t>(player));
}

void FEChatScreen::AddPlayerToChannel(uint64_t channel, uint64_t player, const wchar_t*, uint32_t)
{
    StandIn::record("UI::FEChatScreen::AddPlayerToChannel", static_cast<uint32_t>(channel));
    StandIn::record("UI::FEChatScreen::AddPlayerToChannel(player)", static_cast<uint32_t>(player));
}

void ConnectionTypeScreen::JoinSteamLobbyDirect(uint64_t lobby)
{
    StandIn::record("UI::ConnectionTypeScreen::JoinSteamLobbyDirect", static_cast<uint32_t>(lobby));
}

}  // namespace UI
