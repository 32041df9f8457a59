// The despawn order as far as a level's squadrons reach it: reported, no command made yet.
#include "Source/Engine/Squadron.h"

#include <string>

#include "Source/Engine/StandIn.h"

// Reported until the legacy despawn command.
// stand-in: qv_players_prevel
void Squadron::orderDespawnCommand(uint32_t player, Command::CommandOrigin origin)
{
    const std::string call = "Squadron::orderDespawnCommand player " + std::to_string(player) + " origin " +
                             std::to_string(static_cast<int>(origin));
    StandIn::record(call.c_str(), getID());
}
