// Ship and subsystem types with models, for tests that make real ships with hardpoints: a ship
// type of one hardpoint "HP" over the writer's mounting model, and subsystem types over its
// two-joint model, written as definition and model files into a definitions folder. Tests that use
// it link the model writer (qv_pmxwriter).
#pragma once

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/EntType.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tools/pmxtool/LegacyWriter.h"

namespace SubSystemModelKit {

inline std::string Upper(std::string name)
{
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

inline void WriteModel(const LegacyDefinitionKit::ShipDefinitions& definitions, const std::string& path,
                       const PMXLegacy::Model& model)
{
    const std::vector<uint8_t> bytes = PMXLegacy::WriteModel(model);
    QvTest::WriteFile(definitions.dir() / path, std::string(bytes.begin(), bytes.end()));
}

// A subsystem type over the two-joint model; `body` sets its fields ("s.type = ..." and so on).
inline void SubSystemType(LegacyDefinitionKit::ShipDefinitions& definitions, const std::string& name,
                          const std::string& body)
{
    definitions.define(EntType::SubSystem, name, body);
    const std::string key = Upper(name);
    WriteModel(definitions, "SubSystem/" + key + "/" + key + ".pmx", PMXLegacy::TwoJointModel());
}

// A ship type of 1000 health whose one hardpoint "HP" (named "Pod") is configured by `arguments`
// after (ship, name, joint): its kind, family, health type and default subsystem.
inline void CarrierType(LegacyDefinitionKit::ShipDefinitions& definitions, const std::string& name,
                        const std::string& arguments)
{
    definitions.ship(name, "s.maxhealth = 1000 LoadModel(s) StartShipHardPointConfig(s, \"Pod\", \"HP\", " +
                               arguments + ")");
    const std::string key = Upper(name);
    WriteModel(definitions, "Ship/" + key + "/" + key + ".pmx", PMXLegacy::MountingModel());
}

}  // namespace SubSystemModelKit
