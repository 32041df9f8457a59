#include "Source/Render/GL/gfxNamedData.h"

#include <algorithm>
#include <cstring>

#include "Source/Render/GL/gen3WS.h"
#include "VRK3/Public/Emu/MSVC/Override/algorithm"

bool GFX_globalSetDataSingle(unsigned identifier, dataType type, const void* data, int bytes)
{
    for (namedData* value : gG3WS.globals) {
        if (value->identifier != identifier)
            continue;
        if (value->type != type || value->size != bytes)
            return false;
        if (bytes > 0 && std::memcmp(value->data, data, static_cast<size_t>(bytes)) == 0)
            return true;
        if (bytes > 0)
            std::memcpy(value->data, data, static_cast<size_t>(bytes));
        value->revision = HELP_BumpRevision(value->revision);
        gG3WS.globalRevision = HELP_BumpRevision(gG3WS.globalRevision);
        return true;
    }
    return false;
}

void GFX_globalGetData(std::vector<namedData*>* set)
{
    if (set == nullptr)
        return;
    for (namedData* value : *set) {
        for (const namedData* global : gG3WS.globals) {
            if (global->identifier != value->identifier)
                continue;
            if (global->type == value->type && global->size == value->size && value->size > 0 && global->data != nullptr &&
                value->data != nullptr)
                std::memcpy(value->data, global->data, static_cast<size_t>(value->size));
            break;
        }
    }
}

uint32_t GFX_textureGetNamed(uint32_t identifier) { return identifier; }

void GFX_namedDataSetSort(std::vector<namedData*>* set)
{
    if (set == nullptr)
        return;
    VRK::StdLib::Sort::sort(set->begin(), set->end(),
                     [](const namedData* a, const namedData* b) { return a->identifier < b->identifier; });
}

void GFX_namedDataSetDestroy(std::vector<namedData*>* set)
{
    if (set == nullptr)
        return;
    for (namedData* value : *set) {
        delete[] static_cast<char*>(value->data);
        delete value;
    }
    delete set;
}
