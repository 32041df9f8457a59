// The least forms of the legacy definition functions whose records come with other parts of the
// legacy simulation: they check their record argument and keep nothing yet.
#include "Source/Engine/ScriptCore.h"
#include "Source/Engine/ScriptGlobals.h"
#include "Source/Engine/StaticObjLoader.h"
#include "Source/Engine/StaticObjRecords.h"
#include "Source/Engine/StaticObjVocabulary.h"

namespace {

// A function whose record argument is checked and whose other arguments are not kept yet.
int RecordOnly(lua_State* L)
{
    solRecordArg(L, 1, "Invalid type for class pointer");
    return 0;
}

}  // namespace

// The ship and subsystem types' multipliers and abilities are modifier effects that their types
// apply with the legacy ships' and subsystems' own steps (the nebulae's are StaticObjModifiers.cpp).
// stand-in: qv_players_prevel
int solAddSubSystemMultiplier(lua_State* L) { return RecordOnly(L); }
// stand-in: qv_players_prevel
int solAddSubSystemAbility(lua_State* L) { return RecordOnly(L); }
// stand-in: qv_players_prevel
int solAddShipMultiplier(lua_State* L) { return RecordOnly(L); }
// stand-in: qv_players_prevel
int solAddShipAbility(lua_State* L) { return RecordOnly(L); }
