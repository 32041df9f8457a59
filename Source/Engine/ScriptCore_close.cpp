// Closing a script state's interpreter: the collection handlers of its values run, then it is gone.
#include "Source/Engine/ScriptCore_steps.h"

void sctCloseInterpreter(lua_State* L) { lua_close(L); }
