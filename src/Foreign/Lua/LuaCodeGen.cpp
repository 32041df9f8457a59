// Code generation: emission, constants, jump lists and expressions.
//
// The compiler tracks the stack level of every instruction statically. Expressions are kept
// pending (a local, a constant, a global, an indexed access, a call, a comparison) until their
// use decides the instruction form; locals and constants can be used in place as RK operands.
// Reading a local late is safe: no expression can assign a local of its own function.
#include "src/Foreign/Lua/LuaCodeGen.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace lua4 {

namespace {

constexpr uint32_t NO_JUMP_FIELD = MAXARG_BC;
constexpr int32_t MAX_OFFSET = OFFSET_BIAS;

template <typename T>
void Grow(FuncState* fs, T*& v, int& size, int needed, int limit, const char* what)
{
    if (needed <= size) return;
    if (needed > limit) {
        char msg[80];
        std::snprintf(msg, sizeof(msg), "too many %s (limit %d)", what, limit);
        fs->ls->SyntaxError(msg);
    }
    int newsize = size < 8 ? 8 : size * 2;
    if (newsize > limit) newsize = limit;
    if (newsize < needed) newsize = needed;
    v = static_cast<T*>(MemRealloc(fs->L, v, size * sizeof(T), newsize * sizeof(T)));
    size = newsize;
}

int GetJump(FuncState* fs, int pc)
{
    const uint32_t c = GetC(fs->f->code[pc]);
    if (c == NO_JUMP_FIELD) return NO_JUMP;
    return pc + 1 + (static_cast<int32_t>(c) - OFFSET_BIAS);
}

void FixJump(FuncState* fs, int pc, int dest)
{
    const int offset = dest - (pc + 1);
    if (offset > MAX_OFFSET || offset < -MAX_OFFSET) fs->ls->SyntaxError("control structure too long");
    fs->f->code[pc] = SetC(fs->f->code[pc], static_cast<uint32_t>(offset + OFFSET_BIAS));
}

OpCode SwapComparison(OpCode op)
{
    // a < b is b > a: both call the "lt" event with (a, b).
    static const OpCode swapped[6] = {OP_JMPEQ, OP_JMPNE, OP_JMPGT, OP_JMPGE, OP_JMPLT, OP_JMPLE};
    return swapped[op - OP_JMPEQ];
}

void InvertJump(FuncState* fs, int pc)
{
    Instruction& i = fs->f->code[pc];
    const OpCode op = GetOp(i);
    // Inside each group of six: EQ <-> NE, LT <-> GE, LE <-> GT. As a <= b is "not b < a",
    // the inverse of each comparison is exact, also for NaN and for tag methods.
    static const int inverse[6] = {1, 0, 5, 4, 3, 2};
    if (op >= OP_JMPEQ && op <= OP_JMPGE_RR) {
        const int group = (op - OP_JMPEQ) / 6;
        const int within = (op - OP_JMPEQ) % 6;
        i = SetOp(i, static_cast<OpCode>(OP_JMPEQ + group * 6 + inverse[within]));
    } else if (op == OP_TESTT) {
        i = SetOp(i, OP_TESTF);
    } else if (op == OP_TESTF) {
        i = SetOp(i, OP_TESTT);
    } else if (op == OP_JMPT) {
        i = SetOp(i, OP_JMPF);
    } else if (op == OP_JMPF) {
        i = SetOp(i, OP_JMPT);
    }
}

// Patches every jump of `list`: those of opcode `special` (which keep a value) to
// `specialTarget`, the others to `target`, losing any value they would keep.
void PatchListAux(FuncState* fs, int list, int target, OpCode special, int specialTarget)
{
    while (list != NO_JUMP) {
        const int next = GetJump(fs, list);
        Instruction& i = fs->f->code[list];
        const OpCode op = GetOp(i);
        if (op == special) {
            FixJump(fs, list, specialTarget);
        } else {
            FixJump(fs, list, target);
            if (op == OP_JMPONT) i = SetOp(i, OP_JMPT);
            else if (op == OP_JMPONF) i = SetOp(i, OP_JMPF);
        }
        list = next;
    }
}

bool NeedValue(FuncState* fs, int list, OpCode special)
{
    for (; list != NO_JUMP; list = GetJump(fs, list)) {
        if (GetOp(fs->f->code[list]) != special) return true;
    }
    return false;
}

bool IsWholeConstant(Number n) { return n == std::floor(n) && std::fabs(n) <= 33554431.0; }

bool LastIsHere(FuncState* fs, int pc) { return pc == fs->pc - 1 && fs->lasttarget < fs->pc; }

// Pushes a pending value without resolving its jump lists.
void PushKeepLists(FuncState* fs, ExpDesc* e)
{
    Discharge(fs, e);
    switch (e->k) {
        case VNIL: Code(fs, MakeABC(OP_PUSHNIL, 1, 0, 0), 1); break;
        case VNUM: Code(fs, MakeABC(OP_PUSHCONST, 0, NumberConstant(fs, e->nval), 0), 1); break;
        case VK: Code(fs, MakeABC(OP_PUSHCONST, 0, e->info, 0), 1); break;
        case VLOCAL: Code(fs, MakeABC(OP_PUSHLOCAL, 0, e->info, 0), 1); break;
        default: return;  // VSTACK or VJMP
    }
    e->k = VSTACK;
}

bool IsRKCandidate(const ExpDesc* e)
{
    return !e->HasJumps() && (e->k == VLOCAL || e->k == VK || e->k == VNUM || e->k == VNIL);
}

}  // namespace

