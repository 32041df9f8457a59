// The tagged value effect properties travel as: one number, flag, vector, colour, string, array or
// time array (pairs of a time and a value, time first). The value owns its storage: copying copies
// it, resetting frees it. Getters of arrays empty their output and answer false for another kind.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"

using TimeFloat = std::pair<float, float>;
using TimeVector3 = std::pair<float, vector3>;
using TimeColour = std::pair<float, vector4>;

class VarMulti {
public:
    enum VarType : int32_t {
        VARTYPE_FLOAT = 0,
        VARTYPE_BOOL = 1,
        VARTYPE_INT = 2,
        VARTYPE_VECTOR3 = 3,
        VARTYPE_STRING = 4,
        VARTYPE_COLOUR = 5,
        VARTYPE_ARRAY_FLOAT = 6,
        VARTYPE_ARRAY_VECTOR3 = 7,
        VARTYPE_ARRAY_COLOUR = 8,
        VARTYPE_ARRAY_TIMEFLOAT = 9,
        VARTYPE_ARRAY_TIMEVECTOR3 = 10,
        VARTYPE_ARRAY_TIMECOLOUR = 11,
        VARTYPE_PACKED_COLOUR = 13,
        VARTYPE_NONE = 15,
    };

    VarMulti() = default;
    VarMulti(const VarMulti&) = default;
    VarMulti& operator=(const VarMulti&) = default;
    VarMulti(VarMulti&&) = default;
    VarMulti& operator=(VarMulti&&) = default;
    ~VarMulti() = default;

    VarType GetType() const { return m_type; }
    void Reset();
    void SetFloat(float value);
    void SetBool(bool value);
    void SetInt(int32_t value);
    void SetVector3(const vector3& value);
    void SetString(const std::string& value);
    void SetColour(const vector4& value);
    // Red in the lowest byte.
    void SetPackedColour(uint32_t value);
    void SetArrayFloat(const std::vector<float>& values);
    void SetArrayVector3(const std::vector<vector3>& values);
    void SetArrayColour(const std::vector<vector4>& values);
    void SetArrayTimeFloat(const std::vector<TimeFloat>& values);
    void SetArrayTimeVector3(const std::vector<TimeVector3>& values);
    void SetArrayTimeColour(const std::vector<TimeColour>& values);

    // The payload as it is, whatever the kind (the bindings test the kind first).
    float GetFloat() const { return m_word.f; }
    bool GetBool() const { return m_word.b; }
    int32_t GetInt() const { return m_word.i; }
    const vector3& GetVector3() const { return m_vector3; }
    const vector4& GetColour() const { return m_colour; }
    const std::string& GetString() const { return m_string; }

    bool GetArrayFloat(std::vector<float>& out) const;
    bool GetArrayVector3(std::vector<vector3>& out) const;
    bool GetArrayColour(std::vector<vector4>& out) const;
    bool GetArrayTimeFloat(std::vector<TimeFloat>& out) const;
    bool GetArrayTimeVector3(std::vector<TimeVector3>& out) const;
    bool GetArrayTimeColour(std::vector<TimeColour>& out) const;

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
    vector3 m_vector3;
    vector4 m_colour;
    std::string m_string;
    std::vector<float> m_floats;
    std::vector<vector3> m_vectors;
    std::vector<vector4> m_colours;
    std::vector<TimeFloat> m_timeFloats;
    std::vector<TimeVector3> m_timeVectors;
    std::vector<TimeColour> m_timeColours;
};
