/*
 * Walks the universe's object lists and hands the objects' interpolation data a moving flag and a
 * squared camera distance, using an orbit camera taken once at start-up whose position is read
 * again for each list.
 */
#include "Source/Engine/UniverseInterp.h"

#include "Source/Engine/Ent.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/SimHooks/Camera.h"
#include "Source/Engine/Universe.h"

UniverseInterp* UniverseInterp::s_instance = nullptr;

UniverseInterp::UniverseInterp()
    : m_cameraTarget(SimHooks::camera().orbitCamera())
{
}

bool UniverseInterp::Startup()
{
    // Deleting null does nothing, so a first start needs no check; a repeated start replaces the
    // instance and takes the orbit camera anew.
    delete s_instance;
    s_instance = new UniverseInterp;
    return true;
}

bool UniverseInterp::Shutdown()
{
    delete s_instance;
    s_instance = nullptr;
    return true;
}

template <class List>
void UniverseInterp::Interpolate(const List& list)
{
    const vector3 camera = m_cameraTarget != nullptr ? SimHooks::camera().position(m_cameraTarget) : vector3::zero;
    for (Ent* ent : list) {
        if ((ent->getDeterministicFlags() & Ent::DF_NIS) != 0)
            continue;
        const float distanceSquared = (ent->getBoundingSphere().Center - camera).lengthSquared();
        const bool moving = ent->isZombie() || ent->isMoving() || ent->isRotating();
        ent->getInterpolData().update(moving, distanceSquared);
    }
}

int UniverseInterp::taskFunction(float)
{
    if (universe == nullptr)
        return 0;
    universe->getHyperspaceManager().interpolateHyperspacingShips();
    Interpolate(universe->getAwakeEnts());
    Interpolate(universe->getZombieList());
    // Kinds that addAwakeEnt keeps out of the overall awake list are reached through their type
    // lists.
    for (EntType type : {EntType::Waypoint, EntType::Pebble, EntType::Cloud})
        Interpolate(universe->getAwakeEntsOfType(type));
    return 0;
}
