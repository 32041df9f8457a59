// The legacy abilities by name, as definition files and research data give them.
#pragma once

#include "Source/Engine/AbilityType.h"

// The ability whose name equals `name` without regard to case; AB_None for any other text (the
// current edition's salvage-capture, custom and kamikaze abilities among them) and for null.
AbilityType getAbilityTypeFromString(char const* name);
// The name of an ability as the table spells it; "" for AB_None and values outside 1 to 29.
const char* getAbilityTypeName(int32_t type);
