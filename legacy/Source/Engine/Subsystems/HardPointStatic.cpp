// The legacy names of subsystem types, the health types it knows and a hardpoint's default
// subsystem. This edition knows two subsystem types (weapons and systems) and three health types
// (the families' and health types' names are both editions', HardPointStatic_names.cpp); a type
// it does not know is reported as fatal and gives 0, which the callers refuse.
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

const char* Text(const char* value) { return value != nullptr ? value : ""; }

}  // namespace

int32_t getSubSystemTypeFromString(const char* value, const char* recordName)
{
    const int32_t type = NamePlace(value, kSubSystemTypes);
    if (type == SST_None)
        dbFatalfAux("Unknown Subsystem type '%s' on ship/subsystem '%s'", Text(value), Text(recordName));
    return type;
}

// No hardpoint of this edition sits on its ship's own health (SHIP).
int32_t hardPointHealthTypeCount() { return 3; }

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
