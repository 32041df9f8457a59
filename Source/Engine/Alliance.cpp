#include "Source/Engine/Alliance.h"

#include "Source/Engine/Player.h"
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
