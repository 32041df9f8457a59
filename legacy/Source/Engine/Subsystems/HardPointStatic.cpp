// The legacy names of hardpoint and subsystem kinds, and a hardpoint's default subsystem. This
// edition knows two subsystem types (weapons and systems) and three health types; a name it does
// not know is reported as fatal and gives 0, which the callers refuse.
#include "Source/Engine/Subsystems/HardPointStatic.h"

#include <strings.h>

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// The 1-based place of `value` among `names` (compared without regard to case); 0 when it is none.
template <size_t N>
int32_t NamePlace(const char* value, const char* const (&names)[N])
{
    for (size_t i = 0; value != nullptr && i < N; ++i) {
        if (strcasecmp(value, names[i]) == 0)
            return static_cast<int32_t>(i) + 1;
    }
    return 0;
}

const char* const kSubSystemTypes[] = {"WEAPON", "SYSTEM"};
const char* const kFamilies[] = {"PRODUCTION", "SENSORS", "GENERIC", "INNATE"};
const char* const kHealthTypes[] = {"INDESTRUCTIBLE", "DAMAGEABLE", "DESTROYABLE"};

const char* Text(const char* value) { return value != nullptr ? value : ""; }

}  // namespace

int32_t getSubSystemTypeFromString(const char* value, const char* recordName)
{
    const int32_t type = NamePlace(value, kSubSystemTypes);
    if (type == SST_None)
        dbFatalfAux("Unknown Subsystem type '%s' on ship/subsystem '%s'", Text(value), Text(recordName));
    return type;
}

int32_t getSubSystemFamilyFromString(const char* value, const char* recordName)
{
    const int32_t family = NamePlace(value, kFamilies);
    if (family == SSF_None)
        dbFatalfAux("Unknown Subsystem family '%s' on ship/subsystem '%s'", Text(value), Text(recordName));
    return family;
}

bool isHardPointHealthType(const char* value) { return NamePlace(value, kHealthTypes) != 0; }

int32_t getHardPointHealthTypeFromString(const char* value)
{
    const int32_t place = NamePlace(value, kHealthTypes);
    if (place == 0) {
        dbFatalfAux("Unknown HardpointType %s", Text(value));
        return HP_INDESTRUCTIBLE;
    }
    return place - 1;
}

bool HardPointStatic::setDefaultSubSystemId(const std::string& name)
{
    if (name.empty()) {
        m_defaultSubSystem = 0;
        return true;
    }
    const uint32_t id = Qv2Identify::GetEntStaticId(name);
    const auto* type = id != 0 ? dynamic_cast<const SubSystemStatic*>(staticGet(EntType::SubSystem, name, false)) : nullptr;
    if (type == nullptr) {
        dbFatalfAux("HardPointStatic::setDefaultSubSystemId: Error: Cannot find subsystem called %s", name.c_str());
        return false;
    }
    // A subsystem of no type would make the hardpoint half-typed: it is refused.
    const int32_t kind = getSubSystemTypeFromString(type->subSystemType.c_str(), name.c_str());
    if (kind == SST_None)
        return false;
    m_defaultSubSystem = id;
    addFittingSubSystem(id);
    return true;
}

bool HardPointStatic::doesSubSystemFit(uint32_t id) const
{
    for (uint32_t fitting : m_fittingSubSystems) {
        if (fitting == id)
            return true;
    }
    return false;
}
