#include "Source/Engine/FrontEnd/Lobby.h"

#include "Source/Engine/StandIn.h"

void Lobby::Think() { StandIn::record("Lobby::Think"); }

void Lobby::PlayerSetPlaying(bool playing) { StandIn::record("Lobby::PlayerSetPlaying", playing ? 1 : 0); }

namespace UI {

void FEChatScreen::ChangePlayerStatus(uint32_t status, int32_t type)
{
    StandIn::record("UI::FEChatScreen::ChangePlayerStatus", status << 8 | static_cast<uint32_t>(type));
}

}  // namespace UI
