// The players' hook into the registry: a player loaded without a colour hands over its slot's, of
// which this registry keeps the base and the stripe (trail colours and badges come with the
// liveries).
#include "Source/Engine/Graphics/TeamColour_players.h"

#include "Source/Engine/Graphics/TeamColourRegistry.h"
#include "Source/Engine/PlayerTeamColour.h"

namespace {

uint32_t AddPlayerColour(int32_t, const PlayerTeamColour::Colours& colours)
{
    TeamColour colour;
    colour.setTeamColours(colours.base, colours.stripe);
    return TeamColourRegistry::Instance()->AddTeamColour(colour);
}

}  // namespace

void TeamColourPlayers::take(bool on)
{
    if (on)
        PlayerTeamColour::install(&AddPlayerColour);
    else
        PlayerTeamColour::uninstall();
}
