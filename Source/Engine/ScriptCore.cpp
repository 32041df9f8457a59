#include "Source/Engine/ScriptCore.h"

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Source/Engine/InitList.h"
#include "Source/Engine/ScriptCore_steps.h"
#include "Source/Engine/ScriptGlobals.h"
#include "Source/Engine/SimHooks/Camera.h"
#include "Source/Engine/SimHooks/Drawing.h"
#include "Source/Engine/SimHooks/Interface.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/SquadronTactics.h"
#include "Source/Engine/StaticObjLoader.h"
#include "Source/Engine/Waypoint.h"
#include "Source/FileIO/ByteStream.h"
#include "Source/FileIO/FilePath.h"
#include "src/Foreign/Lua/luadebug.h"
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

// What was told of definition files, by file and text: a type asked for again and again (a gun's
// shot loads its fire type) tells what is wrong with its file once, until the scripts start anew.
std::set<std::pair<std::string, std::string>> gDefinitionFaultsTold;

bool FirstTelling(const std::string& path, const std::string& text) { return gDefinitionFaultsTold.emplace(path, text).second; }

const char kUtilityFunctions[] = "data:scripts\\utilityFunctions.lua";
const char kMatVec[] = "data:scripts\\matvec.lua";
const char kUIFile[] = "data:UI\\UI.lua";

// ----- the tweakables lists -----

bool uiTweakablesRegister()
{
    SimHooks::interface().registerTweaks();
    wayRegisterTweaks();
    SimHooks::drawing().registerTweaks();
    if (const auto subtitles = SimHooks::session().registerSubtitleTweaks)
        subtitles();
    return true;
}

bool uiTweakablesLoad() { return sctScriptRun(kUIFile, true); }

// The camera's tuning values come with the view's camera.
bool cameraTweakablesLoad() { return SimHooks::camera().loadTweaks(); }
bool cameraTweakablesUnload() { return SimHooks::camera().unloadTweaks(); }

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
    gDefinitionFaultsTold.clear();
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
    sctCloseInterpreter(L);
    config->state = nullptr;
    config->classTableRef = LUA_NOREF;
    config->configList.clear();
    config->typeTags.clear();
    gpLuaState = nullptr;
    SctStateConfig* previous = gpOldStateStack.back();
    gpOldStateStack.pop_back();
    MakeCurrent(previous == config ? nullptr : previous);
}

namespace {

// A script file's bytes: on the stack up to 8192 bytes, else on the heap.
struct ScriptText {
    char full[kPathMax + 1] = {};
    char local[8192];
    std::unique_ptr<char[]> heap;
    const char* bytes = nullptr;
    uint32_t length = 0;
};

// Reads the file (a path without an alias is taken under data:); false when it cannot be opened
// or read.
bool ReadScript(const char* path, ScriptText& text)
{
    if (gpLuaState == nullptr || path == nullptr)
        return false;
    if (FilePath::ContainsAlias(path)) {
        std::strncpy(text.full, path, kPathMax);
        text.full[kPathMax] = '\0';
    } else if (!FilePath::MakePath(text.full, "data", "", path, "")) {
        return false;
    }
    std::unique_ptr<ByteStream> stream(FilePath::OpenStream(text.full, SM_Read));
    if (!stream)
        return false;
    text.length = stream->GetLen();
    if (text.length == 0)
        return true;
    char* buffer = text.local;
    if (text.length > sizeof text.local) {
        text.heap.reset(new char[text.length]);
        buffer = text.heap.get();
    }
    if (stream->Read(buffer, text.length) != text.length)
        return false;
    text.bytes = buffer;
    return true;
}

// Runs the bytes in the current state under the file's name, so that Lua's own messages (a syntax
// error, a traceback) name the file and line.
int RunScript(const ScriptText& text)
{
    sctBeforeChunk();
    const std::string chunk = std::string("@") + text.full;
    return lua_dobuffer(gpLuaState, text.bytes, text.length, chunk.c_str());
}

// Whether a script holds nothing to run: blanks and Lua comments ("--" to the line's end, and a
// first line starting with "#") only.
bool OnlyBlanksAndComments(const char* bytes, uint32_t length)
{
    uint32_t i = 0;
    if (length > 0 && bytes[0] == '#') {
        while (i < length && bytes[i] != '\n')
            ++i;
    }
    while (i < length) {
        const char c = bytes[i];
        if (c == '-' && i + 1 < length && bytes[i + 1] == '-') {
            while (i < length && bytes[i] != '\n')
                ++i;
            continue;
        }
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\f' && c != '\v')
            return false;
        ++i;
    }
    return true;
}

// The definition files running now, innermost last. Each has its own error handler in its state
// for the length of the run, which keeps the error and where the script stood when it was raised.
struct DefinitionRun {
    std::string path;
    lua_State* state = nullptr;
    // The call levels the state had when the run began: they belong to whoever started it.
    int outerLevels = 0;
    int previousHandler = LUA_NOREF;
    std::string error;
    bool reported = false;
};
std::vector<DefinitionRun> gDefinitionRuns;

int CallLevels(lua_State* L)
{
    lua_Debug ar;
    int levels = 0;
    while (lua_getstack(L, levels, &ar))
        ++levels;
    return levels;
}

// The line the parser stopped at, from its "... at line N in <chunk>" message; 0 when it names none.
int ParserLine(const std::string& message)
{
    const std::string marker = "' at line ";
    const size_t at = message.rfind(marker);
    if (at == std::string::npos)
        return 0;
    int line = 0;
    for (size_t i = at + marker.size(); i < message.size() && message[i] >= '0' && message[i] <= '9'; ++i) {
        line = line * 10 + (message[i] - '0');
        if (line > 100000000)
            return 0;
    }
    return line;
}

// "<file>:<line>: " of the innermost script function of the run (from call level `from` on), or
// "<file>: " when none stands at a line (a syntax error is found before anything runs).
std::string WhereInRun(lua_State* L, const DefinitionRun& run, int from)
{
    const int ownLevels = CallLevels(L) - run.outerLevels;
    lua_Debug ar;
    for (int level = from; level < ownLevels && lua_getstack(L, level, &ar); ++level) {
        if (!lua_getinfo(L, "Sl", &ar) || ar.currentline <= 0 || std::strcmp(ar.what, "C") == 0)
            continue;
        const char* source = ar.source != nullptr ? ar.source : "";
        return std::string(source[0] == '@' ? source + 1 : run.path.c_str()) + ":" + std::to_string(ar.currentline) + ": ";
    }
    return run.path + ": ";
}

DefinitionRun* CurrentRun(lua_State* L)
{
    return !gDefinitionRuns.empty() && gDefinitionRuns.back().state == L ? &gDefinitionRuns.back() : nullptr;
}

// The error handler of a definition run: its upvalue (after the message) is the run's index.
// Only the innermost run keeps the error; a handler further out (a run nested in the same state
// chains to it) only passes the message on.
int KeepDefinitionError(lua_State* L)
{
    const auto index = static_cast<size_t>(lua_tonumber(L, lua_gettop(L)));
    if (index >= gDefinitionRuns.size())
        return 0;
    if (index + 1 == gDefinitionRuns.size()) {
        // One line: the parser's messages put where it stopped on a line of their own.
        std::string message = lua_tostring(L, 1) != nullptr ? lua_tostring(L, 1) : "";
        for (size_t at = message.find('\n'); at != std::string::npos; at = message.find('\n', at)) {
            size_t end = at + 1;
            while (end < message.size() && message[end] == ' ')
                ++end;
            message.replace(at, end - at, " ");
        }
        // Level 0 is this handler. A syntax error stops before anything runs, so no function
        // stands at a line: the parser's message names the line, which goes in front the same way.
        std::string where = WhereInRun(L, gDefinitionRuns[index], 1);
        const int parsed = ParserLine(message);
        if (parsed > 0 && where == gDefinitionRuns[index].path + ": ")
            where = gDefinitionRuns[index].path + ":" + std::to_string(parsed) + ": ";
        gDefinitionRuns[index].error = where + message;
    }
    // The state's own handler still reports to Lua's alert sink, traceback and all.
    const int previous = gDefinitionRuns[index].previousHandler;
    if (previous != LUA_NOREF && lua_getref(L, previous)) {
        if (lua_isfunction(L, -1)) {
            lua_pushvalue(L, 1);
            lua_call(L, 1, 0);
        } else {
            lua_pop(L, 1);
        }
    }
    return 0;
}

}  // namespace

