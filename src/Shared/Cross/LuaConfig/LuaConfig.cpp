/*
 * Wraps one Lua state and gives native code typed access to its tables, functions, tags, libraries
 * and saved text. Field methods work on the current table, the value on top of the Lua stack: the
 * caller pushes tables, reads or writes fields by name and pops them again, so an unpaired push or
 * pop shifts what later calls see. Getters put the stack back at its height. Callbacks that get a
 * bare lua_State find their LuaConfig again through GetConfigSelf. The destructor lets libraries
 * release their bindings before it closes the state.
 */
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <new>

#include "Source/FileIO/ByteStream.h"
#include "Source/FileIO/FilePath.h"
#include "src/Foreign/Lua/lauxlib.h"
#include "src/Foreign/Lua/lualib.h"
#include "src/Shared/Cross/Assist/StlExSmallVector.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaAccess.h"
#include "src/Shared/Cross/LuaConfig/LuaConfigData.h"
#include "src/Shared/Cross/LuaConfig/LuaConfigSave.h"
#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

bool allow_doFilePath = true;

namespace {

const char kNameKey[] = "_LuaConfigName";
const char kAlertCallbackKey[] = "_ALERTCB";
// Longest text RunString looks at when it may call a function by name.
constexpr size_t kRunStringMax = 2047;

bool StartsWithDigit(const char* name) { return name[0] >= '0' && name[0] <= '9'; }

// Raw read of a global, pushed.
void RawGlobal(lua_State* L, const char* name)
{
    lua_getglobals(L);
    lua_pushstring(L, name);
    lua_rawget(L, -2);
    lua_remove(L, -2);
}

// Restores the stack height on every way out of a scope.
class StackGuard {
public:
    explicit StackGuard(lua_State* L) : m_L(L), m_top(lua_gettop(L)) {}
    ~StackGuard() { lua_settop(m_L, m_top); }
    StackGuard(const StackGuard&) = delete;
    StackGuard& operator=(const StackGuard&) = delete;

private:
    lua_State* m_L;
    int m_top;
};

// The key on top of the stack as text (a number key in its decimal form), or false for a key of
// any other kind.
bool KeyText(lua_State* L, std::string& out)
{
    const int type = lua_type(L, -1);
    if (type != LUA_TSTRING && type != LUA_TNUMBER)
        return false;
    lua_pushvalue(L, -1);  // converting a number in place would upset the walk
    out.assign(lua_tostring(L, -1), lua_strlen(L, -1));
    lua_pop(L, 1);
    return true;
}

// ----- tagged C variables -----
// Each method is a closure whose one upvalue (the last value on the stack) is the tag it serves;
// the global's value must be a userdata of that tag. A script can give that tag to a table, or
// call the method itself, so both are checked before the pointer is used.

void* TaggedPointer(lua_State* L, int index)
{
    // The upvalue follows the call's arguments, so the tag is on top whether the method got two
    // arguments (a read) or three (an assignment).
    const int tag = static_cast<int>(lua_tonumber(L, lua_gettop(L)));
    if (lua_type(L, index) != LUA_TUSERDATA || lua_tag(L, index) != tag || lua_touserdata(L, index) == nullptr)
        lua_error(L, "tagged variable expected");
    return lua_touserdata(L, index);
}

// A number from Lua stored into the C variable, and the variable's value as a number.
template <class T>
T FromLua(double value);
template <>
int FromLua<int>(double value) { return LuaAccess::ToInt32(value); }
template <>
uint32_t FromLua<uint32_t>(double value) { return LuaAccess::ToUInt32(value); }
template <>
float FromLua<float>(double value) { return static_cast<float>(value); }
template <>
bool FromLua<bool>(double value) { return value != 0; }

// Serves a read of the global: index 1 is the name, index 2 the userdata holding the variable's
// address. The value goes back as a number, so a true bool reads as 1.
template <class T>
int GetTagged(lua_State* L)
{
    const T value = *static_cast<T*>(TaggedPointer(L, 2));
    lua_pushnumber(L, static_cast<double>(value));
    return 1;
}

// Serves an assignment to the global: the arguments are name, current value and new value. The
// global keeps its userdata and only the C variable changes, so for an int variable n the script
// line n = 3.7 stores 3.
template <class T>
int SetTagged(lua_State* L)
{
    // A failed check raises a Lua error before the store, so the variable keeps its value.
    T* variable = static_cast<T*>(TaggedPointer(L, 2));
    *variable = FromLua<T>(luaL_check_number(L, 3));
    return 0;
}

const lua_CFunction getglobal_int = GetTagged<int>;
const lua_CFunction setglobal_int = SetTagged<int>;
const lua_CFunction getglobal_ulong = GetTagged<uint32_t>;
const lua_CFunction setglobal_ulong = SetTagged<uint32_t>;
const lua_CFunction getglobal_float = GetTagged<float>;
const lua_CFunction setglobal_float = SetTagged<float>;
const lua_CFunction getglobal_bool = GetTagged<bool>;
const lua_CFunction setglobal_bool = SetTagged<bool>;

// Makes a tag whose two methods each carry it as their upvalue for TaggedPointer to compare. Both
// function parameters have the same type, so a swapped setter and getter would still compile.
int NewTypeTag(lua_State* L, lua_CFunction setFn, lua_CFunction getFn)
{
    const int tag = lua_newtag(L);
    lua_pushnumber(L, tag);
    lua_pushcclosure(L, setFn, 1);
    lua_settagmethod(L, tag, "setglobal");
    lua_pushnumber(L, tag);
    lua_pushcclosure(L, getFn, 1);
    lua_settagmethod(L, tag, "getglobal");
    return tag;
}

// ----- standard libraries, opened inside a protected call -----

template <void (*Open)(lua_State*)>
int OpenLib(lua_State* L)
{
    // Adapts a void opener to lua_CFunction, so that lua_call can run it and catch an error raised
    // inside.
    Open(L);
    return 0;
}

}  // namespace

