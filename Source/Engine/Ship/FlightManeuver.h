// Flight maneuvers. Stand-in of the name lookup that ship definitions make; the flight issue reads
// the maneuvers from DATA:scripts\flightmaneuvers\*.lua.
#pragma once

#include <cstdint>
#include <string>

class FlightManeuverManager {
public:
    // The id of a maneuver name: its name identifier (folded). Reported.
    static uint32_t getManeuverID(const std::string& name);
};
