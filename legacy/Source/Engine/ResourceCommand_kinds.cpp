// The kinds a legacy harvester takes and how it finds them: asteroids and salvage that hold
// resource units (dust clouds and nebulae are no resources here).
#include "Source/Engine/ResourceCommand.h"

#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/Universe.h"

bool ResourceCommand::isResourceKind(EntType kind) { return kind == EntType::Asteroid || kind == EntType::Salvage; }

void ResourceCommand::findInterestingResources(Selection& out, EntType kind, bool limitDistance, Ship*,
                                               const vector3& centre, float radius)
{
    if (universe == nullptr || !isResourceKind(kind))
        return;
    const float limit = radius * radius;
    for (Ent* ent : universe->getAwakeEntsOfType(kind)) {
        if (static_cast<const Resource*>(ent)->isEmpty())
            continue;
        if (limitDistance && (ent->getPosition() - centre).lengthSquared() > limit)
            continue;
        out.push_back_no_find(ent);
    }
}
