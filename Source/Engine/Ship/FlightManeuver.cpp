/*
 * Turns a folder of Lua scripts into maneuvers, hands out their ids and works out how ships
 * stagger their start. Loading runs from the folder listing through one configuration per script
 * to the maneuver, which reads its own keys and then its points. The manager's list and its name
 * map are filled together, since an id is the list position plus a fixed base. Names can therefore
 * be resolved only after loading, and emptying the manager ends both the ids and the maneuver
 * pointers given out.
 */
#include "Source/Engine/Ship/FlightManeuver.h"

#include <cmath>

#include "Source/Engine/RandomStream.h"
#include "Source/FileIO/FilePath.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// Ends in a separator because the search pattern and the file names are appended to it directly.
const char kManeuverFolder[] = "DATA:scripts\\flightmaneuvers\\";
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

void ReadVector(LuaConfig& config, const char* key, vector3& out)
{
    float values[3];
    // Anything but three numbers leaves the vector as it was, so a point without a usable
    // "forward" keeps its default (0, 0, 1).
    if (config.GetFloatArray(key, values, 3) == 3)
        out = vector3(values[0], values[1], values[2]);
}

void ReadPoint(LuaConfig& config, FlightPoint& p)
{
    ReadVector(config, "forward", p.forward);
    ReadVector(config, "up", p.up);
    config.GetFloat("timeDelay", p.timeDelay, 0.0f);
    config.GetFloat("wishForwardBackwardSpeed", p.wishForwardBackwardSpeed, 0.0f);
    config.GetFloat("wishLeftRightSpeed", p.wishLeftRightSpeed, 0.0f);
    config.GetFloat("wishUpDownSpeed", p.wishUpDownSpeed, 0.0f);
    config.GetFloat("wishRotationXSpeed", p.wishRotationXSpeed, 0.0f);
    config.GetFloat("wishRotationYSpeed", p.wishRotationYSpeed, 0.0f);
    config.GetFloat("wishRotationZSpeed", p.wishRotationZSpeed, 0.0f);
    // Converted in place, once per reading: 90 in the script becomes about 1.571. Zero stays zero,
    // so hasRotationSpeeds() gives the same answer in either unit.
    p.wishRotationXSpeed *= kDegToRad;
    p.wishRotationYSpeed *= kDegToRad;
    p.wishRotationZSpeed *= kDegToRad;
    config.GetBool("ignoreOrientation", p.ignoreOrientation, false);
    config.GetFloat("accelerationMultiplier", p.accelerationMultiplier, 1.0f);
    config.GetFloat("rotationAccelerationMultiplier", p.rotationAccelerationMultiplier, 1.0f);
    config.GetFloat("damageMultiplier", p.damageMultiplier, 1.0f);
}

}  // namespace

void FlightManeuver::load(LuaConfig& config)
{
    config.GetFloat("delayBase", delayBase, 0.0f);
    config.GetFloat("delayPop", delayPop, 0.11f);
    config.GetFloat("delayPopSqr", delayPopSqr, 0.0f);
    config.GetFloat("delayRandom", delayRandom, 0.0f);
    config.GetBool("reformAtFinish", reformAtFinish, true);

    // Cleared before the table check, so a script without "points" leaves a maneuver with no
    // points rather than the old ones.
    m_points.clear();
    if (config.GetType("points") != LuaConfig::LT_Table)
        return;
    config.PushTable("points");
    LuaConfig::Iterator entry;
    while (config.NextEntry(entry)) {
        // Skipped entries leave no gap: the indices of the kept points stay consecutive.
        if (entry.type != LuaConfig::LT_Table)
            continue;
        config.PushTable(entry.name.c_str());
        FlightPoint point;
        ReadPoint(config, point);
        // The entry's table must be popped before the next NextEntry, which has to find "points"
        // on top again.
        config.PopTable();
        m_points.push_back(point);
    }
    config.PopTable();
}

