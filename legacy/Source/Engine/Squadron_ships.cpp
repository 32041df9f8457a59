// The legacy squadron's ship-wise operations (each on every ship in order), its sleep, its strike
// group and its owner.
#include "Source/Engine/Squadron.h"

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/Modifiers/MultiplierContainer.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/ResearchManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Universe.h"

namespace {

// The command abilities a squadron's ships lose for good when their commands are disabled.
constexpr int32_t kDisabledAbilities[] = {AB_None,      AB_Move,    AB_Guard,   AB_Repair,     AB_Cloak,
                                          AB_Harvest,   AB_Mine,    AB_Capture, AB_Dock,       AB_Hyperspace,
                                          AB_Parade,    AB_HyperspaceViaGate,   AB_SensorPing, AB_Retire,
                                          AB_Salvage};

}  // namespace

void Squadron::setInHyperspace(bool inHyperspace)
{
    for (Ship* ship : getShips())
        ship->setInHyperspace(inHyperspace);
}

bool Squadron::isAttacking() const
{
    for (const Ship* ship : getShips()) {
        if (ship->isAttacking())
            return true;
    }
    return false;
}

bool Squadron::isBeingAttacked() const
{
    for (const Ship* ship : getShips()) {
        if (ship->isBeingAttacked())
            return true;
    }
    return false;
}

bool Squadron::isNISSquad() const
{
    for (const Ship* ship : getShips()) {
        if ((ship->getDeterministicFlags() & Ent::DF_NIS) != 0)
            return true;
    }
    return false;
}

void Squadron::setHidden(bool hidden)
{
    for (Ship* ship : getShips())
        ship->setHidden(hidden);
}

void Squadron::setFOWVisible(bool visible)
{
    for (Ship* ship : getShips())
        ship->setFOWVisible(visible);
}

void Squadron::setEnableDisableWeapon(const char* weapon, bool enable)
{
    for (Ship* ship : getShips())
        ship->setEnableDisableWeapon(weapon, enable);
}

void Squadron::setAutoLaunch(int32_t setting)
{
    // Every carrier of the squadron keeps the mode in its hold; ships without a hold are skipped.
    for (Ship* ship : getShips())
        if (ShipHold* hold = ship->getShipHold())
            hold->setAutoLaunch(static_cast<AutoLaunchSetting>(setting));
}

void Squadron::takeDamage(float damage)
{
    for (Ship* ship : getShips())
        ship->takeDamage(damage, nullptr, 0, Ent::RD_Damage);
}

void Squadron::setHealth(float health)
{
    for (Ship* ship : getShips()) {
        if (health <= 0.0f)
            ship->takeDamage(3.4028235e38f, nullptr, 0, Ent::RD_Damage);
        else
            ship->setCurrentHealth(health);
    }
}

float Squadron::getTotalHealth() const
{
    float total = 0.0f;
    for (const Ship* ship : getShips())
        total += ship->getCurrentHealth();
    return total;
}

float Squadron::getTotalMaxHealth() const
{
    // A full squadron's, whatever is left of it.
    const Ship* first = getFirstShip();
    if (first == nullptr || first->getShipStatic() == nullptr)
        return 0.0f;
    return static_cast<float>(first->getShipStatic()->SquadronSize) * first->getMaxHealth();
}

bool Squadron::instantlyBuildSubSystem(uint32_t type)
{
    bool built = false;
    for (Ship* ship : getShips())
        built = ship->instantlyBuildSubSystem(type) || built;
    return built;
}

SubSystem* Squadron::getSubSystem(const char* name) const
{
    for (const Ship* ship : getShips()) {
        if (SubSystem* subsystem = ship->getSubSystem(name))
            return subsystem;
    }
    return nullptr;
}

void Squadron::setSpeedMultiplier(float multiplier)
{
    // Each ship's permanent factor moves by what its product lacks: a ship whose temporary factor
    // is 1 ends at the value asked for.
    for (Ship* ship : getShips()) {
        MultiplierContainer& factors = ship->getMultiplierContainer();
        factors.setResearchMultiplier(SPEED, factors.getResearchMultiplier(SPEED) + multiplier - factors.getMultiplier(SPEED));
    }
}

