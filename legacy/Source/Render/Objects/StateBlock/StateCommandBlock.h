// Command blocks and compound blocks. A StateCommandBlock is a named list of recorded commands
// with named parameters whose values are written straight into the argument bytes of the commands
// that use them. A CompoundStateBlock stacks command blocks as rendering passes, keeps one inverse
// block per pass, and merges the parameters of all passes by name.
//
// Ownership: a command block owns its commands and variables; command blocks are shared (the
// parser's lists, the passes of compound blocks, a simple-block load) and die with their last
// reference; a compound block owns its merged variables and is owned by the state block manager.
// A binding is (command, byte offset) into a command that lives as long as the compound block
// whose variable holds it. Everything here runs on the rendering thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "legacy/Source/Render/Objects/StateBlock/StateCommand.h"

struct rndTable;
class StateVariableInstance;
struct StateVariableInstanceVar;

class StateVariable {
public:
    struct CommandData {
        StateCommand* command;
        uint32_t offset;
        unsigned char* target() const { return command->args() + offset; }
    };

    StateVariable(const char* name, StateVarType type);

    StateVarType type;
    std::string name;
    uint32_t key;
    std::vector<CommandData> bindings;
};

// Chooses which commands run.
class ExecuteFilter {
public:
    virtual ~ExecuteFilter() = default;
    virtual bool TestCommand(const StateCommand* command) = 0;
};

// Chooses which values are written and which bound commands run.
class ExecuteVarFilter {
public:
    virtual ~ExecuteVarFilter() = default;
    virtual bool TestVariable(const StateVariableInstanceVar& value) = 0;
    virtual bool TestCommand(const StateCommand* command) = 0;
};

class StateCommandBlock {
public:
    StateCommandBlock();
    ~StateCommandBlock();
    StateCommandBlock(const StateCommandBlock&) = delete;
    StateCommandBlock& operator=(const StateCommandBlock&) = delete;

    void setName(const char* name);
    const std::string& getName() const { return m_name; }
    uint32_t getNameKey() const { return m_nameKey; }
    void setTable(rndTable* table) { m_table = table; }
    rndTable* getTable() const { return m_table; }

    // Appends a variable; a name declared twice gives two variables.
    StateVariable* addVariable(const char* name, StateVarType type);
    // The first variable of that name, ASCII case ignored, or null.
    StateVariable* findVariable(const char* name) const;
    // Builds the command, binds its parameter references (declaring each unknown one by its first
    // use), deletes the operand records and empties the list.
    StateCommand* addCommand(StateFuncID id, StateFunc func, StateCallThunk thunk,
                             std::vector<StateParserVariable*>& operands);
    // A command built elsewhere (an inverse block's), now owned by this block.
    void appendCommand(StateCommand* command) { m_commands.push_back(command); }

    // Runs the commands in order, each one the filter accepts (all without a filter).
    void execute(ExecuteFilter* filter = nullptr) const;
    // Every bound, non-null texture argument becomes the white 1 × 1 texture.
    void resetVariables();

    const std::vector<StateCommand*>& commands() const { return m_commands; }
    std::vector<StateCommand*>& commands() { return m_commands; }
    const std::vector<StateVariable*>& variables() const { return m_variables; }

private:
    rndTable* m_table = nullptr;
    std::vector<StateCommand*> m_commands;
    std::vector<StateVariable*> m_variables;
    std::string m_name;
    uint32_t m_nameKey = 0;
};

class CompoundStateBlock {
public:
    static constexpr int kMaxPasses = 32;

    CompoundStateBlock();
    ~CompoundStateBlock();
    CompoundStateBlock(const CompoundStateBlock&) = delete;
    CompoundStateBlock& operator=(const CompoundStateBlock&) = delete;

    void setName(const char* name);
    const std::string& getName() const { return m_name; }
    uint32_t getNameKey() const { return m_nameKey; }
    void setTable(rndTable* table) { m_table = table; }
    rndTable* getTable() const { return m_table; }

    // Appends a pass and merges its variables; a 33rd pass is refused with a report (false).
    bool appendStateBlock(std::shared_ptr<StateCommandBlock> block, bool active);
    void appendInverseBlock(std::shared_ptr<StateCommandBlock> block) { m_inverseBlocks.push_back(std::move(block)); }

    // Answered by the manager's override block while one is set (and is not this block).
    int getNumBlocks() const;
    std::shared_ptr<StateCommandBlock> getBlock(int i) const;
    std::shared_ptr<StateCommandBlock> getInvBlock(int i) const;

    // This block's own passes, never redirected (the manager builds inverses and resets from them).
    int getNumBlocksOwn() const { return static_cast<int>(m_blocks.size()); }
    std::shared_ptr<StateCommandBlock> getOwnBlock(int i) const { return m_blocks[size_t(i)]; }

    bool isPassActive(int i) const { return i >= 0 && i < kMaxPasses && (m_activePasses >> i & 1u) != 0; }
    uint32_t getActivePasses() const { return m_activePasses; }

    int findVariableIndex(const char* name) const;
    // Writes a value into every binding of variable `index`; false for a null entry.
    bool setVariable(int index, const void* data);
    void setVariables(const StateVariableInstance& values);
    // Writes each value the filter accepts and runs at once each bound command it accepts.
    void executeVariables(const StateVariableInstance& values, ExecuteVarFilter* filter = nullptr);
    const std::vector<StateVariable*>& variables() const { return m_variables; }

    void setStaticVariables(std::vector<std::string> names) { m_staticVariables = std::move(names); }
    bool findStaticVariable(const char* name, unsigned long& index) const;
    const char* getStaticVariable(unsigned long index) const { return m_staticVariables[index].c_str(); }
    const std::vector<std::string>& staticVariables() const { return m_staticVariables; }

private:
    const CompoundStateBlock& answering() const;

    rndTable* m_table = nullptr;
    std::string m_name;
    uint32_t m_nameKey = 0;
    std::vector<std::shared_ptr<StateCommandBlock>> m_blocks;
    std::vector<std::shared_ptr<StateCommandBlock>> m_inverseBlocks;
    uint32_t m_activePasses = 0;
    std::vector<StateVariable*> m_variables;
    std::vector<std::string> m_staticVariables;
};