void CheckLimit(FuncState* fs, int value, int limit, const char* what)
{
    if (value > limit) {
        char msg[80];
        std::snprintf(msg, sizeof(msg), "too many %s (limit %d)", what, limit);
        fs->ls->SyntaxError(msg);
    }
}

void SetLevel(FuncState* fs, int level)
{
    fs->stacklevel = level;
    if (level > fs->f->maxstacksize) {
        if (level > MAXSTACK) fs->ls->SyntaxError("function or expression too complex");
        fs->f->maxstacksize = level;
    }
}

int Code(FuncState* fs, Instruction i, int delta)
{
    Proto* f = fs->f;
    Grow(fs, f->code, f->sizecode, fs->pc + 1, 0x7FFFFFFF / 16, "instructions");
    Grow(fs, f->lineinfo, f->sizelineinfo, fs->pc + 1, 0x7FFFFFFF / 16, "instructions");
    Grow(fs, f->levels, f->sizelevels, fs->pc + 1, 0x7FFFFFFF / 16, "instructions");
    f->code[fs->pc] = i;
    f->lineinfo[fs->pc] = fs->ls->lastline;
    f->levels[fs->pc] = static_cast<uint16_t>(fs->stacklevel);
    SetLevel(fs, fs->stacklevel + delta);
    return fs->pc++;
}

int GetLabel(FuncState* fs)
{
    fs->lasttarget = fs->pc;
    return fs->pc;
}

void AdjustStack(FuncState* fs, int n)
{
    if (n > 0) Code(fs, MakeABC(OP_POP, n, 0, 0), -n);
    else if (n < 0) Code(fs, MakeABC(OP_PUSHNIL, -n, 0, 0), -n);
}

// ----- constants -----

namespace {

int AddConstant(FuncState* fs, const TValue* v)
{
    Proto* f = fs->f;
    Grow(fs, f->k, f->sizek, fs->nk + 1, 0x3FFFFFF, "constants");
    f->k[fs->nk] = *v;
    return fs->nk++;
}

}  // namespace

int StringConstant(FuncState* fs, TString* s)
{
    const TValue* idx = TableGetStr(fs->constants, s);
    if (idx->tt == LUA_TNUMBER) return static_cast<int>(idx->v.n);
    TValue v;
    SetString(&v, s);
    const int n = AddConstant(fs, &v);
    SetNumber(TableSetStr(fs->L, fs->constants, s), n);
    return n;
}

