// Whose an object is, as the selection's filters and the picker ask it.
#include "Source/Engine/Selection.h"

#include "Source/Engine/Ent.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/Universe.h"

bool selIsEntCurrentPlayers(const Ent* ent)
{
    if (ent == nullptr || ent->isLocalFlagSet(Ent::LF_NotSelectable))
        return false;
    // A waypoint is always the current player's: the interface lays only its own.
    if (ent->getEntType() == EntType::Waypoint)
        return true;
    if ((ent->getEntType() != EntType::Ship && ent->getEntType() != EntType::SubSystem) || universe == nullptr)
        return false;
    const EntWithMesh* mesh = ent->getEntMeshPtr();
    return mesh != nullptr && mesh->getPlayerOwner() != nullptr && mesh->getPlayerOwner() == universe->getCurrentPlayer();
}
