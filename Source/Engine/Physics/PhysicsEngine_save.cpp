// The physics engine's chunk: its deterministic and its saved but not deterministic bodies, by
// object number.
#include "Source/Engine/Physics/PhysicsEngine.h"

#include <algorithm>

#include "Source/Engine/Physics/PhysicsObject.h"
#include "Source/Engine/SaveTable.h"

namespace {

typedef std::vector<PhysicsObject*> SavedBodies;

}  // namespace

constexpr SaveData PhysicsEngine::s_rows[2] = {
    SaveRow::Pointers<SavedBodies>("m_deterministicObjects", QV_SAVE_OFFSET(PhysicsEngine, m_deterministicObjects),
                                   SDT_VectorPtrs, SDF_Determ),
    SaveRow::Pointers<SavedBodies>("m_nonDetermObjects", QV_SAVE_OFFSET(PhysicsEngine, m_nonDetermObjects),
                                   SDT_VectorPtrs, SDF_None),
};

bool PhysicsEngine::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<PhysicsEngine::s_rows>(data, *this, "PhysicsEngine", this, type);
}

bool PhysicsEngine::restore(SaveGameData* data)
{
    // Read aside: a damaged chunk leaves the lists as they were.
    struct Lists {
        SavedBodies m_deterministicObjects;
        SavedBodies m_nonDetermObjects;
    } lists{m_deterministicObjects, m_nonDetermObjects};
    static const SaveData rows[2] = {
        SaveRow::Pointers<SavedBodies>("m_deterministicObjects", QV_SAVE_OFFSET(Lists, m_deterministicObjects),
                                       SDT_VectorPtrs, SDF_Determ),
        SaveRow::Pointers<SavedBodies>("m_nonDetermObjects", QV_SAVE_OFFSET(Lists, m_nonDetermObjects),
                                       SDT_VectorPtrs, SDF_None),
    };
    if (!data->readChunksOf(*this, "PhysicsEngine", &lists, rows))
        return false;
    // A saved list may name no object (a body the save could not place): never step nothing.
    for (SavedBodies* list : {&lists.m_deterministicObjects, &lists.m_nonDetermObjects})
        list->erase(std::remove(list->begin(), list->end(), nullptr), list->end());
    m_deterministicObjects = lists.m_deterministicObjects;
    m_nonDetermObjects = lists.m_nonDetermObjects;
    return true;
}