// Pushes a field name as the key it stands for: "12" becomes the number 12, "x1" stays a string.
// Conversion stops at the first non-digit, so "3d" also means key 3. NextEntry needs this to turn
// a reported number key back into the real one.
void lua_pushvarname(lua_State* L, const char* name)
{
    if (StartsWithDigit(name))
        lua_pushnumber(L, std::atoi(name));
    else
        lua_pushstring(L, name);
}

void LuaSetPrintFunc(void (*print)(const char*)) { setOutputCallback(print); }

void LuaSetErrorFunc(void (*error)(const char*)) { setAlertCallback(error); }

// ----- construction and identity -----

namespace LuaConfigInternal {

// Raw write of the value on top to a global, popped.
void RawSetGlobal(lua_State* L, const char* name)
{
    // From [value] the stack grows to [value, globals, name, copy]; the raw write takes the last
    // two, and the final pop removes the table and the original value.
    lua_getglobals(L);
    lua_pushstring(L, name);
    lua_pushvalue(L, -3);
    lua_rawset(L, -3);
    lua_pop(L, 2);
}

// The "setglobal" method of the function type: only a C function may replace a function.
int function_set_error(lua_State* L)
{
    const char* name = lua_isstring(L, 1) ? lua_tostring(L, 1) : "";
    if (lua_iscfunction(L, 3)) {
        // Written raw, since an ordinary assignment would find the old function still there and
        // call this method again.
        lua_getglobals(L);
        lua_pushvalue(L, 1);
        lua_pushvalue(L, 3);
        lua_rawset(L, -3);
        return 0;
    }
    const std::string text = std::string("Cannot overwrite function ") + name;
    lua_print(text.c_str());
    return 0;
}

// The state's alert handler: to the callback of SetAlertCallback, else to the diagnostics.
int alertmsg(lua_State* L)
{
    const char* message = lua_isstring(L, 1) ? lua_tostring(L, 1) : "";
    const int alertTag = LuaConfig::GetTag(L, kAlertCallbackKey);  // 0 until SetAlertCallback
    RawGlobal(L, kAlertCallbackKey);
    // The tag test keeps a script's own value under this name from being called as a function
    // pointer.
    if (alertTag != 0 && lua_type(L, -1) == LUA_TUSERDATA && lua_tag(L, -1) == alertTag) {
        const auto callback = reinterpret_cast<void (*)(const char*)>(lua_touserdata(L, -1));
        lua_pop(L, 1);
        if (callback != nullptr) {
            callback(message);
            return 0;
        }
    } else {
        lua_pop(L, 1);
    }
    dbTracefAux("LUA '%s' -- %s", LuaConfig::GetConfigName(L), message);
    return 0;
}

}  // namespace LuaConfigInternal


LuaConfig::~LuaConfig()
{
    if (m_data == nullptr)
        return;
    // Copy first: deregistering may not touch the list, but a library could deregister another.
    const std::vector<LuaLibrary*> libraries(m_data->libraries.begin(), m_data->libraries.end());
    for (LuaLibrary* library : libraries)
        LuaLibMan::DeRegisterLib(library, *this);
    // A script may have changed a registration counter; no binding may outlive its state.
    for (LuaLibrary* library : libraries)
        library->ClearLuaBindingObj(*this);
    // m_data goes last: it holds the state pointer, and lua_close may still run collection
    // methods, such as the one that frees a binding's cell.
    lua_settop(m_data->state, 0);
    lua_close(m_data->state);
    m_data->state = nullptr;
    delete m_data;
}

lua_State* LuaConfig::GetState() const { return m_data->state; }

const char* LuaConfig::GetName() const { return GetConfigName(m_data->state); }

// Finds the wrapper of a bare state by reading its address from both the global and the registry,
// and accepts it only when the two agree. Scripts can assign the global but have no name for the
// registry, so a changed or missing global gives null.
LuaConfig* LuaConfig::GetConfigSelf(lua_State* L)
{
    RawGlobal(L, LuaConfigInternal::kSelfKey);
    void* global = lua_type(L, -1) == LUA_TUSERDATA ? lua_touserdata(L, -1) : nullptr;
    lua_pop(L, 1);
    if (global == nullptr)
        return nullptr;
    lua_getregistry(L);
    lua_pushstring(L, LuaConfigInternal::kSelfKey);
    lua_rawget(L, -2);
    void* trusted = lua_type(L, -1) == LUA_TUSERDATA ? lua_touserdata(L, -1) : nullptr;
    lua_pop(L, 2);
    return global == trusted ? static_cast<LuaConfig*>(global) : nullptr;
}

const char* LuaConfig::GetConfigName(lua_State* L)
{
    RawGlobal(L, kNameKey);
    // The string stays alive in the globals table after the pop.
    const char* name = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "";
    lua_pop(L, 1);
    return name;
}

