// The names of subsystem families and hardpoint health types as both editions read them (upper-
// cased before comparing), over the health types each edition knows (hardPointHealthTypeCount,
// HardPointStatic.cpp), and which subsystems a hardpoint takes.
#include <cctype>

#include "Source/Engine/Subsystems/HardPointStatic.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// A null value is read as an empty string, because std::string cannot be built from null. The cast
// to unsigned char matters, as toupper is undefined for negative char values.
std::string Upper(const char* value)
{
    std::string upper = value != nullptr ? value : "";
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// Gives the position in kNames, which must keep the order of HardPointHealthType because callers
// use the index as the enum value. A miss is a silent -1, so isHardPointHealthType can ask without
// a fatal report.
int32_t HealthTypeIndex(const char* value)
{
    static const char* const kNames[] = {"INDESTRUCTIBLE", "DAMAGEABLE", "DESTROYABLE", "SHIP"};
    const std::string upper = Upper(value);
    // The count must not exceed the four entries of kNames; a count of three would make SHIP
    // unknown.
    for (int32_t i = 0; i < hardPointHealthTypeCount(); ++i) {
        if (upper == kNames[i])
            return i;
    }
    return -1;
}

}  // namespace

int32_t getSubSystemFamilyFromString(const char* value, const char* recordName)
{
    static const char* const kNames[] = {"PRODUCTION", "SENSORS", "GENERIC", "INNATE"};
    const std::string upper = Upper(value);
    // Families start at 1 because 0 is SSF_None: "sensors" matches at i = 1 and gives 2,
    // SSF_Sensors.
    for (int32_t i = 0; i < 4; ++i) {
        if (upper == kNames[i])
            return i + 1;
    }
    dbFatalfAux("Unknown Subsystem family '%s' on ship/subsystem '%s'", value != nullptr ? value : "",
                recordName != nullptr ? recordName : "");
    return SSF_None;
}

bool isHardPointHealthType(const char* value) { return HealthTypeIndex(value) >= 0; }

int32_t getHardPointHealthTypeFromString(const char* value)
{
    const int32_t index = HealthTypeIndex(value);
    if (index >= 0)
        return index;
    dbFatalfAux("Unknown HardpointType %s", value != nullptr ? value : "");
    return HP_INDESTRUCTIBLE;
}

bool HardPointStatic::doesSubSystemFit(uint32_t id) const
{
    // An empty list fits nothing; a default set by name is found here because
    // setDefaultSubSystemId adds it.
    for (uint32_t fitting : m_fittingSubSystems) {
        if (fitting == id)
            return true;
    }
    return false;
}
