// What the rules of this edition have of their own: a rule is known by its name alone (a name may
// be added more than once) and holds no wall-clock time; the script functions "Rule_Add",
// "Rule_Remove", "Rule_AddInterval" and "Rule_Exists", bound in that order.
#pragma once

// In the rule system's public part:
// - Rule_Add: null, empty and over-long (above 256 characters) names add nothing.
// - Rule_AddInterval: the stored interval is `seconds` − 0.0001 in single precision.
// - Rule_Remove: marks the first rule of the name, marked already or not; nothing when none has it.
// - Rule_Exists: any rule of the name, marked ones included (names compared on 256 characters).
#define QV_RULE_SYSTEM_EDITION_MEMBERS                       \
    void Rule_Add(const char* name);                         \
    void Rule_AddInterval(const char* name, float seconds);  \
    void Rule_Remove(const char* name);                      \
    bool Rule_Exists(const char* name) const;
