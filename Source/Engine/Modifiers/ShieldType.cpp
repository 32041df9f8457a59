/*
 * Compares names without regard to case; a null name also gives 2.
 */
#include "Source/Engine/Modifiers/ShieldType.h"

#include <strings.h>

int32_t getShieldTypeFromString(const char* name)
{
    if (name != nullptr && strcasecmp(name, "Bullet") == 0)
        return 0;
    if (name != nullptr && strcasecmp(name, "EMP") == 0)
        return 1;
    return 2;
}
