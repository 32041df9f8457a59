#include "Source/Engine/Modifiers/MultiplierContainer.h"

#include "Source/Engine/ITweak.h"

// The tuning record's "MultiplierCap" group: one cap per type, named caps over its "default"; 1.5
// before the record is read.
float MultiplierContainer::getCap(MultiplierType type)
{
    const ITweak* tweak = ITweak::i();
    return tweak != nullptr ? tweak->GetMultiplierCap(type) : 1.5f;
}
