// Calls, protected calls and errors.
//
// An error calls the error handler (_ERRORMESSAGE) where it happens, while the stack still shows
// where, and then unwinds with a C++ exception to the nearest protected call. An error outside
// any protected call ends the program after the host's lua_exit hook: nothing can catch it.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "src/Foreign/Lua/LuaState.h"
#include "src/Foreign/Lua/lhooks.h"

namespace lua4 {

namespace {

// What an error unwinds to: the frames, the stack top and the C-call depth of a point where
// the error is caught.
struct UnwindPoint {
    ptrdiff_t ci;
    ptrdiff_t top;
    int nCcalls;
    bool allowhooks;

    UnwindPoint(lua_State* L, const TValue* top_)
        : ci(L->ci - L->base_ci), top(top_ - L->stack), nCcalls(L->nCcalls), allowhooks(L->allowhooks)
    {
    }

    void Restore(lua_State* L) const
    {
        L->ci = L->base_ci + ci;
        L->top = L->stack + top;
        L->nCcalls = nCcalls;
        L->allowhooks = allowhooks;
        // The margin lent for an overflow comes back once the stack is low enough again.
        if (L->stackOverflowing && L->top < L->stack + L->stacksize - LUA_MINSTACK) {
            L->stackOverflowing = false;
            L->stack_last = L->stack + L->stacksize - 1;
        }
    }
};

[[noreturn]] void Fatal(lua_State* L, int status)
{
    (void)L;
    lua_exit();
    std::fprintf(stderr, "Lua: %s outside any protected call; the program cannot go on\n",
                 status == LUA_ERRMEM ? "out of memory" : "an error");
    std::fflush(nullptr);
    std::_Exit(EXIT_FAILURE);
}

// Runs the error handler with `msg`; an error inside the handler becomes LUA_ERRERR.
void Message(lua_State* L, const char* msg)
{
    if (L->inErrorHandler) return;
    const TValue* handler = TableGetStr(L->gt, L->str_errormessage);
    if (handler->tt != LUA_TFUNCTION) return;
    if (L->stack_last - L->top < 2) return;  // not even room to call it
    TValue* func = L->top;
    func[0] = *handler;
    SetString(func + 1, NewString(L, msg));
    L->top = func + 2;
    // An error inside the handler unwinds to here: the frames it left behind are dropped, so
    // that the error goes on from the state it started in (the frame that raised it may be a
    // C function, such as dostring, that goes on running after its protected parse or call).
    const UnwindPoint point(L, func);
    L->inErrorHandler = true;
    int status = 0;
    try {
        Call(L, func, 0);
    } catch (const LuaThrow& e) {
        status = e.status;
    } catch (...) {
        L->inErrorHandler = false;
        point.Restore(L);
        throw;
    }
    L->inErrorHandler = false;
    point.Restore(L);
    if (status != 0) Throw(L, status == LUA_ERRMEM ? LUA_ERRMEM : LUA_ERRERR);
}

// A value that is not a function is called through its "function" tag method, which receives
// the value itself as its first argument.
TValue* FunctionTM(lua_State* L, TValue* func)
{
    Closure* tm = GetTM(L, TagOf(func), TM_FUNCTION);
    if (!tm) TypeError(L, func, "call");
    CheckStack(L, 1);
    for (TValue* p = L->top; p > func; p--) *p = *(p - 1);
    L->top++;
    SetClosure(func, tm);
    return func;
}

}  // namespace

void Throw(lua_State* L, int status)
{
    if (L->nprotected == 0) Fatal(L, status);
    throw LuaThrow{status};
}

void Error(lua_State* L, const char* msg)
{
    if (msg) Message(L, msg);
    Throw(L, LUA_ERRRUN);
}

void VError(lua_State* L, const char* fmt, ...)
{
    char buff[500];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buff, sizeof(buff), fmt, args);
    va_end(args);
    Error(L, buff);
}

void CheckStack(lua_State* L, int n)
{
    if (L->stack_last - L->top >= n) return;
    if (L->stackOverflowing) Throw(L, LUA_ERRERR);  // an overflow while handling an overflow
    // Lend the margin to the error handler until the error has unwound.
    L->stackOverflowing = true;
    L->stack_last += EXTRA_STACK;
    Error(L, "stack overflow");
}

void IncrTop(lua_State* L)
{
    if (L->top >= L->stack_last) CheckStack(L, 1);
    L->top++;
}

void AdjustTop(lua_State* L, TValue* newtop)
{
    while (L->top < newtop) SetNil(L->top++);
    L->top = newtop;
}

void CallHook(lua_State* L, lua_Hook hook, const char* event)
{
    if (!L->allowhooks || !hook) return;
    lua_Debug ar;
    std::memset(&ar, 0, sizeof(ar));
    ar.event = event;
    ar._ci = static_cast<int>(L->ci - L->base_ci);
    TValue* oldtop = L->top;
    CheckStack(L, LUA_MINSTACK);
    L->allowhooks = false;
    try {
        hook(L, &ar);
    } catch (...) {
        L->allowhooks = true;
        throw;
    }
    L->allowhooks = true;
    L->top = oldtop;
}

