// The nozzle count of a joint tree and the reading of one "ETSH" chunk, for either edition's trail
// records.
#include "Source/Engine/EngineTrailNozzles.h"

#include <cstdint>
#include <string>

#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/FileIO/IFF.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Render/Objects/PMXRead.h"
#include "src/Shared/Cross/Debug/Debug.h"

// Probes the joint tree for consecutive nozzle names and turns one chunk into a nozzle number with
// its (x, y) pairs. A gap ends the count: with joints 1, 2 and 4 it is 2. ReadShape parses and
// returns null or the reason it failed, which engineTrailReadShapeChunk turns into a warning and a
// false result.
unsigned long engineTrailNozzleCount(const HierarchyStatic* hierarchy)
{
    unsigned long count = 0;
    while (hierarchy != nullptr && count < 10) {
        const std::string name = "EngineNozzle" + std::to_string(count + 1);
        if (hierarchy->getJoint(name.c_str()) == nullptr)
            break;
        ++count;
    }
    return count;
}

namespace {

// Both outputs are written only after every check has passed, so a rejected chunk leaves the
// caller's number and points untouched.
const char* ReadShape(IFFChunk* chunk, int& number, std::vector<float>& xy)
{
    std::string nozzle;
    std::string second;
    int32_t count = 0;
    if (!PMX::ReadString(chunk, nozzle, PMX::BytesLeft(chunk)) || !PMX::ReadString(chunk, second, PMX::BytesLeft(chunk)))
        return "a name runs past the chunk";
    if (!PMX::ReadI32(chunk, count) || count < 0)
        return "the point count is cut off or negative";
    // A point takes 12 bytes. The product is widened to 64 bits because 400,000,000 points would
    // already overflow 32, and the test precedes the reserve so that a bad count cannot ask for
    // huge memory.
    if (uint64_t(count) * 12u > PMX::BytesLeft(chunk))
        return "the points run past the chunk";
    xy.clear();
    xy.reserve(static_cast<size_t>(count) * 2);
    for (int32_t i = 0; i < count; ++i) {
        vector3 p;
        PMX::ReadVector3(chunk, p);
        xy.push_back(p.x);
        xy.push_back(p.y);
    }
    // Only the last character numbers the nozzle: "EngineNozzle10" reads as 0 and is dropped.
    number = !nozzle.empty() && nozzle.back() >= '0' && nozzle.back() <= '9' ? nozzle.back() - '0' : 0;
    return nullptr;
}

}  // namespace

bool engineTrailReadShapeChunk(IFFChunk* chunk, int& number, std::vector<float>& xy)
{
    const char* what = ReadShape(chunk, number, xy);
    if (what != nullptr)
        dbWarningfAux(0, "Mesh file '%s': bad 'ETSH' chunk: %s; the nozzle keeps no shape from it.",
                      PMX::StreamName(chunk), what);
    return what == nullptr;
}
