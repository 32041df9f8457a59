/*
 * Creates and removes players and does the setup that depends on the universe and the game
 * settings. The creating constructor calls postRestore itself, so a new player gets the same ship
 * group and harvest bonus as a loaded one, and then, unless it is the world player, takes its
 * start units and reads its race's files. The restoring constructor leaves the members at their
 * defaults for restore and postRestore to fill.
 */
#include "Source/Engine/Player.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/PlayerStartUnits.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// Index 3 gives 8. The world player's -1 gives 0, since a negative shift is undefined, and indices
// above 15 have no bit in a 16-bit mask.
uint16_t OwnBit(int32_t index) { return index >= 0 && index < 16 ? static_cast<uint16_t>(1u << index) : 0; }

// The start units of a real slot: "resstart" when it reads as a number above 0, otherwise the
// level's value for the slot.
QV2_Fixed<10> StartUnits(int32_t index)
{
    double start = 0.0;
    GameSettings* settings = GameSettings::Instance();
    if (settings != nullptr) {
        const std::string text = settings->getSetting("resstart", "0");
        start = std::atof(text.c_str());
        // Written as a negation so that a NaN also falls back to the level's value, along with
        // negative numbers and text that atof reads as 0.
        if (!(start > 0.0)) {
            // Drops a negative or NaN setting, so that a missing level or an index outside its
            // table yields zero units.
            start = 0.0;
            const LevelDesc* level = settings->getLevelDesc(true);
            if (level != nullptr && index >= 0 && static_cast<uint32_t>(index) < LevelDesc::kMaxPlayers)
                start = level->players[index].resources;
        }
    }
    return PlayerStartUnitsOf(start);
}

}  // namespace

// ---- Creation -------------------------------------------------------------------------------

uint32_t Player::s_defaultEntSubstitutions = 0;

Player::Player(int32_t index, uint32_t race)
    : SaveObject(true), m_playerIndex(index), m_allies(OwnBit(index)), m_sharedVision(OwnBit(index)), m_raceID(race)
{
    // The index is already set by the initialiser list, which postRestore relies on; its argument
    // is not used.
    postRestore(nullptr);
    if (index != -1) {
        m_resourceUnits = StartUnits(index);
        LoadScripts();
    }
    std::string effect;
    if (Race::GetRaceStrProp(static_cast<int>(race), "cfg_hyperspace_effect_fx", effect))
        SimHooks::effects().precache(effect.c_str());
}

Player::Player(SaveGameData*) : SaveObject(true) {}

// The group is dropped in the destructor's body, while m_ownedSquadrons still exists: members are
// destroyed only after it.
Player::~Player()
{
    if (universe != nullptr)
        universe->getENTGroupManager().forgetWrappedList(m_ownedSquadrons);
}

void Player::LoadScripts()
{
    std::string path;
    // A race without a path, or with an empty one, is passed over silently; only a load that fails
    // is traced.
    if (Race::GetRaceStrProp(static_cast<int>(m_raceID), "path_build", path) && !path.empty() &&
        !m_BuildManager.LoadScripts(path.c_str()))
        dbTracefAux("Error: loading build file (%s)", path.c_str());
    path.clear();
    if (Race::GetRaceStrProp(static_cast<int>(m_raceID), "path_research", path) && !path.empty() &&
        !m_ResearchManager.LoadScripts(path.c_str()))
        dbTracefAux("Error: loading research file (%s)", path.c_str());
}

void Player::postRestore(SaveGameData*)
{
    if (m_playerIndex != -1 && universe != nullptr) {
        char name[32];
        // Index 2 gives "Player_Ships2". The 12-character prefix, at most 11 characters of number
        // and the terminator fit the 32 bytes.
        std::snprintf(name, sizeof name, "Player_Ships%d", m_playerIndex);
        universe->getENTGroupManager().addENTGroup(name, m_ownedSquadrons, static_cast<uint32_t>(m_playerIndex));
    }
    // The team colour is the view's: it registers the player's colour when it draws.
    const GameSettings* settings = GameSettings::Instance();
    // The bounds are tested before the slot pointer is dereferenced below.
    if (m_playerIndex >= 0 && settings != nullptr && static_cast<uint32_t>(m_playerIndex) < settings->getMaxPlayers()) {
        const GamePlayerInfo& slot = *settings->GetGPInfoFromPlayerID(static_cast<uint32_t>(m_playerIndex));
        // The bonus is not among the saved rows, so it is worked out again after each restore.
        if (slot.slotType == GameSettings::PST_Computer)
            m_harvestBonus = slot.difficulty > 2;
    }
}
