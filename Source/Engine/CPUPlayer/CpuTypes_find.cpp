// A ship or subsystem record by its name among the records made so far.
#include "Source/Engine/CPUPlayer/CpuTypes.h"

#include "Source/Engine/EntStatic.h"

namespace CpuTypes {

EntStatic* StaticByName(const char* name)
{
    constexpr unsigned kShipsAndSubSystems = (1u << static_cast<int>(EntType::Ship)) | (1u << static_cast<int>(EntType::SubSystem));
    return staticFind(name, kShipsAndSubSystems);
}

}  // namespace CpuTypes
