// A legacy mesh object's animation states take their function table from the object's type: the
// animation-state script its static data read after its definition (none for kinds without).
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/MadState.h"

void MadState::setOwner(EntWithMesh* owner)
{
    m_owner = owner;
    const Ent* ent = owner;
    const EntStatic* type = ent != nullptr ? ent->getStatic() : nullptr;
    m_static = type != nullptr ? type->madStatic.get() : nullptr;
}
