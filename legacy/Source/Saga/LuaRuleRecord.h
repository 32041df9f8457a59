// This edition's rule record: a name (up to 256 characters and its terminator), the removed byte,
// the clock and the interval; no parameter and no time of its making.
#pragma once

#include <cstdint>

#include "src/Shared/Cross/Assist/fstring.h"

struct LuaRuleRecord {
    fstring<256> name;
    uint8_t removed = 0;
    // Seconds since the rule last ran (or was added).
    float elapsed = 0.0f;
    // The call threshold: 0 for a plain rule, the interval − 0.0001 for an interval rule.
    float interval = 0.0f;
};

#define QV_RULE_IMPL_EDITION_MEMBERS
