// The engine's text sinks behind `print` and `_ALERT`: process-wide, set by the host.
#include "src/Foreign/Lua/LuaLibInternal.h"
#include "src/Foreign/Lua/lualib.h"

namespace {

void (*gOutputCallback)(const char*) = nullptr;
void (*gAlertCallback)(const char*) = nullptr;

}  // namespace

extern "C" {

void setOutputCallback(void (*callback)(const char* text)) { gOutputCallback = callback; }

void setAlertCallback(void (*callback)(const char* text)) { gAlertCallback = callback; }

int lua_print(const char* text)
{
    if (!gOutputCallback) return 0;
    gOutputCallback(text);
    return 1;
}

}  // extern "C"

namespace lua4 {

void Alert(const char* text)
{
    if (gAlertCallback) gAlertCallback(text);
}

}  // namespace lua4
