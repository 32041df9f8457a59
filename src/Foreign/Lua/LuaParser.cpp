// The parser: Lua 4.0's grammar, compiled in one pass into a function prototype.
#include <cstdio>
#include <cstring>

#include "src/Foreign/Lua/LuaCodeGen.h"

namespace lua4 {

namespace {

// Size of the `targets` array in Assignment, which checks the limit before each store, so an index
// never passes 99.
constexpr int MAXVARSLH = 100;  // variables on the left of one assignment
// Lies between `*` and `/` (left 6) and `^` (left 9): in `-x^2` the operand read with limit 7
// still takes the `^`, giving -(x^2), while in `-a*b` the `*` is refused (6 is not above 7) and
// the minus applies to a alone.
constexpr int UNARY_PRIORITY = 7;

// Binding strengths of a binary operator. SubExpr accepts an operator when its `left` is above the
// current limit, and then reads the right operand with `right` as the new limit.
struct Priority {
    int left;
    int right;
};
// Indexed directly by BinOpr, so the entries must stay in that enumeration's order. Equal numbers
// group to the left: in a-b-c the second `-` (left 5) is refused inside the first one's right
// operand (limit 5). A smaller right number groups to the right: in 2^3^2 the second `^` (left 9)
// beats limit 8 and is taken inside.
const Priority kPriority[] = {
    {5, 5}, {5, 5}, {6, 6}, {6, 6},  // + - * /
    {9, 8}, {4, 3},                  // ^ and .. (right associative)
    {2, 2}, {2, 2}, {2, 2}, {2, 2}, {2, 2}, {2, 2},  // comparisons
    {1, 1}, {1, 1},                  // and, or
};

// Recursive descent with one current token, ls_->t. A grammar method starts with that token at the
// beginning of its construct and leaves it on the first token after it. Code is emitted while
// reading; an ExpDesc describes a value that may not have been pushed yet, which lets the caller
// choose a cheaper instruction for it. The function being compiled is ls_->fs, and its
// `stacklevel` must follow the stack effect of each instruction emitted.
class Parser {
public:
    explicit Parser(LexState* ls) : ls_(ls), L_(ls->L) {}

    // Compiles the whole chunk as a function without an enclosing one, which is how Upvalue
    // recognises the main program. The FuncState lives on the C stack; only its prototype outlasts
    // the call.
    Proto* MainFunction()
    {
        FuncState fs;
        OpenFunction(&fs);
        ls_->Next();
        Chunk();
        // Chunk stops at any token that can close a block, so a stray `end` or `until` at the
        // outermost level arrives here and must be refused.
        if (ls_->t.token != TK_EOS) ls_->SyntaxError("<eof> expected");
        CloseFunction();
        return fs.f;
    }

private:
    LexState* ls_;
    lua_State* L_;
    // Number of NestingGuard objects alive. Nested functions share it, since one Parser handles
    // the whole chunk.
    int nesting_ = 0;

    // Bounds the recursion of the parser, so that deeply nested input cannot exhaust the C stack.
    struct NestingGuard {
        Parser* p;
        explicit NestingGuard(Parser* parser) : p(parser)
        {
            // The count is raised before the test, so the 401st live guard is the one that reports
            // the error.
            if (++p->nesting_ > kMaxNesting) p->ls_->SyntaxError("chunk has too many syntax levels");
        }
        ~NestingGuard() { --p->nesting_; }
    };
    // Blocks and subexpressions draw on the same allowance: an expression 10 levels deep inside 5
    // nested blocks uses 15.
    static constexpr int kMaxNesting = 400;

    // Read through the lexer on every call because OpenFunction and CloseFunction change it. A
    // pointer kept in a local stays right across a nested function only because that function is
    // closed before control returns.
    FuncState* fs() const { return ls_->fs; }
    int token() const { return ls_->t.token; }
    void Next() { ls_->Next(); }

    // For a token the grammar demands; Optional is the variant for a token that may be absent.
    // ErrorExpected does not return, so nothing is consumed on a mismatch.
    void Check(int c)
    {
        if (token() != c) ls_->ErrorExpected(c);
        Next();
    }
    bool Optional(int c)
    {
        if (token() != c) return false;
        Next();
        return true;
    }
    // Demands the closing token `what` for the opener `who` seen at `line`. When the opener is on
    // another line the message names it and its line; on the same line the short form is enough.
    void CheckMatch(int what, int who, int line)
    {
        if (token() == what) {
            Next();
            return;
        }
        if (line == ls_->linenumber) ls_->ErrorExpected(what);
        // Two buffers, because both names may be single characters and both must stay intact until
        // snprintf has read them.
        char whatText[16];
        char whoText[16];
        char msg[100];
        std::snprintf(msg, sizeof(msg), "`%s' expected (to close `%s' at line %d)", Name(what, whatText),
                      Name(who, whoText), line);
        ls_->SyntaxError(msg);
    }
    static const char* Name(int token, char* buffer)
    {
        // Codes below 256 are the characters themselves and need the caller's buffer to become
        // text; the named tokens start at 257.
        if (token < 256) {
            buffer[0] = static_cast<char>(token);
            buffer[1] = '\0';
            return buffer;
        }
        return TokenName(token);
    }
    TString* CheckName()
    {
        if (token() != TK_NAME) ls_->SyntaxError("<name> expected");
        // The string must be taken before Next, which overwrites the current token.
        TString* ts = ls_->t.string;
        Next();
        return ts;
    }
    // Tells whether the current token ends a block, without consuming it. Whether it is the right
    // terminator is left to the caller: `until` also stops the body of a `while`, and CheckMatch
    // then rejects it.
    bool BlockFollow() const
    {
        switch (token()) {
            case TK_ELSE:
            case TK_ELSEIF:
            case TK_END:
            case TK_UNTIL:
            case TK_EOS: return true;
            default: return false;
        }
    }

    // ----- functions and variables -----

    void OpenFunction(FuncState* f)
    {
        Proto* p = NewProto(L_);
        f->f = p;
        // This chain of enclosing functions is what SingleVar and Upvalue walk to find variables
        // of outer scopes.
        f->prev = ls_->fs;
        f->ls = ls_;
        f->L = L_;
        f->bl = nullptr;
        f->constants = NewTable(L_, 0);
        f->pc = 0;
        f->lasttarget = -1;
        // The level starts equal to the number of active locals (both 0), the balance that Chunk
        // checks after each statement.
        f->stacklevel = 0;
        f->nk = 0;
        f->np = 0;
        f->nlocvars = 0;
        f->nactloc = 0;
        f->nilConstant = -1;
        p->source = ls_->source;
        // From here on, code, constants and locals go to the new function, until CloseFunction
        // restores the enclosing one.
        ls_->fs = f;
    }

