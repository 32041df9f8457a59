// What the Lua library asks of its host: memory and the last word on an unprotected error.
// The engine defines these (on its "Lua" memory pool and its diagnostics); programs without an
// engine link the default versions of target qv_lua_defaulthooks.
#pragma once

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

// Grows `block` (null: allocates) to at least `size` bytes, keeping its contents; null when
// there is no memory. Never called with size 0.
void* luaOverload_realloc(void* block, size_t size);
// Releases a block from luaOverload_realloc; null does nothing.
void luaOverload_free(void* block);
// Called when an error happens outside any protected call, before the program ends.
void lua_exit(void);

#ifdef __cplusplus
}
#endif
