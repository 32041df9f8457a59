/*
 * Works out, player by player, how well one entity can be seen, from cloaking, detection,
 * sightings and an inherent level. Spotting and detection calls raise the values during an update;
 * finaliseVisibilityForThisUpdate then takes the sighting from players whose detection falls short
 * of the cloak, so it has to run after them. getVisibility combines what is left with the inherent
 * level. The four arrays are indexed by player, and the setters ignore an index past the end.
 */
#include "Source/Engine/Visibility.h"

#include "Source/Engine/Ent.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Subsystems/HardPoint.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/gameSettings.h"

namespace {

template <class T>
using PerPlayer = std::smallvector<T, Visibility::kInlinePlayers>;

// Inlined where the generated table code calls it: every entity writes four of these, and a call
// each cost more than the two writes it makes.
template <class T>
[[gnu::always_inline]] inline bool SaveValues(void* member, SaveGameData* data, SaveType)
{
    const auto& values = *static_cast<const PerPlayer<T>*>(member);
    SaveStream* s = data->getStream();
    // The count goes first because LoadValues needs it to know how many entries follow: 8 players
    // give the count and then 32 bytes in binary mode.
    s->Write(static_cast<uint32_t>(values.size()));
    static_assert(sizeof(T) == 4);
    // Binary entries are the bytes as they lie: one write for every player's value.
    if (s->writeMode() != SSWM_HexText) {
        if (!values.empty())
            s->writeBinaryEntry(values.data(), static_cast<uint32_t>(4 * values.size()));
        return true;
    }
    for (const T& value : values)
        s->writeEntry(&value, 4);
    return true;
}

template <class T>
bool LoadValues(void* member, SaveGameData* data)
{
    auto& values = *static_cast<PerPlayer<T>*>(member);
    SaveStream* s = data->getStream();
    uint32_t count = 0;
    s->Read(count);
    values.erase(values.begin(), values.end());
    // The old values are gone by now, so the saved count sets the size; the overrun test ends the
    // loop when the count promises more than the stream holds.
    for (uint32_t i = 0; i < count && !s->overran(); ++i) {
        T value{};
        s->readEntry(&value, 4);
        values.insert(values.end(), value);
    }
    return true;
}

}  // namespace

struct VisibilitySaveAccess {
    static const SaveData rows[5];
};

constexpr SaveData VisibilitySaveAccess::rows[5] = {
    SaveRow::Custom("m_cloakLevel", QV_SAVE_OFFSET(Visibility, m_cloakLevel), &SaveValues<float>, &LoadValues<float>,
                    SDF_Determ),
    SaveRow::Custom("m_detectionLevel", QV_SAVE_OFFSET(Visibility, m_detectionLevel), &SaveValues<float>,
                    &LoadValues<float>, SDF_Determ),
    SaveRow::Custom("m_visiblity", QV_SAVE_OFFSET(Visibility, m_visiblity), &SaveValues<int32_t>,
                    &LoadValues<int32_t>, SDF_Determ),
    SaveRow::Custom("m_inherentVisibility", QV_SAVE_OFFSET(Visibility, m_inherentVisibility), &SaveValues<int32_t>,
                    &LoadValues<int32_t>, SDF_Determ),
    SaveRow::Kind("m_managedEntID", QV_SAVE_OFFSET(Visibility, m_managedEntID), SDT_EntID, 1, 4, SDF_Determ),
};

// Without game settings the arrays are empty, and the setters then do nothing.
Visibility::Visibility()
{
    const uint32_t players = GameSettings::Instance() != nullptr ? GameSettings::Instance()->getMaxPlayers() : 0;
    m_cloakLevel.resize(players, 0.0f);
    m_detectionLevel.resize(players, 0.0f);
    m_visiblity.resize(players, VisNone);
    m_inherentVisibility.resize(players, VisNone);
}