void CallC(lua_State* L, TValue* func, int nresults)
{
    Closure* cl = func->v.cl;
    const int nup = cl->nupvalues;
    if (L->stack_last - L->top < nup + LUA_MINSTACK) CheckStack(L, nup + LUA_MINSTACK);
    if (L->ci + 1 >= L->end_ci) Error(L, "stack overflow");
    CallInfo* ci = ++L->ci;
    ci->func = func;
    ci->base = func + 1;
    ci->savedpc = nullptr;
    ci->nresults = nresults;
    ci->isLua = false;
    ci->entry = false;
    for (int i = 0; i < nup; i++) *L->top++ = cl->upvalue[i];
    ci->top = L->top + LUA_MINSTACK;
    if (L->callhook) CallHook(L, L->callhook, "call");
    const int n = (*cl->f)(L);
    if (L->callhook) CallHook(L, L->callhook, "return");
    TValue* first = L->top - n;
    if (first < ci->base) Error(L, "C function returned more results than it pushed");
    L->ci--;
    TValue* res = func;
    for (int i = 0; i < n; i++) res[i] = first[i];
    L->top = res + n;
    if (nresults != LUA_MULTRET) {
        if (n < nresults) CheckStack(L, nresults - n);
        AdjustTop(L, res + nresults);
    }
}

// Builds the `arg` table of a vararg function from the arguments beyond its parameters.
TValue* AdjustVarargs(lua_State* L, Proto* p, TValue* base, int nargs)
{
    const int nparams = p->numparams;
    int nextra = nargs - nparams;
    if (nextra < 0) {
        for (int i = nargs; i < nparams; i++) SetNil(base + i);
        nextra = 0;
    }
    Table* arg = NewTable(L, 0);
    TValue* extra = base + nparams;
    // Stored on the stack at once, so that it lives while it is filled.
    TValue saved;
    SetTable(&saved, arg);
    for (int i = 0; i < nextra; i++) *TableSetNum(L, arg, i + 1) = extra[i];
    SetNumber(TableSetStr(L, arg, L->str_n), nextra);
    *extra = saved;
    return extra + 1;
}

void Call(lua_State* L, TValue* func, int nresults)
{
    // The error handler gets a little room beyond the limit, to report the overflow.
    const int limit = L->inErrorHandler ? MAX_C_CALLS + 20 : MAX_C_CALLS;
    if (++L->nCcalls > limit) {
        L->nCcalls--;
        if (L->inErrorHandler) Throw(L, LUA_ERRERR);
        Error(L, "C stack overflow");
    }
    if (func->tt != LUA_TFUNCTION) func = FunctionTM(L, func);
    Closure* cl = func->v.cl;
    if (cl->isC) {
        CallC(L, func, nresults);
    } else {
        Proto* p = cl->p;
        TValue* base = func + 1;
        const int nargs = static_cast<int>(L->top - base);
        if (base + p->maxstacksize + (p->is_vararg ? 1 : 0) > L->stack_last)
            CheckStack(L, static_cast<int>(base + p->maxstacksize + 1 - L->top));
        if (p->is_vararg) {
            L->top = AdjustVarargs(L, p, base, nargs);
        } else {
            for (int i = nargs; i < p->numparams; i++) SetNil(base + i);
            L->top = base + p->numparams;
        }
        if (L->ci + 1 >= L->end_ci) Error(L, "stack overflow");
        CallInfo* ci = ++L->ci;
        ci->func = func;
        ci->base = base;
        ci->top = base + p->maxstacksize;
        ci->savedpc = p->code;
        ci->nresults = nresults;
        ci->isLua = true;
        ci->entry = true;
        if (L->callhook) CallHook(L, L->callhook, "call");
        Execute(L);
    }
    L->nCcalls--;
    CheckGC(L);
}

int ProtectedCall(lua_State* L, TValue* func, int nresults)
{
    const UnwindPoint point(L, func);
    L->nprotected++;
    try {
        Call(L, func, nresults);
        L->nprotected--;
        return 0;
    } catch (const LuaThrow& e) {
        L->nprotected--;
        point.Restore(L);
        return e.status;
    } catch (...) {
        // A foreign exception from a host function: leave the state sound and let it go on.
        L->nprotected--;
        point.Restore(L);
        throw;
    }
}

int ProtectedParse(lua_State* L, const char* buff, size_t size, const char* chunkname)
{
    const UnwindPoint point(L, L->top);  // the error handler may leave frames behind
    L->nprotected++;
    L->gcblocked++;
    int status = 0;
    try {
        if (size > 0 && buff[0] == '\033') Error(L, "precompiled chunks are not supported");
        TString* source = NewString(L, chunkname);
        Proto* p = Parse(L, buff, size, source);
        Closure* cl = NewLuaClosure(L, p, 0);
        IncrTop(L);
        SetClosure(L->top - 1, cl);
    } catch (const LuaThrow& e) {
        status = e.status == LUA_ERRRUN ? LUA_ERRSYNTAX : e.status;
        point.Restore(L);
    } catch (...) {
        L->nprotected--;
        L->gcblocked--;
        point.Restore(L);
        throw;
    }
    L->nprotected--;
    L->gcblocked--;
    if (status == 0) CheckGC(L);
    return status;
}

}  // namespace lua4
