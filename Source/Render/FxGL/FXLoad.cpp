/*
 * Turns an effect's Lua script into a style and a list of named, typed values, and builds an
 * effect type from them. FXLoad and FXLoadText each run the script in a LuaConfig of its own;
 * Finish then has ReadFx walk the global table "fx", with ReadProperty and ReadValue taking one
 * entry at a time. A single malformed entry refuses the whole script. LoadFromFile hands the pairs
 * to a new type, and the FXProp2Property functions give access to a type's bound properties by
 * name or index.
 */
#include "Source/Render/FxGL/FXLoad.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "Source/FileIO/FilePath.h"
#include "Source/Render/FxGL/FXProp.h"
#include "src/Foreign/Lua/lua.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/Cross/LuaConfig/LuaUtils.h"

namespace {

// The position of a name is its FXManager::Style value, since ReadFx casts the index directly. The
// order must follow the enum, and the count must match the loop there.
const char* const kStyleNames[] = {"STYLE_SPRAY",       "STYLE_RING",  "STYLE_BEAM",       "STYLE_TRAIL",
                                   "STYLE_COMBO",       "STYLE_CONDITIONAL", "STYLE_LIGHT", "STYLE_HYPERSPACE",
                                   "STYLE_LENSFLARE"};

struct KindName {
    const char* name;
    VarMulti::VarType kind;
};

// Maps the type names written in scripts to value kinds. The comparison is exact, and a name not
// in this table refuses the script.
const KindName kKinds[] = {
    {"VARTYPE_FLOAT", VarMulti::VARTYPE_FLOAT},
    {"VARTYPE_BOOL", VarMulti::VARTYPE_BOOL},
    {"VARTYPE_INT", VarMulti::VARTYPE_INT},
    {"VARTYPE_VECTOR3", VarMulti::VARTYPE_VECTOR3},
    {"VARTYPE_STRING", VarMulti::VARTYPE_STRING},
    {"VARTYPE_COLOUR", VarMulti::VARTYPE_COLOUR},
    {"VARTYPE_ARRAY_FLOAT", VarMulti::VARTYPE_ARRAY_FLOAT},
    {"VARTYPE_ARRAY_VECTOR3", VarMulti::VARTYPE_ARRAY_VECTOR3},
    {"VARTYPE_ARRAY_COLOUR", VarMulti::VARTYPE_ARRAY_COLOUR},
    {"VARTYPE_ARRAY_TIMEFLOAT", VarMulti::VARTYPE_ARRAY_TIMEFLOAT},
    {"VARTYPE_ARRAY_TIMEVECTOR3", VarMulti::VARTYPE_ARRAY_TIMEVECTOR3},
    {"VARTYPE_ARRAY_TIMECOLOUR", VarMulti::VARTYPE_ARRAY_TIMECOLOUR},
};

// kMaxArray bounds flat number arrays only; entry lists have no such limit. The two text limits
// are exclusive, so a property name may have up to 255 characters and a string value up to 4095.
constexpr int kMaxArray = 256;
constexpr size_t kMaxName = 256;
constexpr size_t kMaxString = 4096;

// The stack goes back to its height when the reader leaves, whatever path it takes.
struct StackKeeper {
    explicit StackKeeper(lua_State* state) : L(state), top(lua_gettop(state)) {}
    ~StackKeeper() { lua_settop(L, top); }
    lua_State* L;
    int top;
};

// Raw reads only: a script's tag methods never run while the file's data is read.
void RawField(lua_State* L, int table, const char* key)
{
    // The push moves everything below it one place further from the top, so the table must be
    // given as an absolute index, as the callers do with lua_gettop.
    lua_pushstring(L, key);
    lua_rawget(L, table);
}

float Clamp01(double v)
{
    // The negated test sends NaN to 0 along with the negatives. So -0.5 gives 0, 0.3 stays and 1.7
    // gives 1.
    if (!(v > 0.0))
        return 0.0f;
    return v > 1.0 ? 1.0f : static_cast<float>(v);
}

int32_t Truncate(double v)
{
    // NaN is the one value not equal to itself. It and the out-of-range values are caught first
    // because converting them to int32_t is undefined in C++; the rest drop their fraction, 2.9 to
    // 2 and -2.9 to -2.
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return 2147483647;
    if (v <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int32_t>(v);
}

// The numbers of the array at the top of the stack; false when it is not a table or its length is
// outside [least, most]. Elements that are not numbers read as 0.
bool Numbers(lua_State* L, int least, int most, std::vector<double>& out)
{
    out.clear();
    const int table = lua_gettop(L);
    if (!lua_istable(L, table))
        return false;
    const int n = lua_getn(L, table);
    if (n < least || n > most)
        return false;
    for (int i = 1; i <= n; ++i) {
        lua_rawgeti(L, table, i);
        // The type is checked strictly, so a string such as "5" reads as 0 instead of being
        // converted. The element keeps its place, and later ones do not shift.
        out.push_back(lua_type(L, -1) == LUA_TNUMBER ? lua_tonumber(L, -1) : 0.0);
        lua_pop(L, 1);
    }
    return true;
}

// Entries "entry_00", "entry_01", ... of the table at the top, each an array of exactly `width`
// numbers, read until the first missing one.
bool Entries(lua_State* L, int width, std::vector<std::vector<double>>& out)
{
    out.clear();
    const int table = lua_gettop(L);
    if (!lua_istable(L, table))
        return false;
    for (int i = 0;; ++i) {
        char key[32];
        // The number has at least two digits and grows as needed: entry_00, entry_99, entry_100. A
        // gap ends the list, so with entry_00 and entry_02 only the first is read. A table with no
        // entry_00 succeeds with an empty list.
        std::snprintf(key, sizeof key, "entry_%02d", i);
        RawField(L, table, key);
        if (lua_type(L, -1) == LUA_TNIL) {
            lua_pop(L, 1);
            return true;
        }
        std::vector<double> numbers;
        const bool ok = Numbers(L, width, width, numbers);
        // Popped before the result is tested, so the stack is level on the failing path as well.
        lua_pop(L, 1);
        if (!ok)
            return false;
        out.push_back(numbers);
    }
}

// The value at the top of the stack read as the kind asks.
bool ReadValue(lua_State* L, VarMulti::VarType kind, VarMulti& value)
{
    // The callers' value stays at the top throughout; each case either fills value and returns
    // true or leaves it untouched and returns false.
    const int top = lua_gettop(L);
    std::vector<double> n;
    std::vector<std::vector<double>> e;
    switch (kind) {
    case VarMulti::VARTYPE_FLOAT:
    case VarMulti::VARTYPE_BOOL:
    case VarMulti::VARTYPE_INT: {
        // Booleans are written as numbers in the script, 0 for false and anything else for true; a
        // Lua string or nil is refused for all three kinds.
        if (lua_type(L, top) != LUA_TNUMBER)
            return false;
        const double v = lua_tonumber(L, top);
        if (kind == VarMulti::VARTYPE_FLOAT)
            value.SetFloat(static_cast<float>(v));
        else if (kind == VarMulti::VARTYPE_BOOL)
            value.SetBool(v != 0.0);
        else
            value.SetInt(Truncate(v));
        return true;
    }
    case VarMulti::VARTYPE_VECTOR3:
        if (!Numbers(L, 3, 3, n))
            return false;
        value.SetVector3(vector3(static_cast<float>(n[0]), static_cast<float>(n[1]), static_cast<float>(n[2])));
        return true;
    case VarMulti::VARTYPE_STRING: {
        if (lua_type(L, top) != LUA_TSTRING)
            return false;
        const size_t length = lua_strlen(L, top);
        if (length >= kMaxString)
            return false;
        // Built with the explicit length, so a string holding a zero byte is kept whole.
        value.SetString(std::string(lua_tostring(L, top), length));
        return true;
    }
    case VarMulti::VARTYPE_COLOUR:
        if (!Numbers(L, 4, 4, n))
            return false;
        value.SetColour(vector4(Clamp01(n[0]), Clamp01(n[1]), Clamp01(n[2]), Clamp01(n[3])));
        return true;
    case VarMulti::VARTYPE_ARRAY_FLOAT: {
        if (!Numbers(L, 1, kMaxArray, n))
            return false;
        std::vector<float> out(n.begin(), n.end());
        value.SetArrayFloat(out);
        return true;
    }
    case VarMulti::VARTYPE_ARRAY_VECTOR3: {
        if (!Entries(L, 3, e))
            return false;
        std::vector<vector3> out;
        for (const auto& k : e)
            out.emplace_back(static_cast<float>(k[0]), static_cast<float>(k[1]), static_cast<float>(k[2]));
        value.SetArrayVector3(out);
        return true;
    }
    case VarMulti::VARTYPE_ARRAY_COLOUR: {
        if (!Entries(L, 4, e))
            return false;
        std::vector<vector4> out;
        for (const auto& k : e)
            out.emplace_back(Clamp01(k[0]), Clamp01(k[1]), Clamp01(k[2]), Clamp01(k[3]));
        value.SetArrayColour(out);
        return true;
    }
    case VarMulti::VARTYPE_ARRAY_TIMEFLOAT: {
        if (!Numbers(L, 1, kMaxArray, n))
            return false;
        std::vector<TimeFloat> out;
        // The flat array holds time and value in turn: {0, 1, 0.5, 3} gives (0, 1) and (0.5, 3).
        // The bound i + 1 leaves out a last number that has no partner.
        for (size_t i = 0; i + 1 < n.size(); i += 2)
            out.emplace_back(static_cast<float>(n[i]), static_cast<float>(n[i + 1]));
        value.SetArrayTimeFloat(out);
        return true;
    }
    case VarMulti::VARTYPE_ARRAY_TIMEVECTOR3: {
        if (!Entries(L, 4, e))
            return false;
        std::vector<TimeVector3> out;
        for (const auto& k : e)
            out.emplace_back(static_cast<float>(k[0]),
                             vector3(static_cast<float>(k[1]), static_cast<float>(k[2]), static_cast<float>(k[3])));
        value.SetArrayTimeVector3(out);
        return true;
    }
    case VarMulti::VARTYPE_ARRAY_TIMECOLOUR: {
        if (!Entries(L, 5, e))
            return false;
        std::vector<TimeColour> out;
        // The first of the five numbers is the time and is kept as written; only the four colour
        // components are clamped to 0..1.
        for (const auto& k : e)
            out.emplace_back(static_cast<float>(k[0]), vector4(Clamp01(k[1]), Clamp01(k[2]), Clamp01(k[3]), Clamp01(k[4])));
        value.SetArrayTimeColour(out);
        return true;
    }
    default: return false;
    }
}

// One entry of `properties` (the table at the top of the stack).
bool ReadProperty(lua_State* L, FXPropertyPairs& properties)
{
    // On success the stack is left as it was found, which the lua_next loop in ReadFx relies on.
    // The failing returns may leave values behind; the StackKeeper there removes them.
    const int entry = lua_gettop(L);
    if (!lua_istable(L, entry))
        return false;
    RawField(L, entry, "name");
    if (lua_type(L, -1) != LUA_TSTRING || lua_strlen(L, -1) >= kMaxName)
        return false;
    // The text is copied before the pop, because Lua may free a string that is no longer on its
    // stack.
    const std::string name(lua_tostring(L, -1), lua_strlen(L, -1));
    lua_pop(L, 1);
    RawField(L, entry, "type");
    if (lua_type(L, -1) != LUA_TSTRING)
        return false;
    const std::string kindName(lua_tostring(L, -1), lua_strlen(L, -1));
    lua_pop(L, 1);
    const KindName* kind = nullptr;
    for (const KindName& k : kKinds)
        if (kindName == k.name)
            kind = &k;
    if (kind == nullptr)
        return false;
    RawField(L, entry, "value");
    VarMulti value;
    const bool ok = ReadValue(L, kind->kind, value);
    lua_pop(L, 1);
    if (!ok)
        return false;
    properties.emplace_back(name, value);
    return true;
}

bool ReadFx(lua_State* L, FXManager::Style& style, FXPropertyPairs& properties)
{
    // Made before the first push, so it records the height to which every return below goes back.
    StackKeeper keep(L);
    lua_getglobals(L);
    RawField(L, lua_gettop(L), "fx");
    const int fx = lua_gettop(L);
    if (!lua_istable(L, fx))
        return false;
    RawField(L, fx, "style");
    if (lua_type(L, -1) != LUA_TSTRING)
        return false;
    // Cutting at 255 characters cannot cause a false match, as all the known names are far
    // shorter.
    const std::string styleName(lua_tostring(L, -1), std::min<size_t>(lua_strlen(L, -1), 255));
    lua_pop(L, 1);
    int number = -1;
    for (int i = 0; i < 9; ++i)
        if (styleName == kStyleNames[i])
            number = i;
    if (number < 0)
        return false;
    style = static_cast<FXManager::Style>(number);
    RawField(L, fx, "frames");
    // "frames" is optional, but when it is a table its "timeStart" must be an array of 1 to 256
    // elements or the script is refused. The times themselves are not used.
    if (lua_istable(L, -1)) {
        RawField(L, lua_gettop(L), "timeStart");
        std::vector<double> times;
        if (!Numbers(L, 1, kMaxArray, times))
            return false;
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    RawField(L, fx, "properties");
    const int list = lua_gettop(L);
    if (!lua_istable(L, list))
        return false;
    // The nil key starts the traversal. Lua does not define its order, so the pairs may come out
    // in a different order from the script's.
    lua_pushnil(L);
    while (lua_next(L, list) != 0) {
        if (!ReadProperty(L, properties))
            return false;
        // Removes the value only; the key must stay on top for lua_next to find the following
        // entry.
        lua_pop(L, 1);
    }
    return true;
}

// A fresh configuration per file: nothing one effect file defines reaches the next.
bool Finish(LuaConfig& config, bool ran, FXManager::Style& style, FXPropertyPairs& properties)
{
    // ReadFx sets the style before it reads the properties, so a failure at the third entry would
    // leave a style and two pairs behind. The reset below makes sure a caller never sees such a
    // partial result.
    if (ran && ReadFx(config.GetState(), style, properties))
        return true;
    style = FXManager::STYLE_None;
    properties.clear();
    return false;
}

}  // namespace

std::string GetFileName(const char* name) { return std::string(FXManager::Type::Folder()) + name + ".lua"; }

bool FXLoad(const char* name, FXManager::Style& style, FXPropertyPairs& properties)
{
    style = FXManager::STYLE_None;
    properties.clear();
    // Checked after the outputs are reset, so a null or empty name also reports STYLE_None and no
    // properties.
    if (name == nullptr || name[0] == '\0')
        return false;
    const std::string path = GetFileName(name);
    if (!FilePath::FileExists(path.c_str()))
        return false;
    LuaConfig config(path.c_str());
    const bool ran = config.LoadFile(path.c_str());
    if (Finish(config, ran, style, properties))
        return true;
    // Only a script that gave no effect is read again, to say why when it is empty.
    if (LuaScriptDefinesNothing(path.c_str()))
        dbWarningfAux(0, "FX: the effect script %s is empty (nothing but blanks and comments): the effect shows nothing",
                      path.c_str());
    return false;
}

bool FXLoadText(const char* text, size_t size, const char* origin, FXManager::Style& style,
                FXPropertyPairs& properties)
{
    style = FXManager::STYLE_None;
    properties.clear();
    LuaConfig config(origin != nullptr ? origin : "fx");
    // A null text is not run and ends in Finish as a failure, like a script that does not run.
    const bool ran = text != nullptr && config.RunBuffer(text, static_cast<uint32_t>(size));
    return Finish(config, ran, style, properties);
}

FXManager::Type* FXManager::Type::LoadFromFile(const char* name)
{
    Style style = STYLE_None;
    FXPropertyPairs properties;
    if (!FXLoad(name, style, properties))
        return nullptr;
    Type* type = FXCreateType(style, name);
    if (type == nullptr)
        return nullptr;
    // Properties the script does not name keep the defaults the type was constructed with.
    for (const auto& pair : properties)
        type->PropertySet(pair.first.c_str(), pair.second);
    return type;
}

// Property access ------------------------------------------------------------------------------------

namespace {

FXManager::Type::Property MakeProperty(const FXProp* p)
{
    FXManager::Type::Property out;
    out.name = p->GetName();
    out.description = p->GetDescription();
    out.value = p->GetValue();
    return out;
}

// "folder\NAME.LUA" names the effect NAME; every "\" becomes "/".
std::string EffectPathToName(std::string text)
{
    const size_t dot = text.rfind('.');
    // A distance of 4 from the dot to the end means a three-letter extension, compared below
    // without regard to case. So "art\fx\SPARK.LUA" becomes "SPARK", while "art\fx\SPARK", having
    // no extension, keeps its folders as "art/fx/SPARK".
    if (dot != std::string::npos && text.size() - dot == 4) {
        std::string ext = text.substr(dot);
        for (char& c : ext)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (ext == ".lua") {
            size_t slash = text.rfind('\\', dot);
            if (slash == std::string::npos)
                slash = text.rfind('/', dot);
            const size_t start = slash == std::string::npos ? 0 : slash + 1;
            text = text.substr(start, dot - start);
        }
    }
    for (char& c : text)
        if (c == '\\')
            c = '/';
    return text;
}

}  // namespace

bool FXProp2Property_List(const std::vector<FXProp*>& bindings, std::list<FXManager::Type::Property>& out)
{
    out.clear();
    // Kept in binding order, so an entry's position in the list is also its index for
    // FXProp2Property_At.
    for (const FXProp* p : bindings)
        out.push_back(MakeProperty(p));
    return true;
}

bool FXProp2Property_At(const std::vector<FXProp*>& bindings, unsigned long index, FXManager::Type::Property& out)
{
    if (index >= bindings.size())
        return false;
    out = MakeProperty(bindings[index]);
    return true;
}

bool FXProp2Property_Get(const std::vector<FXProp*>& bindings, const char* name, VarMulti& out)
{
    if (name == nullptr)
        return false;
    // Names are compared with case, and the first binding that matches answers.
    for (const FXProp* p : bindings)
        if (std::strcmp(p->GetName(), name) == 0) {
            out = p->GetValue();
            return true;
        }
    return false;
}

bool FXProp2Property_Set(std::vector<FXProp*>& bindings, const char* name, VarMulti value)
{
    if (name == nullptr)
        return false;
    for (FXProp* p : bindings) {
        if (std::strcmp(p->GetName(), name) != 0)
            continue;
        // The kinds must be identical, with no conversion: an int offered to a float property is
        // refused and the property keeps its value.
        if (value.GetType() != p->GetValue().GetType())
            return false;
        // This applies to every string property, whatever it names, so a stored value can differ
        // from the one passed in. Only the local copy is changed, as value is taken by value.
        if (value.GetType() == VarMulti::VARTYPE_STRING)
            value.SetString(EffectPathToName(value.GetString()));
        return p->SetValue(value);
    }
    return false;
}
