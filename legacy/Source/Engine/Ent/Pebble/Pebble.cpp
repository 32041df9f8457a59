#include "Source/Engine/Ent/Pebble/Pebble.h"

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Universe.h"

// Never saved: a loaded game runs the level's presentation chunk again, which makes its pebbles anew
// (a saved one would have no record to be read back from and would stop the load).
Pebble::Pebble(const char* staticName) : EntOwnTransform<Ent>(EntType::Pebble, staticName, false)
{
    m_bAlwaysInRenderList = true;
}

Pebble* SpawnPebble(const char* staticName, const vector3& position)
{
    if (staticName == nullptr || staticGet(EntType::Pebble, staticName, false) == nullptr)
        return nullptr;
    auto* pebble = new Pebble(staticName);
    pebble->setPosition(position);
    pebble->changedPosition();
    if (universe != nullptr)
        universe->addAwakeEnt(pebble);
    return pebble;
}
