// Code generation for the parser (private to the library).
#pragma once

#include "src/Foreign/Lua/LuaLexer.h"
#include "src/Foreign/Lua/LuaOpcodes.h"

namespace lua4 {

constexpr int NO_JUMP = -1;
constexpr int MAXLOCALS = 200;
constexpr int MAXUPVALUES = 32;
constexpr int MAXPARAMS = 100;
constexpr int MAXSTACK = 60000;

enum ExpKind {
    VVOID,     // no value
    VNIL,      // the constant nil
    VNUM,      // a number constant not yet in the constant table (nval)
    VK,        // constant `info`
    VLOCAL,    // local in slot `info`
    VUPVAL,    // upvalue `info`
    VGLOBAL,   // global named by constant `info`
    VINDEXED,  // table[key], see the fields below
    VCALL,     // a call; `info` is its instruction
    VSTACK,    // value pushed on the top of the stack
    VJMP       // a comparison; `info` is its jump, taken when the comparison holds
};

struct ExpDesc {
    ExpKind k = VVOID;
    int info = 0;
    Number nval = 0;
    // VINDEXED: the table is a local (tableSlot) or on the stack at slot tableSlot; the key is
    // an RK operand (key) or on the stack at slot keySlot. `reversed`: both on the stack with
    // the key below the table.
    bool tableLocal = false;
    int tableSlot = 0;
    bool keyRK = false;
    uint32_t key = 0;
    int keySlot = 0;
    bool reversed = false;
    int t = NO_JUMP;  // jumps to take when the expression is true
    int f = NO_JUMP;  // ... and when it is false

    bool HasJumps() const { return t != NO_JUMP || f != NO_JUMP; }
};

struct BlockCnt {
    BlockCnt* previous;
    int breaklist;
    int stacklevel;  // level to restore on a break
    bool isloop;
};

struct UpvalDesc {
    bool isLocal;  // a local of the enclosing function (else a global)
    int info;      // its slot, or the constant index of the global's name
    TString* name;
};

struct FuncState {
    Proto* f;
    FuncState* prev;
    LexState* ls;
    lua_State* L;
    BlockCnt* bl;
    Table* constants;  // constant value -> index
    int pc;
    int lasttarget;   // pc of the last jump target
    int stacklevel;
    int nk;
    int np;
    int nlocvars;
    int nactloc;
    int actloc[MAXLOCALS];  // indices into f->locvars of the active locals, by slot
    UpvalDesc upvalues[MAXUPVALUES];
    int nilConstant;  // index of the nil constant, or -1
};

// Emission.
int Code(FuncState* fs, Instruction i, int delta);
int GetLabel(FuncState* fs);
void AdjustStack(FuncState* fs, int n);  // pushes nils (n < 0) or pops (n > 0)
void CheckLimit(FuncState* fs, int value, int limit, const char* what);
void SetLevel(FuncState* fs, int level);

// Constants.
int StringConstant(FuncState* fs, TString* s);
int NumberConstant(FuncState* fs, Number n);
int NilConstant(FuncState* fs);

// Jumps.
int Jump(FuncState* fs);
void Concat(FuncState* fs, int* list, int pc);
void PatchList(FuncState* fs, int list, int target);
void PatchToHere(FuncState* fs, int list);

// Expressions.
void Discharge(FuncState* fs, ExpDesc* e);
void ToStack(FuncState* fs, ExpDesc* e);
bool ToRK(FuncState* fs, ExpDesc* e, uint32_t* rk);
void SetCallReturns(FuncState* fs, ExpDesc* e, int nresults);  // LUA_MULTRET for all
inline bool IsOpenCall(const ExpDesc* e) { return e->k == VCALL; }
void GoIfTrue(FuncState* fs, ExpDesc* e, bool keepvalue);
void GoIfFalse(FuncState* fs, ExpDesc* e, bool keepvalue);

enum BinOpr {
    OPR_ADD,
    OPR_SUB,
    OPR_MULT,
    OPR_DIV,
    OPR_POW,
    OPR_CONCAT,
    OPR_EQ,
    OPR_NE,
    OPR_LT,
    OPR_LE,
    OPR_GT,
    OPR_GE,
    OPR_AND,
    OPR_OR,
    OPR_NOBINOPR
};
enum UnOpr { OPR_MINUS, OPR_NOT, OPR_NOUNOPR };

void Prefix(FuncState* fs, UnOpr op, ExpDesc* e);
void Infix(FuncState* fs, BinOpr op, ExpDesc* e);
void Posfix(FuncState* fs, BinOpr op, ExpDesc* e1, ExpDesc* e2);

// Stores the expression into a local slot (assignment to a local variable).
void StoreToLocal(FuncState* fs, int slot, ExpDesc* e);

}  // namespace lua4
