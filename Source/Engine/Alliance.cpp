#include "Source/Engine/Alliance.h"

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
