/*
 * Turns a player slot's chosen colours into a handle. give asks the installed function and keeps
 * the handle on the player for later calls; while none is installed it returns the invalid handle,
 * and a later call tries again. fromSettings falls back to default colours for an index out of
 * range, missing settings or a slot without chosen colours.
 */
#include "Source/Engine/Player.h"
#include "Source/Engine/PlayerTeamColour.h"
#include "Source/Engine/gameSettings.h"

namespace PlayerTeamColour {
namespace {

constexpr uint32_t kInvalidHandle = 0xFFFFFFFFu;

AddFunction gAdd = nullptr;

vector4 FromBytes(const uint8_t (&rgb)[3])
{
    // Maps 0 to 255 onto 0 to 1, so 51 becomes 0.2; alpha is full.
    return vector4(rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f, 1.0f);
}

}  // namespace

void install(AddFunction add) { gAdd = add; }

void uninstall() { gAdd = nullptr; }

Colours fromSettings(int32_t playerIndex)
{
    Colours colours;
    const GameSettings* settings = GameSettings::Instance();
    if (playerIndex < 0 || settings == nullptr || static_cast<uint32_t>(playerIndex) >= settings->getMaxPlayers())
        return colours;
    const GameSettings::PlayerSlot& slot = settings->slot(static_cast<uint32_t>(playerIndex));
    if (!slot.teamColoursChosen)
        return colours;
    colours.base = FromBytes(slot.teamColour);
    colours.stripe = FromBytes(slot.stripeColour);
    colours.trail = colours.base;
    colours.badge = slot.badge;
    return colours;
}

uint32_t give(Player& player)
{
    if (player.m_teamColourHandle == kInvalidHandle && gAdd != nullptr)
        player.m_teamColourHandle = gAdd(player.getPlayerIndex(), fromSettings(player.getPlayerIndex()));
    return player.m_teamColourHandle;
}

}  // namespace PlayerTeamColour
