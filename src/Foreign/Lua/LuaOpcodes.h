// The virtual machine's instructions (private to the library).
//
// A stack machine: expression values are pushed on the frame's stack above the active locals,
// and most instructions pop their operands and push their result. To cut the number of
// instructions, many can also name an operand directly: a local variable or a constant ("RK"
// operand), and a few store straight into a local.
//
// Layout of an instruction (64 bits): opcode in bits 0-7, A in bits 8-23 (16 bits), B in bits
// 24-43 and C in bits 44-63 (20 bits each). Jumps keep their signed offset in C. The two-operand
// comparisons keep their operands as two 18-bit RK fields X (bits 8-25) and Y (bits 26-43).
// An RK value below RK_CONSTANT is a local's slot, otherwise a constant's index + RK_CONSTANT.
#pragma once

#include <cstdint>

#include "src/Foreign/Lua/LuaObject.h"

namespace lua4 {

enum OpCode : uint8_t {
    // Calls and returns.
    OP_CALL,        // A B: call the function at slot A with the values above it; B results
    OP_RETURN,      // A: return the values from slot A to the top
    OP_RETURN1,     // B: return RK(B)
    // Stack.
    OP_PUSHNIL,     // A: push A nils
    OP_POP,         // A: pop A values
    OP_PUSHLOCAL,   // B: push local B
    OP_PUSHCONST,   // B: push constant B
    OP_PUSHUPVAL,   // B: push upvalue B
    OP_GETGLOBAL,   // B: push global named by constant B
    OP_SETGLOBAL,   // B: pop into global named by constant B
    OP_SETLOCAL,    // A: pop into local A
    OP_MOVE,        // A B: local A = RK(B)
    // Tables.
    OP_GETTABLE,    // t k -> t[k]
    OP_GETTABLE_S,  // C: t -> t[RK(C)]
    OP_GETTABLE_L,  // B C: push local B [RK(C)]
    OP_GETTABLE_LS, // B: k -> (local B)[k]
    OP_SELF,        // C: t -> t[K(C)] t
    OP_SELF_L,      // B C: push (local B)[K(C)], push local B
    OP_SETTABLE,    // A B: the table at top-A, its key at top-A+1, the value at top-1; pop B
    OP_SETTABLE_LRR,  // A B C: (local A)[RK(B)] = RK(C)
    OP_SETTABLE_LRS,  // A B: (local A)[RK(B)] = pop
    OP_SETTABLE_LSS,  // A: k v -> ; (local A)[k] = v
    OP_SETTABLE_SRR,  // B C: t -> ; t[RK(B)] = RK(C)
    OP_SETTABLE_SRS,  // B: t v -> ; t[RK(B)] = v
    OP_NEWTABLE,    // B: push a new table with size hint B
    OP_SETLIST,     // A B: store the A values above the table as items of batch B (A = 0xFFFF:
                    // every value up to the top); pop them
    OP_SETMAP,      // A: store the A key-value pairs above the table; pop them
    // Arithmetic: the plain forms pop two operands and push the result; _SR takes the left
    // operand from the top and the right one from RK(C); _RS the left from RK(B) and the right
    // from the top; _RR pushes RK(B) op RK(C); _RRL stores RK(B) op RK(C) into local A.
    // Each operation's forms follow its plain form in this order.
    // The _SSL, _SRL and _RSL forms store their result into local A and pop their stack operands.
    OP_ADD, OP_ADD_SR, OP_ADD_RS, OP_ADD_RR, OP_ADD_RRL, OP_ADD_SSL, OP_ADD_SRL, OP_ADD_RSL,
    OP_SUB, OP_SUB_SR, OP_SUB_RS, OP_SUB_RR, OP_SUB_RRL, OP_SUB_SSL, OP_SUB_SRL, OP_SUB_RSL,
    OP_MUL, OP_MUL_SR, OP_MUL_RS, OP_MUL_RR, OP_MUL_RRL, OP_MUL_SSL, OP_MUL_SRL, OP_MUL_RSL,
    OP_DIV, OP_DIV_SR, OP_DIV_RS, OP_DIV_RR, OP_DIV_RRL, OP_DIV_SSL, OP_DIV_SRL, OP_DIV_RSL,
    OP_POW,         // pops two, pushes the "pow" event's result
    OP_CONCAT,      // A: concatenate the top A values
    OP_MINUS,       // top = -top
    OP_NOT,         // top = not top (1 or nil)
    // Jumps (signed offset in C, from the next instruction).
    OP_JMP,
    OP_JMPT,        // pop; jump if not nil
    OP_JMPF,        // pop; jump if nil
    OP_JMPONT,      // jump keeping the top if it is not nil, else pop
    OP_JMPONF,      // jump keeping the top if it is nil, else pop
    OP_TESTT,       // B: jump if RK(B) is not nil
    OP_TESTF,       // B: jump if RK(B) is nil
    OP_PUSHNILJMP,  // push nil and skip the next instruction
    // Comparisons that jump when true: the plain forms pop both operands; _SR pops the left one
    // and reads the right one from RK(B) (A = 1: the two stand the other way round in the
    // source); _RR reads RK(X) and RK(Y).
    OP_JMPEQ, OP_JMPNE, OP_JMPLT, OP_JMPLE, OP_JMPGT, OP_JMPGE,
    OP_JMPEQ_SR, OP_JMPNE_SR, OP_JMPLT_SR, OP_JMPLE_SR, OP_JMPGT_SR, OP_JMPGE_SR,
    OP_JMPEQ_RR, OP_JMPNE_RR, OP_JMPLT_RR, OP_JMPLE_RR, OP_JMPGT_RR, OP_JMPGE_RR,
    // Loops (A: the slot of the loop's first hidden variable; C: jump offset).
    OP_FORPREP,
    OP_FORLOOP,
    OP_LFORPREP,
    OP_LFORLOOP,
    // Functions.
    OP_CLOSURE,     // B C: closure of prototype B with the C values on top as upvalues
    NUM_OPCODES
};

constexpr uint32_t MAXARG_A = 0xFFFF;
constexpr uint32_t MAXARG_BC = 0xFFFFF;
constexpr int32_t OFFSET_BIAS = 0x7FFFF;  // jump offsets: C = offset + OFFSET_BIAS
constexpr uint32_t RK_CONSTANT = 0x20000;  // first RK value that names a constant
constexpr uint32_t MAX_RK_CONSTANT = 0x1FFFF;
constexpr uint32_t MULTRET_ARG = MAXARG_BC;  // OP_CALL's B for "all results"
constexpr uint32_t SETLIST_TO_TOP = MAXARG_A;

constexpr int LFIELDS_PER_FLUSH = 62;  // list items stored per batch
constexpr int RFIELDS_PER_FLUSH = 31;  // keyed items stored per batch

inline OpCode GetOp(Instruction i) { return static_cast<OpCode>(i & 0xFF); }
inline uint32_t GetA(Instruction i) { return static_cast<uint32_t>((i >> 8) & 0xFFFF); }
inline uint32_t GetB(Instruction i) { return static_cast<uint32_t>((i >> 24) & 0xFFFFF); }
inline uint32_t GetC(Instruction i) { return static_cast<uint32_t>(i >> 44); }
inline int32_t GetSC(Instruction i) { return static_cast<int32_t>(GetC(i)) - OFFSET_BIAS; }
inline uint32_t GetX(Instruction i) { return static_cast<uint32_t>((i >> 8) & 0x3FFFF); }
inline uint32_t GetY(Instruction i) { return static_cast<uint32_t>((i >> 26) & 0x3FFFF); }

inline Instruction MakeABC(OpCode op, uint32_t a, uint32_t b, uint32_t c)
{
    return static_cast<Instruction>(op) | (static_cast<Instruction>(a) << 8) | (static_cast<Instruction>(b) << 24) |
           (static_cast<Instruction>(c) << 44);
}
inline Instruction MakeXYC(OpCode op, uint32_t x, uint32_t y, uint32_t c)
{
    return static_cast<Instruction>(op) | (static_cast<Instruction>(x) << 8) | (static_cast<Instruction>(y) << 26) |
           (static_cast<Instruction>(c) << 44);
}
inline Instruction SetC(Instruction i, uint32_t c)
{
    return (i & ((Instruction(1) << 44) - 1)) | (static_cast<Instruction>(c) << 44);
}
inline Instruction SetOp(Instruction i, OpCode op) { return (i & ~Instruction(0xFF)) | op; }
inline Instruction SetA(Instruction i, uint32_t a)
{
    return (i & ~(Instruction(0xFFFF) << 8)) | (static_cast<Instruction>(a) << 8);
}

inline bool IsRKConstant(uint32_t rk) { return rk >= RK_CONSTANT; }

}  // namespace lua4
