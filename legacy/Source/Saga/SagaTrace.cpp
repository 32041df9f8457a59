// The script trace: every call writes its line and the running script's report (no channel, no
// filter). Game thread only.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "Source/Saga/Saga.h"
#include "Source/Saga/SagaTraceWrite.h"
#include "src/Foreign/Lua/lua.h"

namespace {

// The first argument of the script's call in progress, as text: the library function that traces
// sees its arguments from the bottom of its stack.
std::string CallArgument(lua_State* L)
{
    if (lua_gettop(L) < 1)
        return "(none)";
    const char* value = lua_isstring(L, 1) ? lua_tostring(L, 1) : nullptr;
    return value != nullptr ? value : lua_typename(L, lua_type(L, 1));
}

}  // namespace

void sagaTracefAux(const char* format, ...)
{
    char text[SagaTrace::kTraceBuffer];
    va_list args;
    va_start(args, format);
    // A message of one space keeps it: the first character always stays.
    SagaTrace::Compose(text, format, args, 1);
    va_end(args);
    SagaTrace::Write(text, &CallArgument);
}
