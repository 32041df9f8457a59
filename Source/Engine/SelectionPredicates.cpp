#include "Source/Engine/SelectionPredicates.h"

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"

namespace {

const Ship* AliveShip(const Ent* ent)
{
    if (ent == nullptr || ent->getEntType() != EntType::Ship || ent->isDead() || ent->getCurrentHealth() <= 0.0f)
        return nullptr;
    return static_cast<const Ship*>(ent);
}

const Player* LocalPlayer()
{
    if (universe == nullptr)
        return nullptr;
    const int32_t local = GameSettings::Started() ? GameSettings::Instance()->GetLocalPlayerIndex() : 0;
    return universe->getPlayer(local < 0 ? 0 : local);
}

bool OwnedLocally(const Ent* ent)
{
    const EntWithMesh* mesh = ent != nullptr ? ent->getEntMeshPtr() : nullptr;
    return mesh != nullptr && mesh->getPlayerOwner() != nullptr && mesh->getPlayerOwner() == LocalPlayer();
}

}  // namespace

bool selShipIsCurrentlyAble(const Ent* ent, void* param)
{
    const Ship* ship = AliveShip(ent);
    return ship != nullptr && param != nullptr && ship->isCurrentlyAble(*static_cast<const int32_t*>(param));
}

bool selShipIsCurrentlyAbleExt(const Ent* ent, void* param)
{
    const Ship* ship = AliveShip(ent);
    const auto* pair = static_cast<const int32_t*>(param);
    return ship != nullptr && pair != nullptr && ship->isCurrentlyAble(pair[0]) && ship->isCurrentlyAble(pair[1]);
}

bool selIsEntAttackable(const Ent* ent)
{
    return ent != nullptr && !ent->isDead() && ent->getEntMeshPtr() != nullptr && !OwnedLocally(ent);
}

bool selIsEntCapturable(const Ent* ent) { return AliveShip(ent) != nullptr && !OwnedLocally(ent); }

bool selIsEntSalvageCapturable(const Ent* ent) { return selIsEntCapturable(ent); }

bool selShipCanDock(const Ent* ent)
{
    const Ship* ship = AliveShip(ent);
    return ship != nullptr && ship->isCurrentlyAble(AB_Dock);
}

bool selIsEntControllableShip(const Ent* ent) { return AliveShip(ent) != nullptr && OwnedLocally(ent); }

bool selCanEntScuttle(const Ent* ent)
{
    const Ship* ship = AliveShip(ent);
    return ship != nullptr && ship->isCurrentlyAble(AB_Scuttle);
}

bool selIsRetireableSubSystem(const Ent* ent)
{
    return ent != nullptr && ent->getEntType() == EntType::SubSystem && !ent->isDead() && OwnedLocally(ent);
}

bool selIsEntSelectable(const Ent* ent) { return ent != nullptr && !ent->isLocalFlagSet(Ent::LF_NotSelectable); }
