// Default host hooks of the Lua library, for programs without the engine (the library's tests
// and the lua4 runner): the C heap, and a message on an unprotected error.
#include <cstdio>
#include <cstdlib>

#include "src/Foreign/Lua/lhooks.h"

extern "C" {

void* luaOverload_realloc(void* block, size_t size) { return std::realloc(block, size); }

void luaOverload_free(void* block) { std::free(block); }

void lua_exit(void) { std::fputs("Lua -- Critical error\n", stderr); }

}  // extern "C"
