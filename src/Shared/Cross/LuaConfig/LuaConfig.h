// One named Lua 4.0 state wrapped for the engine: every Lua file of the game data is read through
// one of these.
//
// The table stack: the Lua stack of the state holds, from its bottom, the tables that typed access
// addresses; the topmost is the current table (the globals table after construction). PushTable
// and friends move the cursor; every getter, setter and walker works on the current table and
// leaves the stack at the height at which it found it, failures included.
//
// Field names: a name whose first character is a decimal digit addresses the number key
// atoi(name) (so "3" and "3rd" both address element 3); any other name the string key.
//
// Reads of fields and globals run the tag methods that scripts may have installed ("index",
// "gettable", "getglobal"); those run inside a protected call, so a failing script method is
// reported through the state's alert handler and the read yields nil instead of ending the
// program. Setters are raw: no tag method runs.
//
// A LuaConfig is used on the game thread only and takes no locks. The print and alert callbacks,
// the io confinement folders and allow_doFilePath are process-wide.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "src/Foreign/Lua/lua.h"

class ByteStream;
class LuaLibrary;

class LuaConfig {
public:
    // The Lua 4.0 type codes of a value.
    enum LuaType {
        LT_UserData = LUA_TUSERDATA,
        LT_Nil = LUA_TNIL,
        LT_Number = LUA_TNUMBER,
        LT_String = LUA_TSTRING,
        LT_Table = LUA_TTABLE,
        LT_Function = LUA_TFUNCTION,
    };

    // The cursor of a walk by NextEntry: the current key (empty before the first step) and the
    // type of its value.
    struct Iterator {
        std::string name;
        LuaType type = LT_Nil;
    };

    // Bits of RegisterDefaultLibs.
    enum LibFlags {
        LIB_Base = 1,
        LIB_IO = 2,
        LIB_String = 4,
        LIB_Math = 8,
        LIB_Debug = 16,
    };

    explicit LuaConfig(const char* name);
    ~LuaConfig();
    LuaConfig(const LuaConfig&) = delete;
    LuaConfig& operator=(const LuaConfig&) = delete;

    lua_State* GetState() const;
    // The configuration's name ("" when none).
    const char* GetName() const;
    // The LuaConfig that owns `L`, or null (also when a script replaced the global _LuaConfig).
    static LuaConfig* GetConfigSelf(lua_State* L);
    static const char* GetConfigName(lua_State* L);
    static void SetConfigName(lua_State* L, const char* name);

    // A full collection after each LoadFile and RunString (on by default).
    void EnableGarbageCollect(bool enable);
    void GarbageCollect();

    // Table navigation.
    void PushTable(const char* name);
    void AddTable(const char* name);
    void PushTableEx(const char* name);
    void PushGlobalTable();
    void PopTable();
    // One step of a walk: `name` holds the previous key ("" to start) and receives the next one.
    // False at the end, at a key that is neither a string nor a number, or at a key of `size`
    // characters or more.
    bool NextEntry(char* name, uint32_t size, LuaType* type);
    bool NextEntry(Iterator& it);
    int CountEntry();
    bool DoesExist(const char* name);
    int GetType(const char* name);

    // Typed getters: false (output untouched) when the field is not a number (a string that
    // converts to one counts).
    bool GetNumber(const char* name, double& out);
    bool GetFloat(const char* name, float& out);
    bool GetDouble(const char* name, double& out);
    bool GetInt(const char* name, int& out);
    bool GetBool(const char* name, bool& out);
    // With a default: always true.
    bool GetFloat(const char* name, float& out, float def);
    bool GetInt(const char* name, int& out, int def);
    bool GetInt(const char* name, unsigned int& out, unsigned int def);
    bool GetBool(const char* name, bool& out, bool def);

    // The field as text (a number gives its decimal text), owned by the state; null otherwise.
    const char* GetStringInternal(const char* name);
    bool GetString(const char* name, std::string& out);
    bool GetString(const char* name, char* out, uint32_t size);
    bool GetWString(const char* name, wchar_t* out, uint32_t size);

