// The debug interface, and error messages that name the variables involved.
#include <cstdio>
#include <cstring>

#include "src/Foreign/Lua/LuaOpcodes.h"
#include "src/Foreign/Lua/LuaState.h"

namespace lua4 {

const char* const kTypeNames[] = {"userdata", "nil", "number", "string", "table", "function"};

namespace {

CallInfo* FrameOf(lua_State* L, const lua_Debug* ar)
{
    if (ar->_ci <= 0 || L->base_ci + ar->_ci > L->ci) return nullptr;
    return L->base_ci + ar->_ci;
}

int CurrentPC(const CallInfo* ci)
{
    const Proto* p = ci->func->v.cl->p;
    const int pc = static_cast<int>(ci->savedpc - p->code) - 1;
    return pc < 0 ? 0 : pc;
}

// Describes the value at `o` when it is a local or a temporary of the running Lua function:
// "local `x'", "global `x'" or "field `x'" (a method looked up by `o:m()` is a field too);
// null when its name is unknown, as for an upvalue or a field with a computed key.
const char* VariableInfo(lua_State* L, const TValue* o, char* buff, size_t size)
{
    CallInfo* ci = L->ci;
    if (!ci->isLua || o < ci->base || o >= L->top) return nullptr;
    const Proto* p = ci->func->v.cl->p;
    const int pc = CurrentPC(ci);
    const int slot = static_cast<int>(o - ci->base);
    if (const char* name = GetLocalName(p, slot + 1, pc)) {
        std::snprintf(buff, size, "local `%.40s'", name);
        return buff;
    }
    if (!p->levels) return nullptr;
    // The temporary in `slot` was produced by the latest instruction whose results cover it.
    auto constantName = [&](uint32_t rk) -> const char* {
        if (rk < RK_CONSTANT) return nullptr;
        const TValue* kv = &p->k[rk - RK_CONSTANT];
        return kv->tt == LUA_TSTRING ? kv->v.s->data : nullptr;
    };
    for (int q = pc - 1; q >= 0; q--) {
        const Instruction i = p->code[q];
        const int after = p->levels[q + 1];
        if (after <= slot) return nullptr;  // the slot was not live after q: unknown origin
        int nresults = 0;
        const char* kind = nullptr;
        const char* name = nullptr;
        switch (GetOp(i)) {
            case OP_GETGLOBAL:
                nresults = 1;
                kind = "global";
                name = p->k[GetB(i)].v.s->data;
                break;
            case OP_GETTABLE_S:
            case OP_GETTABLE_L:
                nresults = 1;
                kind = "field";
                name = constantName(GetC(i));
                break;
            case OP_SELF:
            case OP_SELF_L:
                nresults = 2;
                if (slot == after - 2) {
                    kind = "field";
                    name = constantName(GetC(i));
                }
                break;
            case OP_PUSHLOCAL:
                nresults = 1;
                kind = "local";
                name = GetLocalName(p, static_cast<int>(GetB(i)) + 1, q);
                break;
            case OP_PUSHUPVAL: nresults = 1; break;
            case OP_CALL: nresults = after - static_cast<int>(GetA(i)); break;
            case OP_PUSHNIL: nresults = static_cast<int>(GetA(i)); break;
            case OP_LFORPREP: nresults = 3; break;
            case OP_SETTABLE:
            case OP_SETTABLE_LRR:
            case OP_SETTABLE_LRS:
            case OP_SETTABLE_LSS:
            case OP_SETTABLE_SRR:
            case OP_SETTABLE_SRS:
            case OP_SETLOCAL:
            case OP_SETGLOBAL:
            case OP_MOVE:
            case OP_POP:
            case OP_SETLIST:
            case OP_SETMAP:
            case OP_RETURN:
            case OP_RETURN1:
            case OP_ADD_RRL:
            case OP_SUB_RRL:
            case OP_MUL_RRL:
            case OP_DIV_RRL:
            case OP_ADD_SSL:
            case OP_SUB_SSL:
            case OP_MUL_SSL:
            case OP_DIV_SSL:
            case OP_ADD_SRL:
            case OP_SUB_SRL:
            case OP_MUL_SRL:
            case OP_DIV_SRL:
            case OP_ADD_RSL:
            case OP_SUB_RSL:
            case OP_MUL_RSL:
            case OP_DIV_RSL:
            case OP_FORPREP:
            case OP_FORLOOP:
            case OP_LFORLOOP: nresults = 0; break;
            default:
                // Jumps produce nothing; every other instruction leaves one value on the top.
                nresults = (GetOp(i) >= OP_JMP && GetOp(i) <= OP_TESTF) || GetOp(i) >= OP_JMPEQ ? 0 : 1;
                if (GetOp(i) == OP_CLOSURE) nresults = 1;
                break;
        }
        if (after - nresults > slot) continue;  // q worked above the slot
        if (!kind || !name) return nullptr;
        std::snprintf(buff, size, "%s `%.40s'", kind, name);
        return buff;
    }
    return nullptr;
}

}  // namespace

int CurrentLine(lua_State* L, CallInfo* ci)
{
    (void)L;
    if (!ci->isLua || !ci->savedpc) return -1;
    const Proto* p = ci->func->v.cl->p;
    if (!p->lineinfo || p->sizelineinfo == 0) return -1;
    int pc = CurrentPC(ci);
    if (pc >= p->sizelineinfo) pc = p->sizelineinfo - 1;
    return p->lineinfo[pc];
}

void TypeError(lua_State* L, const TValue* o, const char* op)
{
    char info[80];
    const char* t = TypeName(o);
    if (const char* name = VariableInfo(L, o, info, sizeof(info))) {
        VError(L, "attempt to %.30s %.60s (a %.10s value)", op, name, t);
    }
    VError(L, "attempt to %.30s a %.10s value", op, t);
}

void OperandError(lua_State* L, const TValue* a, const TValue* b, const char* op)
{
    Number n;
    const bool aOk = std::strcmp(op, "concat") == 0 ? (a->tt == LUA_TSTRING || a->tt == LUA_TNUMBER) : ToNumber(a, &n);
    TypeError(L, aOk ? b : a, op);
}

void OrderError(lua_State* L, const TValue* first, const TValue* second)
{
    const char* t1 = TypeName(first);
    const char* t2 = TypeName(second);
    if (std::strcmp(t1, t2) == 0) VError(L, "attempt to compare two %s values", t1);
    VError(L, "attempt to compare %s with %s", t1, t2);
}

void ChunkId(char* out, const char* source, int len)
{
    if (len <= 0) return;
    if (*source == '=') {
        std::snprintf(out, static_cast<size_t>(len), "%s", source + 1);
        return;
    }
    if (*source == '@') {
        const char* name = source + 1;
        const size_t l = std::strlen(name);
        const size_t room = static_cast<size_t>(len) - 8;  // "file `" + "'" + zero
        if (l > room) std::snprintf(out, static_cast<size_t>(len), "file `...%s'", name + l - (room - 3));
        else std::snprintf(out, static_cast<size_t>(len), "file `%s'", name);
        return;
    }
    // A string: its first line, cut to fit.
    const size_t room = static_cast<size_t>(len) - 13;  // string "" ... and zero
    size_t l = std::strcspn(source, "\n\r");
    const bool cut = l > room || source[l] != '\0';
    if (l > room) l = room;
    std::snprintf(out, static_cast<size_t>(len), "string \"%.*s%s\"", static_cast<int>(l), source, cut ? "..." : "");
}

void LineHook(lua_State* L, CallInfo* ci, int pcIndex)
{
    const Proto* p = ci->func->v.cl->p;
    if (pcIndex < 0 || pcIndex >= p->sizelineinfo) return;
    const int newline = p->lineinfo[pcIndex];
    // Report a new line, and a jump back (a loop) to the same line.
    if (newline != ci->line || pcIndex <= ci->lastpc) {
        ci->line = newline;
        ci->lastpc = pcIndex;
        if (!L->allowhooks || !L->linehook) return;
        lua_Debug ar;
        std::memset(&ar, 0, sizeof(ar));
        ar.event = "line";
        ar.currentline = newline;
        ar._ci = static_cast<int>(ci - L->base_ci);
        TValue* oldtop = L->top;
        CheckStack(L, LUA_MINSTACK);
        L->allowhooks = false;
        try {
            L->linehook(L, &ar);
        } catch (...) {
            L->allowhooks = true;
            throw;
        }
        L->allowhooks = true;
        L->top = oldtop;
        return;
    }
    ci->lastpc = pcIndex;
}

// The C interface lua.h declares. Defined inside the namespace, each function keeps its C
// linkage and is still the global one (a C name is one function whatever namespace declares it);
// the namespace only lets its bodies name the interpreter's internals unqualified, without
// opening them to the files compiled after this one.
extern "C" {

int lua_getstack(lua_State* L, int level, lua_Debug* ar)
{
    if (level < 0) return 0;
    CallInfo* ci = L->ci - level;
    if (ci <= L->base_ci) return 0;
    ar->_ci = static_cast<int>(ci - L->base_ci);
    return 1;
}

namespace {

void FuncInfo(lua_Debug* ar, const TValue* func)
{
    const Closure* cl = func->v.cl;
    if (cl->isC) {
        ar->source = "=C";
        ar->linedefined = -1;
        ar->what = "C";
    } else {
        ar->source = cl->p->source ? cl->p->source->data : "=?";
        ar->linedefined = cl->p->linedefined;
        ar->what = cl->p->linedefined == 0 ? "main" : "Lua";
    }
    ChunkId(ar->short_src, ar->source, sizeof(ar->short_src));
}

// A name for the function: the event of a tag method it is, or a global holding it.
void FuncName(lua_State* L, lua_Debug* ar, const TValue* func)
{
    ar->name = nullptr;
    ar->namewhat = "";
    for (int tag = 0; tag <= L->last_tag; tag++) {
        for (int e = 0; e < TM_N; e++) {
            if (L->tms[tag].method[e] == func->v.cl) {
                ar->name = kEventNames[e];
                ar->namewhat = "tag-method";
                return;
            }
        }
    }
    Table* g = L->gt;
    const uint32_t size = TableSize(g);
    for (uint32_t i = 0; i < size; i++) {
        const Node* n = &g->node[i];
        if (n->val.tt == LUA_TFUNCTION && n->val.v.cl == func->v.cl && n->key.tt == LUA_TSTRING) {
            ar->name = n->key.v.s->data;
            ar->namewhat = "global";
            return;
        }
    }
}

}  // namespace

int lua_getinfo(lua_State* L, const char* what, lua_Debug* ar)
{
    TValue func;
    CallInfo* ci = nullptr;
    if (*what == '>') {
        if (L->top <= L->ci->base || L->top[-1].tt != LUA_TFUNCTION) return 0;
        func = *--L->top;
        what++;
    } else {
        ci = FrameOf(L, ar);
        if (!ci) return 0;
        func = *ci->func;
        if (func.tt != LUA_TFUNCTION) return 0;
    }
    for (; *what; what++) {
        switch (*what) {
            case 'S': FuncInfo(ar, &func); break;
            case 'l': ar->currentline = ci ? CurrentLine(L, ci) : -1; break;
            case 'u': ar->nups = func.v.cl->nupvalues; break;
            case 'n': FuncName(L, ar, &func); break;
            case 'f':
                IncrTop(L);
                L->top[-1] = func;
                break;
            default: return 0;
        }
    }
    return 1;
}

const char* lua_getlocal(lua_State* L, const lua_Debug* ar, int n)
{
    CallInfo* ci = FrameOf(L, ar);
    if (!ci || !ci->isLua) return nullptr;
    const char* name = GetLocalName(ci->func->v.cl->p, n, CurrentPC(ci));
    if (!name) return nullptr;
    IncrTop(L);
    L->top[-1] = ci->base[n - 1];
    return name;
}

const char* lua_setlocal(lua_State* L, const lua_Debug* ar, int n)
{
    CallInfo* ci = FrameOf(L, ar);
    if (!ci || !ci->isLua) {
        L->top--;
        return nullptr;
    }
    const char* name = GetLocalName(ci->func->v.cl->p, n, CurrentPC(ci));
    if (name) ci->base[n - 1] = L->top[-1];
    L->top--;
    return name;
}

lua_Hook lua_setcallhook(lua_State* L, lua_Hook func)
{
    lua_Hook old = L->callhook;
    L->callhook = func;
    return old;
}

lua_Hook lua_setlinehook(lua_State* L, lua_Hook func)
{
    lua_Hook old = L->linehook;
    L->linehook = func;
    return old;
}

}  // extern "C"

}  // namespace lua4
