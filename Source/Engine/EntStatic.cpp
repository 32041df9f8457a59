#include "Source/Engine/EntStatic.h"

#include <string>

#include "Source/Render/GL/gfxIdent.h"
#include "VRK3/Public/Emu/MSVC/VRK.MSVCHashMap2012.h"

const char* const EntTypePath[NUMBER_EntTypes] = {
    "Ship",      "Scripts\\WeaponFire", "Volume",         "Resource\\Asteroid", "Resource\\Salvage",
    "Resource\\DustCloud", "Formation", "Missile",        "Weapon",             "SubSystem",
    "Resource\\Nebula",    "DefenseField", "Waypoint",    "Pebble",             "Cloud",
};

bool gbForceLOD = false;
uint32_t gForcedLOD = 0;

namespace {

stdext::MSVC2012::hash_map<std::string, EntStatic*>& nameToStaticInfoMap()
{
    static stdext::MSVC2012::hash_map<std::string, EntStatic*> map;
    return map;
}

bool FoldsName(EntType type) { return type == EntType::Ship || type == EntType::SubSystem; }

std::string UpperCased(const std::string& name)
{
    std::string out = name;
    for (char& c : out) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

// Kinds driven by a rigid body get the rigid-body record (mass, collision damage modifiers) until
// their own record types arrive with their loaders.
bool IsRigidBodyKind(EntType type)
{
    switch (type) {
    case EntType::Ship:
    case EntType::Asteroid:
    case EntType::Salvage:
    case EntType::DustCloud:
    case EntType::Formation:
    case EntType::Missile:
    case EntType::SubSystem:
    case EntType::Nebula:
        return true;
    default:
        return false;
    }
}

}  // namespace

EntStatic::EntStatic(EntType type_, const std::string& name_)
    : definitionName(name_), type(type_), name(name_), nameIdentifier(GFX_identGenStr(name_.c_str(), true))
{
}

EntStatic::~EntStatic() = default;

EntStatic* EntStatic::Create(const std::string& name, EntType type) { return new EntStatic(type, name); }

EntRigidBodyStatic* EntRigidBodyStatic::Create(const std::string& name, EntType type)
{
    return new EntRigidBodyStatic(type, name);
}

uint32_t EntStatic::computeLOD(float distance, uint32_t current) const
{
    if (upLOD.empty())
        return 0;
    uint32_t level = current;
    uint32_t count = 0;
    while (count < upLOD.size() && upLOD[count] <= distance)
        ++count;
    if (count > current)
        level = count;
    else if (count < current && count < downLOD.size() && downLOD[count] > distance)
        level = count;
    if (gbForceLOD)
        level = gForcedLOD > 0 ? gForcedLOD - 1 : 0;
    return level;
}

float EntStatic::getEntDieTime(const char* deathName) const
{
    if (deathName == nullptr)
        return entDieTime;
    const auto it = specialDieTimes.find(deathName);
    return it != specialDieTimes.end() ? it->second : entDieTime;
}

std::string staticKey(EntType type, const std::string& name)
{
    const int32_t index = toIndex(type);
    const char* path = index >= 0 && index < NUMBER_EntTypes ? EntTypePath[index] : "";
    return std::string(path) + "\\" + (FoldsName(type) ? UpperCased(name) : name);
}

EntStatic* staticGet(EntType type, const std::string& name, bool reload)
{
    const std::string key = staticKey(type, name);
    auto& map = nameToStaticInfoMap();
    auto it = map.lower_bound(key);
    if (it != map.end() && it->second != nullptr && it->second->type == type) {
        // Refilling from the definition files comes with the loaders; a record made in code
        // stays as it is.
        (void)reload;
        return it->second;
    }
    const std::string recordName = FoldsName(type) ? UpperCased(name) : name;
    EntStatic* record = IsRigidBodyKind(type) ? EntRigidBodyStatic::Create(recordName, type)
                                              : EntStatic::Create(recordName, type);
    if (type == EntType::Waypoint)
        record->boundingSphere.Radius = 400.0f;
    map[key] = record;
    return record;
}

bool staticInit() { return true; }

bool staticClose()
{
    auto& map = nameToStaticInfoMap();
    for (auto& entry : map)
        delete entry.second;
    map.clear();
    return true;
}