    template <typename T>
    void Shrink(T*& v, int& size, int needed)
    {
        // The old size goes to MemRealloc because the library's byte count depends on it. With
        // `needed` 0, MemRealloc frees the block and returns null, so an unused array ends as a
        // null pointer with size 0.
        if (size == needed) return;
        v = static_cast<T*>(MemRealloc(L_, v, size * sizeof(T), needed * sizeof(T)));
        size = needed;
    }

    // Finishes the current function: adds the closing return, ends the debug ranges of its locals,
    // trims the arrays and makes the enclosing function current again.
    void CloseFunction()
    {
        FuncState* f = fs();
        Proto* p = f->f;
        // Emitted even after an explicit `return`, so jumps patched to the end of the body have an
        // instruction to land on. Slot A is the first one above the locals, where nothing is left,
        // so it returns no values.
        Code(f, MakeABC(OP_RETURN, static_cast<uint32_t>(f->nactloc), 0, 0), 0);
        // Done after the return is emitted, so the locals still open get an endpc just past it.
        RemoveLocals(0);
        // The code, the line numbers and the stack levels have one entry per instruction, so all
        // three are cut to `pc`.
        Shrink(p->lineinfo, p->sizelineinfo, f->pc);
        Shrink(p->levels, p->sizelevels, f->pc);
        Shrink(p->code, p->sizecode, f->pc);
        Shrink(p->k, p->sizek, f->nk);
        Shrink(p->p, p->sizep, f->np);
        Shrink(p->locvars, p->sizelocvars, f->nlocvars);
        ls_->fs = f->prev;
    }

    void NewLocal(TString* name, int n)
    {
        FuncState* f = fs();
        // Checked before `actloc` is written below. `n` counts the locals declared but not yet
        // active: for `local a, b` the calls pass 0 and 1.
        CheckLimit(f, f->nactloc + n + 1, MAXLOCALS, "local variables");
        Proto* p = f->f;
        if (f->nlocvars >= p->sizelocvars) {
            // Grows to 8, then doubles: 16, 32 and so on. CloseFunction removes the surplus.
            int newsize = p->sizelocvars < 8 ? 8 : p->sizelocvars * 2;
            p->locvars = static_cast<LocVar*>(
                MemRealloc(L_, p->locvars, p->sizelocvars * sizeof(LocVar), newsize * sizeof(LocVar)));
            p->sizelocvars = newsize;
        }
        p->locvars[f->nlocvars].name = name;
        p->locvars[f->nlocvars].startpc = 0;
        p->locvars[f->nlocvars].endpc = 0;
        // `actloc` maps a stack slot to its debug record. Slots are reused while records are not:
        // two sibling blocks that each declare `local x` share a slot but have separate LocVar
        // entries.
        f->actloc[f->nactloc + n] = f->nlocvars++;
    }

    // For locals the parser itself introduces. Names such as "(limit)" contain parentheses, which
    // no source name can, so a script cannot reach them; "self" and "arg" are ordinary names that
    // it can use.
    void NewLocal(const char* name, int n) { NewLocal(NewString(L_, name), n); }

    void ActivateLocals(int n)
    {
        // Makes the next `n` declared locals visible, starting at the current instruction. It
        // emits no code: their slots on the stack must be filled by other means.
        FuncState* f = fs();
        while (n--) f->f->locvars[f->actloc[f->nactloc++]].startpc = f->pc;
    }

    void RemoveLocals(int tolevel)
    {
        // Only ends visibility and records endpc. Removing the values from the stack is up to the
        // caller, through AdjustStack or a loop instruction's stack effect.
        FuncState* f = fs();
        while (f->nactloc > tolevel) f->f->locvars[f->actloc[--f->nactloc]].endpc = f->pc;
    }

    static int SearchLocal(FuncState* f, TString* name)
    {
        // Searching from the newest local makes an inner declaration hide an outer one of the same
        // name. Comparing pointers is enough because strings are interned. The index found is also
        // the variable's stack slot.
        for (int i = f->nactloc - 1; i >= 0; i--) {
            if (f->f->locvars[f->actloc[i]].name == name) return i;
        }
        return -1;
    }

    // Errors about a variable give its name as the last token read.
    [[noreturn]] void OuterScopeError(TString* name)
    {
        ls_->ErrorWithText("cannot access a variable in outer scope", name->data);
    }

    void SingleVar(TString* name, ExpDesc* e)
    {
        // Resolves a plain name as a local of this function or else as a global. A local of an
        // enclosing function is an error rather than a silent global access, since it can only be
        // read with `%`.
        FuncState* f = fs();
        const int slot = SearchLocal(f, name);
        e->t = e->f = NO_JUMP;
        if (slot >= 0) {
            e->k = VLOCAL;
            e->info = slot;
            return;
        }
        for (FuncState* outer = f->prev; outer; outer = outer->prev) {
            if (SearchLocal(outer, name) >= 0) OuterScopeError(name);
        }
        e->k = VGLOBAL;
        e->info = StringConstant(f, name);
    }

    void Upvalue(TString* name, ExpDesc* e)
    {
        // Resolves `%name`, whose value is copied when the closure is created. The name is looked
        // up as seen from the directly enclosing function: one of its locals, or else a global. A
        // local further out cannot be reached in one step and is refused.
        FuncState* f = fs();
        if (!f->prev) ls_->ErrorWithText("cannot access upvalue in main", name->data);
        if (SearchLocal(f, name) >= 0) ls_->ErrorWithText("cannot access an upvalue in current scope", name->data);
        FuncState* enclosing = f->prev;
        UpvalDesc desc;
        desc.name = name;
        const int slot = SearchLocal(enclosing, name);
        if (slot >= 0) {
            desc.isLocal = true;
            desc.info = slot;
        } else {
            for (FuncState* outer = enclosing->prev; outer; outer = outer->prev) {
                if (SearchLocal(outer, name) >= 0) OuterScopeError(name);
            }
            desc.isLocal = false;
            // The constant goes into the enclosing function, not this one, because Body emits the
            // global read there.
            desc.info = StringConstant(enclosing, name);
        }
        // One upvalue per name: a second `%x` in the same function finds the first entry and
        // reuses its index.
        int index = 0;
        for (; index < f->f->nupvalues; index++) {
            if (f->upvalues[index].name == name) break;
        }
        if (index == f->f->nupvalues) {
            // Must precede the write, since `index` is the next free place in `upvalues`.
            CheckLimit(f, index + 1, MAXUPVALUES, "upvalues");
            f->upvalues[index] = desc;
            f->f->nupvalues++;
        }
        e->k = VUPVAL;
        e->info = index;
        e->t = e->f = NO_JUMP;
    }

