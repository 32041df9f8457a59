/*
 * Lets Lua 4.0 scripts read and write C scalars and float vectors, by hanging C handlers on
 * per-type tags. A global that holds a tagged userdata keeps the address of the C data, so reading
 * or assigning the global runs a handler that works on that memory. sbgInitialize and
 * smvInitialize first make the tags in the current state and then install the handlers, which look
 * tags up there again when they need to tell values apart. Vector operands may be tagged userdata
 * or plain number tables, and arithmetic gives back plain tables. The typed argument functions at
 * the end use the current state's stack, while the handlers use the state Lua passes them.
 */
#include "Source/Engine/ScriptGlobals.h"

#include <cstring>
#include <type_traits>

#include "Source/Engine/ScriptCore.h"
#include "src/Shared/Cross/Debug/Debug.h"

uint8_t sctTrue = 1;
uint8_t sctFalse = 0;

namespace {

// Read afresh at each call, because switching script states changes gpLuaState.
lua_State* L() { return gpLuaState; }

// Argument 1 of a "getglobal" or "setglobal" handler is the global's name. The result is not null,
// so it can go straight into a %s.
const char* NameArg(lua_State* state)
{
    const char* name = lua_tostring(state, 1);
    return name != nullptr ? name : "";
}

// ----- the scalar globals: arguments (name, userdata[, value]) -----

template <typename T>
T* Storage(lua_State* state, const char* what)
{
    // Argument 2 is the value the global holds now, whose pointer is the C variable itself. The
    // cast is not checked against the tag: T is right because each handler is installed on the tag
    // of its own type.
    if (!lua_isuserdata(state, 2) || lua_touserdata(state, 2) == nullptr) {
        dbFatalfAux("%s: bad value for %s", what, NameArg(state));
        return nullptr;
    }
    return static_cast<T*>(lua_touserdata(state, 2));
}

// The numeric scalar types: a getter pushes the C value, a setter stores a number converted to it
// (the integers truncated toward zero).
struct UdwordType {
    using T = uint32_t;
    // These names serve the error reports; Lua finds the handlers through the tags.
    static constexpr const char* kGet = "getUdword";
    static constexpr const char* kSet = "setUdword";
};
struct SdwordType {
    using T = int32_t;
    static constexpr const char* kGet = "getSdword";
    static constexpr const char* kSet = "setSdword";
};
struct Real32Type {
    using T = float;
    static constexpr const char* kGet = "getReal32";
    static constexpr const char* kSet = "setReal32";
};

// The return value is the number of results pushed. After a reported failure it is 0, which the
// script sees as nil.
template <typename Type>
int sbgGetNumber(lua_State* state)
{
    if (typename Type::T* value = Storage<typename Type::T>(state, Type::kGet)) {
        lua_pushnumber(state, *value);
        return 1;
    }
    return 0;
}

template <typename Type>
int sbgSetNumber(lua_State* state)
{
    using T = typename Type::T;
    T* value = Storage<T>(state, Type::kSet);
    if (value == nullptr)
        return 0;
    // lua_type is used because lua_isnumber would also accept a string such as "5", which is
    // refused here.
    if (lua_type(state, 3) != LUA_TNUMBER) {
        dbFatalfAux("%s: incorrect type for %s", Type::kSet, NameArg(state));
        return 0;
    }
    // Integers pass through int64_t so that a negative number wraps in a defined way: -1 stored as
    // uint32_t becomes 4294967295, and -2.7 stored as int32_t becomes -2.
    const double number = lua_tonumber(state, 3);
    if constexpr (std::is_floating_point_v<T>)
        *value = static_cast<T>(number);
    else
        *value = static_cast<T>(static_cast<int64_t>(number));
    return 0;
}

int sbgGetBool(lua_State* state)
{
    if (uint8_t* value = Storage<uint8_t>(state, "getBool")) {
        // Lua 4.0 has no boolean type and treats the number 0 as true, so a false value must be
        // pushed as nil for `if` to work in scripts.
        if (*value != 0)
            lua_pushnumber(state, 1);
        else
            lua_pushnil(state);
        return 1;
    }
    return 0;
}

int sbgSetBool(lua_State* state)
{
    uint8_t* value = Storage<uint8_t>(state, "setBool");
    if (value == nullptr)
        return 0;
    // Nil or an absent value clears the byte, and a number stores 0 or 1, so 0.5 stores 1. Exactly
    // one byte is written, so the variable behind the global must be a one-byte flag.
    const int type = lua_type(state, 3);
    if (type == LUA_TNIL || type == LUA_TNONE)
        *value = 0;
    else if (type == LUA_TNUMBER)
        *value = lua_tonumber(state, 3) != 0.0 ? 1 : 0;
    else
        dbFatalfAux("setBool: incorrect type for %s", NameArg(state));
    return 0;
}

// A string global holds a pointer variable that points at the text (read) and is written as the
// buffer of the registered size; no module registers one, so the write copies within the text's
// own length and never past it.
int sbgGetString(lua_State* state)
{
    if (char** value = Storage<char*>(state, "getString")) {
        // Lua takes its own copy of the text, so a value already read does not follow later
        // changes to the buffer.
        lua_pushstring(state, *value != nullptr ? *value : "");
        return 1;
    }
    return 0;
}

int sbgSetString(lua_State* state)
{
    char** value = Storage<char*>(state, "setString");
    if (value == nullptr)
        return 0;
    if (lua_type(state, 3) != LUA_TSTRING) {
        dbFatalfAux("setString: incorrect type for %s", NameArg(state));
        return 0;
    }
    // A longer value is cut: writing "hello" over "abc" leaves "hel". A null text pointer leaves
    // nothing to write into, and the assignment is ignored.
    if (*value != nullptr) {
        const size_t room = std::strlen(*value);
        std::strncpy(*value, lua_tostring(state, 3), room);
        (*value)[room] = '\0';
    }
    return 0;
}

// ----- vectors and colours -----

struct VecKind {
    // Must not exceed 4, the size of the local arrays and of the storage NewVec allocates.
    int count;
    // The tag without a "gc" handler, for floats that Lua must not free.
    int varId;
    // The tag of values made by NewVec, whose floats CollectVec frees.
    int valueId;
    const char* name;     // Vector2, Vector3, Colour
    const char* letters;  // field letters in component order
    bool colour;
};

const VecKind kVector2 = {2, SCT_Vector2Var, SCT_Vector2, "Vector2", "xy", false};
const VecKind kVector3 = {3, SCT_Vector3Var, SCT_Vector3, "Vector3", "xyz", false};
const VecKind kColour = {4, SCT_ColourVar, SCT_Colour, "Colour", "rgba", true};

// The tags come from the current state, so the value tested must belong to that state too;
// CollectVec switches states for this reason.
bool IsVecTag(const VecKind& kind, int tag) { return tag == sctGetTypeTag(kind.varId) || tag == sctGetTypeTag(kind.valueId); }

// Reads a vector operand: a tagged value of the kind, or a table of numbers.
bool ReadVec(lua_State* state, const VecKind& kind, int index, float* out)
{
    // The tag is checked before the memory is read as floats. A table is read raw, and a missing
    // entry counts as 0: {1, 2} read as a Vector3 gives 1, 2, 0. When the result is false, `out`
    // has not been touched.
    if (lua_isuserdata(state, index) && IsVecTag(kind, lua_tag(state, index)) && lua_touserdata(state, index) != nullptr) {
        std::memcpy(out, lua_touserdata(state, index), sizeof(float) * kind.count);
    } else if (lua_istable(state, index)) {
        for (int i = 0; i < kind.count; ++i) {
            lua_rawgeti(state, index, i + 1);
            out[i] = static_cast<float>(lua_tonumber(state, -1));
            lua_pop(state, 1);
        }
    } else {
        return false;
    }
    // Each component is judged alone, so {255, 128, 0, 1} becomes about 1, 0.502, 0, 1. A
    // component of exactly 1 stays full intensity.
    if (kind.colour) {
        for (int i = 0; i < kind.count; ++i) {
            if (out[i] > 1.0f)
                out[i] /= 255.0f;
        }
    }
    return true;
}

// Leaves one new table on top of the stack, with indexes 1 to count and no letter keys. It needs
// no storage of its own outside Lua, and ReadVec accepts it as an operand.
void PutVec(lua_State* state, const float* value, int count)
{
    lua_newtable(state);
    for (int i = 0; i < count; ++i) {
        lua_pushnumber(state, value[i]);
        lua_rawseti(state, -2, i + 1);
    }
}

template <const VecKind& K>
int NewVec(lua_State* state)
{
    const int args = lua_gettop(state);
    // Zeroed, so a constructor called without arguments gives a zero vector. Otherwise exactly
    // K.count real numbers are required.
    float* storage = new float[4]();
    if (args != 0) {
        bool ok = args == K.count;
        for (int i = 1; ok && i <= K.count; ++i)
            ok = lua_type(state, i) == LUA_TNUMBER;
        if (!ok) {
            // No userdata holds the block yet, so the collector would not free it.
            delete[] storage;
            dbFatalfAux("new%s: Incorrect type for parameter, or Incorrect number of parameters", K.name);
            return 0;
        }
        // Colour components are stored as given; the division by 255 happens when ReadVec reads
        // them.
        for (int i = 0; i < K.count; ++i)
            storage[i] = static_cast<float>(lua_tonumber(state, i + 1));
    }
    // From here Lua owns the storage, and this tag is what leads the collector to CollectVec.
    lua_pushusertag(state, storage, sctGetTypeTag(K.valueId));
    return 1;
}

// Only the first character counts, so "green" selects component 1 of a colour. The empty key is
// excluded because strchr would find the terminator and give an index one past the last component.
int ComponentOf(const VecKind& kind, const char* key)
{
    const char* at = key[0] != '\0' ? std::strchr(kind.letters, key[0]) : nullptr;
    return at != nullptr ? static_cast<int>(at - kind.letters) : -1;
}

template <const VecKind& K>
int GetVecTable(lua_State* state)
{
    float* storage = static_cast<float*>(lua_touserdata(state, 1));
    // Tagged vectors take letter keys only: v[1] is refused here, although the plain tables from
    // PutVec are indexed that way.
    if (lua_type(state, 2) != LUA_TSTRING) {
        dbFatalfAux("get%sTable: bad index value for %s", K.name, K.name);
        return 0;
    }
    const char* key = lua_tostring(state, 2);
    const int component = ComponentOf(K, key);
    if (component < 0 || storage == nullptr) {
        dbFatalfAux("get%sTable: %s unknown index value for %s", K.name, key, K.name);
        return 0;
    }
    lua_pushnumber(state, storage[component]);
    return 1;
}

template <const VecKind& K>
int SetVecTable(lua_State* state)
{
    float* storage = static_cast<float*>(lua_touserdata(state, 1));
    if (lua_type(state, 2) != LUA_TSTRING) {
        dbFatalfAux("set%sTable: bad index value for %s", K.name, K.name);
        return 0;
    }
    const char* key = lua_tostring(state, 2);
    const int component = ComponentOf(K, key);
    if (component < 0 || storage == nullptr) {
        dbFatalfAux("set%sTable: %s unknown index value for %s", K.name, key, K.name);
        return 0;
    }
    if (lua_type(state, 3) != LUA_TNUMBER) {
        dbFatalfAux("set%sTable: bad value for %s.%s", K.name, K.name, key);
        return 0;
    }
    float value = static_cast<float>(lua_tonumber(state, 3));
    // The same rule as in ReadVec: c.r = 128 stores about 0.502.
    if (K.colour && value > 1.0f)
        value /= 255.0f;
    storage[component] = value;
    return 0;
}

// "setglobal": (name, old value, new value); the old value's storage receives the new one.
template <const VecKind& K>
int SetVecGlobal(lua_State* state)
{
    // The global keeps its userdata and only the floats behind it change. C code that owns the
    // floats sees the new value, and so does any other global holding the same userdata.
    float* storage = lua_isuserdata(state, 2) ? static_cast<float*>(lua_touserdata(state, 2)) : nullptr;
    if (storage == nullptr) {
        dbFatalfAux("set%s: bad value for %s", K.name, NameArg(state));
        return 0;
    }
    if (lua_isuserdata(state, 3) && IsVecTag(K, lua_tag(state, 3)) && lua_touserdata(state, 3) != nullptr) {
        // A tagged value is copied as it is, colours included.
        std::memmove(storage, lua_touserdata(state, 3), sizeof(float) * K.count);
        return 0;
    }
    if (!lua_istable(state, 3)) {
        dbFatalfAux("set%s: incorrect type for %s", K.name, NameArg(state));
        return 0;
    }
    // A table cannot make ReadVec fail, so its result is not tested. Unlike the tagged copy above,
    // colour components over 1 are divided by 255 here.
    float value[4] = {};
    ReadVec(state, K, 3, value);
    std::memcpy(storage, value, sizeof(float) * K.count);
    return 0;
}

// The values index kOpNames in VecArith, so both must keep the same order.
enum class ArithOp { Add, Sub, Mul };

template <const VecKind& K, ArithOp Op>
int VecArith(lua_State* state)
{
    static const char* const kOpNames[] = {"add", "sub", "mul"};
    const char* opName = kOpNames[static_cast<int>(Op)];
    float a[4] = {};
    float b[4] = {};
    float result[4] = {};
    if (Op == ArithOp::Mul) {
        const bool firstNumber = lua_type(state, 1) == LUA_TNUMBER;
        const bool secondNumber = lua_type(state, 2) == LUA_TNUMBER;
        // Multiplication takes exactly one number, on either side: 2 * Vector3(1, 2, 3) gives {2,
        // 4, 6}. Two vectors or two numbers are refused.
        if (firstNumber == secondNumber) {
            dbFatalfAux("%s%s: Invalid parameter", opName, K.name);
            return 0;
        }
        const int vecIndex = firstNumber ? 2 : 1;
        const float scale = static_cast<float>(lua_tonumber(state, firstNumber ? 1 : 2));
        if (!ReadVec(state, K, vecIndex, a)) {
            dbFatalfAux("%s%s: Neither parameters are vector3", opName, K.name);
            return 0;
        }
        for (int i = 0; i < K.count; ++i)
            result[i] = a[i] * scale;
    } else {
        if (!ReadVec(state, K, 1, a) || !ReadVec(state, K, 2, b)) {
            dbFatalfAux("%s%s: Invalid parameter", opName, K.name);
            return 0;
        }
        for (int i = 0; i < K.count; ++i)
            result[i] = Op == ArithOp::Add ? a[i] + b[i] : a[i] - b[i];
    }
    // The result is a plain table. In (a + b) + c, Lua reaches this handler again through the tag
    // of c, with the table as left operand.
    PutVec(state, result, K.count);
    return 1;
}

template <const VecKind& K>
int CollectVec(lua_State* state)
{
    // Collection can run for a state that is not the current one, while tag numbers belong to one
    // state. The state is therefore made current before the tag is compared, and sctResetState
    // follows only when the switch succeeded.
    const bool forced = gpLuaState != state;
    if (forced && !sctForceState(state)) {
        dbFatalfAux("collectGarbage%s: Couldn't force a state change", K.name);
        return 0;
    }
    if (!lua_isuserdata(state, 1) || lua_tag(state, 1) != sctGetTypeTag(K.valueId))
        dbFatalfAux("collectGarbage%s: Parameter is of wrong type", K.name);
    else
        delete[] static_cast<float*>(lua_touserdata(state, 1));
    if (forced)
        sctResetState();
    return 0;
}

// Both tags must already exist in the current state, since sctGetTypeTag gives 0 for an unknown
// id. Each lua_settagmethod takes the function just pushed off the stack.
template <const VecKind& K>
void InstallVec()
{
    lua_State* state = L();
    lua_pushcfunction(state, NewVec<K>);
    lua_setglobal(state, K.name);
    const int valueTag = sctGetTypeTag(K.valueId);
    const int varTag = sctGetTypeTag(K.varId);
    for (int tag : {valueTag, varTag}) {
        lua_pushcfunction(state, SetVecGlobal<K>);
        lua_settagmethod(state, tag, "setglobal");
        lua_pushcfunction(state, GetVecTable<K>);
        lua_settagmethod(state, tag, "gettable");
        lua_pushcfunction(state, SetVecTable<K>);
        lua_settagmethod(state, tag, "settable");
        // The extra parentheses keep the comma between the template arguments from splitting the
        // argument if lua_pushcfunction is a macro, as it is in Lua 4.0.
        lua_pushcfunction(state, (VecArith<K, ArithOp::Mul>));
        lua_settagmethod(state, tag, "mul");
        lua_pushcfunction(state, (VecArith<K, ArithOp::Add>));
        lua_settagmethod(state, tag, "add");
        lua_pushcfunction(state, (VecArith<K, ArithOp::Sub>));
        lua_settagmethod(state, tag, "sub");
    }
    // Set on the value tag alone: with the other tag, CollectVec would call delete[] on memory
    // that NewVec did not allocate.
    lua_pushcfunction(state, CollectVec<K>);
    lua_settagmethod(state, valueTag, "gc");
}

// Writes exactly kind.count floats, so a two-float array is enough for kVector2. After a reported
// failure the caller still gets zeros.
void GetVecArg(int index, const VecKind& kind, float* out, const char* function)
{
    for (int i = 0; i < kind.count; ++i)
        out[i] = 0.0f;
    if (!ReadVec(L(), kind, index, out)) {
        for (int i = 0; i < kind.count; ++i)
            out[i] = 0.0f;
        dbFatalfAux("%s: Error with parameter %i", function, index);
    }
}

}  // namespace

