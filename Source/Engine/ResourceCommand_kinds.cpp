// The kinds this edition's harvesters take and how they find them: asteroids, dust clouds, nebulae
// and salvage that hold resource units and have a resourcing space.
#include "Source/Engine/ResourceCommand.h"

#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/Universe.h"

bool ResourceCommand::isResourceKind(EntType kind)
{
    return kind == EntType::Asteroid || kind == EntType::Salvage || kind == EntType::DustCloud ||
           kind == EntType::Nebula;
}

void ResourceCommand::findInterestingResources(Selection& out, EntType kind, bool limitDistance, Ship*,
                                               const vector3& centre, float maxDistance)
{
    if (universe == nullptr || !isResourceKind(kind))
        return;
    const float limit = maxDistance * maxDistance;
    for (Ent* ent : universe->getAwakeEntsOfType(kind)) {
        const auto* resource = static_cast<const Resource*>(ent);
        if (resource->isEmpty() || resource->getTotalNumberOfResourcingSpaces() < 1)
            continue;
        if (limitDistance && (ent->getPosition() - centre).lengthSquared() > limit)
            continue;
        out.push_back_no_find(ent);
    }
}
