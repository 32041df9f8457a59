// The workspace's global shader values: the device's side of the named data (gfxNamedData.h
// declares them), kept apart from the device-free sets because the values live in the workspace.
#include <cstring>

#include "Source/Render/GL/gen3WS.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxNamedData.h"

bool GFX_globalSetData(const std::vector<namedData*>* set, bool force)
{
    if (!GFX_namedDataSetApply(&gG3WS.globals, set, force))
        return false;
    // Moves only when the apply answers true, so a refused set leaves the shared revision alone.
    gG3WS.globalRevision = HELP_BumpRevision(gG3WS.globalRevision);
    return true;
}

void GFX_globalGetData(std::vector<namedData*>* set) { GFX_namedDataSetQuery(&gG3WS.globals, set); }

void GFX_globalGetTimeTable(float table[4])
{
    namedData query;
    query.identifier = GFX_identGenStr("timeTable", false);
    // Not folded to lower case, so the capital T counts in the identifier.
    query.size = 16;
    query.type = DT_Float;
    // The query points at the caller's array, which must hold four floats (16 bytes).
    query.data = table;
    std::vector<namedData*> set{&query};
    GFX_globalGetData(&set);
}

bool GFX_globalSetDataSingle(unsigned identifier, dataType type, const void* data, int bytes)
{
    for (namedData* value : gG3WS.globals) {
        if (value->identifier != identifier)
            continue;
        // The value's buffer is overwritten in place, so type and byte count must match exactly;
        // nothing is converted or resized.
        if (value->type != type || value->size != bytes)
            return false;
        // Equal bytes count as success but move neither revision, so repeating a value does not
        // mark it as changed.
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