bool sbgInitialize()
{
    lua_State* state = L();
    // Indexed by script type id, so the rows must follow SCT_Udword (0) to SCT_String (4).
    const struct {
        lua_CFunction get;
        lua_CFunction set;
    } kMethods[] = {{sbgGetNumber<UdwordType>, sbgSetNumber<UdwordType>},
                    {sbgGetNumber<SdwordType>, sbgSetNumber<SdwordType>},
                    {sbgGetNumber<Real32Type>, sbgSetNumber<Real32Type>},
                    {sbgGetBool, sbgSetBool},
                    {sbgGetString, sbgSetString}};
    for (int id = SCT_Udword; id <= SCT_String; ++id)
        sctNewTypeTag(id);
    for (int id = SCT_Udword; id <= SCT_String; ++id) {
        const int tag = sctGetTypeTag(id);
        lua_pushcfunction(state, kMethods[id].get);
        lua_settagmethod(state, tag, "getglobal");
        lua_pushcfunction(state, kMethods[id].set);
        lua_settagmethod(state, tag, "setglobal");
    }
    // These globals hold tagged userdata, and getBool runs at each read: `true` yields 1 and
    // `false` yields nil.
    const int boolTag = sctGetTypeTag(SCT_Bool);
    sctRegisterGlobal("true", &sctTrue, boolTag, 0, "bool", "1");
    sctRegisterGlobal("TRUE", &sctTrue, boolTag, 0, "bool", "1");
    sctRegisterGlobal("false", &sctFalse, boolTag, 0, "bool", "nil");
    sctRegisterGlobal("FALSE", &sctFalse, boolTag, 0, "bool", "nil");
    return true;
}

