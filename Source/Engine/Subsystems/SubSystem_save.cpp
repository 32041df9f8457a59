// A subsystem's save record: a row for the hardpoint it sits on, which is no object of the save
// (the ship's hardpoint manager fits the subsystem to it again after a load), then each edition's
// own rows (SubSystemSaveRows.h, which the legacy edition overlays).
#include <array>

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Subsystems/SubSystem.h"

namespace {

// The hardpoint's row keeps its place with a zero word.
bool SaveHardPoint(void*, SaveGameData* data, SaveType)
{
    data->getStream()->Write(static_cast<uint32_t>(0));
    return true;
}

bool LoadHardPoint(void*, SaveGameData* data)
{
    uint32_t unused = 0;
    data->getStream()->Read(unused);
    return true;
}

}  // namespace

// The rows both editions keep; each edition's record puts them in its order with its own
// (SubSystemSaveRows.h, which defines `rows`).
struct SubSystemSaveAccess {
    static constexpr SaveData hardPoint =
        SaveRow::Custom("m_hardPoint", QV_SAVE_OFFSET(SubSystem, m_hardPoint), &SaveHardPoint, &LoadHardPoint, SDF_Determ);
    static constexpr SaveData state = SaveRow::Plain("m_state", QV_SAVE_OFFSET(SubSystem, m_state), 4, 1, SDF_Determ);
    static constexpr SaveData inactiveTime =
        SaveRow::Plain("m_currentInactiveTime", QV_SAVE_OFFSET(SubSystem, m_currentInactiveTime), 4, 1, SDF_Determ);
    static constexpr SaveData modifierTargets = SaveRow::Embedded<ModifierTargetCache>(
        "m_modifierTargets", QV_SAVE_OFFSET(SubSystem, m_modifierTargets), 1, SDF_Determ);
    static constexpr SaveData staticInfoId =
        SaveRow::Plain("m_staticInfoId", QV_SAVE_OFFSET(SubSystem, m_staticInfoId), 4, 1, SDF_Determ);
    static const SaveData rows[];
};

#include "Source/Engine/Subsystems/SubSystemSaveRows.h"

namespace {

// The table the writer is given, a copy with its size in its type: the member is declared before
// each edition's rows define it, and clang cannot generate a template argument bound to an array
// declared without its size.
constexpr auto kSubSystemRows = std::to_array(SubSystemSaveAccess::rows);

}  // namespace

bool SubSystem::save(SaveGameData* data, SaveType type)
{
    if (type == SaveType_Deterministic && !isDeterministic())
        return true;
    if (!SaveTable::save<kSubSystemRows>(data, "SubSystem", this, type))
        return false;
    return EntWithMesh::save(data, type);
}

bool SubSystem::restore(SaveGameData* data)
{
    if (!data->readChunks("SubSystem", this, SubSystemSaveAccess::rows))
        return false;
    return EntWithMesh::restore(data);
}
