/*
 * Makes a decorative pebble at a position and files it awake in the universe; a null or unknown
 * type answers null before anything is allocated.
 */
#include "Source/Engine/Ent/Pebble/Pebble.h"

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Universe.h"

Pebble* SpawnPebble(const char* type, const vector3& position)
{
    if (type == nullptr || staticGet(EntType::Pebble, type, false) == nullptr)
        return nullptr;
    auto* pebble = new Pebble(type);
    pebble->uniquePixelColour(0.5f, 1.2f);
    pebble->setPosition(position);
    if (universe != nullptr)
        universe->addAwakeEnt(pebble);
    return pebble;
}
