// A legacy parade formation's slot layout: the ship type's data keeps the parade script's name, and
// the parade manager reads that script on first use (null while it cannot be read, reported).
#include "Source/Engine/ParadeFormation.h"

#include "Source/Engine/ParadeManager.h"
#include "Source/Engine/ShipStatic.h"

const StaticParadeData* ParadeFormation::layoutOf(const ShipStatic* type)
{
    if (type == nullptr || type->paradeData.empty())
        return nullptr;
    return ParadeManager::getStaticParadeData(type->paradeData);
}
