// The definition functions' shared ground, the same in both editions: the records under
// construction, the fatal report that ends a definition's run, the typed argument readers, the
// paths of the types' files and the model functions.
#include "Source/Engine/StaticObjLoader.h"
#include "Source/Engine/StaticObjLoader_steps.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/ScriptCore.h"
#include "Source/Engine/ScriptGlobals.h"
#include "Source/Mathlib/fastmath.h"
#include "Source/FileIO/FilePath.h"
#include "src/Shared/Cross/Debug/Debug.h"

// Null means that no load of that kind is running. The slots do not own their records; SolPublish
// sets and restores them, so a ship B loaded from within ship A takes the slot from A to B and
// back to A.
ShipStatic* gNewShipStatic = nullptr;
MissileStatic* gNewMissileStatic = nullptr;
WeaponStatic* gNewWeaponStatic = nullptr;
AsteroidStatic* gNewAsteroidStatic = nullptr;
SalvageStatic* gNewSalvageStatic = nullptr;
DustCloudStatic* gNewDustCloudStatic = nullptr;
NebulaStatic* gNewNebulaStatic = nullptr;
CloudStatic* gNewCloudStatic = nullptr;
PebbleStatic* gNewPebbleStatic = nullptr;
SubSystemStatic* gNewSubSystemStatic = nullptr;

// Does not return, so callers can use a checked value right after the test. The message is cut at
// 1023 characters, and is passed on through "%s" so that a percent sign in it is not read as a
// format.
void solFatal(lua_State* L, const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // Inside a definition file the report names the file and line.
    if (!sctDefinitionReport(L, text))
        dbFatalfAux("%s", text);
    // The definition must not go on with what the plain reading of the value would give.
    lua_error(L, text);
    // Control never comes back from lua_error; this tells the compiler so, as the [[noreturn]]
    // declaration requires.
    __builtin_unreachable();
}

// The index must count from the bottom of the stack: the nil pushed below would shift a negative
// one. On false the outputs are left untouched. For {hull = 5} the key is "hull", the number 5 and
// the text empty; for {"3"} the key is empty, the number 3 and the text "3".
bool solFirstEntry(lua_State* L, int index, std::string& key, float& number, std::string* text)
{
    if (lua_type(L, index) != LUA_TTABLE)
        return false;
    lua_pushnil(L);
    // On an empty table lua_next takes the nil off and pushes nothing, so the stack is already
    // balanced.
    if (lua_next(L, index) == 0)
        return false;
    key = lua_type(L, -2) == LUA_TSTRING ? lua_tostring(L, -2) : "";
    number = static_cast<float>(lua_tonumber(L, -1));
    if (text != nullptr)
        *text = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "";
    // Removes the value and its key; the strings were copied out before this, so they stay valid.
    lua_pop(L, 2);
    return true;
}

EntStatic* solRecordArg(lua_State* L, int index, const char* message)
{
    if (lua_type(L, index) != LUA_TTABLE)
        solFatal(L, "%s", message);
    // The raw _ptr_ of an instance: a userdata with the instance's own tag (a class table has none).
    lua_pushvalue(L, index);
    lua_pushstring(L, "_ptr_");
    // The copy pushed above puts the table at -2 for any form of index; the raw read replaces the
    // key with the field's value.
    lua_rawget(L, -2);
    const bool valid = lua_isuserdata(L, -1) && lua_tag(L, -1) == lua_tag(L, -2);
    void* address = valid ? lua_touserdata(L, -1) : nullptr;
    // Restores the stack before the address is judged, so both outcomes leave it as it was found.
    lua_pop(L, 2);
    if (address == nullptr)
        solFatal(L, "%s", message);
    // solStartConfig casts the record to EntStatic* before handing it to the script, so the
    // untyped address must be read back as that same type; solRecordArgAs then narrows it with a
    // checked cast.
    return static_cast<EntStatic*>(address);
}

const char* sctSafeGetString(int index, const char* message)
{
    if (!sctIsString(index))
        solFatal(gpLuaState, "%s", message);
    return sctGetString(index);
}

float sctSafeGetReal32(int index, const char* message)
{
    if (!sctIsReal32(index))
        solFatal(gpLuaState, "%s", message);
    return sctGetReal32(index);
}

// Takes degrees and gives radians: 180 becomes about 3.1416.
float sctSafeGetAngle(int index, const char* message) { return sctSafeGetReal32(index, message) * kSolDegToRad; }

// Takes degrees and gives the cosine: 60 becomes about 1.0472 radians, then about 0.5.
float sctSafeGetCosAng(int index, const char* message) { return fmCos(sctSafeGetReal32(index, message) * kSolDegToRad); }

bool sctSafeGetBool(int index, const char* message)
{
    if (!sctIsBool(index))
        solFatal(gpLuaState, "%s", message);
    return sctGetBool(index);
}

uint32_t sctSafeGetUdword(int index, const char* message)
{
    if (!sctIsUdword(index))
        solFatal(gpLuaState, "%s", message);
    return sctGetUdword(index);
}

// The name serves as both folder and file: "abc" with "madState" gives "data:<type
// path>\abc\abc.madState". The kind indexes EntTypePath directly, so it must have an entry there.
std::string solFormPath(EntType kind, const std::string& name, const char* extension)
{
    char path[kPathMax + 1];
    std::snprintf(path, sizeof path, "data:%s\\%s\\%s.%s", EntTypePath[toIndex(kind)], name.c_str(), name.c_str(),
                  extension);
    return path;
}

std::string solDefinitionPath(EntType kind, const std::string& name)
{
    return solFormPath(kind, name, solDefinitionExtension(kind));
}

// Uses the same path and stamp steps as the loaders, so the result can be compared with a record's
// fileTimeStamp.
uint32_t solDefinitionTimeStamp(EntType kind, const std::string& name)
{
    return solPathTimeStamp(solDefinitionPath(kind, name));
}

int solLoadModel(lua_State* L)
{
    solRecordArg(L, 1, "solLoadModel: Invalid type for class pointer")->LoadModel("");
    return 0;
}

int solLoadPMXFile(lua_State* L)
{
    solRecordArg(L, 1, "solLoadPMXFile: Invalid type for class pointer")->LoadModel("");
    return 0;
}

int solLoadSharedModel(lua_State* L)
{
    EntStatic* record = solRecordArg(L, 1, "solLoadSharedModel: Invalid type for class pointer");
    if (!sctIsString(2))
        solFatal(L, "\n%s - loadSharedModel - Second param should be the name of the ENT which shares its model with this",
                 record->name.c_str());
    // A model the record already has is kept and the name goes unused, though its type was checked
    // first.
    if (record->model == nullptr)
        record->LoadModel(sctGetString(2));
    return 0;
}

// "a, b,,c" gives "a", "b", "" and "c"; an empty text gives one empty name. Blanks after a name
// stay part of it.
std::vector<std::string> solSplitNames(const std::string& text)
{
    std::vector<std::string> names;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        std::string name = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        size_t blank = 0;
        // The cast matters because isspace is undefined for negative values, which a plain char
        // may hold.
        while (blank < name.size() && std::isspace(static_cast<unsigned char>(name[blank])))
            ++blank;
        names.push_back(name.substr(blank));
        // Tested after the push, so the last name is kept and "a," ends with an empty one.
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return names;
}