void LuaConfig::SetConfigName(lua_State* L, const char* name)
{
    lua_pushstring(L, name != nullptr ? name : "");
    LuaConfigInternal::RawSetGlobal(L, kNameKey);
}

void LuaConfig::EnableGarbageCollect(bool enable) { m_data->collect = enable; }

// A threshold of 0 is already passed, so Lua collects at once and then picks a new threshold
// itself.
void LuaConfig::GarbageCollect() { lua_setgcthreshold(m_data->state, 0); }

// ----- the table stack -----

bool LuaConfig::CurrentIsTable() { return lua_gettop(m_data->state) > 0 && lua_istable(m_data->state, -1); }

// Base of the field getters: pushes one value on success (nil for a missing field) and nothing on
// failure, so callers pop only after true.
bool LuaConfig::PushField(const char* name)
{
    if (!CurrentIsTable() || name == nullptr)
        return false;
    lua_State* L = m_data->state;
    const int table = lua_gettop(L);
    lua_pushvarname(L, name);
    LuaAccess::GetTable(L, table);
    return true;
}

// False means no current table or a null name; a field that is merely missing gives true with nil
// pushed.
bool LuaConfig::PushFieldChecked(const char* name, const char* message)
{
    if (PushField(name))
        return true;
    dbFatalfAux("%s", message);
    return false;
}

// Makes the named field the current table without checking its type: a missing field leaves nil on
// top, and field calls fail until PopTable.
void LuaConfig::PushTable(const char* name)
{
    if (!PushField(name)) {
        dbFatalfAux("LUA -- incorrect use of PushTable/PopTable");
        lua_pushnil(m_data->state);  // keeps pushes and pops paired
    }
}

// Puts a new empty table under the name, replacing what was there, and makes it current. One value
// is pushed even on misuse, so the caller pops once either way.
void LuaConfig::AddTable(const char* name)
{
    lua_State* L = m_data->state;
    if (!CurrentIsTable() || name == nullptr) {
        dbFatalfAux("LUA -- addtable");
        lua_pushnil(L);
        return;
    }
    const int table = lua_gettop(L);
    lua_pushvarname(L, name);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_insert(L, -3);  // new key new
    lua_rawset(L, table);
}

// Opens the field's table with its contents when it has one; a value of another type is replaced
// by an empty table.
void LuaConfig::PushTableEx(const char* name)
{
    if (GetType(name) == LT_Table)
        PushTable(name);
    else
        AddTable(name);
}

void LuaConfig::PushGlobalTable()
{
    if (!CurrentIsTable())
        dbFatalfAux("LUA -- incorrect use of PushTable/PopTable");
    lua_getglobals(m_data->state);
}

// Pops even when the top is not a table, because PushTable and AddTable leave nil there after
// misuse.
void LuaConfig::PopTable()
{
    lua_State* L = m_data->state;
    if (!CurrentIsTable())
        dbFatalfAux("LUA -- incorrect use of PushTable/PopTable");
    if (lua_gettop(L) > 0)
        lua_pop(L, 1);
}

// One step of a walk that keeps its place in the caller's buffer: pass "" to start, then the same
// buffer again until false. Key 3 is returned as "3" and turned back into a number on the next
// step. False means the end, a key that is neither string nor number, or one that does not fit;
// the buffer then keeps its old text.
bool LuaConfig::NextEntry(char* name, uint32_t size, LuaType* type)
{
    if (name == nullptr || !CurrentIsTable())
        return false;
    lua_State* L = m_data->state;
    StackGuard guard(L);
    const int table = lua_gettop(L);
    if (name[0] == '\0')
        lua_pushnil(L);
    else
        lua_pushvarname(L, name);
    if (LuaAccess::Next(L, table) == 0)
        return false;
    const LuaType valueType = static_cast<LuaType>(lua_type(L, -1));
    lua_pop(L, 1);
    std::string key;
    if (!KeyText(L, key) || key.size() >= size)
        return false;
    std::memcpy(name, key.c_str(), key.size() + 1);
    if (type != nullptr)
        *type = valueType;
    return true;
}

bool LuaConfig::NextEntry(Iterator& it)
{
    if (!CurrentIsTable())
        return false;
    lua_State* L = m_data->state;
    StackGuard guard(L);
    const int table = lua_gettop(L);
    if (it.name.empty())
        lua_pushnil(L);
    else
        lua_pushvarname(L, it.name.c_str());
    if (LuaAccess::Next(L, table) == 0)
        return false;
    it.type = static_cast<LuaType>(lua_type(L, -1));
    lua_pop(L, 1);
    std::string key;
    if (!KeyText(L, key))
        return false;
    it.name = key;
    return true;
}

int LuaConfig::CountEntry()
{
    if (!CurrentIsTable())
        return 0;
    lua_State* L = m_data->state;
    StackGuard guard(L);
    const int table = lua_gettop(L);
    int count = 0;
    lua_pushnil(L);
    while (lua_next(L, table) != 0) {
        // lua_next needs the key it last gave, so only the value is popped.
        lua_pop(L, 1);
        ++count;
    }
    return count;
}

