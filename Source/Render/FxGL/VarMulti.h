// The tagged value effect properties travel as, in the least form the interface's property rows
// need: a float, bool, int, string or packed colour, and its text form.
#pragma once

#include <cstdint>
#include <string>

// stand-in: qv_effects
class VarMulti {
public:
    enum VarType : int32_t {
        VARTYPE_FLOAT = 0,
        VARTYPE_BOOL = 1,
        VARTYPE_INT = 2,
        VARTYPE_STRING = 4,
        VARTYPE_PACKED_COLOUR = 13,
        VARTYPE_NONE = 15,
    };

    VarType GetType() const { return m_type; }
    void Reset();
    void SetFloat(float value);
    void SetBool(bool value);
    void SetInt(int32_t value);
    void SetString(const std::string& value);
    // Red in the lowest byte.
    void SetPackedColour(uint32_t value);
    // The value as text ("%f", "true"/"false", the string itself, four bytes from the lowest);
    // other kinds leave the text as it was. Always true.
    bool AsString(std::string& text) const;

private:
    VarType m_type = VARTYPE_NONE;
    union {
        float f;
        bool b;
        int32_t i;
        uint32_t u;
    } m_word{};
    std::string m_string;
};
