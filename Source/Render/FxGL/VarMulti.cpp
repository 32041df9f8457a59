#include "Source/Render/FxGL/VarMulti.h"

#include <cstdio>

void VarMulti::Reset()
{
    m_type = VARTYPE_NONE;
    m_word.u = 0;
    m_string.clear();
}

void VarMulti::SetFloat(float value)
{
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

void VarMulti::SetString(const std::string& value)
{
    Reset();
    m_type = VARTYPE_STRING;
    m_string = value;
}

void VarMulti::SetPackedColour(uint32_t value)
{
    Reset();
    m_type = VARTYPE_PACKED_COLOUR;
    m_word.u = value;
}

bool VarMulti::AsString(std::string& text) const
{
    char buffer[64];
    switch (m_type) {
    case VARTYPE_FLOAT:
        std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(m_word.f));
        text = buffer;
        break;
    case VARTYPE_BOOL: text = m_word.b ? "true" : "false"; break;
    case VARTYPE_STRING: text = m_string; break;
    case VARTYPE_PACKED_COLOUR:
        std::snprintf(buffer, sizeof buffer, "%u %u %u %u", m_word.u & 0xFFu, (m_word.u >> 8) & 0xFFu,
                      (m_word.u >> 16) & 0xFFu, (m_word.u >> 24) & 0xFFu);
        text = buffer;
        break;
    default: break;
    }
    return true;
}