// Compares the name with the text of the keys it meets, so "5" finds the number key 5 as well as
// the string key "5".
bool LuaConfig::DoesExist(const char* name)
{
    if (name == nullptr || !CurrentIsTable())
        return false;
    lua_State* L = m_data->state;
    StackGuard guard(L);
    const int table = lua_gettop(L);
    constexpr size_t kKeyBuffer = 1024;
    std::string key;
    lua_pushnil(L);
    while (lua_next(L, table) != 0) {
        lua_pop(L, 1);
        if (!KeyText(L, key) || key.size() >= kKeyBuffer)
            return false;
        if (std::strcmp(key.c_str(), name) == 0)
            return true;
    }
    return false;
}

int LuaConfig::GetType(const char* name)
{
    if (!PushFieldChecked(name, "LUA -- luaconfig"))
        return LT_Nil;
    const int type = lua_type(m_data->state, -1);
    lua_pop(m_data->state, 1);
    return type;
}

// ----- typed getters -----

bool LuaConfig::GetNumber(const char* name, double& out)
{
    if (!PushFieldChecked(name, "LUA -- GetNumber"))
        return false;
    lua_State* L = m_data->state;
    // A string that converts, such as "12", counts as a number; otherwise out stays untouched.
    const bool isNumber = lua_isnumber(L, -1) != 0;
    if (isNumber)
        out = lua_tonumber(L, -1);
    lua_pop(L, 1);
    return isNumber;
}

bool LuaConfig::GetDouble(const char* name, double& out) { return GetNumber(name, out); }

bool LuaConfig::GetFloat(const char* name, float& out)
{
    double value;
    if (!GetNumber(name, value))
        return false;
    out = static_cast<float>(value);
    return true;
}

bool LuaConfig::GetInt(const char* name, int& out)
{
    double value;
    if (!GetNumber(name, value))
        return false;
    out = LuaAccess::ToInt32(value);
    return true;
}

bool LuaConfig::GetBool(const char* name, bool& out)
{
    double value;
    if (!GetNumber(name, value))
        return false;
    out = value != 0;
    return true;
}

// The default also covers a wrong type and a misuse. The result is always true, so it does not
// tell which value was used.
bool LuaConfig::GetFloat(const char* name, float& out, float def)
{
    if (!GetFloat(name, out))
        out = def;
    return true;
}

bool LuaConfig::GetInt(const char* name, int& out, int def)
{
    if (!GetInt(name, out))
        out = def;
    return true;
}

bool LuaConfig::GetInt(const char* name, unsigned int& out, unsigned int def)
{
    double value;
    // Converted from the double directly, so a value above the int range, such as 4000000000, is
    // kept.
    out = GetNumber(name, value) ? LuaAccess::ToUInt32(value) : def;
    return true;
}

bool LuaConfig::GetBool(const char* name, bool& out, bool def)
{
    if (!GetBool(name, out))
        out = def;
    return true;
}

// The pointer refers to text owned by Lua, which the pop no longer protects; copy it before
// anything else runs in the state.
const char* LuaConfig::GetStringInternal(const char* name)
{
    if (!PushFieldChecked(name, "LUA -- luaconfig"))
        return nullptr;
    lua_State* L = m_data->state;
    const char* text = lua_isstring(L, -1) ? lua_tostring(L, -1) : nullptr;
    lua_pop(L, 1);
    return text;
}

// Copies by Lua's length, so embedded zeros survive. A number comes back as its text, converted on
// the stack copy while the table keeps the number.
bool LuaConfig::GetString(const char* name, std::string& out)
{
    if (!PushFieldChecked(name, "LUA -- luaconfig"))
        return false;
    lua_State* L = m_data->state;
    const bool isString = lua_isstring(L, -1) != 0;
    if (isString)
        out.assign(lua_tostring(L, -1), lua_strlen(L, -1));
    lua_pop(L, 1);
    return isString;
}

// Copies all or nothing: at most size - 1 characters fit beside the terminator, and a longer text
// gives false with out unchanged.
bool LuaConfig::GetString(const char* name, char* out, uint32_t size)
{
    if (out == nullptr || !PushFieldChecked(name, "LUA -- luaconfig"))
        return false;
    lua_State* L = m_data->state;
    bool copied = false;
    if (lua_isstring(L, -1)) {
        const char* text = lua_tostring(L, -1);
        const size_t length = std::strlen(text);
        if (length < size) {
            std::memcpy(out, text, length + 1);
            copied = true;
        }
    }
    lua_pop(L, 1);
    return copied;
}

// Reads both forms that SetWString writes: a string, widened one byte at a time, or a table of
// character codes with a closing 0. With size 4 the table {1078, 1080, 0} has count 3 and fits; a
// count of 4 is refused.
bool LuaConfig::GetWString(const char* name, wchar_t* out, uint32_t size)
{
    if (out == nullptr || size == 0 || !PushFieldChecked(name, "LUA -- luaconfig"))
        return false;
    lua_State* L = m_data->state;
    if (lua_isstring(L, -1)) {
        const char* text = lua_tostring(L, -1);
        const size_t length = std::strlen(text);
        bool copied = false;
        if (length <= size - 1) {
            for (size_t i = 0; i < length; ++i)
                out[i] = static_cast<unsigned char>(text[i]);
            out[length] = L'\0';
            copied = true;
        }
        lua_pop(L, 1);
        return copied;
    }
    // GetFloatArray looks the field up itself, so the parent table must be back on top first.
    lua_pop(L, 1);
    constexpr uint32_t kMaxElements = 512;
    float codes[kMaxElements];
    const uint32_t count = GetFloatArray(name, codes, kMaxElements);
    if (count == 0 || count >= size)
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        // The negated range test also refuses NaN, for which both comparisons are false. Codes
        // before the bad one are already in out.
        if (!(codes[i] >= 0.0f && codes[i] <= 65535.0f))
            return false;
        out[i] = static_cast<wchar_t>(codes[i]);
    }
    if (codes[count - 1] != 0.0f)
        out[count - 1] = L'\0';
    return true;
}

