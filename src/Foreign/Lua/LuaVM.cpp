// The virtual machine.
//
// Lua-to-Lua calls and returns stay inside one run of Execute; a C function or a tag method
// that calls Lua starts a nested run. The stack never moves, so pointers into it stay valid.
// Before anything that can raise an error, call out or collect garbage, the loop stores its
// stack top and instruction pointer in the state (SAVE).
#include <cstring>

#include "src/Foreign/Lua/LuaOpcodes.h"
#include "src/Foreign/Lua/LuaState.h"

namespace lua4 {

// ----- conversions and comparisons -----

bool ToNumber(const TValue* o, Number* out)
{
    if (o->tt == LUA_TNUMBER) {
        *out = o->v.n;
        return true;
    }
    if (o->tt == LUA_TSTRING) return StringToNumber(o->v.s->data, o->v.s->len, out);
    return false;
}

bool ToStringInPlace(lua_State* L, TValue* o)
{
    if (o->tt == LUA_TSTRING) return true;
    if (o->tt != LUA_TNUMBER) return false;
    char buff[NUMBER_BUFFER];
    const int len = NumberToString(o->v.n, buff);
    SetString(o, NewLString(L, buff, static_cast<size_t>(len)));
    return true;
}

bool RawEqual(const TValue* a, const TValue* b)
{
    if (a->tt != b->tt) return false;
    switch (a->tt) {
        case T_NIL: return true;
        case LUA_TNUMBER: return a->v.n == b->v.n;
        default: return a->v.gc == b->v.gc;
    }
}

namespace {

bool StringLess(const TString* a, const TString* b)
{
    const uint32_t la = a->len;
    const uint32_t lb = b->len;
    const int c = std::memcmp(a->data, b->data, la < lb ? la : lb);
    if (c != 0) return c < 0;
    return la < lb;
}

Closure* BinaryTM(lua_State* L, const TValue* a, const TValue* b, int event)
{
    Closure* tm = GetTM(L, TagOf(a), event);
    if (!tm) tm = GetTM(L, TagOf(b), event);
    if (!tm) tm = GetTM(L, LUA_TUSERDATA, event);
    return tm;
}

// Calls tag method `tm` with `nargs` of (a, b, c, event name) and puts its first result in res.
void CallTM(lua_State* L, Closure* tm, const TValue* a, const TValue* b, const TValue* c, int event, int nargs,
            TValue* res)
{
    CheckStack(L, 5);
    TValue* f = L->top;
    SetClosure(f, tm);
    f[1] = *a;
    if (nargs >= 2) f[2] = *b;
    if (nargs >= 3) {
        if (c) f[3] = *c;
        else SetString(f + 3, L->tmname[event]);
    }
    L->top = f + 1 + nargs;
    Call(L, f, res ? 1 : 0);
    if (res) *res = *f;
    L->top = f;
}

void ArithOperation(lua_State* L, TValue* res, const TValue* a, const TValue* b, int event)
{
    Number x;
    Number y;
    if (event != TM_POW && ToNumber(a, &x) && ToNumber(b, &y)) {
        switch (event) {
            case TM_ADD: SetNumber(res, x + y); return;
            case TM_SUB: SetNumber(res, x - y); return;
            case TM_MUL: SetNumber(res, x * y); return;
            default: SetNumber(res, x / y); return;
        }
    }
    Closure* tm = BinaryTM(L, a, b, event);
    if (!tm) {
        if (event == TM_POW) Error(L, "undefined operation");
        OperandError(L, a, b, "perform arithmetic on");
    }
    CallTM(L, tm, a, b, nullptr, event, 3, res);
}

void Negate(lua_State* L, TValue* o)
{
    Number x;
    if (ToNumber(o, &x)) {
        SetNumber(o, -x);
        return;
    }
    Closure* tm = GetTM(L, TagOf(o), TM_UNM);
    if (!tm) tm = GetTM(L, LUA_TUSERDATA, TM_UNM);
    if (!tm) TypeError(L, o, "perform arithmetic on");
    const TValue operand = *o;
    CallTM(L, tm, &operand, NilObject(), nullptr, TM_UNM, 3, o);
}

}  // namespace

bool LessThan(lua_State* L, const TValue* l, const TValue* r, bool rightFirst)
{
    if (l->tt == LUA_TNUMBER && r->tt == LUA_TNUMBER) return l->v.n < r->v.n;
    if (l->tt == LUA_TSTRING && r->tt == LUA_TSTRING) return StringLess(l->v.s, r->v.s);
    Closure* tm = BinaryTM(L, l, r, TM_LT);
    if (!tm) {
        if (rightFirst) OrderError(L, r, l);
        OrderError(L, l, r);
    }
    TValue res;
    CallTM(L, tm, l, r, nullptr, TM_LT, 3, &res);
    return res.tt != T_NIL;
}

// ----- tables and globals, with their tag methods -----

void GetTable(lua_State* L, const TValue* t, const TValue* key, TValue* res)
{
    if (t->tt == LUA_TTABLE) {
        Table* h = t->v.h;
        Closure* tm = h->tag == LUA_TTABLE ? nullptr : GetTM(L, h->tag, TM_GETTABLE);
        if (!tm) {
            const TValue* v = TableGet(h, key);
            if (v->tt != T_NIL) {
                *res = *v;
                return;
            }
            if (key->tt == T_NIL) Error(L, "table index is nil");
            Closure* index = GetTM(L, h->tag, TM_INDEX);
            if (!index) {
                SetNil(res);
                return;
            }
            const TValue table = *t;
            const TValue k = *key;
            CallTM(L, index, &table, &k, nullptr, TM_INDEX, 2, res);
            return;
        }
        const TValue table = *t;
        const TValue k = *key;
        CallTM(L, tm, &table, &k, nullptr, TM_GETTABLE, 2, res);
        return;
    }
    Closure* tm = GetTM(L, TagOf(t), TM_GETTABLE);
    if (!tm) TypeError(L, t, "index");
    const TValue table = *t;
    const TValue k = *key;
    CallTM(L, tm, &table, &k, nullptr, TM_GETTABLE, 2, res);
}

void SetTable(lua_State* L, const TValue* t, const TValue* key, const TValue* val)
{
    if (t->tt == LUA_TTABLE) {
        Table* h = t->v.h;
        Closure* tm = h->tag == LUA_TTABLE ? nullptr : GetTM(L, h->tag, TM_SETTABLE);
        if (!tm) {
            *TableSet(L, h, key) = *val;
            return;
        }
        CallTM(L, tm, t, key, val, TM_SETTABLE, 3, nullptr);
        return;
    }
    Closure* tm = GetTM(L, TagOf(t), TM_SETTABLE);
    if (!tm) TypeError(L, t, "index");
    CallTM(L, tm, t, key, val, TM_SETTABLE, 3, nullptr);
}

void GetGlobal(lua_State* L, TString* name, TValue* res)
{
    const TValue* v = TableGetStr(L->gt, name);
    Closure* tm = GetTM(L, TagOf(v), TM_GETGLOBAL);
    if (!tm) {
        *res = *v;
        return;
    }
    TValue n;
    SetString(&n, name);
    const TValue value = *v;
    CallTM(L, tm, &n, &value, nullptr, TM_GETGLOBAL, 2, res);
}

void SetGlobal(lua_State* L, TString* name, const TValue* val)
{
    const TValue* old = TableGetStr(L->gt, name);
    Closure* tm = GetTM(L, TagOf(old), TM_SETGLOBAL);
    if (!tm) {
        if (old != NilObject()) *const_cast<TValue*>(old) = *val;
        else *TableSetStr(L, L->gt, name) = *val;
        return;
    }
    TValue n;
    SetString(&n, name);
    const TValue oldvalue = *old;
    const TValue newvalue = *val;
    CallTM(L, tm, &n, &oldvalue, &newvalue, TM_SETGLOBAL, 3, nullptr);
}

void Concat(lua_State* L, int total, TValue* top)
{
    do {
        int n = 2;
        if (!ToStringInPlace(L, top - 2) || !ToStringInPlace(L, top - 1)) {
            Closure* tm = BinaryTM(L, top - 2, top - 1, TM_CONCAT);
            if (!tm) OperandError(L, top - 2, top - 1, "concat");
            const TValue a = top[-2];
            const TValue b = top[-1];
            CallTM(L, tm, &a, &b, nullptr, TM_CONCAT, 3, top - 2);
        } else if (top[-1].v.s->len > 0) {
            // Join as many strings (or numbers) from the top as possible in one go.
            uint64_t length = static_cast<uint64_t>(top[-1].v.s->len) + top[-2].v.s->len;
            while (n < total && ToStringInPlace(L, top - n - 1)) {
                length += top[-n - 1].v.s->len;
                n++;
            }
            if (length >= 0x7FFFFFF0u) Error(L, "string size overflow");
            char* buffer = OpenSpace(L, static_cast<size_t>(length));
            size_t pos = 0;
            for (int i = n; i > 0; i--) {
                const TString* s = top[-i].v.s;
                std::memcpy(buffer + pos, s->data, s->len);
                pos += s->len;
            }
            SetString(top - n, NewLString(L, buffer, pos));
        }
        total -= n - 1;
        top -= n - 1;
    } while (total > 1);
}

// ----- the interpreter loop -----

void Execute(lua_State* L)
{
    static const void* const kDispatch[NUM_OPCODES] = {
        &&L_OP_CALL, &&L_OP_RETURN, &&L_OP_RETURN1, &&L_OP_PUSHNIL, &&L_OP_POP, &&L_OP_PUSHLOCAL,
        &&L_OP_PUSHCONST, &&L_OP_PUSHUPVAL, &&L_OP_GETGLOBAL, &&L_OP_SETGLOBAL, &&L_OP_SETLOCAL, &&L_OP_MOVE,
        &&L_OP_GETTABLE, &&L_OP_GETTABLE_S, &&L_OP_GETTABLE_L, &&L_OP_GETTABLE_LS, &&L_OP_SELF, &&L_OP_SELF_L,
        &&L_OP_SETTABLE, &&L_OP_SETTABLE_LRR, &&L_OP_SETTABLE_LRS, &&L_OP_SETTABLE_LSS, &&L_OP_SETTABLE_SRR,
        &&L_OP_SETTABLE_SRS, &&L_OP_NEWTABLE, &&L_OP_SETLIST, &&L_OP_SETMAP,
#define ARITH_LABELS(N) &&L_OP_##N, &&L_OP_##N##_SR, &&L_OP_##N##_RS, &&L_OP_##N##_RR, &&L_OP_##N##_RRL, \
        &&L_OP_##N##_SSL, &&L_OP_##N##_SRL, &&L_OP_##N##_RSL,
        ARITH_LABELS(ADD) ARITH_LABELS(SUB) ARITH_LABELS(MUL) ARITH_LABELS(DIV)
#undef ARITH_LABELS
        &&L_OP_POW, &&L_OP_CONCAT, &&L_OP_MINUS, &&L_OP_NOT,
        &&L_OP_JMP, &&L_OP_JMPT, &&L_OP_JMPF, &&L_OP_JMPONT, &&L_OP_JMPONF, &&L_OP_TESTT, &&L_OP_TESTF,
        &&L_OP_PUSHNILJMP,
        &&L_OP_JMPEQ, &&L_OP_JMPNE, &&L_OP_JMPLT, &&L_OP_JMPLE, &&L_OP_JMPGT, &&L_OP_JMPGE,
        &&L_OP_JMPEQ_SR, &&L_OP_JMPNE_SR, &&L_OP_JMPLT_SR, &&L_OP_JMPLE_SR, &&L_OP_JMPGT_SR, &&L_OP_JMPGE_SR,
        &&L_OP_JMPEQ_RR, &&L_OP_JMPNE_RR, &&L_OP_JMPLT_RR, &&L_OP_JMPLE_RR, &&L_OP_JMPGT_RR, &&L_OP_JMPGE_RR,
        &&L_OP_FORPREP, &&L_OP_FORLOOP, &&L_OP_LFORPREP, &&L_OP_LFORLOOP, &&L_OP_CLOSURE};
    // With a line hook, every instruction first goes through the hook.
#define H1 &&L_LINEHOOK,
#define H8 H1 H1 H1 H1 H1 H1 H1 H1
#define H32 H8 H8 H8 H8
    static const void* const kHooked[128] = {H32 H32 H32 H32};
#undef H1
#undef H8
#undef H32
    static_assert(NUM_OPCODES <= 128, "the hooked dispatch table is too small");
    static_assert(sizeof(kDispatch) / sizeof(kDispatch[0]) == NUM_OPCODES, "dispatch table out of step");

    CallInfo* ci;
    Closure* cl;
    const TValue* k;
    TValue* base;
    const Instruction* pc;
    TValue* top;
    Instruction i;
    const void* const* disp;

#define SAVE() (L->top = top, ci->savedpc = pc)
#define RK(x) ((x) < RK_CONSTANT ? base + (x) : const_cast<TValue*>(k) + ((x) - RK_CONSTANT))
#define DISPATCH()                 \
    do {                           \
        i = *pc++;                 \
        goto* disp[GetOp(i)];      \
    } while (0)
#define SELECT_DISPATCH() (disp = (L->linehook && L->allowhooks) ? kHooked : kDispatch)
#define JUMP_C() (pc += GetSC(i))

    ci = L->ci;
    cl = ci->func->v.cl;
    k = cl->p->k;
    base = ci->base;
    pc = ci->savedpc;
    top = L->top;
    ci->line = -1;
    ci->lastpc = -1;
    SELECT_DISPATCH();
    DISPATCH();

L_LINEHOOK : {
    SAVE();
    ci->savedpc = pc;
    LineHook(L, ci, static_cast<int>(pc - 1 - cl->p->code));
    top = L->top;
    SELECT_DISPATCH();
    goto* kDispatch[GetOp(i)];
}

L_OP_CALL : {
    TValue* func = base + GetA(i);
    const uint32_t b = GetB(i);
    const int nresults = b == MULTRET_ARG ? LUA_MULTRET : static_cast<int>(b);
    SAVE();
    if (func->tt == LUA_TFUNCTION && !func->v.cl->isC) {
        Closure* ncl = func->v.cl;
        Proto* p = ncl->p;
        TValue* nbase = func + 1;
        const int nargs = static_cast<int>(top - nbase);
        if (nbase + p->maxstacksize + 1 > L->stack_last) CheckStack(L, static_cast<int>(nbase + p->maxstacksize + 1 - top));
        if (ci + 1 >= L->end_ci) Error(L, "stack overflow");
        if (!p->is_vararg) {
            for (int a = nargs; a < p->numparams; a++) SetNil(nbase + a);
            top = nbase + p->numparams;
        } else {
            top = AdjustVarargs(L, p, nbase, nargs);
        }
        ci = ++L->ci;
        ci->func = func;
        ci->base = nbase;
        ci->top = nbase + p->maxstacksize;
        ci->nresults = nresults;
        ci->isLua = true;
        ci->entry = false;
        ci->line = -1;
        ci->lastpc = -1;
        cl = ncl;
        k = p->k;
        base = nbase;
        pc = p->code;
        if (L->callhook) {
            SAVE();
            CallHook(L, L->callhook, "call");
        }
        if (p->is_vararg) {
            L->top = top;
            CheckGC(L);
        }
        SELECT_DISPATCH();
        DISPATCH();
    }
    if (func->tt == LUA_TFUNCTION) CallC(L, func, nresults);
    else Call(L, func, nresults);
    top = L->top;
    SELECT_DISPATCH();
    DISPATCH();
}

L_OP_RETURN : {
    TValue* first = base + GetA(i);
    int n = static_cast<int>(top - first);
    TValue* res = ci->func;
    for (int a = 0; a < n; a++) res[a] = first[a];
    if (L->callhook) {
        L->top = res + n;
        ci->savedpc = pc;
        CallHook(L, L->callhook, "return");
    }
    const int wanted = ci->nresults;
    if (wanted != LUA_MULTRET) {
        for (; n < wanted; n++) SetNil(res + n);
        n = wanted;
    }
    top = res + n;
    L->top = top;
    const bool entry = ci->entry;
    ci = --L->ci;
    if (entry) return;
    cl = ci->func->v.cl;
    k = cl->p->k;
    base = ci->base;
    pc = ci->savedpc;
    SELECT_DISPATCH();
    DISPATCH();
}

L_OP_RETURN1 : {
    TValue* res = ci->func;
    *res = *RK(GetB(i));
    int n = 1;
    if (L->callhook) {
        L->top = res + 1;
        ci->savedpc = pc;
        CallHook(L, L->callhook, "return");
    }
    const int wanted = ci->nresults;
    if (wanted != LUA_MULTRET) {
        for (; n < wanted; n++) SetNil(res + n);
        n = wanted;
    }
    top = res + n;
    L->top = top;
    const bool entry = ci->entry;
    ci = --L->ci;
    if (entry) return;
    cl = ci->func->v.cl;
    k = cl->p->k;
    base = ci->base;
    pc = ci->savedpc;
    SELECT_DISPATCH();
    DISPATCH();
}

L_OP_PUSHNIL : {
    uint32_t n = GetA(i);
    do SetNil(top++);
    while (--n);
    DISPATCH();
}

L_OP_POP:
    top -= GetA(i);
    DISPATCH();

L_OP_PUSHLOCAL:
    *top++ = base[GetB(i)];
    DISPATCH();

L_OP_PUSHCONST:
    *top++ = k[GetB(i)];
    DISPATCH();

L_OP_PUSHUPVAL:
    *top++ = cl->upvalue[GetB(i)];
    DISPATCH();

L_OP_GETGLOBAL : {
    TString* name = k[GetB(i)].v.s;
    const TValue* v = TableGetStr(L->gt, name);
    if (GetTM(L, TagOf(v), TM_GETGLOBAL) == nullptr) {
        *top++ = *v;
        DISPATCH();
    }
    SAVE();
    GetGlobal(L, name, top);
    top++;
    DISPATCH();
}

L_OP_SETGLOBAL : {
    TString* name = k[GetB(i)].v.s;
    const TValue* old = TableGetStr(L->gt, name);
    top--;
    if (old != NilObject() && GetTM(L, TagOf(old), TM_SETGLOBAL) == nullptr) {
        *const_cast<TValue*>(old) = *top;
        DISPATCH();
    }
    SAVE();
    SetGlobal(L, name, top);
    DISPATCH();
}

L_OP_SETLOCAL:
    base[GetA(i)] = *--top;
    DISPATCH();

L_OP_MOVE:
    base[GetA(i)] = *RK(GetB(i));
    DISPATCH();

#define FAST_GET(t, key, res, slow)                                  \
    if ((t)->tt == LUA_TTABLE && (t)->v.h->tag == LUA_TTABLE) {      \
        const TValue* v_ = TableGet((t)->v.h, (key));                \
        if (v_->tt != T_NIL) {                                    \
            *(res) = *v_;                                            \
        } else {                                                     \
            slow;                                                    \
        }                                                            \
    } else {                                                         \
        slow;                                                        \
    }

L_OP_GETTABLE : {
    TValue* t = top - 2;
    FAST_GET(t, top - 1, t, (SAVE(), GetTable(L, t, top - 1, t)));
    top--;
    DISPATCH();
}

L_OP_GETTABLE_S : {
    TValue* t = top - 1;
    const TValue* key = RK(GetC(i));
    FAST_GET(t, key, t, (SAVE(), GetTable(L, t, key, t)));
    DISPATCH();
}

L_OP_GETTABLE_L : {
    const TValue* t = base + GetB(i);
    const TValue* key = RK(GetC(i));
    TValue* res = top;
    FAST_GET(t, key, res, (SAVE(), GetTable(L, t, key, res)));
    top++;
    DISPATCH();
}

L_OP_GETTABLE_LS : {
    const TValue* t = base + GetB(i);
    TValue* key = top - 1;
    if (t->tt == LUA_TTABLE && t->v.h->tag == LUA_TTABLE) {
        const TValue* v = TableGet(t->v.h, key);
        if (v->tt != T_NIL) {
            *key = *v;
            DISPATCH();
        }
    }
    SAVE();
    const TValue keycopy = *key;
    GetTable(L, t, &keycopy, key);
    DISPATCH();
}

L_OP_SELF : {
    TValue* t = top - 1;
    const TValue obj = *t;
    const TValue* key = RK(GetC(i));
    FAST_GET(t, key, t, (SAVE(), GetTable(L, t, key, t)));
    *top++ = obj;
    DISPATCH();
}

L_OP_SELF_L : {
    const TValue* obj = base + GetB(i);
    const TValue* key = RK(GetC(i));
    TValue* res = top;
    FAST_GET(obj, key, res, (SAVE(), GetTable(L, obj, key, res)));
    top[1] = *obj;
    top += 2;
    DISPATCH();
}

#define FAST_SET(t, key, val)                                         \
    if ((t)->tt == LUA_TTABLE && (t)->v.h->tag == LUA_TTABLE) {       \
        const TValue* slot_ = TableGet((t)->v.h, (key));              \
        if (slot_ != NilObject()) {                                   \
            *const_cast<TValue*>(slot_) = *(val);                     \
        } else {                                                      \
            SAVE();                                                   \
            *TableInsert(L, (t)->v.h, (key)) = *(val);                \
        }                                                             \
    } else {                                                          \
        SAVE();                                                       \
        SetTable(L, (t), (key), (val));                               \
    }

L_OP_SETTABLE : {
    // Used by multiple assignments: the table and key lie A slots down (C: key below table).
    TValue* p = top - GetA(i);
    const TValue* t = GetC(i) ? p + 1 : p;
    const TValue* key = GetC(i) ? p : p + 1;
    const TValue val = top[-1];
    FAST_SET(t, key, &val);
    top -= GetB(i);
    DISPATCH();
}

L_OP_SETTABLE_LRR : {
    const TValue* t = base + GetA(i);
    const TValue* key = RK(GetB(i));
    const TValue* val = RK(GetC(i));
    FAST_SET(t, key, val);
    DISPATCH();
}

L_OP_SETTABLE_LRS : {
    const TValue* t = base + GetA(i);
    const TValue* key = RK(GetB(i));
    const TValue val = top[-1];
    FAST_SET(t, key, &val);
    top--;
    DISPATCH();
}

L_OP_SETTABLE_LSS : {
    const TValue* t = base + GetA(i);
    const TValue key = top[-2];
    const TValue val = top[-1];
    FAST_SET(t, &key, &val);
    top -= 2;
    DISPATCH();
}

L_OP_SETTABLE_SRR : {
    const TValue* t = top - 1;
    const TValue* key = RK(GetB(i));
    const TValue* val = RK(GetC(i));
    FAST_SET(t, key, val);
    top--;
    DISPATCH();
}

L_OP_SETTABLE_SRS : {
    const TValue* t = top - 2;
    const TValue* key = RK(GetB(i));
    const TValue* val = top - 1;
    FAST_SET(t, key, val);
    top -= 2;
    DISPATCH();
}

L_OP_NEWTABLE : {
    SAVE();
    Table* t = NewTable(L, static_cast<int>(GetB(i)));
    SetTable(top++, t);
    L->top = top;
    CheckGC(L);
    DISPATCH();
}

L_OP_SETLIST : {
    TValue* t = base + GetC(i);
    const int n = static_cast<int>(top - t - 1);
    const Number first = static_cast<Number>(GetB(i)) * LFIELDS_PER_FLUSH;
    SAVE();
    Table* h = t->v.h;
    for (int a = n; a >= 1; a--) *TableSetNum(L, h, first + a) = t[a];
    top = t + 1;
    DISPATCH();
}

L_OP_SETMAP : {
    TValue* t = base + GetC(i);
    const int pairs = static_cast<int>(top - t - 1) / 2;
    SAVE();
    Table* h = t->v.h;
    for (int a = pairs; a >= 1; a--) *TableSet(L, h, t + 2 * a - 1) = t[2 * a];
    top = t + 1;
    DISPATCH();
}

#define ARITH_OPS(NAME, OPER, EVENT)                                                      \
    L_OP_##NAME : {                                                                       \
        TValue* a = top - 2;                                                              \
        TValue* b = top - 1;                                                              \
        if (a->tt == LUA_TNUMBER && b->tt == LUA_TNUMBER) a->v.n = a->v.n OPER b->v.n;    \
        else {                                                                            \
            SAVE();                                                                       \
            ArithOperation(L, a, a, b, EVENT);                                                     \
        }                                                                                 \
        top--;                                                                            \
        DISPATCH();                                                                       \
    }                                                                                     \
    L_OP_##NAME##_SR : {                                                                  \
        TValue* a = top - 1;                                                              \
        const TValue* b = RK(GetC(i));                                                    \
        if (a->tt == LUA_TNUMBER && b->tt == LUA_TNUMBER) a->v.n = a->v.n OPER b->v.n;    \
        else {                                                                            \
            SAVE();                                                                       \
            ArithOperation(L, a, a, b, EVENT);                                                     \
        }                                                                                 \
        DISPATCH();                                                                       \
    }                                                                                     \
    L_OP_##NAME##_RS : {                                                                  \
        const TValue* a = RK(GetB(i));                                                    \
        TValue* b = top - 1;                                                              \
        if (a->tt == LUA_TNUMBER && b->tt == LUA_TNUMBER) b->v.n = a->v.n OPER b->v.n;    \
        else {                                                                            \
            SAVE();                                                                       \
            ArithOperation(L, b, a, b, EVENT);                                                     \
        }                                                                                 \
        DISPATCH();                                                                       \
    }                                                                                     \
    L_OP_##NAME##_RR : {                                                                  \
        const TValue* a = RK(GetB(i));                                                    \
        const TValue* b = RK(GetC(i));                                                    \
        if (a->tt == LUA_TNUMBER && b->tt == LUA_TNUMBER) SetNumber(top, a->v.n OPER b->v.n); \
        else {                                                                            \
            SAVE();                                                                       \
            ArithOperation(L, top, a, b, EVENT);                                                   \
        }                                                                                 \
        top++;                                                                            \
        DISPATCH();                                                                       \
    }                                                                                     \
    L_OP_##NAME##_RRL : {                                                                 \
        const TValue* a = RK(GetB(i));                                                    \
        const TValue* b = RK(GetC(i));                                                    \
        TValue* res = base + GetA(i);                                                     \
        if (a->tt == LUA_TNUMBER && b->tt == LUA_TNUMBER) SetNumber(res, a->v.n OPER b->v.n); \
        else {                                                                            \
            SAVE();                                                                       \
            TValue result;                                                                \
            ArithOperation(L, &result, a, b, EVENT);                                               \
            *res = result;                                                                \
        }                                                                                 \
        DISPATCH();                                                                       \
    }                                                                                     \
    L_OP_##NAME##_SSL : {                                                                 \
        const TValue* a = top - 2;                                                        \
        const TValue* b = top - 1;                                                        \
        TValue* res = base + GetA(i);                                                     \
        if (a->tt == LUA_TNUMBER && b->tt == LUA_TNUMBER) SetNumber(res, a->v.n OPER b->v.n); \
        else {                                                                            \
            SAVE();                                                                       \
            TValue result;                                                                \
            ArithOperation(L, &result, a, b, EVENT);                                               \
            *res = result;                                                                \
        }                                                                                 \
        top -= 2;                                                                         \
        DISPATCH();                                                                       \
    }                                                                                     \
    L_OP_##NAME##_SRL : {                                                                 \
        const TValue* a = top - 1;                                                        \
        const TValue* b = RK(GetC(i));                                                    \
        TValue* res = base + GetA(i);                                                     \
        if (a->tt == LUA_TNUMBER && b->tt == LUA_TNUMBER) SetNumber(res, a->v.n OPER b->v.n); \
        else {                                                                            \
            SAVE();                                                                       \
            TValue result;                                                                \
            ArithOperation(L, &result, a, b, EVENT);                                               \
            *res = result;                                                                \
        }                                                                                 \
        top--;                                                                            \
        DISPATCH();                                                                       \
    }                                                                                     \
    L_OP_##NAME##_RSL : {                                                                 \
        const TValue* a = RK(GetB(i));                                                    \
        const TValue* b = top - 1;                                                        \
        TValue* res = base + GetA(i);                                                     \
        if (a->tt == LUA_TNUMBER && b->tt == LUA_TNUMBER) SetNumber(res, a->v.n OPER b->v.n); \
        else {                                                                            \
            SAVE();                                                                       \
            TValue result;                                                                \
            ArithOperation(L, &result, a, b, EVENT);                                               \
            *res = result;                                                                \
        }                                                                                 \
        top--;                                                                            \
        DISPATCH();                                                                       \
    }

    ARITH_OPS(ADD, +, TM_ADD)
    ARITH_OPS(SUB, -, TM_SUB)
    ARITH_OPS(MUL, *, TM_MUL)
    ARITH_OPS(DIV, /, TM_DIV)

