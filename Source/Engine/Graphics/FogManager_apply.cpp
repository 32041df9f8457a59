// How this edition hands the fog to the drawing: three global shader values.
#include "Source/Engine/Graphics/FogManager.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxNamedData.h"

namespace {

// "fogColor", "fogWindow" and "fogMode", four floats each, as one set sorted by identifier.
vector4 fogColorWS;
vector4 fogWindowWS;
vector4 fogModeWS;
std::vector<namedData*>* FogDataSet()
{
    // Built by the first call and kept from then on. The entries hold the addresses of the three
    // file-level vectors, so new fog values need only be assigned to those, with no rebuilding or
    // sorting.
    static std::vector<namedData*>* set = [] {
        auto* values = new std::vector<namedData*>;
        for (auto [name, field] : {std::pair<const char*, vector4*>{"fogColor", &fogColorWS}, {"fogWindow", &fogWindowWS}, {"fogMode", &fogModeWS}}) {
            auto* value = new namedData;
            value->identifier = GFX_identGenStr(name, false);
            // In bytes: one vector4 of four 4-byte floats.
            value->size = 16;
            value->type = DT_Float;
            value->data = field;
            values->push_back(value);
        }
        GFX_namedDataSetSort(values);
        return values;
    }();
    return set;
}

}  // namespace

vector4 FogManager::fogColorValue() const
{
    const float w = m_active && m_type > 0 ? m_colour.w : 0.0f;
    return vector4(m_colour.x, m_colour.y, m_colour.z, w);
}

// The end sits in z, not y: start 10, end 50 and density 0.2 give (10, 0, 50, 0.2).
vector4 FogManager::fogWindowValue() const { return vector4(m_start, 0.0f, m_end, m_density); }

vector4 FogManager::fogModeValue() const { return vector4(static_cast<float>(m_type), 0.0f, 0.0f, 0.0f); }

void FogManager::applyFog()
{
    ++m_applies;
    std::vector<namedData*>* set = FogDataSet();
    // All three vectors must be filled before GFX_globalSetData is called, because the set carries
    // only their addresses and would otherwise present the previous values.
    fogColorWS = fogColorValue();
    fogWindowWS = fogWindowValue();
    fogModeWS = fogModeValue();
    GFX_globalSetData(set, false);
}