namespace {

// Elements 1..n of the table on top as numbers (a non-number gives 0); n, or 0 when n exceeds
// the capacity.
template <class T, class Convert>
uint32_t ReadNumberArray(lua_State* L, T* out, uint32_t capacity, Convert convert)
{
    // Tested before the first store: too many elements give 0 and an untouched buffer, the same
    // result as an empty table.
    const int n = lua_getn(L, -1);
    if (n <= 0 || static_cast<uint32_t>(n) > capacity)
        return 0;
    for (int i = 1; i <= n; ++i) {
        lua_rawgeti(L, -1, i);
        out[i - 1] = convert(lua_isnumber(L, -1) ? lua_tonumber(L, -1) : 0.0);
        lua_pop(L, 1);
    }
    return static_cast<uint32_t>(n);
}

}  // namespace

uint32_t LuaConfig::GetFloatArray(const char* name, float* out, uint32_t capacity)
{
    if (out == nullptr || !PushField(name))
        return 0;
    lua_State* L = m_data->state;
    uint32_t count = 0;
    if (lua_istable(L, -1))
        count = ReadNumberArray(L, out, capacity, [](double v) { return static_cast<float>(v); });
    lua_pop(L, 1);
    return count;
}

uint32_t LuaConfig::GetIntArray(const char* name, int* out, uint32_t capacity)
{
    if (out == nullptr || !PushField(name))
        return 0;
    lua_State* L = m_data->state;
    uint32_t count = 0;
    if (lua_istable(L, -1))
        count = ReadNumberArray(L, out, capacity, [](double v) { return LuaAccess::ToInt32(v); });
    lua_pop(L, 1);
    return count;
}

namespace {

// The array field `name` read through a buffer of N elements into `out`: true when it is a
// non-empty table that fits.
template <class T, uint32_t N>
bool ReadArrayInto(LuaConfig& config, const char* name, std::vector<T>& out, const char* misuse,
                   uint32_t (LuaConfig::*read)(const char*, T*, uint32_t))
{
    lua_State* L = config.GetState();
    if (lua_gettop(L) == 0 || !lua_istable(L, -1)) {
        dbFatalfAux("%s", misuse);
        return false;
    }
    if (config.GetType(name) != LuaConfig::LT_Table)
        return false;
    T buffer[N];
    // A table too big for the buffer is not cut short: 600 elements against 512 give count 0, so
    // out is emptied and the result is false.
    const uint32_t count = (config.*read)(name, buffer, N);
    out.assign(buffer, buffer + count);
    return !out.empty();
}

}  // namespace

bool LuaConfig::GetIntArray(const char* name, std::vector<int>& out)
{
    return ReadArrayInto<int, 512>(*this, name, out, "LUA -- luaconfig, getintarray not pointing to table",
                                   &LuaConfig::GetIntArray);
}

bool LuaConfig::GetFloatArray(const char* name, std::vector<float>& out)
{
    return ReadArrayInto<float, 256>(*this, name, out, "LUA -- luaconfig, getfloatarray not pointing to table",
                                     &LuaConfig::GetFloatArray);
}

// Goes through the vector overload, so it reads at most 512 elements whatever the capacity. Each
// value keeps its low byte (300 gives 44), and 0 stands for missing, empty and too long alike.
int LuaConfig::GetByteArray(const char* name, unsigned char* out, uint32_t capacity)
{
    std::vector<int> values;
    GetIntArray(name, values);
    if (out == nullptr || values.size() > capacity)
        return 0;
    for (size_t i = 0; i < values.size(); ++i)
        out[i] = static_cast<unsigned char>(values[i]);
    return static_cast<int>(values.size());
}

// Appends to out, in the order of lua_next, which is not promised to be 1 to n. A value that is
// neither string nor number ends the walk with false, and strings already added stay in out.
bool LuaConfig::GetStringArray(const char* name, std::vector<std::string>& out)
{
    lua_State* L = m_data->state;
    StackGuard guard(L);  // also leaves the table when a value is not a string
    if (!PushFieldChecked(name, "LUA -- luaconfig"))
        return false;
    if (!lua_istable(L, -1))
        return false;
    const int table = lua_gettop(L);
    lua_pushnil(L);
    while (lua_next(L, table) != 0) {
        if (!lua_isstring(L, -1))
            return false;
        // Converting a number value in place does not disturb the walk, which depends on the key
        // alone.
        out.emplace_back(lua_tostring(L, -1), lua_strlen(L, -1));
        lua_pop(L, 1);
    }
    return true;
}

// ----- setters -----

void LuaConfig::SetNumber(const char* name, double value)
{
    if (name == nullptr || !CurrentIsTable()) {
        dbFatalfAux("LUA -- setnumber");
        return;
    }
    lua_State* L = m_data->state;
    const int table = lua_gettop(L);
    lua_pushvarname(L, name);
    lua_pushnumber(L, value);
    lua_rawset(L, table);
}