L_OP_POW : {
    SAVE();
    ArithOperation(L, top - 2, top - 2, top - 1, TM_POW);
    top--;
    DISPATCH();
}

L_OP_CONCAT : {
    const int n = static_cast<int>(GetA(i));
    SAVE();
    Concat(L, n, top);
    top -= n - 1;
    L->top = top;
    CheckGC(L);
    DISPATCH();
}

L_OP_MINUS : {
    TValue* a = top - 1;
    if (a->tt == LUA_TNUMBER) {
        a->v.n = -a->v.n;
    } else {
        SAVE();
        Negate(L, a);
    }
    DISPATCH();
}

L_OP_NOT : {
    TValue* a = top - 1;
    if (a->tt == T_NIL) SetNumber(a, 1);
    else SetNil(a);
    DISPATCH();
}

L_OP_JMP:
    JUMP_C();
    DISPATCH();

L_OP_JMPT:
    if ((--top)->tt != T_NIL) JUMP_C();
    DISPATCH();

L_OP_JMPF:
    if ((--top)->tt == T_NIL) JUMP_C();
    DISPATCH();

L_OP_JMPONT:
    if (top[-1].tt != T_NIL) JUMP_C();
    else top--;
    DISPATCH();

L_OP_JMPONF:
    if (top[-1].tt == T_NIL) JUMP_C();
    else top--;
    DISPATCH();

