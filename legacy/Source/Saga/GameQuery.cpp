#include "Source/Saga/GameQuery.h"

#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"

namespace GameQuery {

// The universe's awake volumes in list order; this edition's three types are all volumes.
Volume* FindVolumeByName(const char* name, uint32_t kind)
{
    if (universe == nullptr || name == nullptr)
        return nullptr;
    for (Ent* ent : universe->getAwakeEntsOfType(EntType::Volume)) {
        auto* volume = static_cast<Volume*>(ent);
        const uint32_t type = static_cast<uint32_t>(volume->getVolumeType());
        if ((kind == kAnyVolumeKind || type == kind) && volume->getVolName() == name)
            return volume;
    }
    return nullptr;
}

}  // namespace GameQuery
