#include "Source/Engine/Physics/PhysicsEngine.h"

#include <algorithm>

#include "Source/Engine/Physics/PhysicsObject.h"
#include "Source/Engine/Prefetch.h"
#include "Source/Engine/StandIn.h"

PhysicsEngine* PhysicsEngine::s_instance = nullptr;

namespace {

typedef std::vector<PhysicsObject*> ObjectList;

}  // namespace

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