void Squadron::setMaxSpeedMultiplier(float multiplier)
{
    // The top speeds' own factor: the speed factor a script set with setSpeedMultiplier stays,
    // and the ships' accelerations with it.
    for (Ship* ship : getShips())
        ship->getMultiplierContainer().setResearchMultiplier(MAXSPEED, multiplier);
}

void Squadron::getListOfAllUpgrades(std::list<ResearchData*>& out) const
{
    // The first ship answers for the squadron: its owner's completed research, in the order it
    // completed, that upgrades a ship of its kind.
    const Ship* first = getFirstShip();
    Player* owner = first != nullptr ? first->getPlayerOwner() : nullptr;
    if (owner == nullptr)
        return;
    for (ResearchData* item : owner->getResearchManager().getCompletedResearch())
        if (item != nullptr && item->doWeUpgradeThisShip(first))
            out.push_back(item);
}

void Squadron::disableCommands()
{
    for (Ship* ship : getShips()) {
        for (int32_t ability : kDisabledAbilities)
            ship->setAbilityActive(ability, false);
    }
    removeFromStrikeGroup();
}

void Squadron::setPlayerOwner(Player* owner)
{
    m_lastOwner = owner;
    removeFromStrikeGroup();
    for (Ship* ship : getShips())
        ship->setPlayerOwner(owner);
}

// ---- Sleep -------------------------------------------------------------------------------------

void Squadron::anesthetize()
{
    m_sleeping = true;
    if (Player* owner = getPlayerOwner())
        owner->anesthetizeSquadronOnly(this);
    for (Formation* formation : m_Formations)
        anesthetizeFormation(formation);
}

void Squadron::rouse()
{
    m_sleeping = false;
    if (Player* owner = getPlayerOwner())
        owner->rouseSquadronOnly(this);
    for (Formation* formation : m_Formations)
        rouseFormation(formation);
}

void Squadron::anesthetizeFormation(Formation* formation)
{
    if (formation == nullptr)
        return;
    // A copy: putting a ship to sleep changes no selection, but the formation's list is its own.
    const Selection ships = formation->getShipSelection();
    for (Ent* ent : ships)
        anesthetizeSingleShip(asShip(ent));
    formation->setSleepingFlag(true);
}

void Squadron::rouseFormation(Formation* formation)
{
    if (formation == nullptr)
        return;
    const Selection ships = formation->getShipSelection();
    for (Ent* ent : ships)
        rouseSingleShip(asShip(ent));
    formation->setSleepingFlag(false);
}

void Squadron::anesthetizeSingleShip(Ship* ship)
{
    if (ship == nullptr)
        return;
    if (Player* owner = ship->getPlayerOwner())
        owner->anesthetizeSingleShip(ship);
    if (universe != nullptr)
        universe->anesthetizeEnt(ship);
    else
        ship->setSleepingFlag(true);
}

void Squadron::rouseSingleShip(Ship* ship)
{
    if (ship == nullptr)
        return;
    Player* owner = ship->getPlayerOwner();
    if (owner != nullptr)
        owner->rouseSingleShip(ship);
    if (universe != nullptr)
        universe->rouseEnt(ship);
    else
        ship->setSleepingFlag(false);
    // Its own owner sees it.
    if (owner != nullptr)
        ship->getVisibility().visualSpot(owner->getPlayerIndex());
}

// ---- Strike groups -----------------------------------------------------------------------------

void Squadron::addToStrikeGroup(StrikeGroup* group)
{
    // Joining the group it is in already changes nothing (leaving first would drop it).
    if (m_strikeGroup == group)
        return;
    if (m_strikeGroup != nullptr)
        m_strikeGroup->removeSquadron(this);
    m_strikeGroup = group;
}

void Squadron::removeFromStrikeGroup()
{
    if (m_strikeGroup != nullptr)
        m_strikeGroup->removeSquadron(this);
    m_strikeGroup = nullptr;
}

void Squadron::unsetStrikeGroupPointer(StrikeGroup* group)
{
    if (m_strikeGroup == group)
        m_strikeGroup = nullptr;
}

void Squadron::removeAllFromTheirStrikeGroup(const std::list<Squadron*>& squadrons)
{
    for (Squadron* squadron : squadrons) {
        if (squadron != nullptr)
            squadron->removeFromStrikeGroup();
    }
}