    // ----- blocks -----

    void EnterBlock(BlockCnt* bl, bool isloop)
    {
        bl->breaklist = NO_JUMP;
        bl->isloop = isloop;
        // The level that BreakStat must come back down to before it jumps out.
        bl->stacklevel = fs()->stacklevel;
        bl->previous = fs()->bl;
        // The BlockCnt belongs to the caller's C stack frame, so each EnterBlock needs its
        // LeaveBlock before that frame ends.
        fs()->bl = bl;
    }

    void LeaveBlock(BlockCnt* bl)
    {
        fs()->bl = bl->previous;
        // Pending breaks land at the next instruction. A loop must therefore emit its backward
        // jump before leaving the block, or a break would run into that jump and start the loop
        // again.
        PatchToHere(fs(), bl->breaklist);
    }

    void Block()
    {
        NestingGuard guard(this);
        FuncState* f = fs();
        BlockCnt bl;
        EnterBlock(&bl, false);
        const int nactloc = f->nactloc;
        Chunk();
        // Pops the block's locals, and must run while nactloc still counts them: if it rose from 3
        // to 5 in the block, two values go.
        AdjustStack(f, f->nactloc - nactloc);
        RemoveLocals(nactloc);
        LeaveBlock(&bl);
    }

    // Reads statements until a block terminator, or until `return` or `break`, after which
    // Statement reports that nothing may follow in this block.
    void Chunk()
    {
        bool islast = false;
        while (!islast && !BlockFollow()) {
            islast = Statement();
            Optional(';');
            // Between statements the stack holds exactly the active locals. A wrong stack effect
            // passed to Code shows up here, close to the statement that caused it.
            if (fs()->stacklevel != fs()->nactloc) ls_->SyntaxError("internal error: unbalanced stack");
        }
    }

    // ----- expressions -----

    void ExpList(ExpDesc* e, int* n)
    {
        *n = 1;
        Expr(e);
        while (Optional(',')) {
            // Every expression but the last is pushed. The last stays in `e` so the caller can
            // still decide how many results it gives if it is a call.
            ToStack(fs(), e);
            Expr(e);
            ++*n;
        }
    }

    // The values of an expression list, pushed and adjusted to `needed` (LUA_MULTRET: all).
    void AdjustExpList(ExpDesc* last, int nexps, int needed)
    {
        FuncState* f = fs();
        // Positive: values to pop; negative: nils to push.
        int diff = nexps - needed;
        if (nexps > 0 && IsOpenCall(last)) {
            // The open call makes up the difference. For `local a, b, c = 1, f()`, nexps is 2 and
            // needed 3: diff goes from -1 to -2, and the call is told to return 2 values.
            diff--;  // the call itself
            if (needed == LUA_MULTRET) {
                SetCallReturns(f, last, LUA_MULTRET);
                return;
            }
            if (diff <= 0) {
                SetCallReturns(f, last, -diff);
                diff = 0;
            } else {
                // More values than needed even without the call: in `local a = 1, 2, f()` diff is
                // 2, then 1, so f returns nothing and one value is popped.
                SetCallReturns(f, last, 0);
            }
        } else if (nexps > 0) {
            ToStack(f, last);
        }
        if (needed != LUA_MULTRET) AdjustStack(f, diff);
    }

    void FuncArgs(ExpDesc* e, int funcslot)
    {
        // Compiles the arguments and the call. The function, and for `:` calls the object too,
        // must already be on the stack, with the function at `funcslot`.
        FuncState* f = fs();
        switch (token()) {
            case '(': {
                const int line = ls_->linenumber;
                Next();
                if (token() != ')') {
                    ExpDesc args;
                    int n;
                    ExpList(&args, &n);
                    // Leaves a call in last position open, so `g(f())` passes on all the results
                    // of f.
                    AdjustExpList(&args, n, LUA_MULTRET);
                }
                CheckMatch(')', '(', line);
                break;
            }
            case '{': Constructor(); break;
            case TK_STRING: {
                // The string is turned into a constant before Next replaces the token.
                const int k = StringConstant(f, ls_->t.string);
                Next();
                Code(f, MakeABC(OP_PUSHCONST, 0, k, 0), 1);
                break;
            }
            default: ls_->SyntaxError("function arguments expected");
        }
        // The stack effect leaves one result in the function's slot: with the function at 4 and
        // two arguments the level is 7, and 4 + 1 - 7 = -2 brings it to 5. The count of 1 is
        // provisional; e->info keeps the instruction's place so that SetCallReturns can change it.
        const int pc = Code(f, MakeABC(OP_CALL, funcslot, 1, 0), funcslot + 1 - f->stacklevel);
        e->k = VCALL;
        e->info = pc;
        e->t = e->f = NO_JUMP;
    }

    // Gives a name as an RK operand: constant 5 becomes 0x20005. The limit check keeps the largest
    // one at 0x3FFFF, which still fits in 18 bits.
    uint32_t KeyConstant(TString* name)
    {
        const int k = StringConstant(fs(), name);
        if (static_cast<uint32_t>(k) > MAX_RK_CONSTANT) ls_->SyntaxError("function or expression too complex");
        return RK_CONSTANT + static_cast<uint32_t>(k);
    }

    // Prepares `e` to be indexed: a local stays where it is, anything else is pushed.
    void TableOperand(ExpDesc* e)
    {
        FuncState* f = fs();
        Discharge(f, e);
        // Pending `and`/`or` jumps mean the value may come from several places, so only a local
        // without them can be named directly.
        if (e->k == VLOCAL && !e->HasJumps()) {
            e->tableLocal = true;
            e->tableSlot = e->info;
        } else {
            ToStack(f, e);
            e->tableLocal = false;
            e->tableSlot = f->stacklevel - 1;
        }
        e->reversed = false;
    }

