// A ship type's sound patches by marker index, read from its definition: "<base><suffix>" for each
// (index, suffix, name) triple; a patch that does not load, or an index that has one already, is
// skipped. Both editions' definition files call it.
#include <string>

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/ScriptCore.h"
#include "Source/Engine/ScriptGlobals.h"
#include "Source/Engine/StaticObjLoader.h"
#include "Source/SoundManager/PatchID.h"

int solLoadShipPatchList(lua_State* L)
{
    EntStatic* record = solRecordArg(L, 1, "solLoadShipPatchList: Invalid type for class pointer");
    const std::string base = sctIsString(2) ? sctGetString(2) : "";
    for (int index = 3; !sctIsNoParam(index); index += 3) {
        const uint32_t markerIndex = sctSafeGetUdword(index, "solLoadShipPatchList: Invalid type for the patch index");
        const char* suffix = sctIsNoParam(index + 1) ? "" : sctSafeGetString(index + 1, "solLoadShipPatchList: Invalid type for the patch file");
        const char* name = sctIsNoParam(index + 2) ? "0" : sctSafeGetString(index + 2, "solLoadShipPatchList: Invalid type for the patch name");
        PatchID patch;
        if (!patch.Load((base + suffix).c_str()) || patch == PatchID::ID_Invalid)
            continue;
        if (record->patchMarkers.count(markerIndex) != 0)
            continue;
        EntStatic::PatchMarker marker;
        marker.soundPatch = patch;
        marker.value = -1;
        marker.name = std::string(name).substr(0, 350);
        record->patchMarkers[markerIndex] = marker;
    }
    return 0;
}
