#include "Source/Engine/Physics/PhysicsEngine.h"

#include <algorithm>

#include "Source/Engine/Physics/PhysicsObject.h"
#include "Source/Engine/Prefetch.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/StandIn.h"

PhysicsEngine* PhysicsEngine::s_instance = nullptr;

namespace {

typedef std::vector<PhysicsObject*> ObjectList;

}  // namespace

constexpr SaveData PhysicsEngine::s_rows[2] = {
    SaveRow::Pointers<ObjectList>("m_deterministicObjects", QV_SAVE_OFFSET(PhysicsEngine, m_deterministicObjects),
                                  SDT_VectorPtrs, SDF_Determ),
    SaveRow::Pointers<ObjectList>("m_nonDetermObjects", QV_SAVE_OFFSET(PhysicsEngine, m_nonDetermObjects),
                                  SDT_VectorPtrs, SDF_None),
};

PhysicsEngine* PhysicsEngine::i()
{
    if (s_instance == nullptr)
        s_instance = new PhysicsEngine;
    return s_instance;
}

bool PhysicsEngine::startup()
{
    i();
    return true;
}

bool PhysicsEngine::shutdown()
{
    delete s_instance;
    s_instance = nullptr;
    return true;
}

bool PhysicsEngine::saveStatics(SaveGameData* data, SaveType type) { return i()->save(data, type); }

bool PhysicsEngine::restoreStatics(SaveGameData* data) { return i()->restore(data); }

void PhysicsEngine::AddMissingSaveObjects()
{
    if (s_instance == nullptr)
        return;
    for (PhysicsObject* object : s_instance->m_deterministicObjects) {
        if (!object->isSaveable()) {
            object->setSaveable(true);
            object->Link();
        }
    }
}

bool PhysicsEngine::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<PhysicsEngine::s_rows>(data, *this, "PhysicsEngine", this, type);
}

bool PhysicsEngine::restore(SaveGameData* data)
{
    // Read aside: a damaged chunk leaves the lists as they were.
    struct Lists {
        ObjectList m_deterministicObjects;
        ObjectList m_nonDetermObjects;
    } lists{m_deterministicObjects, m_nonDetermObjects};
    static const SaveData rows[2] = {
        SaveRow::Pointers<ObjectList>("m_deterministicObjects", QV_SAVE_OFFSET(Lists, m_deterministicObjects),
                                      SDT_VectorPtrs, SDF_Determ),
        SaveRow::Pointers<ObjectList>("m_nonDetermObjects", QV_SAVE_OFFSET(Lists, m_nonDetermObjects),
                                      SDT_VectorPtrs, SDF_None),
    };
    if (!data->readChunksOf(*this, "PhysicsEngine", &lists, rows))
        return false;
    // A saved list may name no object (a body the save could not place): never step nothing.
    for (ObjectList* list : {&lists.m_deterministicObjects, &lists.m_nonDetermObjects})
        list->erase(std::remove(list->begin(), list->end(), nullptr), list->end());
    m_deterministicObjects = lists.m_deterministicObjects;
    m_nonDetermObjects = lists.m_nonDetermObjects;
    return true;
}

std::vector<PhysicsObject*>& PhysicsEngine::ListFor(const PhysicsObject* object)
{
    if (object->isDeterministic())
        return m_deterministicObjects;
    return object->isSaveable() ? m_nonDetermObjects : m_unsavedObjects;
}

void PhysicsEngine::addPhysicsObject(PhysicsObject* object)
{
    if (object != nullptr)
        ListFor(object).push_back(object);
}

void PhysicsEngine::removePhysicsObject(PhysicsObject* object)
{
    if (object == nullptr)
        return;
    std::vector<PhysicsObject*>& list = ListFor(object);
    const auto it = std::find(list.begin(), list.end(), object);
    if (it == list.end())
        return;
    *it = list.back();
    list.pop_back();
}

// stand-in: none
void PhysicsEngine::solve(float dt)
{
    // Reported so that tests of the tick can see where the physics runs in it.
    StandIn::record("PhysicsEngine::solve");
    // By index: a step may not add or remove bodies, but the lists are walked as the game does.
    for (ObjectList* list : {&m_deterministicObjects, &m_nonDetermObjects, &m_unsavedObjects}) {
        for (size_t i = 0; i < list->size(); ++i) {
            // The bodies lie far apart on the heap: each is fetched a few steps ahead.
            if (i + 8 < list->size())
                Prefetch::Range((*list)[i + 8], 6 * Prefetch::kLine);
            if (i + 4 < list->size())
                (*list)[i + 4]->warmForStep(1);
            if (i + 2 < list->size())
                (*list)[i + 2]->warmForStep(2);
            PhysicsObject* object = (*list)[i];
            if (object->m_simulationEnabled)
                object->simulateTimeStep(dt);
        }
    }
}