    // Completes an indexed expression begun by TableOperand. The key is compiled after the table
    // has been dealt with, so when both are on the stack the key lies just above the table.
    void IndexWith(ExpDesc* e, ExpDesc* key)
    {
        FuncState* f = fs();
        Discharge(f, key);
        uint32_t rk;
        // These kinds need no code of their own, so they can be named in the instruction. When
        // ToRK declines, the key is pushed like any other expression.
        if (!key->HasJumps() && (key->k == VLOCAL || key->k == VK || key->k == VNUM || key->k == VNIL) &&
            ToRK(f, key, &rk)) {
            e->keyRK = true;
            e->key = rk;
        } else {
            ToStack(f, key);
            e->keyRK = false;
            e->keySlot = f->stacklevel - 1;
        }
        e->k = VINDEXED;
        e->t = e->f = NO_JUMP;
    }

    // Reads a variable, then applies suffixes for as long as they follow. In each round `e`, the
    // result so far, becomes the table or function of the next: `a.b(1).c` goes from global to
    // indexed, to call, to indexed.
    void PrimaryExp(ExpDesc* e)
    {
        FuncState* f = fs();
        if (Optional('%')) {
            Upvalue(CheckName(), e);
        } else if (token() == TK_NAME) {
            SingleVar(CheckName(), e);
        } else {
            ls_->SyntaxError("<expression> expected");
        }
        for (;;) {
            switch (token()) {
                case '.': {
                    Next();
                    TString* name = CheckName();
                    TableOperand(e);
                    e->k = VINDEXED;
                    e->keyRK = true;
                    e->key = KeyConstant(name);
                    e->t = e->f = NO_JUMP;
                    break;
                }
                case '[': {
                    Next();
                    // Comes before the key is read, so a table that must be pushed is evaluated
                    // first and lies below the key.
                    TableOperand(e);
                    ExpDesc key;
                    Expr(&key);
                    IndexWith(e, &key);
                    Check(']');
                    break;
                }
                case ':': {
                    Next();
                    TString* name = CheckName();
                    const uint32_t k = KeyConstant(name);
                    Discharge(f, e);
                    int funcslot;
                    if (e->k == VLOCAL && !e->HasJumps()) {
                        // OP_SELF_L pushes the method and then the object, so the method takes the
                        // first free slot: at level 3 the method is in 3 and the object in 4.
                        funcslot = f->stacklevel;
                        Code(f, MakeABC(OP_SELF_L, 0, e->info, k), 2);
                    } else {
                        ToStack(f, e);
                        // Here the object is already on top; OP_SELF puts the method in its slot
                        // and the object above it, one more value in all.
                        funcslot = f->stacklevel - 1;
                        Code(f, MakeABC(OP_SELF, 0, 0, k), 1);
                    }
                    FuncArgs(e, funcslot);
                    break;
                }
                case '(':
                case TK_STRING:
                case '{': {
                    ToStack(f, e);
                    FuncArgs(e, f->stacklevel - 1);
                    break;
                }
                default: return;
            }
        }
    }

    // Literals emit no code: they stay in the descriptor so they can become direct operands later.
    // A table constructor and a function body have already pushed their value, hence VSTACK.
    void SimpleExp(ExpDesc* e)
    {
        FuncState* f = fs();
        e->t = e->f = NO_JUMP;
        switch (token()) {
            case TK_NUMBER:
                e->k = VNUM;
                e->nval = ls_->t.number;
                Next();
                break;
            case TK_STRING:
                e->k = VK;
                e->info = StringConstant(f, ls_->t.string);
                Next();
                break;
            case TK_NIL:
                e->k = VNIL;
                Next();
                break;
            case '{':
                Constructor();
                e->k = VSTACK;
                break;
            case TK_FUNCTION: {
                const int line = ls_->linenumber;
                Next();
                Body(e, false, line);
                break;
            }
            // Parentheses only group. The descriptor comes back unchanged, so `(f())` alone is
            // still an open call, and no suffix is read after the closing parenthesis.
            case '(': {
                Next();
                Expr(e);
                Check(')');
                break;
            }
            case TK_NAME:
            case '%': PrimaryExp(e); break;
            default: ls_->SyntaxError("<expression> expected");
        }
    }

    // SubExpr asks this only where an operand begins, which is what tells a unary minus from a
    // subtraction.
    static UnOpr GetUnOpr(int t)
    {
        switch (t) {
            case TK_NOT: return OPR_NOT;
            case '-': return OPR_MINUS;
            default: return OPR_NOUNOPR;
        }
    }

    static BinOpr GetBinOpr(int t)
    {
        switch (t) {
            case '+': return OPR_ADD;
            case '-': return OPR_SUB;
            case '*': return OPR_MULT;
            case '/': return OPR_DIV;
            case '^': return OPR_POW;
            case TK_CONCAT: return OPR_CONCAT;
            case TK_EQ: return OPR_EQ;
            case TK_NE: return OPR_NE;
            case '<': return OPR_LT;
            case TK_LE: return OPR_LE;
            case '>': return OPR_GT;
            case TK_GE: return OPR_GE;
            case TK_AND: return OPR_AND;
            case TK_OR: return OPR_OR;
            default: return OPR_NOBINOPR;
        }
    }

    // Parses operators that bind tighter than `limit` and returns the first one it refused, still
    // unconsumed, so the caller's loop goes on from there. For `a+b*c`, `+` (5 above 0) reads its
    // right operand with limit 5, where `*` (6) is taken, so b*c is compiled first.
    BinOpr SubExpr(ExpDesc* e, int limit)
    {
        NestingGuard guard(this);
        const UnOpr uop = GetUnOpr(token());
        if (uop != OPR_NOUNOPR) {
            Next();
            // The operator returned can be ignored: it is still the current token and is looked up
            // again below.
            SubExpr(e, UNARY_PRIORITY);
            Prefix(fs(), uop, e);
        } else {
            SimpleExp(e);
        }
        BinOpr op = GetBinOpr(token());
        while (op != OPR_NOBINOPR && kPriority[op].left > limit) {
            Next();
            // Runs before the right operand is compiled, so the code it emits for the left operand
            // comes first.
            Infix(fs(), op, e);
            ExpDesc e2;
            const BinOpr nextop = SubExpr(&e2, kPriority[op].right);
            Posfix(fs(), op, e, &e2);
            op = nextop;
        }
        return op;
    }

