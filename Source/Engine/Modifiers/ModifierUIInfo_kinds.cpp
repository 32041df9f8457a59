// The colour file's names by this edition's ability and multiplier tables.
#include "Source/Engine/Modifiers/Modifier.h"
#include "Source/Engine/Modifiers/ModifierUIInfo.h"
#include "Source/Engine/Modifiers/MultiplierContainer.h"

int32_t ModifierUIInfoStatics::abilityKind(const std::string& name) { return getAbilityTypeFromString(name); }

int32_t ModifierUIInfoStatics::multiplierKind(const std::string& name) { return getMultiplierTypeFromString(name); }
