// Research paid for over time and the upgrades it grants.
#include "Source/Engine/ResearchData.h"

#include <cmath>

#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Modifiers/Modifier.h"
#include "Source/Engine/Modifiers/MultiplierContainer.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "src/Shared/Cross/Debug/Debug.h"

// Starts only from Idle, so a second call changes nothing. The fraction is a share of the cost
// counted as already paid: a cost of 500 with 0.25 starts at 125 whole units spent. The player
// isn't charged for it here.
void ResearchData::startResearch(float fraction)
{
    if (m_State != Idle)
        return;
    m_State = Researching;
    if (m_nMoneySpent.Raw() == 0)
        m_nMoneySpent = QV2_Fixed<10>(static_cast<int32_t>(static_cast<float>(m_nCost) * fraction));
}

// Each step works out a slice of the cost, limits it to what is still owed and what the player
// has, moves it from the player to m_nMoneySpent, and finishes once the whole cost is there.
// Progress is therefore money paid, not time passed.
bool ResearchData::update(float dt)
{
    if (m_State == Idle || m_State == Done)
        return m_State == Done;
    // A state outside the three known ones falls back to Idle, from which the research can be
    // started again.
    if (m_State != Researching) {
        m_State = Idle;
        return false;
    }
    // Amounts are in raw units, 1024 to one resource unit, and 64 bits wide so that the products
    // below have room.
    const int64_t owedTotal = int64_t(m_nCost) * 1024;
    // A time of zero or less would stall the queue's front for ever (or, negative, pay the player):
    // such an item is researched over one second.
    const int64_t time = m_nTime > 0 ? m_nTime : 1;
    // With a cost of 600, a time of 60 and dt 0.1, dt becomes 102 and the slice 614400 * 102 /
    // 61440 = 1020 raw, just under one unit.
    int64_t amount = (int64_t(m_nCost) * 1024) * int64_t(dt * 1024.0f) / (time * 1024);
    const uint32_t modules = m_pPlayer != nullptr ? m_pPlayer->getNumberOfResearchSubSystems() : 0;
    const float exponent = ITweak::i() != nullptr ? ITweak::i()->ResearchData.ResearchShipExponent : 1.0f;
    // The slice grows with the number of research subsystems: four with an exponent of 0.5 give a
    // factor of 2048 and double it. With none and a positive exponent the factor is 0, so nothing
    // is paid and the research stands still.
    const int64_t factor = static_cast<int64_t>(1024.0f * std::pow(static_cast<float>(modules), exponent));
    amount = (factor * amount) >> 10;
    const int64_t owed = owedTotal - m_nMoneySpent.Raw();
    if (amount > owed)
        amount = owed;
    if (m_pPlayer != nullptr) {
        const int64_t available = m_pPlayer->getNumResourceUnitsFixedPoint().Raw();
        // A player who can't afford the slice pays what is there and the research merely slows
        // down. The event goes out only when that is less than one whole unit.
        if (available < amount) {
            amount = available < 0 ? 0 : available;
            if (amount <= 1023 && GameEventSys::Instance() != nullptr)
                GameEventSys::Instance()->PublishEvent(GameEvent_Research(m_pPlayer, 3, this));
        }
        m_pPlayer->decreaseResourceUnits(QV2_Fixed<10>::FromRaw(static_cast<int32_t>(amount)));
    }
    m_nMoneySpent += QV2_Fixed<10>::FromRaw(static_cast<int32_t>(amount));
    if (m_nMoneySpent.Raw() >= owedTotal) {
        // Applied while the state is still Researching; Done is set afterwards, and later calls
        // return early, so this method applies the upgrade once.
        ApplyUpgrade();
        m_State = Done;
        return true;
    }
    return false;
}

// Pays back part of the money spent, by the same ratio as cancelled builds: 100 units at 0.75 give
// 768 * 102400 >> 10 = 76800 raw, or 75 units. Clearing m_nMoneySpent lets the next startResearch
// credit its fraction again.
void ResearchData::cancelResearch()
{
    const float ratio = ITweak::i() != nullptr ? ITweak::i()->BuildData.buildCancelRefundRatio : 0.0f;
    const int64_t refund = (int64_t(ratio * 1024.0f) * m_nMoneySpent.Raw()) >> 10;
    if (m_pPlayer != nullptr)
        m_pPlayer->increaseResourceUnits(QV2_Fixed<10>::FromRaw(static_cast<int32_t>(refund)), 0);
    m_nMoneySpent = QV2_Fixed<10>();
    m_State = Idle;
}

// Grants the upgrade without charging the player; m_nMoneySpent stays as it was.
void ResearchData::instantlyCompleteResearch()
{
    if (m_State == Done)
        return;
    ApplyUpgrade();
    m_State = Done;
}

// The result says whether the item has an upgrade, not whether a ship received it: it is true even
// without a player or without a matching ship.
bool ResearchData::ApplyUpgrade()
{
    if (m_UpgradeType == NoUpgrade)
        return false;
    if (m_pPlayer == nullptr)
        return true;
    for (const Selection* ships : {&m_pPlayer->getAwakeShips(), &m_pPlayer->getSleepingShips()}) {
        for (uint32_t i = 0; i < ships->count(); ++i) {
            // Empty entries and entries that are not ships are passed over.
            Ship* ship = (*ships)[i] != nullptr ? (*ships)[i]->getShipPtr() : nullptr;
            if (ship != nullptr)
                ApplyUpgradeToShip(ship);
        }
    }
    return true;
}

void ResearchData::ApplyUpgradeToShip(Ship* ship)
{
    if (!doWeUpgradeThisShip(ship))
        return;
    if (m_UpgradeType == Ability) {
        // For an ability the value is a switch: zero turns the ability off, anything else turns it
        // on.
        ship->setAbilityActive(m_upgradeTypeUnion, m_UpgradeValue != 0.0f);
    } else if (m_UpgradeType == Multiplier) {
        ship->getMultiplierContainer().setResearchMultiplier(static_cast<MultiplierType>(m_upgradeTypeUnion), m_UpgradeValue);
        // Maximum health needs this second step after its multiplier is set; the other multipliers
        // are only stored in the container.
        if (m_upgradeTypeUnion == MAXHEALTH)
            ship->upgradeHealth(m_UpgradeValue);
    } else {
        dbFatalfAux("trying to apply an unknown upgrade type %d in upgrade %s", m_UpgradeType, m_Name.c_str());
    }
}