    // The lowest left priority is 1, so limit 0 accepts every binary operator.
    void Expr(ExpDesc* e) { SubExpr(e, 0); }

    // An expression adjusted to one value.
    void Exp1(ExpDesc* e)
    {
        Expr(e);
        Discharge(fs(), e);
    }

    // ----- constructors -----

    enum PartKind { PART_LIST, PART_REC };

    // Compiles positional items, storing them in batches so that a long list does not pile up on
    // the stack. `v` holds the latest item, not yet pushed. With 63 items, the 62nd is pushed and
    // flushed as batch 0 once the comma after it is read, and the 63rd goes out alone as batch 1.
    int ListFields(int tableslot)
    {
        FuncState* f = fs();
        int n = 0;
        int pending = 0;
        int batch = 0;
        ExpDesc v;
        Expr(&v);
        n++;
        while (token() == ',') {
            Next();
            // Allows a trailing comma, as in `{1, 2,}`.
            if (token() == ';' || token() == '}') break;
            ToStack(f, &v);
            if (++pending == LFIELDS_PER_FLUSH) {
                Code(f, MakeABC(OP_SETLIST, 0, batch, tableslot), -pending);
                batch++;
                pending = 0;
            }
            Expr(&v);
            n++;
        }
        // Every item gives one value, a call as the last item included.
        ToStack(f, &v);
        // The last item is still in `v` when the loop ends, so this batch is never empty. The
        // stack effect brings the level back to just above the table.
        Code(f, MakeABC(OP_SETLIST, 0, batch, tableslot), tableslot + 1 - f->stacklevel);
        return n;
    }

    // Pushes one key and then its value. `x = 1` uses the string "x" as the key; `[e] = 1` uses
    // the value of e.
    void RecField()
    {
        FuncState* f = fs();
        if (token() == TK_NAME) {
            const int k = StringConstant(f, CheckName());
            Code(f, MakeABC(OP_PUSHCONST, 0, k, 0), 1);
        } else {
            Check('[');
            ExpDesc key;
            Expr(&key);
            ToStack(f, &key);
            Check(']');
        }
        Check('=');
        ExpDesc value;
        Expr(&value);
        ToStack(f, &value);
    }

    int RecFields(int tableslot)
    {
        FuncState* f = fs();
        int n = 0;
        int pending = 0;
        for (;;) {
            RecField();
            n++;
            // A full batch is 31 pairs, that is 62 stack slots, the same depth as a batch of list
            // items.
            if (++pending == RFIELDS_PER_FLUSH) {
                Code(f, MakeABC(OP_SETMAP, 0, 0, tableslot), -2 * pending);
                pending = 0;
            }
            if (token() != ',') break;
            Next();
            if (token() == ';' || token() == '}') break;
        }
        // With exactly 31 fields the loop has already flushed them, and no empty OP_SETMAP is
        // emitted.
        if (pending > 0) Code(f, MakeABC(OP_SETMAP, 0, 0, tableslot), -2 * pending);
        return n;
    }

    // One part of a constructor; returns its kind (the closing token for an empty part).
    int ConstructorPart(int tableslot, int* n)
    {
        *n = 0;
        switch (token()) {
            case ';':
            case '}': return token();
            case TK_NAME:
                // A name can open either kind: `{x = 1}` is a keyed part and `{x, y}` a list. Only
                // the token after it tells, so it is examined without consuming the name.
                if (ls_->Lookahead() == '=') {
                    *n = RecFields(tableslot);
                    return PART_REC;
                }
                *n = ListFields(tableslot);
                return PART_LIST;
            // No expression starts with `[`, so it can only open a keyed field.
            case '[': *n = RecFields(tableslot); return PART_REC;
            default: *n = ListFields(tableslot); return PART_LIST;
        }
    }

    void Constructor()
    {
        FuncState* f = fs();
        const int line = ls_->linenumber;
        Check('{');
        // The size is not known yet, so the instruction is emitted with hint 0 and rewritten
        // below. Its index is kept rather than its address, because the code array may move as it
        // grows.
        const int pc = Code(f, MakeABC(OP_NEWTABLE, 0, 0, 0), 1);
        const int tableslot = f->stacklevel - 1;
        int n;
        const int kind = ConstructorPart(tableslot, &n);
        int nelems = n;
        if (Optional(';')) {
            const int other = ConstructorPart(tableslot, &n);
            // The two parts must differ in kind: `{1; x=2}` is accepted, `{1; 2}` is not. An empty
            // part counts as its token, so `{;}` gives `;` and then `}` and passes, while `{;;}`
            // gives `;` twice and fails.
            if (kind == other) ls_->SyntaxError("invalid constructor syntax");
            nelems += n;
        }
        CheckMatch('}', '{', line);
        // The hint is capped at the 20 bits of field B.
        const uint32_t hint = nelems > static_cast<int>(MAXARG_BC) ? MAXARG_BC : static_cast<uint32_t>(nelems);
        f->f->code[pc] = MakeABC(OP_NEWTABLE, 0, hint, 0);
    }

    // ----- functions -----

    void ParList()
    {
        FuncState* f = fs();
        int nparams = 0;
        bool dots = false;
        if (token() != ')') {
            for (;;) {
                if (token() == TK_DOTS) {
                    Next();
                    dots = true;
                    // Nothing may follow `...`: the caller's check for `)` comes next.
                    break;
                }
                if (token() != TK_NAME) ls_->SyntaxError("<name> or `...' expected");
                NewLocal(CheckName(), nparams++);
                if (!Optional(',')) break;
            }
        }
        ActivateLocals(nparams);
        CheckLimit(f, f->nactloc, MAXPARAMS, "parameters");
        // nactloc already includes the `self` that Body declared for a method, so it counts as a
        // parameter.
        f->f->numparams = f->nactloc;
        f->f->is_vararg = dots;
        if (dots) {
            // The extra arguments appear as a local named `arg`, in the slot after the fixed
            // parameters and not counted in numparams.
            NewLocal("arg", 0);
            ActivateLocals(1);
        }
        // No instruction pushes the parameters, so the level is set by hand to match the active
        // locals.
        SetLevel(f, f->nactloc);
    }