int NumberConstant(FuncState* fs, Number r)
{
    TValue v;
    SetNumber(&v, r);
    // -0 and NaN cannot be told apart by a table key: they get constants of their own.
    const bool keyable = !(r == 0 && std::signbit(r)) && r == r;
    if (keyable) {
        const TValue* idx = TableGetNum(fs->constants, r);
        if (idx->tt == LUA_TNUMBER) return static_cast<int>(idx->v.n);
    }
    const int n = AddConstant(fs, &v);
    if (keyable) {
        // Numbers map to their index through a table of their own kind of key; strings use
        // string keys, so the two never collide.
        SetNumber(TableSetNum(fs->L, fs->constants, r), n);
    }
    return n;
}

int NilConstant(FuncState* fs)
{
    if (fs->nilConstant < 0) {
        TValue v;
        SetNil(&v);
        fs->nilConstant = AddConstant(fs, &v);
    }
    return fs->nilConstant;
}

// ----- jumps -----

int Jump(FuncState* fs) { return Code(fs, MakeABC(OP_JMP, 0, 0, NO_JUMP_FIELD), 0); }

void Concat(FuncState* fs, int* list, int pc)
{
    if (pc == NO_JUMP) return;
    if (*list == NO_JUMP) {
        *list = pc;
        return;
    }
    int l = *list;
    for (;;) {
        const int next = GetJump(fs, l);
        if (next == NO_JUMP) break;
        l = next;
    }
    FixJump(fs, l, pc);
}

void PatchList(FuncState* fs, int list, int target)
{
    if (target == fs->pc) GetLabel(fs);
    PatchListAux(fs, list, target, NUM_OPCODES, 0);
}

void PatchToHere(FuncState* fs, int list) { PatchList(fs, list, GetLabel(fs)); }

// ----- expressions -----

void SetCallReturns(FuncState* fs, ExpDesc* e, int nresults)
{
    Instruction& i = fs->f->code[e->info];
    const int funcslot = static_cast<int>(GetA(i));
    if (nresults == LUA_MULTRET) {
        i = MakeABC(OP_CALL, funcslot, MULTRET_ARG, 0);
        SetLevel(fs, funcslot);
    } else {
        i = MakeABC(OP_CALL, funcslot, static_cast<uint32_t>(nresults), 0);
        SetLevel(fs, funcslot + nresults);
    }
    e->k = nresults == 1 ? VSTACK : VVOID;
}

void Discharge(FuncState* fs, ExpDesc* e)
{
    switch (e->k) {
        case VGLOBAL: Code(fs, MakeABC(OP_GETGLOBAL, 0, e->info, 0), 1); break;
        case VUPVAL: Code(fs, MakeABC(OP_PUSHUPVAL, 0, e->info, 0), 1); break;
        case VINDEXED:
            if (e->tableLocal) {
                if (e->keyRK) Code(fs, MakeABC(OP_GETTABLE_L, 0, e->tableSlot, e->key), 1);
                else Code(fs, MakeABC(OP_GETTABLE_LS, 0, e->tableSlot, 0), 0);
            } else {
                if (e->keyRK) Code(fs, MakeABC(OP_GETTABLE_S, 0, 0, e->key), 0);
                else Code(fs, MakeABC(OP_GETTABLE, 0, 0, 0), -1);
            }
            break;
        case VCALL: SetCallReturns(fs, e, 1); return;
        default: return;
    }
    e->k = VSTACK;
}

void ToStack(FuncState* fs, ExpDesc* e)
{
    PushKeepLists(fs, e);
    if (e->k != VJMP && !e->HasJumps()) return;
    // Resolve the jumps: comparisons and plain jumps produce no value of their own, so their
    // targets push nil or 1; jumps that keep their value go straight to the end.
    const bool isComparison = e->k == VJMP;
    if (isComparison) Concat(fs, &e->t, e->info);
    int pnil = NO_JUMP;
    int pone = NO_JUMP;
    if (isComparison || NeedValue(fs, e->f, OP_JMPONF) || NeedValue(fs, e->t, OP_JMPONT)) {
        int j = NO_JUMP;
        const int level = fs->stacklevel;
        if (!isComparison) {
            j = Jump(fs);            // the value on the stack skips the pushes below
            SetLevel(fs, level - 1);  // which are reached only without a value
        }
        pnil = Code(fs, MakeABC(OP_PUSHNILJMP, 0, 0, 0), 1);
        pone = Code(fs, MakeABC(OP_PUSHCONST, 0, NumberConstant(fs, 1), 0), 0);
        PatchToHere(fs, j);
    }
    const int final = GetLabel(fs);
    PatchListAux(fs, e->f, pnil, OP_JMPONF, final);
    PatchListAux(fs, e->t, pone, OP_JMPONT, final);
    e->f = e->t = NO_JUMP;
    e->k = VSTACK;
}

