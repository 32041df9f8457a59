/*
 * Keeps the parameter values of a compound block in small typed tables and pairs each table with a
 * block and a pass mask. Rows are appended by name, then found by the key made from that name, and
 * their values are copied in as raw bytes sized by type. Each successful texture write rebuilds
 * one checksum over the texture rows. A block instance builds its table from the block's variables
 * and owns it, while the block itself is only pointed to.
 */
#include "legacy/Source/Render/Objects/StateBlock/StateVariableInstance.h"

#include <cstring>

#include "Source/Engine/FixedSizeObjAllocator.h"
#include "Source/FileIO/CRC.h"
#include "Source/Mathlib/vector4.h"
#include "legacy/Source/Render/Objects/StateBlock/StateBlockManager.h"
#include "legacy/Source/Render/Objects/StateBlock/StateCommandBlock.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

using Pool = FixedSizeObjAllocator<StateVariableInstance, 1000>;

Pool& InstancePool() { return ClassPool<StateVariableInstance, 1000>("StateVariableInstance"); }

// The first block is taken while the program starts: a slot taken and given back.
const bool s_poolReady = [] {
    Pool& pool = InstancePool();
    pool.release(pool.allocate());
    return true;
}();

} // namespace

void* StateVariableInstance::operator new(size_t size) { return TakeSlot<StateVariableInstance>(InstancePool(), size); }

void StateVariableInstance::operator delete(void* slot, size_t size)
{
    GiveSlot<StateVariableInstance>(InstancePool(), slot, size);
}

uint32_t StateVariableInstance::poolInUse() { return InstancePool().inUse(); }

StateVariableInstance::StateVariableInstance(const StateVariableInstance& other) : m_count(other.m_count)
{
    // Only the rows in use are copied, each up to its type's size; the remaining bytes keep the
    // zeros of their initialiser.
    for (uint32_t row = 0; row < m_count; ++row) {
        const Var& from = other.m_vars[row];
        Var& to = m_vars[row];
        to.key = from.key;
        to.type = from.type;
        to.index = from.index;
        std::memcpy(to.data, from.data, stateVarSize[from.type]);
    }
    // The texture bytes are identical, so the checksum is carried over without recomputing it.
    m_textureCRC = other.m_textureCRC;
}

int StateVariableInstance::addVariable(const char* name, StateVarType type)
{
    const uint32_t key = stateVariableKey(name);
    // Duplicates are judged by key, not by spelling, and are refused without a report.
    if (findVariable(key) >= 0)
        return -1;
    if (m_count >= kMaxVars) {
        dbFatalfAux("State values: parameter '%s' is refused, a table holds at most %u", name, kMaxVars);
        return -1;
    }
    Var& row = m_vars[m_count];
    row.key = key;
    // A type outside the enumeration becomes a matrix, because the type later indexes
    // stateVarSize.
    row.type = type < StateVarTypeCount ? type : StateVarMatrix;
    row.index = m_count;
    // Returns the position before the increment: the first row gives 0, the 24th gives 23, and the
    // next call is refused above.
    return static_cast<int>(m_count++);
}

int StateVariableInstance::findVariable(unsigned long key) const
{
    for (uint32_t row = 0; row < m_count; ++row)
        if (m_vars[row].key == key)
            return static_cast<int>(row);
    return -1;
}

int StateVariableInstance::findVariable(const char* name) const { return findVariable(stateVariableKey(name)); }

bool StateVariableInstance::setVariableData(unsigned long row, const void* data)
{
    if (row >= m_count || data == nullptr)
        return false;
    Var& var = m_vars[row];
    // The caller's data must hold at least the size of the row's type; no length is passed to
    // check it.
    std::memcpy(var.data, data, stateVarSize[var.type]);
    if (var.type == StateVarTexture)
        updateTextureCRC();
    return true;
}

bool StateVariableInstance::setVariable(const char* name, const void* data)
{
    const int row = findVariable(name);
    // The sign is tested before the cast, so a missing name never becomes a huge row number.
    return row >= 0 && setVariableData(static_cast<unsigned long>(row), data);
}

bool StateVariableInstance::setVariable(unsigned long key, const Texture* texture)
{
    const int row = findVariable(key);
    if (row < 0 || m_vars[row].type != StateVarTexture)
        return false;
    // The row stores a four-byte reference, not the pointer itself.
    const uint32_t ref = stateTextureRef(texture);
    std::memcpy(m_vars[row].data, &ref, 4);
    updateTextureCRC();
    return true;
}

bool StateVariableInstance::setVariable(unsigned long key, const vector4& value)
{
    const int row = findVariable(key);
    // Vectors and colours share the same layout of four floats, x to w.
    if (row < 0 || (m_vars[row].type != StateVarVector && m_vars[row].type != StateVarColour))
        return false;
    const float four[4] = {value.x, value.y, value.z, value.w};
    std::memcpy(m_vars[row].data, four, sizeof four);
    return true;
}

bool StateVariableInstance::getVariable(unsigned long key, const Texture*& texture) const
{
    const int row = findVariable(key);
    // On failure the caller's texture pointer is left untouched.
    if (row < 0 || m_vars[row].type != StateVarTexture)
        return false;
    uint32_t ref;
    std::memcpy(&ref, m_vars[row].data, 4);
    texture = stateTextureFromRef(ref);
    return true;
}

void StateVariableInstance::updateTextureCRC()
{
    // Starts afresh on each call and feeds references in row order, so the same textures in other
    // rows generally give another value. Until the first texture write the checksum stays 0.
    CRC crc;
    for (uint32_t row = 0; row < m_count; ++row)
        if (m_vars[row].type == StateVarTexture)
            crc.AddValues(m_vars[row].data, 4);
    m_textureCRC = crc.GetValue();
}

// ---- Compound block instances ----------------------------------------------------------------------

CompoundStateBlockInstance::CompoundStateBlockInstance(CompoundStateBlock* block)
    : m_block(block), m_values(nullptr), m_activePasses(block != nullptr ? block->getActivePasses() : 0)
{
    try {
        m_values = new StateVariableInstance();
    } catch (const std::bad_alloc&) {
        // The instance stays usable without a table: m_values is still null from the initialiser
        // list.
        dbFatalfAux("State values of '%s': no room for a value table", block != nullptr ? block->getName().c_str() : "");
        return;
    }
    if (block == nullptr)
        return;
    // Appending in the block's order makes row n match variable n, as long as no key repeats.
    for (const StateVariable* variable : block->variables())
        m_values->addVariable(variable->name.c_str(), variable->type);
}

CompoundStateBlockInstance::CompoundStateBlockInstance(const CompoundStateBlockInstance& other)
    : m_block(other.m_block), m_values(nullptr), m_activePasses(other.m_activePasses)
{
    if (other.m_values == nullptr)
        return;
    try {
        // The copy gets its own table, so later changes to one instance do not reach the other.
        m_values = new StateVariableInstance(*other.m_values);
    } catch (const std::bad_alloc&) {
        dbFatalfAux("State values of '%s': no room for a value table",
                    m_block != nullptr ? m_block->getName().c_str() : "");
    }
}

CompoundStateBlockInstance::~CompoundStateBlockInstance() { delete m_values; }

void CompoundStateBlockInstance::setBlockActive(uint32_t pass, bool active)
{
    // Shifting a 32-bit value by 32 or more is undefined, so such passes are ignored.
    if (pass >= 32)
        return;
    if (active)
        m_activePasses |= 1u << pass;
    else
        m_activePasses &= ~(1u << pass);
}