    void Body(ExpDesc* e, bool needself, int line)
    {
        FuncState child;
        // Makes `child` the current function until CloseFunction. Everything in between, the
        // parameters included, is compiled into it.
        OpenFunction(&child);
        child.f->linedefined = line;
        Check('(');
        if (needself) {
            NewLocal("self", 0);
            ActivateLocals(1);
        }
        ParList();
        Check(')');
        Chunk();
        CheckMatch(TK_END, TK_FUNCTION, line);
        CloseFunction();
        // The closure: its upvalues are read now, in the enclosing function.
        FuncState* f = fs();
        Proto* p = f->f;
        if (f->np >= p->sizep) {
            int newsize = p->sizep < 4 ? 4 : p->sizep * 2;
            // OP_CLOSURE names the prototype in its 20-bit B field, so the array may not outgrow
            // that.
            if (newsize > static_cast<int>(MAXARG_BC)) ls_->SyntaxError("too many functions");
            p->p = static_cast<Proto**>(MemRealloc(L_, p->p, p->sizep * sizeof(Proto*), newsize * sizeof(Proto*)));
            // sizep counts the spare entries too, so they are set to null rather than left
            // undefined.
            for (int i = p->sizep; i < newsize; i++) p->p[i] = nullptr;
            p->sizep = newsize;
        }
        p->p[f->np++] = child.f;
        const int nup = child.f->nupvalues;
        // Pushed in index order, as OP_CLOSURE takes the top `nup` values as upvalues. `info` is a
        // slot or a constant of this enclosing function, as Upvalue recorded it.
        for (int i = 0; i < nup; i++) {
            const UpvalDesc& up = child.upvalues[i];
            if (up.isLocal) Code(f, MakeABC(OP_PUSHLOCAL, 0, up.info, 0), 1);
            else Code(f, MakeABC(OP_GETGLOBAL, 0, up.info, 0), 1);
        }
        // Takes the upvalues and pushes the closure: with three upvalues the level changes by -2,
        // with none by +1.
        Code(f, MakeABC(OP_CLOSURE, 0, f->np - 1, nup), 1 - nup);
        e->k = VSTACK;
        e->t = e->f = NO_JUMP;
    }

    // ----- statements -----

    // Stores the value `e` into the single target `var`.
    void StoreSingle(ExpDesc* var, ExpDesc* e)
    {
        FuncState* f = fs();
        switch (var->k) {
            case VLOCAL: StoreToLocal(f, var->info, e); return;
            case VGLOBAL:
                ToStack(f, e);
                Code(f, MakeABC(OP_SETGLOBAL, 0, var->info, 0), -1);
                return;
            case VINDEXED: {
                Discharge(f, e);
                uint32_t rk = 0;
                // A value that can be named directly saves a push, but only if no pending jump can
                // deliver another value in its place.
                const bool valueRK = !e->HasJumps() &&
                                     (e->k == VLOCAL || e->k == VK || e->k == VNUM || e->k == VNIL) &&
                                     ToRK(f, e, &rk);
                // The form depends on which of table, key and value are on the stack, and the
                // stack effect is minus their number: 0 when all three are named directly, -3 for
                // the plain OP_SETTABLE.
                if (var->tableLocal && var->keyRK) {
                    if (valueRK) {
                        Code(f, MakeABC(OP_SETTABLE_LRR, var->tableSlot, var->key, rk), 0);
                    } else {
                        ToStack(f, e);
                        Code(f, MakeABC(OP_SETTABLE_LRS, var->tableSlot, var->key, 0), -1);
                    }
                } else if (var->keyRK) {
                    if (valueRK) {
                        Code(f, MakeABC(OP_SETTABLE_SRR, 0, var->key, rk), -1);
                    } else {
                        ToStack(f, e);
                        Code(f, MakeABC(OP_SETTABLE_SRS, 0, var->key, 0), -2);
                    }
                } else if (var->tableLocal) {
                    ToStack(f, e);
                    Code(f, MakeABC(OP_SETTABLE_LSS, var->tableSlot, 0, 0), -2);
                } else {
                    ToStack(f, e);
                    Code(f, MakeABC(OP_SETTABLE, 3, 3, 0), -3);
                }
                return;
            }
            default: ls_->SyntaxError("syntax error");
        }
    }

    // Run on each target as soon as it is parsed, so `a, f() = 1, 2` fails at the call, before any
    // value is read.
    void CheckAssignable(const ExpDesc* v)
    {
        switch (v->k) {
            case VLOCAL:
            case VGLOBAL:
            case VINDEXED: return;
            case VUPVAL: ls_->SyntaxError("cannot assign to an upvalue");
            default: ls_->SyntaxError("syntax error");
        }
    }

    // Puts an indexed target's table and key on the stack, for a multiple assignment.
    void MaterializeTarget(ExpDesc* v)
    {
        // Locals and globals keep nothing on the stack. An indexed target ends with exactly two
        // slots, whichever of its parts were named directly. Copying the key also fixes its value:
        // in `a[i], i = 20, i+1` i is stored first, yet a is still indexed with the old i.
        if (v->k != VINDEXED) return;
        FuncState* f = fs();
        auto pushRK = [&](uint32_t rk) {
            if (IsRKConstant(rk)) Code(f, MakeABC(OP_PUSHCONST, 0, rk - RK_CONSTANT, 0), 1);
            else Code(f, MakeABC(OP_PUSHLOCAL, 0, rk, 0), 1);
        };
        if (v->tableLocal && v->keyRK) {
            Code(f, MakeABC(OP_PUSHLOCAL, 0, v->tableSlot, 0), 1);
            v->tableSlot = f->stacklevel - 1;
            pushRK(v->key);
            v->keySlot = f->stacklevel - 1;
        } else if (v->keyRK) {
            pushRK(v->key);
            v->keySlot = f->stacklevel - 1;
        } else if (v->tableLocal) {
            Code(f, MakeABC(OP_PUSHLOCAL, 0, v->tableSlot, 0), 1);
            v->tableSlot = f->stacklevel - 1;
            // The key was on the stack already, so the table lands above it; the flag records the
            // swapped order for OP_SETTABLE.
            v->reversed = true;
        }
        v->tableLocal = false;
        v->keyRK = false;
    }