bool sctScriptRun(const char* path, bool fatalOnError)
{
    ScriptText text;
    if (!ReadScript(path, text))
        return false;
    if (text.length == 0)
        return true;
    const int result = RunScript(text);
    if (result == 0)
        return true;
    if (fatalOnError) {
        char message[kPathMax + 128];
        std::snprintf(message, sizeof message, RunMessage(result), path);
        dbFatalfAux(" %s\n%s\n", path, message);
    }
    return false;
}

bool sctDefinitionRun(const char* path, bool* missing)
{
    ScriptText text;
    const bool read = ReadScript(path, text);
    if (missing != nullptr)
        *missing = !read;
    if (!read)
        return false;
    if (OnlyBlanksAndComments(text.bytes, text.length)) {
        const char* what = text.length == 0 ? "0 bytes" : "nothing but blanks and comments";
        if (FirstTelling(text.full, what))
            dbWarningfAux(0, "%s: the definition script is empty (%s); the type keeps its defaults", text.full, what);
        return true;
    }
    lua_State* L = gpLuaState;
    DefinitionRun run;
    run.path = text.full;
    run.state = L;
    run.outerLevels = CallLevels(L);
    lua_getglobal(L, LUA_ERRORMESSAGE);
    run.previousHandler = lua_ref(L, 1);
    lua_pushnumber(L, static_cast<double>(gDefinitionRuns.size()));
    lua_pushcclosure(L, KeepDefinitionError, 1);
    lua_setglobal(L, LUA_ERRORMESSAGE);
    gDefinitionRuns.push_back(std::move(run));
    const int result = RunScript(text);
    DefinitionRun finished = std::move(gDefinitionRuns.back());
    gDefinitionRuns.pop_back();
    if (!lua_getref(L, finished.previousHandler))
        lua_pushnil(L);
    lua_unref(L, finished.previousHandler);
    lua_setglobal(L, LUA_ERRORMESSAGE);
    if (result == 0)
        return true;
    // One report of the failure, naming the file, unless a definition function made it already.
    if (!finished.reported) {
        const std::string report = finished.error.empty() ? finished.path + ": " + RunMessage(result) : finished.error;
        if (FirstTelling(finished.path, report))
            dbFatalfAux("%s", report.c_str());
    }
    return false;
}

bool sctDefinitionReport(lua_State* L, const char* message)
{
    DefinitionRun* run = CurrentRun(L);
    if (run == nullptr)
        return false;
    // Level 0 is the function reporting.
    const std::string report = WhereInRun(L, *run, 0) + message;
    if (FirstTelling(run->path, report))
        dbFatalfAux("%s", report.c_str());
    run->reported = true;
    return true;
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