bool smvInitialize()
{
    // Covers ids 5 to 10, two for each vector kind, and must come before InstallVec looks the tags
    // up.
    for (int id = SCT_Vector2Var; id <= SCT_Colour; ++id)
        sctNewTypeTag(id);
    InstallVec<kVector2>();
    InstallVec<kVector3>();
    InstallVec<kColour>();
    // Runs last, so the constructors and operators are ready for the script; its failure becomes
    // the result of this step.
    return sctScriptRun("data:scripts\\matvec.lua", true);
}

// The three number tests look at the Lua type alone, not at sign, range or fraction. Numeric
// strings are refused.
bool sctIsUdword(int index) { return lua_type(L(), index) == LUA_TNUMBER; }
bool sctIsSdword(int index) { return lua_type(L(), index) == LUA_TNUMBER; }
bool sctIsReal32(int index) { return lua_type(L(), index) == LUA_TNUMBER; }
bool sctIsBool(int index)
{
    const int type = lua_type(L(), index);
    return type == LUA_TNUMBER || type == LUA_TNIL;
}
bool sctIsString(int index) { return lua_type(L(), index) == LUA_TSTRING; }
// A userdata with a foreign tag passes this test; GetVecArg is where it is reported.
bool sctIsVector2(int index)
{
    const int type = lua_type(L(), index);
    return type == LUA_TUSERDATA || type == LUA_TTABLE;
}
bool sctIsVector3(int index) { return sctIsVector2(index); }
bool sctIsColour(int index) { return sctIsVector2(index); }

