#include "Source/Engine/ScriptCore.h"

#include <cstring>
#include <memory>
#include <vector>

#include "Source/Engine/InitList.h"
#include "Source/Engine/ScriptGlobals.h"
#include "Source/Engine/SimHooks.h"
#include "Source/Engine/SquadronTactics.h"
#include "Source/Engine/StaticObjLoader.h"
#include "Source/Engine/Waypoint.h"
#include "Source/FileIO/ByteStream.h"
#include "Source/FileIO/FilePath.h"
#include "src/Foreign/Lua/lualib.h"
#include "src/Shared/Cross/Debug/Debug.h"

SctStateConfig sctStateConfigs[SCT_NumStates];
lua_State* gpLuaState = nullptr;
SctStateConfig* gpSctState = nullptr;
std::vector<SctStateConfig*> gpOldStateStack;
SctConfigFunction sctConfigSetups[SCT_NumConfigs];

const uint8_t sctBaseConfigGenericLoad[] = {SCT_ConfErrorLuaLib, SCT_ConfLuaLib,     SCT_ConfLuaMathLib, SCT_ConfBasicGlobals,
                                            SCT_ConfMatVec,      SCT_ConfTweakables, SCT_ConfEnd};
const uint8_t sctBaseConfigObjectLoad[] = {SCT_ConfErrorLuaLib, SCT_ConfLuaLib, SCT_ConfObjectLoad, SCT_ConfEnd};
const uint8_t sctBaseConfigWeaponLoad[] = {SCT_ConfErrorLuaLib, SCT_ConfObjectLoad, SCT_ConfEnd};
const uint8_t sctBaseConfigWeaponFireLoad[] = {SCT_ConfErrorLuaLib, SCT_ConfObjectLoad, SCT_ConfEnd};