// Raises the cloak against all players to at least this level, then gives the cloaking player
// equal detection so that the cloak does not hide the entity from its own side. Level 5 from
// player 1 lifts all cloaks and player 1's detection to at least 5; a later level 3 changes
// nothing.
void Visibility::cloakByPlayer(uint32_t player, float level)
{
    for (float& cloak : m_cloakLevel) {
        if (cloak < level)
            cloak = level;
    }
    detectByPlayer(player, level);
}

void Visibility::detectByPlayer(uint32_t player, float level)
{
    if (player < m_detectionLevel.size() && m_detectionLevel[player] < level)
        m_detectionLevel[player] = level;
}

// Overwrites instead of raising, so this can also lower the level; clearAll leaves the inherent
// level alone.
void Visibility::inherentlyVisible(uint32_t player, VisibilityLevel level)
{
    if (player < m_inherentVisibility.size())
        m_inherentVisibility[player] = level;
}

void Visibility::visualSpot(uint32_t player)
{
    if (player < m_visiblity.size())
        m_visiblity[player] = VisFull;
}

void Visibility::primarySensorsSpot(uint32_t player) { visualSpot(player); }

// Raises only, so a full sighting made earlier in the update is not cut down.
void Visibility::secondarySensorsSpot(uint32_t player)
{
    if (player < m_visiblity.size() && m_visiblity[player] < VisSecondary)
        m_visiblity[player] = VisSecondary;
}

void Visibility::clearCloaking()
{
    for (float& cloak : m_cloakLevel)
        cloak = 0.0f;
}

void Visibility::clearVisibilityAndDetectionBy(uint32_t player)
{
    if (player < m_visiblity.size())
        m_visiblity[player] = VisNone;
    if (player < m_detectionLevel.size())
        m_detectionLevel[player] = 0.0f;
}

void Visibility::clearAll()
{
    for (uint32_t player = 0; player < m_visiblity.size(); ++player)
        clearVisibilityAndDetectionBy(player);
    clearCloaking();
}

bool Visibility::isCloaked() const
{
    for (float cloak : m_cloakLevel) {
        if (cloak > 0.0f)
            return true;
    }
    return false;
}

// Equal levels count as detected, in line with the strict comparison in
// finaliseVisibilityForThisUpdate; with no cloak and no detection, 0 against 0 is also true.
bool Visibility::isCloakDetected(uint32_t player) const
{
    return getDetectionLevel(player) >= getCloakLevel(player);
}

void Visibility::finaliseVisibilityForThisUpdate()
{
    Ship* ship = nullptr;
    if (Ent* ent = m_managedEntID.getEntPtr()) {
        if (ent->getEntType() == EntType::Ship) {
            ship = static_cast<Ship*>(ent);
        } else if (ent->getEntType() == EntType::SubSystem) {
            const HardPoint* hardPoint = static_cast<SubSystem*>(ent)->getHardPoint();
            ship = hardPoint != nullptr ? hardPoint->getShip() : nullptr;
        }
    }
    // An attacking ship gives up its cloak, and its subsystems give up theirs with it. This must
    // precede the loop, which would otherwise still hide the entity by the old level.
    if (ship != nullptr && (ship->doingCloakIncompatibleAction() || ship->isAttacking()))
        clearCloaking();
    for (uint32_t player = 0; player < m_cloakLevel.size(); ++player) {
        // Cloak 5 against detection 3 hides the entity from that player; 5 against 5 does not.
        if (m_cloakLevel[player] > 0.0f && m_cloakLevel[player] > getDetectionLevel(player) &&
            player < m_visiblity.size())
            m_visiblity[player] = VisNone;
    }
}

VisibilityLevel Visibility::getVisibility(uint32_t player) const
{
    // The higher level wins. Cloaking cuts only the fog level, so an inherently visible entity
    // stays visible while cloaked.
    const int32_t fog = At(m_visiblity, player);
    const int32_t inherent = At(m_inherentVisibility, player);
    return static_cast<VisibilityLevel>(fog > inherent ? fog : inherent);
}

bool Visibility::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<VisibilitySaveAccess::rows>(data, "Visibility", this, type);
}

bool Visibility::restore(SaveGameData* data)
{
    return data->readChunks("Visibility", this, VisibilitySaveAccess::rows);
}