// Converts as the setter of the matching scalar type does, so -1 gives 4294967295. A value that is
// not convertible to a number reads as 0.
uint32_t sctGetUdword(int index) { return static_cast<uint32_t>(static_cast<int64_t>(lua_tonumber(L(), index))); }
int32_t sctGetSdword(int index) { return static_cast<int32_t>(static_cast<int64_t>(lua_tonumber(L(), index))); }
float sctGetReal32(int index) { return static_cast<float>(lua_tonumber(L(), index)); }
// Here the number 0 is false, unlike in a Lua condition.
bool sctGetBool(int index) { return !lua_isnil(L(), index) && lua_tonumber(L(), index) != 0.0; }
// Null when the value is neither a string nor a number. The text belongs to Lua, so copy it if it
// must outlive the value on the stack.
const char* sctGetString(int index) { return lua_tostring(L(), index); }
void sctGetVector2(int index, float out[2]) { GetVecArg(index, kVector2, out, "sctGetVector2"); }
void sctGetVector3(int index, float out[3]) { GetVecArg(index, kVector3, out, "sctGetVector3"); }
void sctGetColour(int index, float out[4]) { GetVecArg(index, kColour, out, "sctGetColour"); }

void sctPutUdword(uint32_t value) { lua_pushnumber(L(), static_cast<float>(value)); }
void sctPutReal32(float value) { lua_pushnumber(L(), value); }
void sctPutBool(bool value)
{
    if (value)
        lua_pushnumber(L(), 1);
    else
        lua_pushnil(L());
}
// A null pointer reaches the script as an empty string, not as nil.
void sctPutString(const char* value) { lua_pushstring(L(), value != nullptr ? value : ""); }
void sctPutVector2(const float value[2]) { PutVec(L(), value, 2); }
void sctPutVector3(const float value[3]) { PutVec(L(), value, 3); }
// Components are passed on as they are, without the division by 255.
void sctPutColour(const float value[4]) { PutVec(L(), value, 4); }