bool ToRK(FuncState* fs, ExpDesc* e, uint32_t* rk)
{
    if (e->HasJumps()) return false;
    int index;
    switch (e->k) {
        case VLOCAL: *rk = static_cast<uint32_t>(e->info); return true;
        case VNUM:
            index = NumberConstant(fs, e->nval);
            e->k = VK;
            e->info = index;
            break;
        case VK: index = e->info; break;
        case VNIL: index = NilConstant(fs); break;
        default: return false;
    }
    if (static_cast<uint32_t>(index) > MAX_RK_CONSTANT) return false;
    *rk = RK_CONSTANT + static_cast<uint32_t>(index);
    return true;
}

void GoIfTrue(FuncState* fs, ExpDesc* e, bool keepvalue)
{
    Discharge(fs, e);
    if (e->k == VJMP) {
        InvertJump(fs, e->info);
        Concat(fs, &e->f, e->info);
    } else if (!keepvalue && !e->HasJumps() && (e->k == VK || e->k == VNUM)) {
        // always true: no jump
    } else if (!keepvalue && !e->HasJumps() && e->k == VNIL) {
        Concat(fs, &e->f, Jump(fs));
    } else {
        uint32_t rk;
        if (!keepvalue && IsRKCandidate(e) && ToRK(fs, e, &rk)) {
            Concat(fs, &e->f, Code(fs, MakeABC(OP_TESTF, 0, rk, NO_JUMP_FIELD), 0));
        } else {
            PushKeepLists(fs, e);
            Concat(fs, &e->f, Code(fs, MakeABC(keepvalue ? OP_JMPONF : OP_JMPF, 0, 0, NO_JUMP_FIELD), -1));
        }
    }
    PatchToHere(fs, e->t);
    e->t = NO_JUMP;
}

void GoIfFalse(FuncState* fs, ExpDesc* e, bool keepvalue)
{
    Discharge(fs, e);
    if (e->k == VJMP) {
        Concat(fs, &e->t, e->info);
    } else if (!keepvalue && !e->HasJumps() && e->k == VNIL) {
        // always false: no jump
    } else if (!keepvalue && !e->HasJumps() && (e->k == VK || e->k == VNUM)) {
        Concat(fs, &e->t, Jump(fs));
    } else {
        uint32_t rk;
        if (!keepvalue && IsRKCandidate(e) && ToRK(fs, e, &rk)) {
            Concat(fs, &e->t, Code(fs, MakeABC(OP_TESTT, 0, rk, NO_JUMP_FIELD), 0));
        } else {
            PushKeepLists(fs, e);
            Concat(fs, &e->t, Code(fs, MakeABC(keepvalue ? OP_JMPONT : OP_JMPT, 0, 0, NO_JUMP_FIELD), -1));
        }
    }
    PatchToHere(fs, e->f);
    e->f = NO_JUMP;
}

void Prefix(FuncState* fs, UnOpr op, ExpDesc* e)
{
    if (op == OPR_MINUS) {
        if (e->k == VNUM && !e->HasJumps()) {
            // Negating a constant zero gives +0, as integer constants did in the original.
            e->nval = e->nval == 0 ? 0.0 : -e->nval;
            return;
        }
        ToStack(fs, e);
        Code(fs, MakeABC(OP_MINUS, 0, 0, 0), 0);
        return;
    }
    // not
    Discharge(fs, e);
    if (!e->HasJumps()) {
        switch (e->k) {
            case VNIL:
                e->k = VNUM;
                e->nval = 1;
                return;
            case VNUM:
            case VK: e->k = VNIL; return;
            default: break;
        }
    }
    if (e->k == VJMP) {
        InvertJump(fs, e->info);
        const int temp = e->t;
        e->t = e->f;
        e->f = temp;
        return;
    }
    ToStack(fs, e);
    Code(fs, MakeABC(OP_NOT, 0, 0, 0), 0);
}

