#include "src/Shared/Cross/LuaConfig/LuaBindingObj.h"

#include <string>

#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace LuaBinding {

// What the closure holds. The binding and the Lua state share it: whichever lets go last (the
// binding when it is deleted, the collector when the closure's upvalue dies) deletes it.
struct ObjInternalBase::Cell {
    ObjInternalBase* binding;
    std::string name;
    bool collected = false;
};

namespace {

// The tag of the cells' userdata in a state, with the "gc" method that lets go of a cell.
const char kCellTag[] = "LuaBinding::Obj";

int CollectCell(lua_State* L)
{
    auto* cell = static_cast<ObjInternalBase::Cell*>(lua_touserdata(L, 1));
    if (cell == nullptr)
        return 0;
    if (cell->binding == nullptr)
        delete cell;
    else
        cell->collected = true;
    return 0;
}

int CellTag(LuaConfig& state)
{
    lua_State* L = state.GetState();
    const int tag = state.AddTag(kCellTag, nullptr, nullptr);
    if (tag == 0)
        return 0;
    lua_gettagmethod(L, tag, "gc");
    const bool hasMethod = lua_isfunction(L, -1);
    lua_pop(L, 1);
    if (!hasMethod) {
        lua_pushcfunction(L, CollectCell);
        lua_settagmethod(L, tag, "gc");
    }
    return tag;
}

}  // namespace

ObjInternalBase::ObjInternalBase(LuaConfig* state, const char* name, const char* usage)
    : m_name(name != nullptr ? name : ""), m_usage(usage != nullptr ? usage : ""), m_state(state)
{
}

ObjInternalBase::~ObjInternalBase()
{
    if (m_cell == nullptr)
        return;
    if (m_cell->collected)
        delete m_cell;
    else
        m_cell->binding = nullptr;
}

void ObjInternalBase::CheckArgs(lua_State* L, uint32_t count) const
{
    if (lua_gettop(L) == static_cast<int>(count))
        return;
    const std::string message = "[" + std::string(m_name) + "]: invalid number of arguments\n";
    lua_error(L, message.c_str());
}

Obj::Obj(ObjInternalBase* binding) : m_binding(binding)
{
    if (m_binding == nullptr || m_binding->m_state == nullptr)
        return;
    LuaConfig& state = *m_binding->m_state;
    const int tag = CellTag(state);
    if (tag == 0)
        return;  // the state lost its tag table: the name stays unbound
    m_binding->m_cell = new ObjInternalBase::Cell{m_binding, m_binding->m_name};
    lua_State* L = state.GetState();
    lua_pushusertag(L, m_binding->m_cell, tag);
    lua_pushcclosure(L, Dispatcher, 1);
    state.RegisterPushedValue(m_binding->m_name);
}

Obj::Obj(const Obj& other) : m_binding(other.m_binding)
{
    if (m_binding != nullptr)
        ++m_binding->m_refCount;
}

Obj& Obj::operator=(const Obj& other)
{
    if (m_binding == other.m_binding)
        return *this;
    Reset();
    m_binding = other.m_binding;
    if (m_binding != nullptr)
        ++m_binding->m_refCount;
    return *this;
}

Obj::~Obj() { Reset(); }

void Obj::Reset()
{
    ObjInternalBase* binding = m_binding;
    m_binding = nullptr;
    if (binding == nullptr || --binding->m_refCount != 0)
        return;
    if (binding->m_state != nullptr && binding->m_cell != nullptr)
        binding->m_state->ClearFunction(binding->m_name);
    delete binding;
}

int Obj::Dispatcher(lua_State* L)
{
    // Lua passes a closure's upvalues after the call's arguments.
    auto* cell = static_cast<ObjInternalBase::Cell*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    if (cell == nullptr)
        lua_error(L, "bound function without its binding");
    if (cell->binding == nullptr) {
        const std::string message = "[" + cell->name + "]: the function is no longer bound\n";
        lua_error(L, message.c_str());
    }
    return cell->binding->Dispatch(L);
}

}  // namespace LuaBinding