    void Assignment(ExpDesc* first)
    {
        FuncState* f = fs();
        ExpDesc targets[MAXVARSLH];
        int ntargets = 1;
        targets[0] = *first;
        CheckAssignable(&targets[0]);
        // A lone target is left as it is, so StoreSingle can use the forms that name its table and
        // key directly.
        if (token() == ',') {
            MaterializeTarget(&targets[0]);
            while (Optional(',')) {
                // Tested before the new target is stored: 100 targets fit and the 101st is
                // refused.
                CheckLimit(f, ntargets + 1, MAXVARSLH, "variables in a multiple assignment");
                // Every variable begins with a name (or is an upvalue, refused below).
                if (token() != TK_NAME && token() != '%') ls_->SyntaxError("<name> expected");
                ExpDesc v;
                PrimaryExp(&v);
                CheckAssignable(&v);
                MaterializeTarget(&v);
                targets[ntargets++] = v;
            }
        }
        Check('=');
        ExpDesc e;
        int nexps;
        ExpList(&e, &nexps);
        if (ntargets == 1) {
            // In `x = 1, 2` the surplus is popped and one value stays on top, which the descriptor
            // must now say.
            if (nexps != 1) {
                AdjustExpList(&e, nexps, 1);
                e.k = VSTACK;
            }
            StoreSingle(&targets[0], &e);
            return;
        }
        AdjustExpList(&e, nexps, ntargets);
        // Every value is on the stack: store them from the last target to the first.
        int indexed = 0;
        // The top value belongs to the last target. Take `t.a, t.b = 1, 2` with t the only local:
        // the pairs lie in slots 1-2 and 3-4, the values in 5 and 6, and the level is 7. t.b uses
        // A = 7 - 3 = 4, then t.a uses A = 6 - 1 = 5.
        for (int i = ntargets - 1; i >= 0; i--) {
            ExpDesc* v = &targets[i];
            switch (v->k) {
                case VLOCAL: Code(f, MakeABC(OP_SETLOCAL, v->info, 0, 0), -1); break;
                case VGLOBAL: Code(f, MakeABC(OP_SETGLOBAL, 0, v->info, 0), -1); break;
                default: {
                    const int lower = v->tableSlot < v->keySlot ? v->tableSlot : v->keySlot;
                    // Only the value is popped: other values may still lie between this target's
                    // pair and the top.
                    Code(f, MakeABC(OP_SETTABLE, f->stacklevel - lower, 1, v->reversed ? 1 : 0), -1);
                    indexed++;
                    break;
                }
            }
        }
        // With the values gone, the table-key pairs are all that is left above the locals, and
        // they go together.
        AdjustStack(f, 2 * indexed);
    }

    // A call is a whole statement: what follows it begins the next one. Anything else begins an
    // assignment, which goes on with `,' or `='; an upvalue can do neither.
    void ExprStat()
    {
        ExpDesc v;
        PrimaryExp(&v);
        if (v.k == VCALL) {
            // The results are dropped, which takes the level back to the active locals.
            SetCallReturns(fs(), &v, 0);
            return;
        }
        if (token() != '=' && token() != ',') {
            if (v.k == VUPVAL) ls_->SyntaxError("syntax error");
            ls_->ErrorExpected('=');
        }
        Assignment(&v);
    }

    void LocalStat()
    {
        int nvars = 0;
        do {
            // The names are declared but stay inactive until the values have been compiled, so in
            // `local x = x` the right-hand x is the earlier variable.
            NewLocal(CheckName(), nvars++);
        } while (Optional(','));
        if (Optional('=')) {
            ExpDesc e;
            int nexps;
            ExpList(&e, &nexps);
            AdjustExpList(&e, nexps, nvars);
        } else {
            // A negative count pushes nils, one per variable.
            AdjustStack(fs(), -nvars);
        }
        ActivateLocals(nvars);
    }

    void FuncStat(int line)
    {
        Next();
        ExpDesc v;
        SingleVar(CheckName(), &v);
        bool needself = false;
        // One field or method name at most: in `function a.b.c()` the second dot reaches Body,
        // which expects `(`.
        if (token() == ':' || token() == '.') {
            needself = token() == ':';
            Next();
            TString* name = CheckName();
            // A table that is not a local is pushed here, before the closure, in the order
            // StoreSingle expects.
            TableOperand(&v);
            v.k = VINDEXED;
            v.keyRK = true;
            v.key = KeyConstant(name);
            v.t = v.f = NO_JUMP;
        }
        ExpDesc b;
        Body(&b, needself, line);
        StoreSingle(&v, &b);
    }

    // Compiles a condition so that execution falls through when it holds, and returns the list of
    // jumps taken when it does not. The caller must patch that list.
    int Condition()
    {
        ExpDesc v;
        Expr(&v);
        GoIfTrue(fs(), &v, false);
        return v.f;
    }

    void IfStat(int line)
    {
        FuncState* f = fs();
        int escapelist = NO_JUMP;
        Next();
        int flist = Condition();
        Check(TK_THEN);
        Block();
        while (token() == TK_ELSEIF) {
            // The jump out of the finished branch is emitted before the failed condition is
            // patched, so that condition lands beyond the jump, on the next test, and not on the
            // jump itself.
            Concat(f, &escapelist, Jump(f));
            PatchToHere(f, flist);
            Next();
            flist = Condition();
            Check(TK_THEN);
            Block();
        }
        if (token() == TK_ELSE) {
            Concat(f, &escapelist, Jump(f));
            PatchToHere(f, flist);
            Next();
            Block();
        } else {
            // Without an `else`, a failed last condition goes straight to the end, like the
            // finished branches.
            Concat(f, &escapelist, flist);
        }
        PatchToHere(f, escapelist);
        CheckMatch(TK_END, TK_IF, line);
    }

    void WhileStat(int line)
    {
        FuncState* f = fs();
        Next();
        // Marked before the condition is compiled, so each round tests it again.
        const int whileinit = GetLabel(f);
        const int exitlist = Condition();
        BlockCnt bl;
        EnterBlock(&bl, true);
        Check(TK_DO);
        Block();
        PatchList(f, Jump(f), whileinit);
        CheckMatch(TK_END, TK_WHILE, line);
        LeaveBlock(&bl);
        PatchToHere(f, exitlist);
    }

    void RepeatStat(int line)
    {
        FuncState* f = fs();
        Next();
        const int repeatinit = GetLabel(f);
        BlockCnt bl;
        EnterBlock(&bl, true);
        // The body's scope ends before the condition is read, so the `until` expression cannot see
        // locals declared in the body.
        Block();
        CheckMatch(TK_UNTIL, TK_REPEAT, line);
        // A false condition jumps back; a true one falls through to where the breaks also land.
        PatchList(f, Condition(), repeatinit);
        LeaveBlock(&bl);
    }

