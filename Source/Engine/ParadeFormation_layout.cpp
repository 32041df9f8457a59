// A parade formation's slot layout: the one the ship type's data read with it.
#include "Source/Engine/ParadeFormation.h"

#include "Source/Engine/ShipStatic.h"

const StaticParadeData* ParadeFormation::layoutOf(const ShipStatic* type) { return type != nullptr ? type->paradeData : nullptr; }
