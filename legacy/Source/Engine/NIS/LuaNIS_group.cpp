// This edition's "luanis" functions of its own: playing at the world's origin and at a group's
// place (the trace as this edition's script trace takes it), and whether a handle's cinematic is
// done. This edition's manager answers a play with the cinematic; the scripts hear its handle.
#include "Source/Engine/NIS/LuaNIS.h"

#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/NIS/NIS.h"
#include "Source/Engine/NIS/NISManager.h"
#include "Source/Engine/Universe.h"
#include "Source/Saga/Saga.h"

namespace lua_nis_group {

NISManager* Manager() { return NISManager::i(); }

uint32_t HandleOf(const NIS* nis) { return nis != nullptr ? nis->getHandle() : 0; }

}  // namespace lua_nis_group

namespace luanis {

unsigned int NISPlay(const char* name)
{
    NISManager* manager = lua_nis_group::Manager();
    return manager != nullptr ? lua_nis_group::HandleOf(manager->play(name, vector3::zero, matrix3::ident)) : 0;
}

unsigned int NISPlayFromGroup(const char* name, const char* groupName)
{
    ENTGroup* group = universe != nullptr ? universe->getENTGroupManager().getENTGroup(groupName) : nullptr;
    if (group == nullptr) {
        sagaTracefAux("NISPlayFromGroup: group '%s' not found.  Can't play NIS '%s'\n", groupName, name);
        return 0;
    }
    NISManager* manager = lua_nis_group::Manager();
    if (manager == nullptr) return 0;
    matrix3 orientation = matrix3::ident;
    group->getOrientation(orientation);
    return lua_nis_group::HandleOf(manager->play(name, group->getPosition(), orientation));
}

bool NISComplete(unsigned int handle)
{
    NISManager* manager = lua_nis_group::Manager();
    return manager == nullptr || !manager->isPlaying(handle);
}

}  // namespace luanis
