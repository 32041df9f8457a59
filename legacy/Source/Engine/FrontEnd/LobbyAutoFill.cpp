// The lobby's filling of a command-line game's slots over this edition's settings, which keep the
// slots as the saved records they are.
#include "Source/Engine/FrontEnd/LobbyAutoFill.h"

#include <cwchar>

#include "Source/Engine/App/PlayerProfile.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/LevelManager.h"
#include "Source/Engine/gameSettings.h"

namespace {

// The current profile's player name; null without a current profile, when slot 0 keeps the name
// it was given.
const wchar_t* CurrentProfilePlayerName()
{
    PlayerProfileMan* profiles = PlayerProfileMan::Instance();
    const PlayerProfile* profile = profiles != nullptr ? profiles->GetCurrentProfile() : nullptr;
    return profile != nullptr ? profile->GetPlayerName().c_str() : nullptr;
}

}  // namespace

void Lobby_AutoFillGameSettings()
{
    GameSettings* settings = GameSettings::Instance();
    if (settings == nullptr || settings->getMaxPlayers() == 0)
        return;
    const uint32_t hostId = settings->slot(0).hostId;
    for (uint32_t index = 0; index < settings->getMaxPlayers(); ++index) {
        GameSettings::PlayerSlot& slot = settings->slot(index);
        if (index == 0) {
            slot.type = GameSettings::PST_Human;
            slot.team = 0;
            slot.hostId = hostId;
            if (const wchar_t* name = CurrentProfilePlayerName())
                slot.name = std::wstring(name).substr(0, 32);
        } else if (slot.type == GameSettings::PST_Missing) {
            slot.type = GameSettings::PST_Computer;
            slot.hostId = hostId;
            slot.team = settings->findUnusedTeam();
            wchar_t name[33];
            std::swprintf(name, sizeof(name) / sizeof(name[0]), L"CPU%u", index);
            slot.name = name;
        }
    }
}

void Lobby_AutoSetRaceFromLevel()
{
    GameSettings* settings = GameSettings::Instance();
    LevelManager* levels = LevelManager::instance();
    const LevelDesc* level = settings != nullptr && levels != nullptr ? levels->GetLevel(settings->getLevel()) : nullptr;
    if (level == nullptr)
        return;
    for (uint32_t index = 0; index < settings->getMaxPlayers() && index < static_cast<uint32_t>(LevelDesc::kPlayers);
         ++index) {
        GameSettings::PlayerSlot& slot = settings->slot(index);
        const bool playing = slot.type == GameSettings::PST_Human || slot.type == GameSettings::PST_Computer;
        // This edition has two races: a table naming another leaves the slot's race.
        const int32_t race = level->players[index].raceID;
        if (playing && (race == 1 || race == 2))
            slot.race = race;
    }
}
