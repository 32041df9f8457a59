// A mesh object's animation states take their function table from the object's type: the
// .madState functions its mesh model read.
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/MadState.h"

namespace {

const MadStateStatic* FunctionTableOf(const EntWithMesh* owner)
{
    const Ent* ent = owner;
    const auto* record = ent != nullptr ? dynamic_cast<const EntWithMeshStatic*>(ent->getStatic()) : nullptr;
    return record != nullptr && record->meshModel != nullptr ? record->meshModel->madStates : nullptr;
}

}  // namespace

void MadState::setOwner(EntWithMesh* owner)
{
    m_owner = owner;
    m_static = FunctionTableOf(owner);
}
