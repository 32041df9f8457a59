#include "Source/Engine/Modifiers/MultiplierContainer.h"

// The tuning file's default cap for every type. The legacy tuning record's "MultiplierCap" group
// (one cap per type, named caps over its "default") replaces this.
// stand-in: qv_gamedata_prevel
float MultiplierContainer::getCap(MultiplierType) { return 1.5f; }
