// Shared by the order fuzz targets: a game world made once, with squadrons 1-80 and a few objects,
// so that squadron lists and selections in the input resolve to something; diagnostics silent.
#pragma once

#include <cstdlib>
#include <sstream>
#include <string>

#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Fuzz/FuzzCheck.h"
#include "tests/Support/Sim/SimKit.h"

namespace NetFuzz {

inline void MakeWorld()
{
    dbSilentErrors(true);
    static SimKit::World* world = new SimKit::World(2);
    (void)world;
    for (int i = 0; i < 80; ++i)
        SimKit::spawnShip(i % 2, vector3(10.0f * static_cast<float>(i), 0.0f, 0.0f));
    for (EntType type : {EntType::Asteroid, EntType::Salvage, EntType::DustCloud})
        SimKit::spawnOfType(type, vector3(0.0f, 50.0f, 0.0f));
}

// What a message's Serialize writes.
template <class Message>
std::string Encode(const Message& message)
{
    std::ostringstream out;
    message.Serialize(out);
    return out.str();
}

}  // namespace NetFuzz
