// The engine memory pool "Lua" that the Lua library's blocks come from. How long the pool lives is
// the one thing the editions do differently, so it has a file of its own (LuaMem_pool.cpp).
#pragma once

#include "src/Shared/Cross/Memory/MemoryLib.h"

// The pool, made on first use.
_HMEMPOOL* LuaMemPool();
