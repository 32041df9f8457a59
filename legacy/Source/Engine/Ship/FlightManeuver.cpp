// The legacy program's maneuvers: every one an entry of the table flightManeuvers in
// "data:scripts\\FlightManeuvers.lua", the entry at index n (keys 0 to n - 1) with the identifier
// n + 100. A file that does not load, or an entry that does not, is a fatal report naming the file
// (and the entry); the entries before a bad one stay. The legacy maneuvers carry no start delays,
// re-forming or damage factors: those members keep their defaults.
#include "Source/Engine/Ship/FlightManeuver.h"

#include <cstdio>

#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

const char kManeuverFile[] = "data:scripts\\FlightManeuvers.lua";
// Degrees to radians, as the file's rotation speeds are turned.
constexpr float kLegacyDegreesToRadians = 0.017453292f;

// Whether an identifier outside the maneuvers has been reported (once a run: a corrupt save or a
// wrong list would ask every step).
bool gReportedUnknownManeuver = false;

// A key of three numbers; the default stays when it is missing or short.
void ReadTriple(LuaConfig& config, const char* key, vector3& out)
{
    std::vector<float> values;
    if (config.GetFloatArray(key, values) && values.size() >= 3)
        out = vector3(values[0], values[1], values[2]);
}

FlightPoint ReadFlightPoint(LuaConfig& config)
{
    FlightPoint p;
    ReadTriple(config, "forward", p.forward);
    ReadTriple(config, "up", p.up);
    config.GetFloat("timeDelay", p.timeDelay, 0.0f);
    config.GetFloat("wishForwardBackwardSpeed", p.wishForwardBackwardSpeed, 0.0f);
    config.GetFloat("wishLeftRightSpeed", p.wishLeftRightSpeed, 0.0f);
    config.GetFloat("wishUpDownSpeed", p.wishUpDownSpeed, 0.0f);
    float degrees[3] = {0.0f, 0.0f, 0.0f};
    config.GetFloat("wishRotationXSpeed", degrees[0], 0.0f);
    config.GetFloat("wishRotationYSpeed", degrees[1], 0.0f);
    config.GetFloat("wishRotationZSpeed", degrees[2], 0.0f);
    p.wishRotationXSpeed = degrees[0] * kLegacyDegreesToRadians;
    p.wishRotationYSpeed = degrees[1] * kLegacyDegreesToRadians;
    p.wishRotationZSpeed = degrees[2] * kLegacyDegreesToRadians;
    config.GetBool("ignoreOrientation", p.ignoreOrientation, false);
    config.GetFloat("accelerationMultiplier", p.accelerationMultiplier, 1.0f);
    config.GetFloat("rotationAccelerationMultiplier", p.rotationAccelerationMultiplier, 1.0f);
    return p;
}

}  // namespace

void FlightManeuverManager::release()
{
    delete s_instance;
    s_instance = nullptr;
    gReportedUnknownManeuver = false;
}

void FlightManeuverManager::loadManeuvers()
{
    LuaConfig config("flightManeuvers");
    if (!config.LoadFile(kManeuverFile)) {
        dbFatalfAux("Cannot load scripts\\FlightManeuvers.lua! (%s)", kManeuverFile);
        return;
    }
    if (config.GetType("flightManeuvers") != LuaConfig::LT_Table) {
        dbFatalfAux("Error in scripts\\FlightManeuvers.lua! It has no table flightManeuvers (%s)", kManeuverFile);
        return;
    }
    config.PushTable("flightManeuvers");
    const int entries = config.CountEntry();
    for (int j = 0; j < entries; ++j) {
        // The entries are numbered from 0: the key "j" addresses the number j.
        char key[16];
        std::snprintf(key, sizeof key, "%d", j);
        bool loaded = false;
        if (config.GetType(key) == LuaConfig::LT_Table) {
            config.PushTable(key);
            loaded = loadManeuver(config, kManeuverFile);
            config.PopTable();
        }
        if (!loaded) {
            dbFatalfAux("Error in scripts\\FlightManeuvers.lua! Maneuver Entry %d (%s)", j, kManeuverFile);
            break;
        }
    }
    config.PopTable();
}

bool FlightManeuverManager::loadManeuver(LuaConfig& config, const char* path)
{
    std::string name;
    if (config.GetType("name") != LuaConfig::LT_String || !config.GetString("name", name))
        return false;
    auto* maneuver = new FlightManeuver(name);
    maneuver->setPath(path != nullptr ? path : "");
    if (config.GetType("points") == LuaConfig::LT_Table) {
        config.PushTable("points");
        LuaConfig::Iterator entry;
        while (config.NextEntry(entry)) {
            if (entry.type != LuaConfig::LT_Table)
                continue;
            config.PushTable(entry.name.c_str());
            maneuver->addFlightPoint(ReadFlightPoint(config));
            config.PopTable();
        }
        config.PopTable();
    }
    m_ids[name] = kFirstID + static_cast<uint32_t>(m_maneuvers.size());
    m_maneuvers.push_back(maneuver);
    return true;
}

uint32_t FlightManeuverManager::getManeuverID(const std::string& name)
{
    if (name == "None")
        return 0;
    const std::map<std::string, uint32_t>& ids = instance()->m_ids;
    const auto found = ids.find(name);
    if (found != ids.end())
        return found->second;
    dbFatalfAux("The FlightManeuver %s is not in scripts\\FlightManeuvers.lua!", name.c_str());
    return 0;
}

const FlightManeuver* FlightManeuverManager::getManeuver(uint32_t id) const
{
    if (id >= kFirstID && id - kFirstID < m_maneuvers.size())
        return m_maneuvers[id - kFirstID];
    if (!gReportedUnknownManeuver) {
        gReportedUnknownManeuver = true;
        dbTracefAux("FlightManeuverManager: no maneuver %u among the %u loaded; the ship flies none", id, count());
    }
    return nullptr;
}