    void ForNum(TString* varname)
    {
        // Puts the initial value, the limit and the step (1 if omitted) in three consecutive
        // slots, which become the loop variable and two hidden locals.
        FuncState* f = fs();
        Check('=');
        ExpDesc e;
        Exp1(&e);
        ToStack(f, &e);
        Check(',');
        Exp1(&e);
        ToStack(f, &e);
        if (Optional(',')) {
            Exp1(&e);
            ToStack(f, &e);
        } else {
            Code(f, MakeABC(OP_PUSHCONST, 0, NumberConstant(f, 1), 0), 1);
        }
        NewLocal(varname, 0);
        NewLocal("(limit)", 1);
        NewLocal("(step)", 2);
        // After all three expressions, so in `for i = i, 10` the initial value is an outer i.
        ActivateLocals(3);
        const int slot = f->stacklevel - 3;
        const int prep = Code(f, MakeABC(OP_FORPREP, slot, 0, MAXARG_BC), 0);
        Check(TK_DO);
        const int blockstart = GetLabel(f);
        Block();
        // Removes the three loop slots from the level. The exit of OP_FORPREP is patched to just
        // after this instruction, so both ways out continue at the same level.
        const int loop = Code(f, MakeABC(OP_FORLOOP, slot, 0, MAXARG_BC), -3);
        PatchList(f, loop, blockstart);
        PatchToHere(f, prep);
        RemoveLocals(f->nactloc - 3);
    }

    void ForList(TString* keyname)
    {
        FuncState* f = fs();
        Check(',');
        TString* valname = CheckName();
        Check(TK_IN);
        ExpDesc e;
        Exp1(&e);
        ToStack(f, &e);
        const int slot = f->stacklevel - 1;
        NewLocal("(table)", 0);
        NewLocal("(index)", 1);
        NewLocal(keyname, 2);
        NewLocal(valname, 3);
        // The table is already in its slot; the index, key and value make up the other three of
        // the loop's four.
        const int prep = Code(f, MakeABC(OP_LFORPREP, slot, 0, MAXARG_BC), 3);
        ActivateLocals(4);
        Check(TK_DO);
        const int blockstart = GetLabel(f);
        Block();
        const int loop = Code(f, MakeABC(OP_LFORLOOP, slot, 0, MAXARG_BC), -4);
        PatchList(f, loop, blockstart);
        PatchToHere(f, prep);
        RemoveLocals(f->nactloc - 4);
    }

    void ForStat(int line)
    {
        BlockCnt bl;
        // Entered before any loop value is pushed, so a `break` also pops the loop's hidden
        // variables.
        EnterBlock(&bl, true);
        Next();
        TString* varname = CheckName();
        switch (token()) {
            case '=': ForNum(varname); break;
            case ',': ForList(varname); break;
            default: ls_->SyntaxError("`=' or `in' expected");
        }
        CheckMatch(TK_END, TK_FOR, line);
        LeaveBlock(&bl);
    }

    void ReturnStat()
    {
        FuncState* f = fs();
        Next();
        // The level here equals the number of active locals, so the returned values start right
        // above them.
        const int first = f->stacklevel;
        if (BlockFollow() || token() == ';') {
            Code(f, MakeABC(OP_RETURN, first, 0, 0), 0);
            return;
        }
        ExpDesc e;
        int nexps;
        ExpList(&e, &nexps);
        uint32_t rk;
        // A call is excluded, because `return f()` must hand on all its results and not just one.
        if (nexps == 1 && e.k != VCALL) {
            Discharge(f, &e);
            if (!e.HasJumps() && (e.k == VLOCAL || e.k == VK || e.k == VNUM || e.k == VNIL) && ToRK(f, &e, &rk)) {
                Code(f, MakeABC(OP_RETURN1, 0, rk, 0), 0);
                return;
            }
        }
        AdjustExpList(&e, nexps, LUA_MULTRET);
        Code(f, MakeABC(OP_RETURN, first, 0, 0), 0);
        // Nothing after this point runs in the block, but the level must match the locals again
        // for the check in Chunk.
        SetLevel(f, first);
    }

    void BreakStat()
    {
        FuncState* f = fs();
        Next();
        // The innermost loop of this function: OpenFunction starts with no block, so a `break`
        // cannot leave a loop that surrounds the function.
        BlockCnt* bl = f->bl;
        while (bl && !bl->isloop) bl = bl->previous;
        if (!bl) ls_->SyntaxError("no loop to break");
        const int level = f->stacklevel;
        // Pops what was pushed since the loop was entered: three values if it began at level 2 and
        // the break stands at level 5.
        AdjustStack(f, level - bl->stacklevel);
        Concat(f, &bl->breaklist, Jump(f));
        // The pop belongs to the jump's path only. The enclosing blocks still count those locals
        // and emit their own pops.
        SetLevel(f, level);
    }

    // Compiles one statement and returns true for `return` and `break`, which must be the last in
    // their block. The line is taken first, so an unclosed construct can be reported with the line
    // it began on.
    bool Statement()
    {
        const int line = ls_->linenumber;
        switch (token()) {
            case TK_IF: IfStat(line); return false;
            case TK_WHILE: WhileStat(line); return false;
            case TK_DO:
                Next();
                Block();
                CheckMatch(TK_END, TK_DO, line);
                return false;
            case TK_FOR: ForStat(line); return false;
            case TK_REPEAT: RepeatStat(line); return false;
            case TK_FUNCTION: FuncStat(line); return false;
            case TK_LOCAL:
                Next();
                LocalStat();
                return false;
            case TK_RETURN: ReturnStat(); return true;
            case TK_BREAK: BreakStat(); return true;
            case TK_NAME:
            case '%': ExprStat(); return false;
            default: ls_->SyntaxError("<statement> expected");
        }
    }
};

}  // namespace

// The lexer and the parser live only for this call; what remains is the main prototype, which
// holds the nested ones in its `p` array.
Proto* Parse(lua_State* L, const char* buff, size_t size, TString* source)
{
    LexState ls(L, buff, size, source);
    Parser parser(&ls);
    return parser.MainFunction();
}

}  // namespace lua4
