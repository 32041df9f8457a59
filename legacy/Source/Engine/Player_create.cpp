#include "Source/Engine/Player.h"

#include <cstdlib>
#include <string>

#include "Source/Engine/PlayerStartUnits.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/gameSettings.h"

namespace {

uint16_t OwnBit(int32_t index) { return index >= 0 && index < 16 ? static_cast<uint16_t>(1u << index) : 0; }

// "resstart" when it reads as a number above 0, otherwise the level's value for the slot; x 1024
// truncated towards zero, held within the account's range.
QV2_Fixed<10> StartUnits(int32_t index)
{
    double start = 0.0;
    const GameSettings* settings = GameSettings::Instance();
    if (settings != nullptr) {
        const std::string* text = settings->getGameSetting("resstart");
        start = text != nullptr ? std::atof(text->c_str()) : 0.0;
        if (!(start > 0.0))
            start = settings->getLevelStartResources(index);
    }
    return PlayerStartUnitsOf(start);
}

}  // namespace

// Every player is an object of the saved game: the universe's chunk names the players and each one
// writes its own record. A player made here joins the game (its ship group, its slot's bonus) as a
// loaded one does once its record is read.
Player::Player(int32_t index, uint32_t race)
    : SaveObject(true), m_playerIndex(index), m_raceID(race), m_allies(OwnBit(index)), m_sharedVision(OwnBit(index))
{
    joinGame();
    if (index != -1)
        m_resourceUnits = StartUnits(index);
    // The neutral player reads its race's scripts too.
    LoadScripts();
}

void Player::LoadScripts()
{
    const Race::Info* race = Race::GetRaceAt(static_cast<int32_t>(m_raceID));
    if (race == nullptr || race->name.empty())
        return;
    const std::string folder = "data:scripts\\Building and Research\\" + race->name;
    m_ResearchManager.LoadScripts((folder + "\\research.lua").c_str());
    m_BuildManager.LoadScripts((folder + "\\build.lua").c_str());
}

void Player::joinGame()
{
    enterShipsGroup();
    const GameSettings* settings = GameSettings::Instance();
    if (m_playerIndex >= 0 && settings != nullptr && static_cast<uint32_t>(m_playerIndex) < settings->getMaxPlayers()) {
        const GameSettings::PlayerSlot& slot = settings->slot(static_cast<uint32_t>(m_playerIndex));
        if (slot.type == GameSettings::PST_Computer)
            m_harvestBonus = slot.level > 2;
    }
}