void Infix(FuncState* fs, BinOpr op, ExpDesc* e)
{
    switch (op) {
        case OPR_AND: GoIfTrue(fs, e, true); break;
        case OPR_OR: GoIfFalse(fs, e, true); break;
        case OPR_CONCAT:
        case OPR_POW: ToStack(fs, e); break;
        default: {
            // Locals and constants wait to be used in place; anything else is evaluated now,
            // before the right operand. (A number constant also waits to be folded; in a function
            // of very many constants it might not get an operand index, so it is pushed.)
            Discharge(fs, e);
            uint32_t rk;
            if (e->k == VNUM && !e->HasJumps() && fs->nk < static_cast<int>(MAX_RK_CONSTANT) - 16) break;
            if (e->k != VNUM && IsRKCandidate(e) && ToRK(fs, e, &rk)) break;
            ToStack(fs, e);
            break;
        }
    }
}

namespace {

void Arith(FuncState* fs, OpCode base, ExpDesc* e1, ExpDesc* e2)
{
    // base is the plain form; _SR, _RS, _RR follow it.
    uint32_t rk1 = 0;
    uint32_t rk2 = 0;
    const bool leftRK = e1->k != VSTACK && ToRK(fs, e1, &rk1);
    Discharge(fs, e2);
    const bool rightRK = IsRKCandidate(e2) && ToRK(fs, e2, &rk2);
    if (!leftRK) {
        if (rightRK) {
            Code(fs, MakeABC(static_cast<OpCode>(base + 1), 0, 0, rk2), 0);
        } else {
            ToStack(fs, e2);
            Code(fs, MakeABC(base, 0, 0, 0), -1);
        }
    } else if (rightRK) {
        Code(fs, MakeABC(static_cast<OpCode>(base + 3), 0, rk1, rk2), 1);
    } else {
        ToStack(fs, e2);
        Code(fs, MakeABC(static_cast<OpCode>(base + 2), 0, rk1, 0), 0);
    }
    e1->k = VSTACK;
}

void Comparison(FuncState* fs, BinOpr op, ExpDesc* e1, ExpDesc* e2)
{
    OpCode plain = static_cast<OpCode>(OP_JMPEQ + (op - OPR_EQ));
    uint32_t rk1 = 0;
    uint32_t rk2 = 0;
    const bool leftRK = e1->k != VSTACK && ToRK(fs, e1, &rk1);
    Discharge(fs, e2);
    const bool rightRK = IsRKCandidate(e2) && ToRK(fs, e2, &rk2);
    int pc;
    if (!leftRK) {
        if (rightRK) {
            pc = Code(fs, MakeABC(static_cast<OpCode>(plain + 6), 0, rk2, NO_JUMP_FIELD), -1);
        } else {
            ToStack(fs, e2);
            pc = Code(fs, MakeABC(plain, 0, 0, NO_JUMP_FIELD), -2);
        }
    } else if (rightRK) {
        pc = Code(fs, MakeXYC(static_cast<OpCode>(plain + 12), rk1, rk2, NO_JUMP_FIELD), 0);
    } else {
        // The right operand is on the stack and the left one is not: swap them (A = 1 records
        // it, so that an error still names the operands in source order).
        ToStack(fs, e2);
        pc = Code(fs, MakeABC(static_cast<OpCode>(SwapComparison(plain) + 6), 1, rk1, NO_JUMP_FIELD), -1);
    }
    e1->k = VJMP;
    e1->info = pc;
    e1->t = e1->f = NO_JUMP;
}

bool Fold(BinOpr op, ExpDesc* e1, const ExpDesc* e2)
{
    if (e1->k != VNUM || e2->k != VNUM || e1->HasJumps() || e2->HasJumps()) return false;
    switch (op) {
        case OPR_ADD: e1->nval = e1->nval + e2->nval; return true;
        case OPR_SUB: e1->nval = e1->nval - e2->nval; return true;
        case OPR_MULT: e1->nval = e1->nval * e2->nval; return true;
        case OPR_DIV: e1->nval = e1->nval / e2->nval; return true;
        default: return false;
    }
}

}  // namespace

