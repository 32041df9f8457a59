// A native function bound to a global name of a LuaConfig state, and the counted handle that
// keeps it there.
//
// A binding knows its state, its Lua name, a usage text and the function it calls; the family of
// templates in LuaBinding.h generates the bindings of each signature. The handle Obj registers a
// binding as a C closure under its name; when the last handle goes, the global is cleared and the
// binding deleted. A binding must be released before its state is destroyed (the state's
// destructor deregisters its libraries, which release theirs).
//
// The closure reaches its binding through a small cell that outlives it: a script that kept the
// function in a variable of its own and calls it after the binding went gets a Lua error, never a
// call into freed memory.
#pragma once

#include <cstdint>
#include <string>

#include "src/Foreign/Lua/lua.h"

class LuaConfig;

namespace LuaBinding {

class ObjInternalBase {
public:
    // The name and usage text are kept, not copied: they must outlive the binding.
    ObjInternalBase(LuaConfig* state, const char* name, const char* usage);
    virtual ~ObjInternalBase();
    ObjInternalBase(const ObjInternalBase&) = delete;
    ObjInternalBase& operator=(const ObjInternalBase&) = delete;

    // Converts the call's arguments, calls the function, pushes its result: the number of
    // results.
    virtual int Dispatch(lua_State* L) = 0;

    const char* GetFunctionUsage() const { return m_usage; }
    const char* GetName() const { return m_name; }
    LuaConfig* GetConfig() const { return m_state; }
    // Raises "[name]: invalid number of arguments" unless the stack holds exactly `count` values.
    void CheckArgs(lua_State* L, uint32_t count) const;

    struct Cell;

private:
    friend class Obj;

    const char* m_name;
    const char* m_usage;
    LuaConfig* m_state;
    uint32_t m_refCount = 1;
    Cell* m_cell = nullptr;
};

class Obj {
public:
    Obj() = default;
    // Takes over `binding` (with its count of 1) and registers it in its state.
    explicit Obj(ObjInternalBase* binding);
    Obj(const Obj& other);
    Obj& operator=(const Obj& other);
    ~Obj();

    void Reset();
    ObjInternalBase* Get() const { return m_binding; }

    // The C function of every bound name: its one upvalue leads to the binding.
    static int Dispatcher(lua_State* L);

private:
    ObjInternalBase* m_binding = nullptr;
};

}  // namespace LuaBinding
