/*
 * Keeps recorded render commands in blocks and changes their arguments in place, so a value
 * written once is seen by later runs. addCommand stores, for each operand given by name, a binding
 * of command and byte offset; appendStateBlock copies those bindings into variables merged by name
 * over the passes, and setVariable writes through them. The bindings point into commands owned by
 * the command blocks, so a compound block holds its passes by shared pointer while its merged
 * variables exist. Value rows address merged variables by index, which is their order of first
 * appearance over the passes.
 */
#include "legacy/Source/Render/Objects/StateBlock/StateCommandBlock.h"

#include <cstring>

#include "Source/Render/Objects/MiscTextureManager.h"
#include "Source/Util/StringUtil.h"
#include "legacy/Source/Render/Objects/StateBlock/StateBlockManager.h"
#include "legacy/Source/Render/Objects/StateBlock/StateVariableInstance.h"
#include "src/Shared/Cross/Debug/Debug.h"

// The key is derived from the name once, here; code that changes name later has to renew key as
// well.
StateVariable::StateVariable(const char* name_, StateVarType type_) : type(type_), name(name_), key(stateVariableKey(name_))
{
}

// ---- Command blocks ------------------------------------------------------------------------------

StateCommandBlock::StateCommandBlock() : m_nameKey(stateVariableKey("")) {}

StateCommandBlock::~StateCommandBlock()
{
    // Bindings are plain pairs that do not own their command, so the commands can go before the
    // variables that point at them and nothing is deleted twice.
    for (StateCommand* command : m_commands)
        delete command;
    for (StateVariable* variable : m_variables)
        delete variable;
}

void StateCommandBlock::setName(const char* name)
{
    // Null is stored as the empty name, and the key is taken from the stored copy, so name and key
    // cannot drift apart.
    m_name = name != nullptr ? name : "";
    m_nameKey = stateVariableKey(m_name.c_str());
}

StateVariable* StateCommandBlock::addVariable(const char* name, StateVarType type)
{
    m_variables.push_back(new StateVariable(name, type));
    return m_variables.back();
}

StateVariable* StateCommandBlock::findVariable(const char* name) const
{
    for (StateVariable* variable : m_variables)
        if (strimatch(variable->name.c_str(), name))
            return variable;
    return nullptr;
}

StateCommand* StateCommandBlock::addCommand(StateFuncID id, StateFunc func, StateCallThunk thunk,
                                            std::vector<StateParserVariable*>& operands)
{
    // The command must exist before the loop below: each binding stores its pointer, and
    // operand->target is read only after the constructor has been given the operands.
    StateCommand* command = new StateCommand(this, id, func, thunk, operands);
    m_commands.push_back(command);
    for (StateParserVariable* operand : operands) {
        // A literal operand has no name and needs no binding.
        if (operand->name == nullptr)
            continue;
        StateVariable* variable = findVariable(operand->name);
        // For a named operand, value holds the type its position expects, put there by the
        // parser's operand(), and not a value. A variable that is already known keeps its declared
        // type.
        if (variable == nullptr)
            variable = addVariable(operand->name, static_cast<StateVarType>(operand->value));
        // One binding is added per use, so a variable used twice in one command gets two bindings
        // with different offsets.
        variable->bindings.push_back(StateVariable::CommandData{command, operand->target});
    }
    // The records go last because the loop above still reads their names and targets. Clearing the
    // list matters too: it is the parser's own m_operands, whose leftovers the parser deletes in
    // its destructor.
    for (StateParserVariable* operand : operands)
        delete operand;
    operands.clear();
    return command;
}

void StateCommandBlock::execute(ExecuteFilter* filter) const
{
    for (const StateCommand* command : m_commands)
        if (filter == nullptr || filter->TestCommand(command))
            executeCommand(m_table, command);
}

void StateCommandBlock::resetVariables()
{
    MiscTextureManager* misc = MiscTextureManager::m_instance;
    // Fetched once for all bindings; without a texture manager it is the reference stateTextureRef
    // gives for null.
    const uint32_t white = stateTextureRef(misc != nullptr ? misc->getGeneratedTexture(GeneratedTextures(2)) : nullptr);
    for (StateVariable* variable : m_variables) {
        if (variable->type != StateVarTexture)
            continue;
        for (const StateVariable::CommandData& binding : variable->bindings) {
            uint32_t ref;
            // The target is a place in raw argument bytes, so memcpy is used instead of a cast
            // pointer. A zero reference is left as it is, so an argument without a texture stays
            // without one.
            std::memcpy(&ref, binding.target(), 4);
            if (ref != 0)
                std::memcpy(binding.target(), &white, 4);
        }
    }
}

// ---- Compound blocks -----------------------------------------------------------------------------

CompoundStateBlock::CompoundStateBlock() : m_nameKey(stateVariableKey("")) {}

CompoundStateBlock::~CompoundStateBlock()
{
    m_blocks.clear();
    m_inverseBlocks.clear();
    // The merged variables are this block's own objects; the passes keep and delete theirs.
    for (StateVariable* variable : m_variables)
        delete variable;
}

