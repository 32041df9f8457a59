// What the rules of this edition have of their own: a rule is a function name and a parameter
// string handed to it; the eight script functions "Rule_Add", "Rule_AddParam",
// "Rule_AddInterval", "Rule_AddIntervalParam", "Rule_Remove", "Rule_RemoveParam", "Rule_Exists"
// and "Rule_ExistsParam"; the last rule's diagnostics.
#pragma once

// In the rule system's public part:
// - Rule_AddGeneric: null, empty and over-long (above 256 characters) names add nothing; the
//   parameter is cut to 256 characters.
// - Rule_AddIntervalGeneric: the stored threshold is `interval` − 0.0001 in single precision.
// - Rule_RemoveGeneric: marks the first unmarked rule of the pair; false when there is none.
// - Rule_ExistsGeneric: any rule of the pair, marked ones included.
// - GetLastRuleInfo: the last rule in the list (the one added or restored most recently) and the
//   wall-clock milliseconds since then; false when there is none. Diagnostics only.
#define QV_RULE_SYSTEM_EDITION_MEMBERS                                                     \
    void Rule_AddGeneric(const char* name, const char* parameter);                         \
    void Rule_AddIntervalGeneric(const char* name, const char* parameter, float interval); \
    bool Rule_RemoveGeneric(const char* name, const char* parameter);                      \
    bool Rule_ExistsGeneric(const char* name, const char* parameter) const;                \
    bool GetLastRuleInfo(const char*& name, unsigned long long& milliseconds) const;
