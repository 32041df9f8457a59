// DefenseFieldShieldAbility of a legacy ship type: its numbers in argument order (the legacy
// program makes no modifiers of them).
#pragma once

class DefenseFieldShieldStatic {
public:
    virtual ~DefenseFieldShieldStatic() = default;
    float m_values[3] = {};
};
