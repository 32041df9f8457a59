// Shield types by name: "Bullet" 0, "EMP" 1 (either case); any other name 2, which no record keeps.
#pragma once

#include <cstdint>

int32_t getShieldTypeFromString(const char* name);
