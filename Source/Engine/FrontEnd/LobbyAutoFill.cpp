/*
 * Fills the player slots of the shared game settings without a lobby screen, one function for the
 * players and one for their races. The race function passes over slots that are neither human nor
 * computer, so open slots get a race only when Lobby_AutoFillGameSettings has run first.
 */
#include "Source/Engine/FrontEnd/LobbyAutoFill.h"

#include <cwchar>

#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/LevelManager.h"
#include "Source/Engine/gameSettings.h"

void Lobby_AutoFillGameSettings()
{
    GameSettings* settings = GameSettings::Instance();
    if (settings == nullptr || settings->getMaxPlayers() == 0)
        return;
    const uint64_t networkID = settings->GetGPInfoFromPlayerID(0)->networkID;
    const PlayerProfile* profile = PlayerProfileMan::Instance()->GetCurrentProfile();
    for (uint32_t slot = 0; slot < settings->getMaxPlayers(); ++slot) {
        if (slot == 0) {
            settings->setPlayerType(0, GameSettings::PST_Human);
            settings->setPlayerTeam(0, 0);
            settings->setNetworkID(0, networkID);
            if (profile != nullptr)
                settings->setPlayerName(0, profile->GetPlayerName().c_str());
        } else if (settings->getPlayerType(slot) == GameSettings::PST_Open) {
            settings->setPlayerType(slot, GameSettings::PST_Computer);
            settings->setNetworkID(slot, networkID);
            // Looked up anew for each slot, after the earlier slots' teams have been stored.
            settings->setPlayerTeam(slot, settings->findUnusedTeam());
            wchar_t name[33];
            // The size is given in characters, not bytes, and includes the terminator. Slot 3
            // becomes "CPU3".
            std::swprintf(name, sizeof(name) / sizeof(name[0]), L"CPU%u", slot);
            settings->setPlayerName(slot, name);
        }
    }
}

void Lobby_AutoSetRaceFromLevel()
{
    GameSettings* settings = GameSettings::Instance();
    const LevelDesc* level = settings != nullptr ? settings->getLevelDesc(false) : nullptr;
    if (level == nullptr)
        return;
    // The second bound keeps the index inside the level's player array when the settings allow
    // more slots.
    for (uint32_t slot = 0; slot < settings->getMaxPlayers() && slot < LevelDesc::kMaxPlayers; ++slot) {
        const int32_t type = settings->getPlayerType(slot);
        if ((type == GameSettings::PST_Human || type == GameSettings::PST_Computer) && level->players[slot].raceId != 0)
            settings->setPlayerRace(slot, level->players[slot].raceId);
    }
}