void CompoundStateBlock::setName(const char* name)
{
    m_name = name != nullptr ? name : "";
    m_nameKey = stateVariableKey(m_name.c_str());
}

bool CompoundStateBlock::appendStateBlock(std::shared_ptr<StateCommandBlock> block, bool active)
{
    // The count before the push is both the new pass's index and its bit: with three passes
    // present the new one is pass 3 and uses 1u << 3, which is 8. The limit keeps the shift inside
    // the 32-bit mask, and refusing here leaves the block unchanged.
    const size_t pass = m_blocks.size();
    if (pass >= size_t(kMaxPasses)) {
        dbFatalfAux("Compound state block '%s': pass '%s' is refused, a block holds at most %d passes",
                    m_name.c_str(), block != nullptr ? block->getName().c_str() : "", kMaxPasses);
        return false;
    }
    if (active)
        m_activePasses |= 1u << pass;
    else
        m_activePasses &= ~(1u << pass);
    m_blocks.push_back(block);
    for (const StateVariable* variable : block->variables()) {
        const int index = findVariableIndex(variable->name.c_str());
        StateVariable* merged;
        // The first pass to use a name fixes its spelling, type, key and index; later passes add
        // only bindings. If pass 0 has $a with two bindings and pass 1 has $A with one, the result
        // is one variable with three.
        if (index < 0) {
            merged = new StateVariable(variable->name.c_str(), variable->type);
            merged->key = variable->key;
            m_variables.push_back(merged);
        } else {
            merged = m_variables[size_t(index)];
        }
        // This copies the bindings as they stand now, so a command added to the pass afterwards is
        // not reached through the merged variable.
        merged->bindings.insert(merged->bindings.end(), variable->bindings.begin(), variable->bindings.end());
    }
    return true;
}

const CompoundStateBlock& CompoundStateBlock::answering() const
{
    // The override is looked up afresh on each call, so a pass index obtained before the override
    // changes may not fit the block that answers afterwards.
    const StateBlockManager* manager = StateBlockManager::i();
    const CompoundStateBlock* override = manager != nullptr ? manager->getOverrideBlock() : nullptr;
    return override != nullptr && override != this ? *override : *this;
}

int CompoundStateBlock::getNumBlocks() const { return static_cast<int>(answering().m_blocks.size()); }

// The index is used as given; the caller keeps it from 0 to getNumBlocks() - 1.
std::shared_ptr<StateCommandBlock> CompoundStateBlock::getBlock(int i) const { return answering().m_blocks[size_t(i)]; }

std::shared_ptr<StateCommandBlock> CompoundStateBlock::getInvBlock(int i) const
{
    return answering().m_inverseBlocks[size_t(i)];
}

int CompoundStateBlock::findVariableIndex(const char* name) const
{
    for (size_t i = 0; i < m_variables.size(); ++i)
        if (strimatch(m_variables[i]->name.c_str(), name))
            return static_cast<int>(i);
    return -1;
}

bool CompoundStateBlock::setVariable(int index, const void* data)
{
    if (index < 0 || size_t(index) >= m_variables.size() || m_variables[size_t(index)] == nullptr)
        return false;
    const StateVariable& variable = *m_variables[size_t(index)];
    // The data must hold at least stateVarSize bytes for the variable's type. A variable without
    // bindings still gives true.
    for (const StateVariable::CommandData& binding : variable.bindings)
        std::memcpy(binding.target(), data, stateVarSize[variable.type]);
    return true;
}

void CompoundStateBlock::setVariables(const StateVariableInstance& values)
{
    for (uint32_t row = 0; row < values.getCount(); ++row) {
        const StateVariableInstance::Var& value = values.getVar(row);
        // The result is dropped, so a row whose index matches no variable is passed over and the
        // rest still apply.
        setVariable(static_cast<int>(value.index), value.data);
    }
}

void CompoundStateBlock::executeVariables(const StateVariableInstance& values, ExecuteVarFilter* filter)
{
    for (uint32_t row = 0; row < values.getCount(); ++row) {
        const StateVariableInstance::Var& value = values.getVar(row);
        if (filter != nullptr && !filter->TestVariable(value))
            continue;
        if (value.index >= m_variables.size() || m_variables[value.index] == nullptr)
            continue;
        const StateVariable& variable = *m_variables[value.index];
        // Writing and running alternate per binding, so a command bound to two variables runs once
        // for each accepted value, the first time with its old second argument. A command the
        // filter rejects is not written either. The written values stay after the call.
        for (const StateVariable::CommandData& binding : variable.bindings) {
            if (filter != nullptr && !filter->TestCommand(binding.command))
                continue;
            std::memcpy(binding.target(), value.data, stateVarSize[variable.type]);
            executeCommand(m_table, binding.command);
        }
    }
}

bool CompoundStateBlock::findStaticVariable(const char* name, unsigned long& index) const
{
    for (size_t i = 0; i < m_staticVariables.size(); ++i) {
        if (strimatch(m_staticVariables[i].c_str(), name)) {
            index = static_cast<unsigned long>(i);
            return true;
        }
    }
    // On a miss index is one past the last name, so it must not be passed to getStaticVariable.
    index = static_cast<unsigned long>(m_staticVariables.size());
    return false;
}
