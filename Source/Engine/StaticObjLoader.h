// The object definition loaders: each runs a type's definition file into its record and answers
// whether it ran without error. Stand-in: each reports its call and succeeds; tests may name types
// whose definitions fail. The data-scripts issue runs the files.
#pragma once

#include <string>

class AsteroidStatic;
class CloudStatic;
class DustCloudStatic;
class EntStatic;
class MissileStatic;
class NebulaStatic;
class PebbleStatic;
class SalvageStatic;
class ShipStatic;

bool solLoadShip(ShipStatic* record, const std::string& name);
bool solLoadMissile(MissileStatic* record, const std::string& name);
bool solLoadAsteroid(AsteroidStatic* record, const std::string& name);
bool solLoadSalvage(SalvageStatic* record, const std::string& name);
bool solLoadDustCloud(DustCloudStatic* record, const std::string& name);
bool solLoadNebula(NebulaStatic* record, const std::string& name);
bool solLoadCloud(CloudStatic* record, const std::string& name);
bool solLoadPebble(PebbleStatic* record, const std::string& name);

namespace StaticObjLoaderStandIn {

// Reports `call` with the name and answers whether the definition of that name runs.
bool Run(const char* call, const std::string& name);
// The same for definitions that load their type's model (as every ship, missile and subsystem
// definition does): the model is loaded when the definition runs.
bool RunLoadingModel(const char* call, EntStatic* record, const std::string& name);
// The definitions of this type name fail from now on (until Reset).
void FailDefinitionOf(const std::string& name);
void Reset();

}  // namespace StaticObjLoaderStandIn
