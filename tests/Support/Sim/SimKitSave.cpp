// The kit's saves in memory.
#include "tests/Support/Sim/SimKitSave.h"

namespace SimKit {

std::string bytesOf(SaveGameData& data)
{
    return std::string(reinterpret_cast<const char*>(data.getStream()->buffer()), data.getStream()->length());
}

}  // namespace SimKit
