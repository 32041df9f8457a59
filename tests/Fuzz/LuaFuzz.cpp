// libFuzzer target: the Lua parser and virtual machine over any script. The input is compiled
// and run with the libraries a game script has (base, string, math, debug, and the io library's
// error handler); it may fail in any way, but must not crash.
//
// A script's work is bounded so that a slow script is not taken for a hang: a budget of line
// events stops Lua code, the few library functions whose work a single number or pattern
// decides refuse work beyond a limit, and the allocator below bounds both the memory in use and
// the bytes allocated in all (string building copies). A spent budget is an error of the script.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "src/Foreign/Lua/lauxlib.h"
#include "src/Foreign/Lua/lhooks.h"
#include "src/Foreign/Lua/lua.h"
#include "src/Foreign/Lua/luadebug.h"
#include "src/Foreign/Lua/lualib.h"

namespace {

constexpr size_t kMemoryBudget = size_t(256) << 20;
constexpr size_t kAllocationBudget = size_t(128) << 20;
constexpr long kLineBudget = 100000;
constexpr double kWorkBudget = 1e7;

size_t gLiveBytes = 0;
size_t gAllocatedBytes = 0;  // by the current input
long gLines = 0;
lua_Hook gScriptLineHook = nullptr;  // a hook the script set through setlinehook

// Each block carries its size in front, so that the budget counts live bytes.
struct alignas(std::max_align_t) BlockHeader {
    size_t size;
};

}  // namespace

extern "C" {

void* luaOverload_realloc(void* block, size_t size)
{
    BlockHeader* header = block ? static_cast<BlockHeader*>(block) - 1 : nullptr;
    const size_t old = header ? header->size : 0;
    if (size > kMemoryBudget || gLiveBytes - old + size > kMemoryBudget) return nullptr;
    if (size > old && (gAllocatedBytes += size - old) > kAllocationBudget) return nullptr;
    auto* grown = static_cast<BlockHeader*>(std::realloc(header, sizeof(BlockHeader) + size));
    if (!grown) return nullptr;
    gLiveBytes = gLiveBytes - old + size;
    grown->size = size;
    return grown + 1;
}

void luaOverload_free(void* block)
{
    if (!block) return;
    BlockHeader* header = static_cast<BlockHeader*>(block) - 1;
    gLiveBytes -= header->size;
    std::free(header);
}

void lua_exit(void) {}

}  // extern "C"

namespace {

void Discard(const char*) {}

[[noreturn]] void BudgetSpent(lua_State* L, const char* what)
{
    // No error handler runs for it: a handler would run without hooks, so without a budget.
    lua_getglobals(L);
    lua_pushstring(L, LUA_ERRORMESSAGE);
    lua_pushnil(L);
    lua_rawset(L, -3);
    lua_pop(L, 1);
    lua_error(L, what);
    std::abort();  // lua_error does not return
}

void LineBudget(lua_State* L, lua_Debug* ar)
{
    if (++gLines > kLineBudget) BudgetSpent(L, "fuzz: line budget spent");
    if (gScriptLineHook) gScriptLineHook(L, ar);
}

// The library's functions, called by the guards below.
lua_CFunction gSetLineHook;
lua_CFunction gStrRep;
lua_CFunction gTInsert;
lua_CFunction gTRemove;
lua_CFunction gStrFind;
lua_CFunction gGsub;

// setlinehook keeps the budget hook installed; the script's hook runs after it.
int GuardedSetLineHook(lua_State* L)
{
    const int n = gSetLineHook(L);
    gScriptLineHook = lua_setlinehook(L, LineBudget);
    return n;
}

int GuardedStrRep(lua_State* L)
{
    const double n = lua_tonumber(L, 2);
    const double len = static_cast<double>(lua_strlen(L, 1));
    if (n * (len + 1) > kWorkBudget) BudgetSpent(L, "fuzz: strrep budget");
    return gStrRep(L);
}

// tinsert and tremove move every element between the position and the end.
int GuardedShift(lua_State* L, lua_CFunction original, bool hasPosition)
{
    if (hasPosition && lua_istable(L, 1) && lua_isnumber(L, 2)) {
        const double span = std::fabs(lua_tonumber(L, 2) - static_cast<double>(lua_getn(L, 1)));
        if (!(span < 100000)) BudgetSpent(L, "fuzz: shift budget");
    }
    return original(L);
}

int GuardedTInsert(lua_State* L) { return GuardedShift(L, gTInsert, lua_gettop(L) >= 3); }
int GuardedTRemove(lua_State* L) { return GuardedShift(L, gTRemove, lua_gettop(L) >= 2); }

// Backtracking makes a match cost up to (subject length)^(repetition items); gsub tries every
// position of the subject.
void CheckPattern(lua_State* L)
{
    const double len = static_cast<double>(lua_strlen(L, 1)) + 1;
    size_t plen = lua_strlen(L, 2);
    const char* p = lua_tostring(L, 2);
    int repetitions = 1;
    for (size_t i = 0; p && i < plen; i++) {
        if (p[i] == '%') i++;
        else if (std::strchr("*+-?", p[i])) repetitions++;
    }
    if (std::pow(len, repetitions) > kWorkBudget) BudgetSpent(L, "fuzz: pattern budget");
}

int GuardedStrFind(lua_State* L)
{
    if (lua_gettop(L) < 4) CheckPattern(L);  // a fourth argument asks for a plain search
    return gStrFind(L);
}

int GuardedGsub(lua_State* L)
{
    CheckPattern(L);
    return gGsub(L);
}

lua_CFunction Replace(lua_State* L, const char* name, lua_CFunction guard)
{
    lua_getglobal(L, name);
    const lua_CFunction original = lua_tocfunction(L, -1);
    lua_pop(L, 1);
    lua_register(L, name, guard);
    return original;
}

lua_State* OpenState()
{
    lua_State* L = lua_open(0);
    if (!L) return nullptr;
    lua_baselibopen(L);
    lua_strlibopen(L);
    lua_mathlibopen(L);
    lua_dblibopen(L);
    lua_miniolibopen(L);
    // dofile without a name reads the standard input.
    lua_pushnil(L);
    lua_setglobal(L, "dofile");
    gSetLineHook = Replace(L, "setlinehook", GuardedSetLineHook);
    gStrRep = Replace(L, "strrep", GuardedStrRep);
    gTInsert = Replace(L, "tinsert", GuardedTInsert);
    gTRemove = Replace(L, "tremove", GuardedTRemove);
    gStrFind = Replace(L, "strfind", GuardedStrFind);
    gGsub = Replace(L, "gsub", GuardedGsub);
    gScriptLineHook = nullptr;
    lua_setlinehook(L, LineBudget);
    return L;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    setOutputCallback(Discard);
    setAlertCallback(Discard);
    gLines = 0;
    gAllocatedBytes = 0;
    lua_State* L = OpenState();
    if (!L) return 0;
    // The chunk is named by its own text, as dostring names it (up to its first zero byte).
    const std::string name(reinterpret_cast<const char*>(data), size);
    lua_dobuffer(L, reinterpret_cast<const char*>(data), size, name.c_str());
    lua_close(L);
    return 0;
}