// A null, an empty name or a value over 512 characters is refused silently and the field keeps its
// old value; only a missing current table is reported.
void LuaConfig::SetString(const char* name, const char* value)
{
    constexpr size_t kMaxLength = 512;
    if (name == nullptr || value == nullptr || name[0] == '\0' || std::strlen(value) > kMaxLength)
        return;
    if (!CurrentIsTable()) {
        dbFatalfAux("LUA -- setstring");
        return;
    }
    lua_State* L = m_data->state;
    const int table = lua_gettop(L);
    lua_pushvarname(L, name);
    lua_pushstring(L, value);
    lua_rawset(L, table);
}

// Chooses the stored form by content: text made only of spaces, slashes and characters from '0' to
// 'z' becomes a string, other text a table of codes ending in 0. So "ab" is stored as a string,
// while "a.b" becomes {97, 46, 98, 0}. Text of 256 or more characters is ignored.
void LuaConfig::SetWString(const char* name, const wchar_t* value)
{
    constexpr size_t kMaxLength = 256;
    if (value == nullptr)
        return;
    const size_t length = std::wcslen(value);
    if (length >= kMaxLength)
        return;
    bool plain = true;
    // The range includes the punctuation between digits and letters; all of it is below 128, so
    // the narrowing cast further down loses nothing.
    for (size_t i = 0; i < length && plain; ++i)
        plain = value[i] == L' ' || value[i] == L'/' || (value[i] >= L'0' && value[i] <= L'z');
    if (plain) {
        char text[kMaxLength];
        for (size_t i = 0; i <= length; ++i)
            text[i] = static_cast<char>(value[i]);
        SetString(name, text);
        return;
    }
    double codes[kMaxLength];
    for (size_t i = 0; i <= length; ++i)
        codes[i] = static_cast<double>(value[i]);
    SetNumberArray(name, codes, static_cast<uint32_t>(length + 1));
}

namespace {

template <class T>
void FillArray(lua_State* L, const T* values, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i) {
        lua_pushnumber(L, static_cast<double>(values[i]));
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
}

}  // namespace

void LuaConfig::SetNumberArray(const char* name, const double* values, uint32_t count)
{
    // The field gets a new table, so elements of a longer old array do not remain; null values
    // leave it empty.
    AddTable(name);
    if (lua_istable(m_data->state, -1) && values != nullptr)
        FillArray(m_data->state, values, count);
    PopTable();
}

void LuaConfig::SetIntArray(const char* name, const int* values, uint32_t count)
{
    AddTable(name);
    if (lua_istable(m_data->state, -1) && values != nullptr)
        FillArray(m_data->state, values, count);
    PopTable();
}

void LuaConfig::SetByteArray(const char* name, const unsigned char* values, uint32_t count)
{
    AddTable(name);
    if (lua_istable(m_data->state, -1) && values != nullptr)
        FillArray(m_data->state, values, count);
    PopTable();
}

void LuaConfig::SetStringArray(const char* name, const std::vector<std::string>& values)
{
    AddTable(name);
    lua_State* L = m_data->state;
    if (lua_istable(L, -1)) {
        for (size_t i = 0; i < values.size(); ++i) {
            lua_pushlstring(L, values[i].data(), values[i].size());
            lua_rawseti(L, -2, static_cast<int>(i + 1));
        }
    }
    PopTable();
}

// ----- references -----

int LuaConfig::CreateRef(const char* name)
{
    if (!PushFieldChecked(name, "LUA -- CreateRef"))
        return LUA_NOREF;
    // lua_ref takes the value off the stack. The 0 makes the reference weak: once nothing else in
    // Lua holds the value it may be collected, and a call through the reference then fails.
    return lua_ref(m_data->state, 0);
}

void LuaConfig::RemoveRef(int ref) { lua_unref(m_data->state, ref); }

// ----- C functions, tags and tagged variables -----

void LuaConfig::RegisterPushedValue(const char* name)
{
    if (name == nullptr) {
        // The value is consumed on this path too, so callers need no pop of their own.
        lua_pop(m_data->state, 1);
        return;
    }
    LuaAccess::SetGlobal(m_data->state, name);
    if (m_data->onRegister != nullptr)
        m_data->onRegister(name);
}

void LuaConfig::RegisterCFunc(const char* name, lua_CFunction fn) { RegisterCFunc(name, fn, 0, nullptr); }

// Registers a closure whose upvalues are the given pointers as userdata; fn finds them after its
// arguments, in array order. Lua does not own what they point to, so it must last as long as the
// function can be called.
void LuaConfig::RegisterCFunc(const char* name, lua_CFunction fn, uint32_t count, void** upvalues)
{
    if (name == nullptr || fn == nullptr)
        return;
    lua_State* L = m_data->state;
    if (upvalues == nullptr)
        count = 0;
    for (uint32_t i = 0; i < count; ++i)
        lua_pushuserdata(L, upvalues[i]);
    lua_pushcclosure(L, fn, static_cast<int>(count));
    RegisterPushedValue(name);
}

