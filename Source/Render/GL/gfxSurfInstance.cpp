/*
 * Files each value of a set under its identifier, replacing the bytes kept from an earlier set.
 * The bytes are copied, so the sender's set may change or go away afterwards.
 */
#include "Source/Render/GL/gfxSurfInstance.h"

const std::vector<unsigned char>& surfInstance::valueOf(uint32_t identifier) const
{
    // Static, so that the reference returned for an unknown identifier outlives the call.
    static const std::vector<unsigned char> none;
    const auto it = values.find(identifier);
    return it != values.end() ? it->second : none;
}

void GFX_surfInstanceSetData(surfInstance* surface, const std::vector<namedData*>* set)
{
    if (surface == nullptr || set == nullptr)
        return;
    ++surface->setsReceived;
    for (const namedData* value : *set) {
        if (value == nullptr || value->data == nullptr || value->size <= 0)
            continue;
        const auto* bytes = static_cast<const unsigned char*>(value->data);
        surface->values[value->identifier].assign(bytes, bytes + value->size);
    }
}
