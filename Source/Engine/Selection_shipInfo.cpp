// The ship records of a selection's own members, for the interface's ship lists.
#include "Source/Engine/Selection.h"

#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Universe.h"

int Selection::getAllElementsShipInfo(ShipUIInfoList* list) const
{
    Player* current = universe != nullptr ? universe->getCurrentPlayer() : nullptr;
    for (Ent* ent : m_list) {
        EntWithMesh* mesh = ent->getEntMeshPtr();
        if (mesh != nullptr && mesh->getPlayerOwner() == current)
            mesh->UpdateShipInfoRecords(list);
    }
    return 0;
}
