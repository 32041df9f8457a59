#include "Source/Engine/StaticObjLoader.h"

#include <set>

#include "Source/Engine/MissileStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/StandIn.h"

namespace StaticObjLoaderStandIn {

namespace {

std::set<std::string>& Failing()
{
    static std::set<std::string> names;
    return names;
}

}  // namespace

bool Run(const char* call, const std::string& name)
{
    StandIn::record(call);
    return Failing().count(name) == 0;
}

bool RunLoadingModel(const char* call, EntStatic* record, const std::string& name)
{
    if (!Run(call, name))
        return false;
    record->LoadModel("");
    return true;
}

void FailDefinitionOf(const std::string& name) { Failing().insert(name); }

void Reset() { Failing().clear(); }

}  // namespace StaticObjLoaderStandIn

// Every ship and missile definition loads its type's model; so do these.
bool solLoadShip(ShipStatic* record, const std::string& name)
{
    return StaticObjLoaderStandIn::RunLoadingModel("solLoadShip", record, name);
}

bool solLoadMissile(MissileStatic* record, const std::string& name)
{
    return StaticObjLoaderStandIn::RunLoadingModel("solLoadMissile", record, name);
}
bool solLoadAsteroid(AsteroidStatic*, const std::string& name)
{
    return StaticObjLoaderStandIn::Run("solLoadAsteroid", name);
}
bool solLoadSalvage(SalvageStatic*, const std::string& name)
{
    return StaticObjLoaderStandIn::Run("solLoadSalvage", name);
}
bool solLoadDustCloud(DustCloudStatic*, const std::string& name)
{
    return StaticObjLoaderStandIn::Run("solLoadDustCloud", name);
}
bool solLoadNebula(NebulaStatic*, const std::string& name) { return StaticObjLoaderStandIn::Run("solLoadNebula", name); }
bool solLoadCloud(CloudStatic*, const std::string& name) { return StaticObjLoaderStandIn::Run("solLoadCloud", name); }
bool solLoadPebble(PebbleStatic*, const std::string& name) { return StaticObjLoaderStandIn::Run("solLoadPebble", name); }