namespace {

const uint8_t* const sctBaseStateConfigs[SCT_NumStates] = {sctBaseConfigGenericLoad, sctBaseConfigObjectLoad,
                                                           sctBaseConfigWeaponLoad, sctBaseConfigWeaponFireLoad};

const char kUtilityFunctions[] = "data:scripts\\utilityFunctions.lua";
const char kMatVec[] = "data:scripts\\matvec.lua";
const char kUIFile[] = "data:UI\\UI.lua";

// ----- the tweakables lists -----

bool uiTweakablesRegister()
{
    SimHooks::view().interface.registerTweaks();
    wayRegisterTweaks();
    SimHooks::view().drawing.registerTweaks();
    if (const auto subtitles = SimHooks::session().registerSubtitleTweaks)
        subtitles();
    return true;
}

bool uiTweakablesLoad() { return sctScriptRun(kUIFile, true); }

// The camera's tuning values come with the view's camera.
bool cameraTweakablesLoad() { return SimHooks::view().camera.loadTweaks(); }
bool cameraTweakablesUnload() { return SimHooks::view().camera.unloadTweaks(); }

InitListEntry sctVarsInitEntries[] = {
    {"UI Tweakables", uiTweakablesRegister, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};
InitList sctVarsInitList = {0, sctVarsInitEntries};

// The retaliation levels of the tactics. A data set without the tactics file keeps the default
// levels (traced) rather than failing every script start.
bool tacticsTweaksLoad()
{
    tacticsInit();
    return true;
}

InitListEntry sctVarsLoadEntries[] = {
    {"UI Tweakables", uiTweakablesLoad, nullptr, nullptr, nullptr},
    {"Camera Tweakables", cameraTweakablesLoad, cameraTweakablesUnload, nullptr, nullptr},
    {"Tactics Tweaks", tacticsTweaksLoad, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};
InitList sctVarsLoadList = {0, sctVarsLoadEntries};

// ----- the configuration steps -----

bool sctConfLuaLib()
{
    lua_baselibopen(gpLuaState);
    return true;
}

bool sctConfLuaMathLib()
{
    lua_mathlibopen(gpLuaState);
    return true;
}

bool sctConfBasicGlobals() { return sbgInitialize(); }

bool sctConfMatVec() { return smvInitialize(); }

bool sctConfObjectLoad()
{
    solInit();
    return true;
}

bool sctConfTweakables()
{
    // The list is started once per state creation; the entry only registers globals.
    sctVarsInitList.started = 0;
    if (initStartupSystems(&sctVarsInitList, nullptr) != nullptr) {
        dbFatalfAux("Script Init: Error initializing global variables");
        return false;
    }
    return true;
}

bool sctConfErrorLuaLib()
{
    lua_miniolibopen(gpLuaState);
    lua_minbaselibopen(gpLuaState);
    return true;
}

const SctConfigFunction sctBasicConfigs[SCT_NumConfigs] = {sctConfLuaLib,     sctConfLuaMathLib, sctConfBasicGlobals,
                                                           sctConfMatVec,     sctConfObjectLoad, sctConfTweakables,
                                                           sctConfErrorLuaLib};

void MakeCurrent(SctStateConfig* config)
{
    gpSctState = config;
    gpLuaState = config != nullptr ? config->state : nullptr;
}

lua_State* sctCreateNewState(SctStateConfig* config)
{
    SctStateConfig* previous = gpSctState;
    MakeCurrent(config);
    config->typeTags.clear();
    config->state = lua_open(0);
    gpLuaState = config->state;
    lua_State* L = gpLuaState;

    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_setglobal(L, "ClassTable");
    lua_pushvalue(L, -1);
    config->classTableRef = lua_ref(L, 1);
    lua_pushstring(L, "_generated_");
    lua_pushnumber(L, 1);
    lua_rawset(L, -3);
    lua_pop(L, 1);
    lua_pushnumber(L, 1);
    lua_setglobal(L, "QV2_FullPath");
    // Before any library: only the language itself is there for this file.
    sctScriptRun(kUtilityFunctions, true);

    for (uint8_t step : config->configList) {
        if (step == SCT_ConfEnd)
            break;
        if (step < SCT_NumConfigs && sctConfigSetups[step] != nullptr)
            sctConfigSetups[step]();
    }
    lua_settop(L, 0);
    lua_State* created = config->state;
    MakeCurrent(previous);
    return created;
}

const char* RunMessage(int result)
{
    switch (result) {
    case LUA_ERRRUN:
        return "LUA_ERRRUN: error while running the chunk";
    case LUA_ERRFILE:
        return "LUA_ERRFILE: error opening the file %s";
    case LUA_ERRSYNTAX:
        return "LUA_ERRSYNTAX: syntax error during precompilation";
    case LUA_ERRMEM:
        return "LUA_ERRMEM: memory allocation error (_ERRORMESSAGE not called)";
    case LUA_ERRERR:
        return "LUA_ERRERR: error while running _ERRORMESSAGE (_ERRORMESSAGE not called)";
    default:
        return "Unknown return code from lua_dofile";
    }
}

// The class table of the tag of the value at `index` (pushed; nil when none).
void PushClassOf(lua_State* L, int index)
{
    const int tag = lua_tag(L, index);
    if (gpSctState == nullptr || !lua_getref(L, gpSctState->classTableRef)) {
        lua_pushnil(L);
        return;
    }
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_pushnil(L);
        return;
    }
    lua_rawgeti(L, -1, tag);
    lua_remove(L, -2);
}

// Replaces the class on top of the stack by its _base_ (nil when it has none).
void StepToBase(lua_State* L)
{
    lua_pushstring(L, "_base_");
    lua_rawget(L, -2);
    lua_remove(L, -2);
}

// Pushes class[key] raw, where the class is on top.
void RawField(lua_State* L, const char* key)
{
    lua_pushstring(L, key);
    lua_rawget(L, -2);
}

int MethodClosure(lua_State* L)
{
    // The upvalue (the instance) follows the caller's arguments: move it to the front and call the
    // method held in the second upvalue slot.
    const int top = lua_gettop(L);
    lua_CFunction method = lua_tocfunction(L, top);
    lua_pop(L, 1);
    lua_insert(L, 1);
    return method(L);
}

// "gettable": arguments (instance or class table, key).
int sctClassGetTable(lua_State* L)
{
    const int base = lua_gettop(L);
    const bool numeric = lua_type(L, 2) == LUA_TNUMBER;
    PushClassOf(L, 1);
    while (lua_istable(L, -1)) {
        lua_pushvalue(L, 2);
        lua_rawget(L, -2);
        if (lua_iscfunction(L, -1)) {
            lua_CFunction method = lua_tocfunction(L, -1);
            lua_settop(L, base);
            lua_pushvalue(L, 1);
            lua_pushcfunction(L, method);
            lua_pushcclosure(L, MethodClosure, 2);
            return 1;
        }
        lua_pop(L, 1);
        if (numeric) {
            RawField(L, "_getarray_");
            if (lua_isfunction(L, -1)) {
                lua_pushvalue(L, 1);
                lua_pushvalue(L, 2);
                lua_rawcall(L, 2, LUA_MULTRET);
                const int results = lua_gettop(L) - (base + 1);
                if (results <= 0)
                    lua_pushnil(L);
                lua_pushvalue(L, base + 2);
                lua_insert(L, 1);
                lua_settop(L, 1);
                return 1;
            }
            lua_pop(L, 1);
        } else {
            RawField(L, "_get_");
            if (lua_istable(L, -1)) {
                lua_pushvalue(L, 2);
                lua_rawget(L, -2);
                if (lua_isfunction(L, -1)) {
                    lua_pushvalue(L, 1);
                    lua_rawcall(L, 1, 1);
                    lua_insert(L, 1);
                    lua_settop(L, 1);
                    return 1;
                }
                lua_pop(L, 1);
            }
            lua_pop(L, 1);
        }
        StepToBase(L);
    }
    lua_settop(L, base);
    lua_pushnil(L);
    return 1;
}

// "settable": arguments (instance, key, value).
int sctClassSetTable(lua_State* L)
{
    const int base = lua_gettop(L);
    const bool numeric = lua_type(L, 2) == LUA_TNUMBER;
    PushClassOf(L, 1);
    while (lua_istable(L, -1)) {
        if (numeric) {
            RawField(L, "_setarray_");
            if (lua_isfunction(L, -1)) {
                lua_pushvalue(L, 1);
                lua_pushvalue(L, 2);
                lua_pushvalue(L, 3);
                lua_rawcall(L, 3, 0);
                break;
            }
            lua_pop(L, 1);
        }
        RawField(L, "_set_");
        if (lua_istable(L, -1)) {
            lua_pushvalue(L, 2);
            lua_rawget(L, -2);
            if (lua_isfunction(L, -1)) {
                lua_pushvalue(L, 1);
                lua_pushvalue(L, 3);
                lua_rawcall(L, 2, 0);
                break;
            }
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
        StepToBase(L);
    }
    lua_settop(L, base);
    return 0;
}

}  // namespace

bool sctInitialize()
{
    for (int index = SCT_NumStates - 1; index >= 0; --index)
        sctRegisterState(index, sctBaseStateConfigs[index]);
    for (int i = 0; i < SCT_NumConfigs; ++i)
        sctConfigSetups[i] = sctBasicConfigs[i];
    sctSetState(SCT_GenericState);
    const bool loaded = initStartupSystems(&sctVarsLoadList, nullptr) == nullptr;
    if (!loaded)
        dbFatalfAux("Script Init: Error initializing global variables");
    sctResetState();
    return loaded;
}

bool sctDenitialize()
{
    const bool initOk = initShutdownSystems(&sctVarsInitList) == nullptr;
    const bool loadOk = initShutdownSystems(&sctVarsLoadList) == nullptr;
    for (int index = 0; index < SCT_NumStates; ++index)
        sctCloseState(index);
    return initOk && loadOk;
}

void sctRegisterState(int index, const uint8_t* list)
{
    SctStateConfig& config = sctStateConfigs[index];
    // A state registered again starts anew on its next selection; its old interpreter goes.
    if (config.state != nullptr)
        sctCloseState(index);
    config.state = nullptr;
    config.typeTags.clear();
    config.classTableRef = LUA_NOREF;
    config.configList.clear();
    for (const uint8_t* step = list; step != nullptr; ++step) {
        config.configList.push_back(*step);
        if (*step == SCT_ConfEnd)
            break;
    }
}

bool sctSetState(int index)
{
    if (index < 0 || index >= SCT_NumStates)
        return false;
    SctStateConfig* config = &sctStateConfigs[index];
    bool created = false;
    if (config->state == nullptr) {
        if (config->configList.empty())
            sctRegisterState(index, sctBaseStateConfigs[index]);
        if (sctConfigSetups[0] == nullptr) {
            for (int i = 0; i < SCT_NumConfigs; ++i)
                sctConfigSetups[i] = sctBasicConfigs[i];
        }
        sctCreateNewState(config);
        created = true;
    }
    gpOldStateStack.push_back(gpSctState);
    MakeCurrent(config);
    return created;
}

void sctResetState()
{
    if (gpLuaState != nullptr)
        lua_settop(gpLuaState, 0);
    SctStateConfig* previous = nullptr;
    if (!gpOldStateStack.empty()) {
        previous = gpOldStateStack.back();
        gpOldStateStack.pop_back();
    }
    MakeCurrent(previous);
}

bool sctForceState(lua_State* L)
{
    for (SctStateConfig& config : sctStateConfigs) {
        if (config.state == L && L != nullptr) {
            gpOldStateStack.push_back(gpSctState);
            MakeCurrent(&config);
            return true;
        }
    }
    dbFatalfAux("sctForceState : State not found");
    return false;
}

void sctCloseState(int index)
{
    SctStateConfig* config = &sctStateConfigs[index];
    if (config->state == nullptr)
        return;
    gpOldStateStack.push_back(gpSctState);
    MakeCurrent(config);
    lua_State* L = config->state;
    if (config->classTableRef != LUA_NOREF)
        lua_unref(L, config->classTableRef);
    lua_pushnil(L);
    lua_setglobal(L, "ClassTable");
    lua_pushnil(L);
    lua_setglobal(L, "TypesTable");
    // Collection handlers of the state's values may force it current: it still is.
    lua_close(L);
    config->state = nullptr;
    config->classTableRef = LUA_NOREF;
    config->configList.clear();
    config->typeTags.clear();
    gpLuaState = nullptr;
    SctStateConfig* previous = gpOldStateStack.back();
    gpOldStateStack.pop_back();
    MakeCurrent(previous == config ? nullptr : previous);
}

bool sctScriptRun(const char* path, bool fatalOnError)
{
    if (gpLuaState == nullptr || path == nullptr)
        return false;
    char full[kPathMax + 1];
    if (FilePath::ContainsAlias(path)) {
        std::strncpy(full, path, kPathMax);
        full[kPathMax] = '\0';
    } else if (!FilePath::MakePath(full, "data", "", path, "")) {
        return false;
    }
    std::unique_ptr<ByteStream> stream(FilePath::OpenStream(full, SM_Read));
    if (!stream)
        return false;
    const uint32_t length = stream->GetLen();
    if (length == 0)
        return true;
    char local[8192];
    std::unique_ptr<char[]> heap;
    char* buffer = local;
    if (length > sizeof local) {
        heap.reset(new char[length]);
        buffer = heap.get();
    }
    if (stream->Read(buffer, length) != length)
        return false;
    stream.reset();
    if (const auto loadingUpdate = SimHooks::session().loadingUpdate)
        loadingUpdate();
    const int result = lua_dobuffer(gpLuaState, buffer, length, "");
    if (result == 0)
        return true;
    if (fatalOnError) {
        char message[kPathMax + 128];
        std::snprintf(message, sizeof message, RunMessage(result), path);
        dbFatalfAux(" %s\n%s\n", path, message);
    }
    return false;
}

void sctRegister(const char* name, lua_CFunction function)
{
    lua_pushcfunction(gpLuaState, function);
    lua_setglobal(gpLuaState, name);
}

int sctRegisterGlobal(const char* name, void* address, int tag, uint32_t, const char*, const char*)
{
    const int top = lua_gettop(gpLuaState);
    lua_pushusertag(gpLuaState, address, tag);
    // The raw assignment: the global may already hold a typed value whose "setglobal" would copy.
    lua_getglobals(gpLuaState);
    lua_pushstring(gpLuaState, name);
    lua_pushvalue(gpLuaState, -3);
    lua_rawset(gpLuaState, -3);
    lua_settop(gpLuaState, top);
    return 1;
}

void sctRegisterEnum(const char* name, double value)
{
    lua_pushnumber(gpLuaState, value);
    lua_setglobal(gpLuaState, name);
}

int sctGetGlobalObject(const char* name)
{
    lua_getglobal(gpLuaState, name);
    if (lua_isnil(gpLuaState, -1)) {
        lua_pop(gpLuaState, 1);
        lua_newtable(gpLuaState);
        lua_pushvalue(gpLuaState, -1);
        lua_setglobal(gpLuaState, name);
    }
    return lua_gettop(gpLuaState);
}

void sctSetTableVarOnStack(int table, const char* key)
{
    lua_pushstring(gpLuaState, key);
    lua_pushvalue(gpLuaState, -2);
    lua_settable(gpLuaState, table);
}

int sctNewTypeTag(int32_t typeId)
{
    const int tag = lua_newtag(gpLuaState);
    gpSctState->typeTags[typeId] = tag;
    return tag;
}

int sctGetTypeTag(int32_t typeId)
{
    if (gpSctState == nullptr)
        return 0;
    const auto it = gpSctState->typeTags.find(typeId);
    return it != gpSctState->typeTags.end() ? it->second : 0;
}

void sctCreateClass(const char* name, const char* baseName, int tag)
{
    lua_State* L = gpLuaState;
    const int top = lua_gettop(L);
    lua_newtable(L);
    const int cls = lua_gettop(L);
    lua_pushstring(L, "_generated_");
    lua_pushnumber(L, 1);
    lua_rawset(L, cls);
    lua_pushstring(L, "_name_");
    lua_pushstring(L, name);
    lua_rawset(L, cls);
    lua_pushstring(L, "_get_");
    lua_newtable(L);
    lua_rawset(L, cls);
    lua_pushstring(L, "_set_");
    lua_newtable(L);
    lua_rawset(L, cls);
    if (baseName != nullptr && baseName[0] != '\0') {
        lua_pushstring(L, "_base_");
        lua_getglobal(L, baseName);
        lua_rawset(L, cls);
    }
    lua_pushvalue(L, cls);
    lua_settag(L, tag);
    lua_pop(L, 1);
    lua_pushvalue(L, cls);
    lua_setglobal(L, name);
    lua_getref(L, gpSctState->classTableRef);
    lua_pushvalue(L, cls);
    lua_rawseti(L, -2, tag);
    lua_pushcfunction(L, sctClassGetTable);
    lua_settagmethod(L, tag, "gettable");
    lua_pushcfunction(L, sctClassSetTable);
    lua_settagmethod(L, tag, "settable");
    lua_settop(L, top);
}

void sctCreateClassVar(const char* variable, const char* className, lua_CFunction getter, lua_CFunction setter)
{
    if (variable == nullptr || className == nullptr) {
        dbFatalfAux("sctCreateClassVar: No base value for %s or class has no name", variable != nullptr ? variable : "");
        return;
    }
    lua_State* L = gpLuaState;
    const int top = lua_gettop(L);
    lua_getglobal(L, className);
    if (lua_istable(L, -1)) {
        const char* slots[2] = {"_get_", "_set_"};
        lua_CFunction functions[2] = {getter, setter};
        for (int i = 0; i < 2; ++i) {
            if (functions[i] == nullptr)
                continue;
            lua_pushstring(L, slots[i]);
            lua_rawget(L, -2);
            lua_pushstring(L, variable);
            lua_pushcfunction(L, functions[i]);
            lua_rawset(L, -3);
            lua_pop(L, 1);
        }
    }
    lua_settop(L, top);
}

void sctPutClass(void* address, int tag)
{
    lua_State* L = gpLuaState;
    lua_newtable(L);
    lua_pushstring(L, "_ptr_");
    lua_pushusertag(L, address, tag);
    lua_rawset(L, -3);
    lua_pushvalue(L, -1);
    lua_settag(L, tag);
    lua_pop(L, 1);
}

void* sctGetClass(int index)
{
    lua_State* L = gpLuaState;
    if (lua_type(L, index) != LUA_TTABLE)
        return nullptr;
    lua_pushvalue(L, index);
    lua_pushstring(L, "_ptr_");
    lua_rawget(L, -2);
    void* address = lua_isuserdata(L, -1) ? lua_touserdata(L, -1) : nullptr;
    lua_pop(L, 2);
    return address;
}

bool sctIsClass(int index) { return lua_type(gpLuaState, index) == LUA_TTABLE; }

bool sctIsNoParam(int index) { return lua_type(gpLuaState, index) == LUA_TNONE; }

const InitListEntry* sctVarsLoadListEntries() { return sctVarsLoadEntries; }
