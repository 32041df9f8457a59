// One recorded renderer call of a state block: the operation, its call form and its stored
// arguments; and the operand records through which the parser hands a command's operands over.
//
// A command's 64-byte argument area is read as sixteen 32-bit words or as bytes, as its call form
// says. The call goes through a thunk typed for the operation that the keyword names: the thunk
// casts the kept function back to that operation's own type, so no operation is ever called
// through a pointer of another type. Commands are built, written and run on the rendering thread.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "legacy/Source/Render/Objects/StateBlock/StateBlockTypes.h"

struct rndTable;
class StateCommand;
class StateCommandBlock;

// Calls a command's operation with its stored arguments.
typedef void (*StateCallThunk)(const StateCommand& command);

// One command operand as the parser hands it over; made per operand, deleted by addCommand.
struct StateParserVariable {
    // A parameter reference's text ("$" included), else null. Owned (new[]).
    char* name = nullptr;
    // A literal's integer value, or for a reference the type that the position expects.
    int32_t value = -1;
    float number = -1.0f;
    bool flag = false;
    float colour[4] = {0, 0, 0, 0};
    float vector[4] = {0, 0, 0, 0};
    float matrix[16] = {};
    // A texture reference number (stateTextureRef).
    uint32_t texture = 0;
    // The byte offset in the command's argument area that this operand filled; set by the command.
    uint32_t target = 0;

    ~StateParserVariable() { delete[] name; }
};

class StateCommand {
public:
    static constexpr uint32_t kArgBytes = 64;

    // Stores the operands as the call form `id` lays them out and sets each operand's target.
    StateCommand(StateCommandBlock* owner, StateFuncID id, StateFunc func, StateCallThunk thunk,
                 const std::vector<StateParserVariable*>& operands);
    // A command of an inverse block: no owner, the given argument bytes.
    StateCommand(StateFuncID id, StateFunc func, StateCallThunk thunk, const unsigned char (&args)[kArgBytes]);

    StateCommandBlock* owner() const { return m_owner; }
    StateFuncID id() const { return m_id; }
    StateFunc func() const { return m_func; }
    StateCallThunk thunk() const { return m_thunk; }

    unsigned char* args() { return m_args; }
    const unsigned char* args() const { return m_args; }
    uint32_t word(uint32_t index) const
    {
        uint32_t w;
        std::memcpy(&w, m_args + 4 * index, 4);
        return w;
    }
    void setWord(uint32_t index, uint32_t w) { std::memcpy(m_args + 4 * index, &w, 4); }
    float floatAt(uint32_t offset) const
    {
        float f;
        std::memcpy(&f, m_args + offset, 4);
        return f;
    }

private:
    StateCommandBlock* m_owner = nullptr;
    StateFuncID m_id;
    StateFunc m_func = nullptr;
    StateCallThunk m_thunk = nullptr;
    unsigned char m_args[kArgBytes] = {};
};

// Makes the call of the command's form. The table is not used: the command's own function is.
// A texture command (forms 25 and 28) binds its texture object, and does nothing without one.
void executeCommand(rndTable* table, const StateCommand* command);