// Removes the name from the current table, so a global goes only while the globals table is on
// top. Obj::Reset takes bound functions away through here. The hook hears only about names that
// held a value.
void LuaConfig::ClearFunction(const char* name)
{
    if (name == nullptr || !CurrentIsTable())
        return;
    lua_State* L = m_data->state;
    const int table = lua_gettop(L);
    // Lookup and removal are raw, so the overwrite protection, which works through the "setglobal"
    // method, does not stop them.
    lua_pushstring(L, name);
    lua_rawget(L, table);
    const bool present = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (!present)
        return;
    lua_pushstring(L, name);
    lua_pushnil(L);
    lua_rawset(L, table);
    if (m_data->onClear != nullptr)
        m_data->onClear(name);
}

void LuaConfig::ClearVariable(const char* name) { ClearFunction(name); }

void LuaConfig::SetOnRegister(void (*const& hook)(const char*)) { m_data->onRegister = hook; }

void LuaConfig::SetOnClear(void (*const& hook)(const char*)) { m_data->onClear = hook; }

void LuaConfig::FunctionOverwriteProtection(bool on)
{
    // The C function itself rather than the global of its name, which a script could have
    // replaced while protection was off.
    lua_State* L = m_data->state;
    if (on)
        lua_pushcfunction(L, LuaConfigInternal::function_set_error);
    else
        lua_pushnil(L);
    lua_settagmethod(L, LUA_TFUNCTION, "setglobal");
}

// Gives the tag for a name, making it on first use. A known name returns its existing tag and both
// functions are ignored, so the first caller decides the methods. 0 means a null name or that the
// tag table is no longer a table.
int LuaConfig::AddTag(const char* name, lua_CFunction setFn, lua_CFunction getFn)
{
    if (name == nullptr)
        return 0;
    // The native map answers first, so a script that edits the tag table cannot change a tag
    // already given out.
    const auto known = m_data->tags.find(name);
    if (known != m_data->tags.end())
        return known->second;
    lua_State* L = m_data->state;
    StackGuard guard(L);
    RawGlobal(L, LuaConfigInternal::kTagTableKey);
    if (!lua_istable(L, -1))
        return 0;
    const int tag = lua_newtag(L);
    lua_pushstring(L, name);
    lua_pushnumber(L, tag);
    lua_rawset(L, -3);
    m_data->tags[name] = tag;
    if (setFn != nullptr) {
        lua_pushcfunction(L, setFn);
        lua_settagmethod(L, tag, "setglobal");
    }
    if (getFn != nullptr) {
        lua_pushcfunction(L, getFn);
        lua_settagmethod(L, tag, "getglobal");
    }
    return tag;
}

// Serves callbacks that have only a lua_State. 0 means an unknown name, a null one, or that
// GetConfigSelf found no wrapper.
int LuaConfig::GetTag(lua_State* L, const char* name)
{
    LuaConfig* self = GetConfigSelf(L);
    if (self == nullptr || name == nullptr)
        return 0;
    const auto known = self->m_data->tags.find(name);
    return known != self->m_data->tags.end() ? known->second : 0;
}

void LuaConfig::RegisterDefaultTypes()
{
    // Runs once: new tags would no longer match the variables added under the earlier ones.
    if (m_data->typesRegistered)
        return;
    lua_State* L = m_data->state;
    m_data->typesRegistered = true;
    m_data->tagInt = NewTypeTag(L, setglobal_int, getglobal_int);
    m_data->tagULong = NewTypeTag(L, setglobal_ulong, getglobal_ulong);
    m_data->tagFloat = NewTypeTag(L, setglobal_float, getglobal_float);
    m_data->tagBool = NewTypeTag(L, setglobal_bool, getglobal_bool);
}

// Ties a global to a C variable by storing its address as userdata with the tag of its kind;
// GetTagged and SetTagged then serve the name. Lua keeps the bare address, so the variable must
// outlive the global.
void LuaConfig::AddTagged(void* variable, int tag, const char* name)
{
    if (name == nullptr || variable == nullptr)
        return;
    if (!m_data->typesRegistered) {
        dbFatalfAux("LUA -- tagged variable %s needs RegisterDefaultTypes", name);
        return;
    }
    lua_State* L = m_data->state;
    // The old value goes first, by a raw write: if the name was already a tagged variable, its
    // "setglobal" method could otherwise take the assignment as a store into the old variable.
    lua_pushnil(L);
    LuaConfigInternal::RawSetGlobal(L, name);
    lua_pushusertag(L, variable, tag);
    RegisterPushedValue(name);
}

void LuaConfig::AddInt(int* variable, const char* name) { AddTagged(variable, m_data->tagInt, name); }

void LuaConfig::AddULong(uint32_t* variable, const char* name) { AddTagged(variable, m_data->tagULong, name); }

void LuaConfig::AddFloat(float* variable, const char* name) { AddTagged(variable, m_data->tagFloat, name); }

void LuaConfig::AddBool(bool* variable, const char* name) { AddTagged(variable, m_data->tagBool, name); }

// Keeps the callback as userdata with a tag of its own, which alertmsg checks before the call.
// Null sends messages to the trace output again.
void LuaConfig::SetAlertCallback(void (*callback)(const char*))
{
    lua_State* L = m_data->state;
    const int tag = AddTag(kAlertCallbackKey, nullptr, nullptr);
    if (callback == nullptr || tag == 0)
        lua_pushnil(L);
    else
        lua_pushusertag(L, reinterpret_cast<void*>(callback), tag);
    LuaConfigInternal::RawSetGlobal(L, kAlertCallbackKey);
}

// ----- libraries -----

