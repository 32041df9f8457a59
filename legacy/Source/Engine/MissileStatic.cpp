#include "Source/Engine/MissileStatic.h"

#include "Source/Engine/EntStaticCreate.h"
#include "Source/Engine/StaticObjLoader.h"

EntStatic* MissileStatic::Create(const std::string& name, EntStatic* existing)
{
    // A record of another kind under the name is not refilled as a missile's.
    auto* record = dynamic_cast<MissileStatic*>(existing);
    return staticCreateRecord<MissileStatic>(name, record, &solLoadMissile, "MISSILE ERROR: could not load data for %s",
                                             SCS_PostStaticLoad);
}
