/*
 * Keeps a player's account, name, allies and the moves between the awake and sleeping lists.
 * Income and spending change the fixed-point account first and then tell the observers the amount
 * that was really applied. A new name goes out as a game event, and new allies make the player's
 * ships purge their attacker lists.
 */
#include "Source/Engine/Player.h"

#include <cmath>
#include <set>

#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/PlayerStartUnits.h"
#include "Source/Engine/Ship.h"

namespace {

void Publish(const GameEventSys::Event& event)
{
    if (GameEventSys::Instance() != nullptr)
        GameEventSys::Instance()->PublishEvent(event);
}

}  // namespace

// ---- Start units ---------------------------------------------------------------------------

QV2_Fixed<10> PlayerStartUnitsOf(double start)
{
    // A start of 1.5 gives 1536; -0.0005 gives -0.512, which truncates to zero.
    const double raw = std::trunc(start * 1024.0);
    // Only a NaN differs from itself. It has to be caught here, because both range tests below are
    // false for it and the cast would be undefined.
    if (!(raw == raw))
        return QV2_Fixed<10>();
    // Casting a double outside the int32_t range is undefined, so 2097152 units and above are held
    // at the largest raw value.
    if (raw >= 2147483647.0)
        return QV2_Fixed<10>::FromRaw(2147483647);
    if (raw <= -2147483648.0)
        return QV2_Fixed<10>::FromRaw(-2147483647 - 1);
    return QV2_Fixed<10>::FromRaw(static_cast<int32_t>(raw));
}

// ---- Names -----------------------------------------------------------------------------------

void Player::setName(const wchar_t* name)
{
    m_name = name != nullptr ? name : L"";
    Publish(NDGameEvent_PlayerNameChanged(this));
}

// ---- Sleeping and awake lists ------------------------------------------------------------------

void Player::anesthetizeSquadronOnly(Squadron* squadron)
{
    // Moves the squadron alone; its lead ship changes lists through anesthetizeSingleShip, and the
    // build-queue list is left as it is.
    m_ownedSquadrons.remove(squadron);
    m_sleepingSquadrons.push_back(squadron);
}

void Player::rouseSquadronOnly(Squadron* squadron)
{
    m_sleepingSquadrons.remove(squadron);
    m_ownedSquadrons.push_back(squadron);
}

void Player::anesthetizeSingleShip(Ship* ship)
{
    m_ownedShips.remove(ship);
    m_sleepingShips.push_back(ship);
}

void Player::rouseSingleShip(Ship* ship)
{
    m_sleepingShips.remove(ship);
    m_ownedShips.push_back(ship);
}

// ---- Allies -----------------------------------------------------------------------------------

void Player::setAllies(uint16_t allies)
{
    // The mask is stored first, so that the purge runs with the new allies in place.
    m_allies = allies;
    purgeFriendliesFromAttackingMeLists();
}

// ---- Resource units ---------------------------------------------------------------------------

void Player::increaseResourceUnits(const QV2_Fixed<10>& amount, int32_t type)
{
    int32_t raw = amount.Raw();
    // The product needs 64 bits, as it outgrows 32 from about 1464 units on. For 100 units, raw
    // 102400 becomes 143300, about 139.94 units.
    if (type >= PRT_Harvest && m_harvestBonus)
        raw = static_cast<int32_t>((static_cast<int64_t>(raw) * 1433) >> 10);
    const QV2_Fixed<10> added = QV2_Fixed<10>::FromRaw(raw);
    m_resourceUnits += added;
    // Observers may leave while they are told: walk a copy.
    const std::set<Observer*> observers = m_observers;
    for (Observer* observer : observers)
        observer->OnIncResource(this, added, static_cast<PlayerResourceType>(type));
}

void Player::decreaseResourceUnits(const QV2_Fixed<10>& amount)
{
    // A copy, because `amount` may refer to the account itself, which
    // getNumResourceUnitsFixedPoint returns by reference: after the subtraction it would read zero
    // and the observers would be told that.
    const QV2_Fixed<10> taken = amount;
    m_resourceUnits -= taken;
    const std::set<Observer*> observers = m_observers;
    for (Observer* observer : observers)
        observer->OnDecResource(this, taken);
}

void Player::AddObserver(Observer* observer) const
{
    if (observer != nullptr)
        m_observers.insert(observer);
}

void Player::RemoveObserver(Observer* observer) const { m_observers.erase(observer); }