void LuaConfig::RegisterDefaultLibs(int flags)
{
    static const struct {
        int flag;
        lua_CFunction open;
    } kLibs[] = {{LIB_IO, OpenLib<lua_iolibopen>},     {LIB_String, OpenLib<lua_strlibopen>},
                 {LIB_Math, OpenLib<lua_mathlibopen>}, {LIB_Debug, OpenLib<lua_dblibopen>},
                 {LIB_Base, OpenLib<lua_baselibopen>}};
    lua_State* L = m_data->state;
    for (const auto& lib : kLibs) {
        // A library opens once per state, so a repeated flag does not put back functions a script
        // has since changed.
        if ((flags & lib.flag) == 0 || (m_data->libsOpen & lib.flag) != 0)
            continue;
        lua_pushcfunction(L, lib.open);
        lua_call(L, 0, 0);
        m_data->libsOpen |= static_cast<uint32_t>(lib.flag);
    }
    // Scripts must not end the program.
    if (CurrentIsTable() && GetType("exit") != LT_Nil)
        ClearFunction("exit");
}

// Adds one list entry per successful call. The destructor deregisters once for each entry, so a
// library registered twice is taken off twice.
bool LuaConfig::RegisterLibrary(const char* name)
{
    LuaLibrary* library = LuaLibMan::GetLibrary(name);
    if (library == nullptr || !LuaLibMan::RegisterLib(library, *this))
        return false;
    m_data->libraries.insert(m_data->libraries.end(), library);
    return true;
}

bool LuaConfig::DeRegisterLibrary(const char* name)
{
    LuaLibrary* library = LuaLibMan::GetLibrary(name);
    if (library == nullptr)
        return false;
    auto& list = m_data->libraries;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (*it == library) {
            list.erase(it, it + 1);
            break;
        }
    }
    return LuaLibMan::DeRegisterLib(library, *this);
}

// ----- running code -----

bool LuaConfig::RunString(const char* text, bool callIfFunction)
{
    if (text == nullptr)
        return false;
    lua_State* L = m_data->state;
    const int top = lua_gettop(L);
    // 2047 characters, "();" and the terminator need 2047 + 3 + 1 = 2051 bytes, exactly this size.
    char copy[kRunStringMax + 4];
    const char* chunk = text;
    if (callIfFunction) {
        // In this mode text beyond 2047 characters is cut off and not run.
        const size_t length = strnlen(text, kRunStringMax);
        std::memcpy(copy, text, length);
        copy[length] = '\0';
        // A bare function name becomes a call: "init" runs as "init();". A '(' or '=' marks the
        // text as code already, and the lookup uses the current table.
        if (std::strpbrk(copy, "(=") == nullptr && CurrentIsTable() && GetType(copy) == LT_Function)
            std::strcat(copy, "();");
        chunk = copy;
    }
    const int status = lua_dostring(L, chunk);
    lua_settop(L, top);
    // Comes after the results are dropped, so that they can be collected too.
    if (m_data->collect)
        GarbageCollect();
    return status == 0;
}

bool LuaConfig::RunBuffer(const char* data, uint32_t size)
{
    if (data == nullptr)
        return false;
    lua_State* L = m_data->state;
    const int top = lua_gettop(L);
    const int status = lua_dobuffer(L, data, size, nullptr);
    lua_settop(L, top);
    return status == 0;
}

void LuaConfig::SetBaseFileIOPath(const char* folder) { lua_setbaseffileiopath(folder); }

void LuaConfig::SetBaseModIOPath(const char* name) { lua_setbasemodiopath(name); }

// ----- saving -----

bool LuaConfig::StartSave(ByteStream* stream)
{
    // One save at a time: a second start is refused until EndSave. This stream stays the caller's
    // and must last until then.
    if (stream == nullptr || m_data->saveStream != nullptr)
        return false;
    m_data->saveStream = stream;
    return true;
}

bool LuaConfig::StartSave(const char* path)
{
    if (path == nullptr || m_data->saveStream != nullptr || m_data->ownedStream != nullptr)
        return false;
    ByteStream* stream = FilePath::OpenStream(path, SM_Write);
    if (stream == nullptr)
        return false;
    // Recorded as owned as well, which is what makes EndSave delete it.
    m_data->ownedStream = stream;
    m_data->saveStream = stream;
    return true;
}

bool LuaConfig::SaveVar(const char* name, uint32_t, bool indent, bool sorted)
{
    if (name == nullptr || name[0] == '\0' || m_data->saveStream == nullptr)
        return false;
    return LuaConfigSave::SaveLuaVar(*this, name, indent, sorted, *m_data->saveStream);
}

void LuaConfig::SaveAll(bool indent, bool sorted)
{
    if (m_data->saveStream != nullptr)
        LuaConfigSave::SaveLua(*this, indent, sorted, *m_data->saveStream);
}

// Ends the save for either kind of start. For a caller's stream ownedStream is null, so the delete
// does nothing and the stream stays open.
bool LuaConfig::EndSave()
{
    if (m_data->saveStream == nullptr)
        return false;
    m_data->saveStream = nullptr;
    delete m_data->ownedStream;
    m_data->ownedStream = nullptr;
    return true;
}

// The second argument plays no part in the load beyond refusing a negative value.
bool LuaConfig::Load(ByteStream* stream, int32_t unused)
{
    if (stream == nullptr || unused < 0)
        return false;
    return LuaConfigSave::LoadLua(*this, *stream);
}
