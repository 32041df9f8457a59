// The player library's functions both editions' scripts share: resource units, the bounty, life
// and death, the count of awake ships, the badge and the player's name.
#include <cstdint>
#include <vector>

#include "Source/Engine/Player.h"
#include "Source/Engine/Stats/StatLogging.h"
#include "Source/Saga/LuaPlayer.h"
#include "Source/Saga/TeamColourHooks.h"
#include "src/Shared/Cross/Localizer/Localizer.h"

namespace {

// The wide buffer a localised name is written into.
constexpr uint32_t kPlayerNameWideMax = 4096;

}  // namespace

namespace luaplayer {

using PlayerLibrary::FindTraced;
using PlayerLibrary::Text;

int Player_GetRU(unsigned int index)
{
    // The 0 for an unknown player looks the same to the caller as a player who has no resource
    // units; only the trace tells them apart.
    const Player* player = FindTraced(index, "Player_GetRU: could not find player (%d)");
    return player != nullptr ? player->getNumResourceUnits() : 0;
}

int Player_GatheredRUs(unsigned int index)
{
    // The index goes straight to the statistics without a player lookup, so nothing is traced here
    // for a bad index.
    const StatLogging* statistics = StatLogging::Instance();
    return statistics != nullptr ? statistics->GatheredRUs(index) : 0;
}

void Player_SetBounty(unsigned int index, float factor)
{
    // The factor is stored as it comes, with no range check or clamping.
    if (Player* player = FindTraced(index, "Player_SetBounty: unable to find player %d"))
        player->m_bounty = factor;
}

void Player_Kill(unsigned int index)
{
    if (Player* player = FindTraced(index, "Player_Kill: unable to find player %d"))
        player->KillPlayer();
}

bool Player_IsAlive(unsigned int index)
{
    const Player* player = FindTraced(index, "Player_IsAlive: unable to find player %d");
    return player != nullptr && player->m_playerAlive;
}

unsigned int Player_NumberOfAwakeShips(unsigned int index)
{
    const Player* player = FindTraced(index, "Player_NumberOfAwakeShips: could not get player %d");
    return player != nullptr ? player->getAwakeShips().count() : 0;
}

void Player_SetBadgeTexture(unsigned int index, const char* badge)
{
    Player* player = FindTraced(index, "Player_SetBadgeTexture: unable to find player %d");
    // The player is looked up before the hook is tested, so an unknown index goes through the
    // traced lookup even when no badge hook is set.
    const TeamColourHooks::Table& hooks = TeamColourHooks::get();
    if (player == nullptr || hooks.setBadge == nullptr)
        return;
    // The hook is given the present handle and returns the one to keep, so the result has to be
    // stored back on the player.
    player->m_teamColourHandle = hooks.setBadge(player->m_teamColourHandle, Text(badge));
}

void Player_SetPlayerName(unsigned int index, const char* name)
{
    Player* player = FindTraced(index, "Player_SetPlayerName: unable to find player %d");
    if (player == nullptr)
        return;
    // The buffer starts zero-filled, so a conversion that writes nothing yields an empty name, not
    // stray characters.
    std::vector<wchar_t> wide(kPlayerNameWideMax, L'\0');
    Localizer::ConvertLocIDToLocalized(Text(name), wide.data(), kPlayerNameWideMax);
    // The last of the 4096 elements is forced to zero, so setName gets a terminated string even if
    // the conversion filled the whole buffer.
    wide.back() = L'\0';
    player->setName(wide.data());
}

PlayerNameResult Player_GetName(unsigned int index)
{
    const Player* player = FindTraced(index, "Player_GetName: unable to find player %d");
    // An unknown player gives null, which differs from the empty text of a player whose name is
    // empty.
    return PlayerNameResult{player != nullptr ? player->m_name.c_str() : nullptr};
}

}  // namespace luaplayer
