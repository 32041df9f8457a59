// This edition's rule record: a function name and the parameter handed to it, the removed flag,
// the clock and threshold, and the wall-clock time it was made (diagnostics, never read by the
// run); and the record's own operations in the rule system's private part.
#pragma once

#include <cstdint>

#include "src/Shared/Cross/Assist/fstring.h"

struct LuaRuleRecord {
    fstring<256> name;
    fstring<256> parameter;
    bool removed = false;
    float elapsed = 0.0f;
    // The call threshold: 0 for a plain rule, the interval − 0.0001 for an interval rule.
    float interval = 0.0f;
    uint64_t addedAt = 0;
};

// Add: a record of the pair (false for a refused name); the script functions.
#define QV_RULE_IMPL_EDITION_MEMBERS                                                    \
    bool Add(const char* name, const char* parameter, float interval);                  \
    void Rule_Add(const char* name);                                                    \
    void Rule_AddParam(const char* name, const char* parameter);                        \
    void Rule_AddInterval(const char* name, float interval);                            \
    void Rule_AddIntervalParam(const char* name, const char* parameter, float interval); \
    bool Rule_Remove(const char* name);                                                 \
    bool Rule_RemoveParam(const char* name, const char* parameter);                     \
    bool Rule_Exists(const char* name);                                                 \
    bool Rule_ExistsParam(const char* name, const char* parameter);