std::vector<float> FlightManeuver::startDelays(uint32_t count, bool slowStance) const
{
    std::vector<float> delays(count, 0.0f);
    // With one ship the step would divide by zero; it is never used then (the first ship's delay
    // is 0), so it stays 0.
    float step = 0.0f;
    if (count > 1) {
        const float n = static_cast<float>(count);
        const float k = slowStance ? 3.0f : 1.0f;
        // The bracket is the last ship's whole delay, shared over the n - 1 gaps, so delayBase
        // counts once and not per ship. Four ships with the default values give 0.11 * 3 / 3 =
        // 0.11, hence delays of 0, 0.11, 0.22 and 0.33; in slow stance the step is 0.33.
        step = ((std::sqrt(n) - 1.0f) * delayPopSqr + delayBase + delayPop * (n - 1.0f)) / (n - 1.0f) * k;
    }
    for (uint32_t i = 0; i < count; ++i) {
        float delay = static_cast<float>(i) * step;
        if (delayRandom > 0.0f && randomStreams != nullptr) {
            // One draw per ship, even for the first, whose delay is 0: leaving it out would shift
            // every later draw of the shared stream.
            const float u = randomUnit(randomStreams->stream(3).hashRandom());
            // For u from 0 to 1 the factor runs from 1 - delayRandom to 1, so a delay is only ever
            // shortened: with 0.25, a delay of 0.4 ends between 0.3 and 0.4.
            delay *= 1.0f - delayRandom + u * delayRandom;
        }
        delays[i] = delay;
    }
    return delays;
}

void FlightManeuverManager::release()
{
    if (s_instance == nullptr)
        return;
    s_instance->resetManeuvers();
    delete s_instance;
    // Cleared so that a second release does nothing and a later instance() builds a new, empty
    // manager.
    s_instance = nullptr;
}

void FlightManeuverManager::loadManeuvers()
{
    // Appended in place: GCC 12 sees a false out-of-bounds copy in the inlined operator+ here.
    std::string pattern(kManeuverFolder);
    pattern += "*.lua";
    char name[260] = {};
    FilePath::FindState state;
    for (bool found = FilePath::FindFirst(pattern.c_str(), name, &state); found;
         found = FilePath::FindNext(name, &state)) {
        const std::string path = std::string(kManeuverFolder) + name;
        // A new configuration for each script, so a key missing from one cannot be answered by the
        // script before it.
        LuaConfig config("flightmaneuver");
        if (!config.LoadFile(path.c_str()))
            continue;
        loadManeuver(config, path.c_str());
    }
}

bool FlightManeuverManager::loadManeuver(LuaConfig& config, const char* path)
{
    if (config.GetType("name") != LuaConfig::LT_String)
        return false;
    std::string name;
    if (!config.GetString("name", name))
        return false;
    // Allocated only once a name is known; m_maneuvers then owns it until resetManeuvers() deletes
    // it.
    FlightManeuver* maneuver = new FlightManeuver(name);
    maneuver->setPath(path != nullptr ? path : "");
    maneuver->load(config);
    // A later file with the same name takes the name over; the earlier maneuver keeps its id.
    m_ids[name] = kFirstID + static_cast<uint32_t>(m_maneuvers.size());
    // Appended after the id is taken, because the size before the append is the new index: the
    // first maneuver gets 100, the third 102.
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
    dbFatalfAux("The FlightManeuver %s was not found. Make sure the name you typed matches the name in the "
                "flightmaneuver script!",
                name.c_str());
    return 0;
}

const FlightManeuver* FlightManeuverManager::getManeuver(uint32_t id) const
{
    if (id < kFirstID || id - kFirstID >= m_maneuvers.size())
        return nullptr;
    // With three maneuvers loaded, id 102 gives index 2, while 103 has already failed the size
    // test.
    return m_maneuvers[id - kFirstID];
}

