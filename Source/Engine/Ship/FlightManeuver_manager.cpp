// The maneuver manager's instance, start, end and emptying, the same in both editions; how the
// maneuvers are read and looked up is each edition's own (FlightManeuver.cpp).
#include "Source/Engine/Ship/FlightManeuver.h"

FlightManeuverManager* FlightManeuverManager::s_instance = nullptr;

FlightManeuverManager* FlightManeuverManager::instance()
{
    if (s_instance == nullptr)
        s_instance = new FlightManeuverManager();
    return s_instance;
}

bool FlightManeuverManager::startup()
{
    instance()->loadManeuvers();
    return true;
}

bool FlightManeuverManager::shutdown()
{
    release();
    return true;
}

void FlightManeuverManager::resetManeuvers()
{
    for (FlightManeuver* maneuver : m_maneuvers)
        delete maneuver;
    m_maneuvers.clear();
    m_ids.clear();
}
