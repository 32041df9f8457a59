// The legacy visibility record's finishing after a fog-of-war update (a legacy ship has no salvage
// or capture work that would end a cloak, so attacking alone does) and its saved rows: the cloak
// and detection strengths and the levels of every player slot, then the object's id.
#include "Source/Engine/Visibility.h"

#include "Source/Engine/Ent.h"
#include "Source/Engine/EntIDSaveRow.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Subsystems/SubSystem.h"

void Visibility::finaliseVisibilityForThisUpdate()
{
    const Ship* ship = nullptr;
    if (Ent* ent = m_managedEntID.getEntPtr()) {
        if (ent->getEntType() == EntType::Ship)
            ship = static_cast<const Ship*>(ent);
        else if (SubSystem* subsystem = ent->getSubSystemPtr())
            ship = subsystem->getShip();
    }
    if (ship != nullptr && ship->isAttacking())
        clearCloaking();
    for (int32_t player = 0; player < kPlayers; ++player) {
        if (m_cloak[player] > 0.0f && m_cloak[player] > m_detection[player])
            m_levels[player] = 0;
    }
}

struct VisibilitySaveAccess {
    static constexpr SaveData rows[4] = {
        SaveRow::Plain("m_cloakLevel", QV_SAVE_OFFSET(Visibility, m_cloak), 4, Visibility::kPlayers, SDF_Determ),
        SaveRow::Plain("m_detectionLevel", QV_SAVE_OFFSET(Visibility, m_detection), 4, Visibility::kPlayers, SDF_Determ),
        SaveRow::Plain("m_visiblity", QV_SAVE_OFFSET(Visibility, m_levels), 1, Visibility::kPlayers, SDF_Determ),
        EntIDSaveRow::Row("m_managedEntID", QV_SAVE_OFFSET(Visibility, m_managedEntID), SDF_Determ),
    };
};

bool Visibility::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<VisibilitySaveAccess::rows>(data, "Visibility", this, type);
}

bool Visibility::restore(SaveGameData* data) { return data->readChunks("Visibility", this, VisibilitySaveAccess::rows); }
