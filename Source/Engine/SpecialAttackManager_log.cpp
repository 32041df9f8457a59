// The log file a broken special-attack script's report names.
#include "Source/Engine/CommandStaticInfo.h"

const char* const SpecialAttackManager::kLogName = "QvNX.log";
