// The legacy records are looked up by type and name only to be made: a type the identity registry
// has no record for is one the computer player leaves alone, so nothing is found by name.
#include "Source/Engine/CPUPlayer/CpuTypes.h"

namespace CpuTypes {

EntStatic* StaticByName(const char*) { return nullptr; }

}  // namespace CpuTypes