L_OP_TESTT:
    if (RK(GetB(i))->tt != T_NIL) JUMP_C();
    DISPATCH();

L_OP_TESTF:
    if (RK(GetB(i))->tt == T_NIL) JUMP_C();
    DISPATCH();

L_OP_PUSHNILJMP:
    SetNil(top++);
    pc++;
    DISPATCH();

// `rightFirst`: b stands before a in the source (an error names the operands in that order).
#define LESS(a, b, result, rightFirst)                                      \
    if ((a)->tt == LUA_TNUMBER && (b)->tt == LUA_TNUMBER) {                 \
        result = (a)->v.n < (b)->v.n;                                       \
    } else {                                                                \
        SAVE();                                                             \
        const TValue l_ = *(a);                                             \
        const TValue r_ = *(b);                                             \
        result = LessThan(L, &l_, &r_, rightFirst);                         \
    }

// An equality jump: taken when raw equality of the operands is `WANT`.
#define EQUALITY_JUMP(LABEL, WANT, LEFT, RIGHT, POP)                        \
    LABEL : {                                                                \
        const bool r = RawEqual(LEFT, RIGHT);                                \
        top -= POP;                                                          \
        if (r == (WANT)) JUMP_C();                                           \
        DISPATCH();                                                          \
    }

// An order jump: a < b, b <= a, ... are all one "less than" test on the operands in some order
// (X, Y; REVERSED when that is b, a), jumping when its result is `WANT`. The operands a and b
// stand in this order in the source, unless `SWAPPED` (the compiler swapped them to read one
// in place).
#define ORDER_JUMP(LABEL, X, Y, REVERSED, WANT, LEFT, RIGHT, POP, SWAPPED)  \
    LABEL : {                                                                \
        const TValue* a = LEFT;                                              \
        const TValue* b = RIGHT;                                             \
        bool r;                                                              \
        LESS(X, Y, r, (REVERSED) != (SWAPPED));                              \
        top -= POP;                                                          \
        if (r == (WANT)) JUMP_C();                                           \
        DISPATCH();                                                          \
    }

