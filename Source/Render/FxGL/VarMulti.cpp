/*
 * Stores one value at a time under a type tag. Each setter first blanks the whole object through
 * Reset, then writes the tag and the one member that belongs to it, so the members of other kinds
 * stay blank. Numbers, flags and packed colours share the word m_word, while the larger kinds have
 * members of their own. The array getters check the tag through CopyOut before they copy.
 */
#include "Source/Render/FxGL/VarMulti.h"

#include <cstdio>

namespace {

// The output is emptied before the kind is tested, so a refused call leaves no old elements
// behind. An empty array of the right kind still answers true, which tells it apart from a
// mismatch.
template<class T>
bool CopyOut(bool kindMatches, const std::vector<T>& from, std::vector<T>& out)
{
    out.clear();
    if (!kindMatches)
        return false;
    out = from;
    return true;
}

}  // namespace

void VarMulti::Reset()
{
    m_type = VARTYPE_NONE;
    // Writing the 32-bit member clears the whole word that the float, flag and integer kinds
    // share.
    m_word.u = 0;
    m_vector3 = vector3(0.0f, 0.0f, 0.0f);
    m_colour = vector4();
    m_string.clear();
    m_floats.clear();
    m_vectors.clear();
    m_colours.clear();
    m_timeFloats.clear();
    m_timeVectors.clear();
    m_timeColours.clear();
}

void VarMulti::SetFloat(float value)
{
    // Reset has to come first, because it sets the tag to VARTYPE_NONE and zeroes the word. The
    // other setters follow the same order.
    Reset();
    m_type = VARTYPE_FLOAT;
    m_word.f = value;
}

void VarMulti::SetBool(bool value)
{
    Reset();
    m_type = VARTYPE_BOOL;
    m_word.b = value;
}

void VarMulti::SetInt(int32_t value)
{
    Reset();
    m_type = VARTYPE_INT;
    m_word.i = value;
}

void VarMulti::SetVector3(const vector3& value)
{
    Reset();
    m_type = VARTYPE_VECTOR3;
    m_vector3 = value;
}

void VarMulti::SetString(const std::string& value)
{
    Reset();
    m_type = VARTYPE_STRING;
    m_string = value;
}

void VarMulti::SetColour(const vector4& value)
{
    Reset();
    m_type = VARTYPE_COLOUR;
    m_colour = value;
}

// This is a separate kind from VARTYPE_COLOUR and nothing converts between them: GetColour on a
// packed value returns the blank left by Reset.
void VarMulti::SetPackedColour(uint32_t value)
{
    Reset();
    m_type = VARTYPE_PACKED_COLOUR;
    m_word.u = value;
}

void VarMulti::SetArrayFloat(const std::vector<float>& values)
{
    Reset();
    m_type = VARTYPE_ARRAY_FLOAT;
    m_floats = values;
}

void VarMulti::SetArrayVector3(const std::vector<vector3>& values)
{
    Reset();
    m_type = VARTYPE_ARRAY_VECTOR3;
    m_vectors = values;
}

void VarMulti::SetArrayColour(const std::vector<vector4>& values)
{
    Reset();
    m_type = VARTYPE_ARRAY_COLOUR;
    m_colours = values;
}

// The pairs are kept in the order given; times are neither sorted nor checked here.
void VarMulti::SetArrayTimeFloat(const std::vector<TimeFloat>& values)
{
    Reset();
    m_type = VARTYPE_ARRAY_TIMEFLOAT;
    m_timeFloats = values;
}

void VarMulti::SetArrayTimeVector3(const std::vector<TimeVector3>& values)
{
    Reset();
    m_type = VARTYPE_ARRAY_TIMEVECTOR3;
    m_timeVectors = values;
}

void VarMulti::SetArrayTimeColour(const std::vector<TimeColour>& values)
{
    Reset();
    m_type = VARTYPE_ARRAY_TIMECOLOUR;
    m_timeColours = values;
}

bool VarMulti::GetArrayFloat(std::vector<float>& out) const
{
    return CopyOut(m_type == VARTYPE_ARRAY_FLOAT, m_floats, out);
}

bool VarMulti::GetArrayVector3(std::vector<vector3>& out) const
{
    return CopyOut(m_type == VARTYPE_ARRAY_VECTOR3, m_vectors, out);
}

bool VarMulti::GetArrayColour(std::vector<vector4>& out) const
{
    return CopyOut(m_type == VARTYPE_ARRAY_COLOUR, m_colours, out);
}

bool VarMulti::GetArrayTimeFloat(std::vector<TimeFloat>& out) const
{
    return CopyOut(m_type == VARTYPE_ARRAY_TIMEFLOAT, m_timeFloats, out);
}

bool VarMulti::GetArrayTimeVector3(std::vector<TimeVector3>& out) const
{
    return CopyOut(m_type == VARTYPE_ARRAY_TIMEVECTOR3, m_timeVectors, out);
}

bool VarMulti::GetArrayTimeColour(std::vector<TimeColour>& out) const
{
    return CopyOut(m_type == VARTYPE_ARRAY_TIMECOLOUR, m_timeColours, out);
}

bool VarMulti::AsString(std::string& text) const
{
    char buffer[64];
    switch (m_type) {
    case VARTYPE_FLOAT:
        // The longest finite float prints as 47 characters with sign and six decimals, so it fits
        // the buffer. A value of 1.5 gives "1.500000".
        std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(m_word.f));
        text = buffer;
        break;
    case VARTYPE_BOOL: text = m_word.b ? "true" : "false"; break;
    case VARTYPE_STRING: text = m_string; break;
    // Each byte is shifted down and masked in turn: 0x80FF4020 gives "32 64 255 128".
    case VARTYPE_PACKED_COLOUR:
        std::snprintf(buffer, sizeof buffer, "%u %u %u %u", m_word.u & 0xFFu, (m_word.u >> 8) & 0xFFu,
                      (m_word.u >> 16) & 0xFFu, (m_word.u >> 24) & 0xFFu);
        text = buffer;
        break;
    // Integers, vectors, unpacked colours and arrays end up here, so a caller that must know
    // whether the text was written has to look at GetType.
    default: break;
    }
    return true;
}
