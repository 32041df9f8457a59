#include "Source/Engine/Alliance.h"

#include "Source/Engine/Player.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Universe.h"

Alliance* Alliance::s_instance = nullptr;

Alliance* Alliance::instance()
{
    if (s_instance == nullptr)
        s_instance = new Alliance;
    return s_instance;
}

void Alliance::release()
{
    delete s_instance;
    s_instance = nullptr;
}

void Alliance::setSharedVision(uint32_t a, uint32_t b, bool shared)
{
    if (shared)
        m_sharedVision.insert({a, b});
    else
        m_sharedVision.erase({a, b});
}

bool Alliance::getSharedVision(uint32_t a, uint32_t b) const { return a == b || m_sharedVision.count({a, b}) != 0; }

bool Alliance::isAllied(int32_t a, int32_t b)
{
    const auto valid = [](int32_t index) {
        return universe != nullptr && index >= 0 && static_cast<uint32_t>(index) < universe->getPlayerCount();
    };
    if (!valid(a))
        return false;
    if (a == b)
        return true;
    if (!valid(b) || a >= 16 || b >= 16)
        return false;
    const Player* pa = universe->getPlayer(a);
    const Player* pb = universe->getPlayer(b);
    return pa != nullptr && pb != nullptr && (pa->m_allies & (1u << b)) != 0 && (pb->m_allies & (1u << a)) != 0;
}

void Alliance::processOrder(uint32_t action, uint32_t a, uint32_t b, uint32_t amount, const SquadronList* ships)
{
    if (universe == nullptr || a == b || a >= universe->getPlayerCount() || b >= universe->getPlayerCount() || a >= 16 ||
        b >= 16)
        return;
    Player* pa = universe->getPlayer(static_cast<int32_t>(a));
    Player* pb = universe->getPlayer(static_cast<int32_t>(b));
    if (pa == nullptr || pb == nullptr)
        return;
    switch (action) {
    case 0:
        pa->setAllies(static_cast<uint16_t>(pa->m_allies | (1u << b)));
        if (isAllied(static_cast<int32_t>(a), static_cast<int32_t>(b))) {
            setSharedVision(a, b, true);
            setSharedVision(b, a, true);
        }
        break;
    case 1:
        pa->setAllies(static_cast<uint16_t>(pa->m_allies & ~(1u << b)));
        pb->setAllies(static_cast<uint16_t>(pb->m_allies & ~(1u << a)));
        setSharedVision(a, b, false);
        setSharedVision(b, a, false);
        break;
    case 4: {
        if (!isAllied(static_cast<int32_t>(a), static_cast<int32_t>(b)))
            return;
        // Whole RUs only: the fraction stays with the giver, and an overdrawn giver gives nothing.
        const int32_t whole = pa->getNumResourceUnitsFixedPoint().Whole();
        const uint32_t given = whole <= 0 ? 0u : (amount < static_cast<uint32_t>(whole) ? amount : static_cast<uint32_t>(whole));
        if (given != 0) {
            const QV2_Fixed<10> units(static_cast<int32_t>(given));
            pa->decreaseResourceUnits(units);
            pb->increaseResourceUnits(units, 1);
        }
        if (ships != nullptr)
            StandIn::record("Alliance::transferSquadrons", static_cast<uint32_t>(ships->size()));
        break;
    }
    default:
        break;
    }
}
