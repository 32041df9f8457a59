// A body's chunk: whether the physics engine steps it.
#include "Source/Engine/Physics/PhysicsObject.h"

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"

namespace {

constexpr SaveData kPhysicsObjectRows[] = {
    SaveRow::Plain("m_simulationEnabled", QV_SAVE_OFFSET(PhysicsObject, m_simulationEnabled), 1, 1, SDF_Determ),
};
static_assert(sizeof(bool) == 1, "the saved flag is one byte");

}  // namespace

bool PhysicsObject::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<kPhysicsObjectRows>(data, *this, "PhysicsObject", this, type);
}

bool PhysicsObject::restore(SaveGameData* data)
{
    // Read aside first: a damaged chunk leaves the flag as it was.
    struct Scratch {
        bool flag;
    } scratch{m_simulationEnabled};
    static const SaveData rows[] = {SaveRow::Plain("m_simulationEnabled", 0, 1, 1, SDF_Determ)};
    if (!data->readChunksOf(*this, "PhysicsObject", &scratch, rows))
        return false;
    m_simulationEnabled = scratch.flag;
    return true;
}