#define COMPARE_OPS(SUFFIX, LEFT, RIGHT, POP, SWAPPED)                       \
    EQUALITY_JUMP(L_OP_JMPEQ##SUFFIX, true, LEFT, RIGHT, POP)                \
    EQUALITY_JUMP(L_OP_JMPNE##SUFFIX, false, LEFT, RIGHT, POP)               \
    ORDER_JUMP(L_OP_JMPLT##SUFFIX, a, b, false, true, LEFT, RIGHT, POP, SWAPPED)  \
    ORDER_JUMP(L_OP_JMPLE##SUFFIX, b, a, true, false, LEFT, RIGHT, POP, SWAPPED)  \
    ORDER_JUMP(L_OP_JMPGT##SUFFIX, b, a, true, true, LEFT, RIGHT, POP, SWAPPED)   \
    ORDER_JUMP(L_OP_JMPGE##SUFFIX, a, b, false, false, LEFT, RIGHT, POP, SWAPPED)

    COMPARE_OPS(, top - 2, top - 1, 2, false)
    COMPARE_OPS(_SR, top - 1, RK(GetB(i)), 1, GetA(i) != 0)
    COMPARE_OPS(_RR, RK(GetX(i)), RK(GetY(i)), 0, false)

L_OP_FORPREP : {
    TValue* ra = base + GetA(i);
    SAVE();
    Number n;
    if (!ToNumber(ra + 2, &n)) Error(L, "`for' step must be a number");
    SetNumber(ra + 2, n);
    if (!ToNumber(ra + 1, &n)) Error(L, "`for' limit must be a number");
    SetNumber(ra + 1, n);
    if (!ToNumber(ra, &n)) Error(L, "`for' initial value must be a number");
    SetNumber(ra, n);
    const Number step = ra[2].v.n;
    if (step > 0 ? ra[0].v.n > ra[1].v.n : ra[0].v.n < ra[1].v.n) {
        top = ra;
        JUMP_C();
    }
    DISPATCH();
}

L_OP_FORLOOP : {
    TValue* ra = base + GetA(i);
    if (ra[0].tt != LUA_TNUMBER || ra[1].tt != LUA_TNUMBER || ra[2].tt != LUA_TNUMBER) {
        SAVE();
        if (ra[2].tt != LUA_TNUMBER) Error(L, "`for' step must be a number");
        if (ra[1].tt != LUA_TNUMBER) Error(L, "`for' limit must be a number");
        Error(L, "`for' index must be a number");
    }
    const Number step = ra[2].v.n;
    const Number index = ra[0].v.n + step;
    ra[0].v.n = index;
    if (step > 0 ? index > ra[1].v.n : index < ra[1].v.n) top = ra;
    else JUMP_C();
    DISPATCH();
}

L_OP_LFORPREP : {
    TValue* ra = base + GetA(i);
    if (ra->tt != LUA_TTABLE) {
        SAVE();
        Error(L, "`for' table must be a table");
    }
    Table* h = ra->v.h;
    const int n = TableNextFromIndex(h, 0);
    if (n < 0) {
        top = ra;
        JUMP_C();
        DISPATCH();
    }
    SetNumber(ra + 1, n);
    ra[2] = h->node[n].key;
    ra[3] = h->node[n].val;
    top = ra + 4;
    DISPATCH();
}

L_OP_LFORLOOP : {
    TValue* ra = base + GetA(i);
    Table* h = ra->v.h;
    const int n = TableNextFromIndex(h, static_cast<int>(ra[1].v.n) + 1);
    if (n < 0) {
        top = ra;
        DISPATCH();
    }
    ra[1].v.n = n;
    ra[2] = h->node[n].key;
    ra[3] = h->node[n].val;
    JUMP_C();
    DISPATCH();
}

L_OP_CLOSURE : {
    SAVE();
    Proto* p = cl->p->p[GetB(i)];
    const int nup = static_cast<int>(GetC(i));
    Closure* ncl = NewLuaClosure(L, p, nup);
    top -= nup;
    for (int a = 0; a < nup; a++) ncl->upvalue[a] = top[a];
    SetClosure(top++, ncl);
    L->top = top;
    CheckGC(L);
    DISPATCH();
}

#undef SAVE
#undef RK
#undef DISPATCH
#undef SELECT_DISPATCH
#undef JUMP_C
#undef FAST_GET
#undef FAST_SET
#undef ARITH_OPS
#undef LESS
#undef COMPARE_OPS
#undef EQUALITY_JUMP
#undef ORDER_JUMP
}

}  // namespace lua4
