/*
 * Finds a named volume by a linear scan of the universe's awake volumes, so a volume not awake is
 * never found.
 */
#include "Source/Saga/GameQuery.h"

#include "Source/Engine/NULLPoint.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"

namespace GameQuery {

Volume* FindVolumeByName(const char* name, uint32_t kind)
{
    if (universe == nullptr || name == nullptr)
        return nullptr;
    Selection& volumes = universe->getAwakeEntsOfType(EntType::Volume);
    for (uint32_t i = 0; i < volumes.count(); ++i) {
        auto* volume = static_cast<Volume*>(volumes[i]);
        const QV2_VolumeType type = volume->getVolumeType();
        // Skipped before the kind is compared, so asking for this very kind finds nothing.
        if (type == QV2_VT_NULLPoint)
            continue;
        if ((kind == QV2_VT_Any || static_cast<uint32_t>(type) == kind) && volume->getVolName() == name)
            return volume;
    }
    return nullptr;
}

}  // namespace GameQuery