void Posfix(FuncState* fs, BinOpr op, ExpDesc* e1, ExpDesc* e2)
{
    switch (op) {
        case OPR_AND: {
            PushKeepLists(fs, e2);
            Concat(fs, &e2->f, e1->f);
            *e1 = *e2;
            return;
        }
        case OPR_OR: {
            PushKeepLists(fs, e2);
            Concat(fs, &e2->t, e1->t);
            *e1 = *e2;
            return;
        }
        case OPR_CONCAT: {
            ToStack(fs, e2);
            if (fs->pc > 0 && LastIsHere(fs, fs->pc - 1) && GetOp(fs->f->code[fs->pc - 1]) == OP_CONCAT) {
                // a .. (b .. c) is one concatenation of three values.
                Instruction& last = fs->f->code[fs->pc - 1];
                last = MakeABC(OP_CONCAT, GetA(last) + 1, 0, 0);
                SetLevel(fs, fs->stacklevel - 1);
            } else {
                Code(fs, MakeABC(OP_CONCAT, 2, 0, 0), -1);
            }
            e1->k = VSTACK;
            return;
        }
        case OPR_POW:
            ToStack(fs, e2);
            Code(fs, MakeABC(OP_POW, 0, 0, 0), -1);
            e1->k = VSTACK;
            return;
        case OPR_ADD:
        case OPR_SUB:
        case OPR_MULT:
        case OPR_DIV: {
            if (Fold(op, e1, e2)) return;
            if (op == OPR_SUB && e2->k == VNUM && !e2->HasJumps() && IsWholeConstant(e2->nval)) {
                // x - k with a whole constant k is x + (-k): a tag method sees "add".
                op = OPR_ADD;
                e2->nval = e2->nval == 0 ? 0.0 : -e2->nval;
            }
            static const OpCode bases[4] = {OP_ADD, OP_SUB, OP_MUL, OP_DIV};
            Arith(fs, bases[op - OPR_ADD], e1, e2);
            return;
        }
        default: Comparison(fs, op, e1, e2); return;
    }
}

void StoreToLocal(FuncState* fs, int slot, ExpDesc* e)
{
    Discharge(fs, e);
    if (e->k == VSTACK && !e->HasJumps() && fs->pc > 0 && LastIsHere(fs, fs->pc - 1)) {
        // An arithmetic result about to be stored: the operation stores it itself.
        Instruction& last = fs->f->code[fs->pc - 1];
        const OpCode op = GetOp(last);
        if (op >= OP_ADD && op <= OP_DIV_RSL) {
            const int form = (op - OP_ADD) % 8;
            const OpCode plain = static_cast<OpCode>(op - form);
            static const int kToLocal[8] = {5, 6, 7, 4, -1, -1, -1, -1};  // SS->SSL, SR->SRL, RS->RSL, RR->RRL
            if (kToLocal[form] >= 0) {
                last = MakeABC(static_cast<OpCode>(plain + kToLocal[form]), static_cast<uint32_t>(slot), GetB(last),
                               GetC(last));
                SetLevel(fs, fs->stacklevel - 1);
                return;
            }
        }
    }
    uint32_t rk;
    if (IsRKCandidate(e) && ToRK(fs, e, &rk)) {
        Code(fs, MakeABC(OP_MOVE, static_cast<uint32_t>(slot), rk, 0), 0);
        return;
    }
    ToStack(fs, e);
    Code(fs, MakeABC(OP_SETLOCAL, static_cast<uint32_t>(slot), 0, 0), -1);
}

}  // namespace lua4