    uint32_t GetFloatArray(const char* name, float* out, uint32_t capacity);
    uint32_t GetIntArray(const char* name, int* out, uint32_t capacity);
    bool GetIntArray(const char* name, std::vector<int>& out);
    bool GetFloatArray(const char* name, std::vector<float>& out);
    int GetByteArray(const char* name, unsigned char* out, uint32_t capacity);
    bool GetStringArray(const char* name, std::vector<std::string>& out);

    // Setters (raw).
    void SetNumber(const char* name, double value);
    void SetString(const char* name, const char* value);
    void SetWString(const char* name, const wchar_t* value);
    void SetNumberArray(const char* name, const double* values, uint32_t count);
    void SetIntArray(const char* name, const int* values, uint32_t count);
    void SetByteArray(const char* name, const unsigned char* values, uint32_t count);
    void SetStringArray(const char* name, const std::vector<std::string>& values);

    // References (not locked); the reference of nil is LUA_REFNIL.
    int CreateRef(const char* name);
    void RemoveRef(int ref);

    // C functions, tags and tagged C variables.
    void RegisterCFunc(const char* name, lua_CFunction fn);
    void RegisterCFunc(const char* name, lua_CFunction fn, uint32_t count, void** upvalues);
    // Assigns the value on top of the stack (popped) to global `name` by an ordinary assignment,
    // so overwrite protection applies, and calls the register hook: how every native function
    // and tagged variable enters the state.
    void RegisterPushedValue(const char* name);
    void ClearFunction(const char* name);
    void ClearVariable(const char* name);
    void SetOnRegister(void (*const& hook)(const char*));
    void SetOnClear(void (*const& hook)(const char*));
    void FunctionOverwriteProtection(bool on);
    int AddTag(const char* name, lua_CFunction setFn, lua_CFunction getFn);
    static int GetTag(lua_State* L, const char* name);
    void RegisterDefaultTypes();
    void AddInt(int* variable, const char* name);
    void AddULong(uint32_t* variable, const char* name);
    void AddFloat(float* variable, const char* name);
    void AddBool(bool* variable, const char* name);
    // Script errors of this state go to `callback` instead of the diagnostics (null: back to the
    // diagnostics). Kept as a userdata under the global _ALERTCB with a tag that only native code
    // can give, so a script cannot point the alert handler at memory of its choosing.
    void SetAlertCallback(void (*callback)(const char*));

    // Libraries.
    void RegisterDefaultLibs(int flags);
    bool RegisterLibrary(const char* name);
    bool DeRegisterLibrary(const char* name);

    // Running code. The stack is back at its height afterwards: results of a chunk are dropped.
    bool LoadFile(const char* path);
    bool RunString(const char* text, bool callIfFunction);
    bool RunBuffer(const char* data, uint32_t size);
    static void SetBaseFileIOPath(const char* folder);
    static void SetBaseModIOPath(const char* name);

    // Saving variables back as Lua source (LuaConfigSave).
    bool StartSave(ByteStream* stream);
    bool StartSave(const char* path);
    bool SaveVar(const char* name, uint32_t unused, bool indent, bool sorted);
    void SaveAll(bool indent, bool sorted);
    bool EndSave();
    bool Load(ByteStream* stream, int32_t unused);

private:
    struct Data;

    // Pushes field `name` of the current table (tag methods run protected). False, pushing
    // nothing, when the current value is not a table.
    bool PushField(const char* name);
    // Pushes the field when the current value is a table; otherwise reports `message` fatally.
    bool PushFieldChecked(const char* name, const char* message);
    bool CurrentIsTable();
    void AddTagged(void* variable, int tag, const char* name);

    Data* m_data;
};

// Pushes the key that `name` addresses: the number atoi(name) when it begins with a decimal digit,
// else the string.
void lua_pushvarname(lua_State* L, const char* name);

// The process-wide output and alert callbacks behind the Lua library's print and _ALERT.
void LuaSetPrintFunc(void (*print)(const char*));
void LuaSetErrorFunc(void (*error)(const char*));

// Whether dofilepath and doscanpath may load files (true at start).
extern bool allow_doFilePath;
