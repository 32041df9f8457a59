// The script states of the game data scripts: four Lua 4.0 interpreters (0 general, 1 object
// definitions, 2 weapons and missiles, 3 weapon fire), each created on its first selection from a
// list of configuration steps; a stack discipline for switching between them; the runner of one
// data file; registration of globals, enumerations and functions; and the small class system that
// shows C records to the scripts as tagged tables with typed member variables.
//
// The start-up entry "Scripting" (sctInitialize / sctDenitialize) creates state 0 and brings up
// the tweakables that the interface files set ("UI Tweakables", "Camera Tweakables").
//
// Game thread only: the current state is process-wide and unguarded. Every sctSetState (and every
// successful sctForceState) is paired with one sctResetState.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "src/Foreign/Lua/lua.h"

struct InitListEntry;

enum SctStateIndex {
    SCT_GenericState = 0,
    SCT_ObjectState = 1,
    SCT_WeaponState = 2,
    SCT_WeaponFireState = 3,
    SCT_NumStates = 4,
};

// Indexes of the configuration steps in a state's configuration list; 255 ends a list.
enum SctConfigIndex : uint8_t {
    SCT_ConfLuaLib = 0,
    SCT_ConfLuaMathLib = 1,
    SCT_ConfBasicGlobals = 2,
    SCT_ConfMatVec = 3,
    SCT_ConfObjectLoad = 4,
    SCT_ConfTweakables = 5,
    SCT_ConfErrorLuaLib = 6,
    SCT_NumConfigs = 7,
    SCT_ConfEnd = 255,
};

struct SctStateConfig {
    lua_State* state = nullptr;
    // Script type id -> the Lua tag made for that type in this state.
    std::map<int32_t, int32_t> typeTags;
    // An owned copy of the configuration list, with its terminating 255.
    std::vector<uint8_t> configList;
    int classTableRef = LUA_NOREF;
};

typedef bool (*SctConfigFunction)();

extern SctStateConfig sctStateConfigs[SCT_NumStates];
extern lua_State* gpLuaState;
extern SctStateConfig* gpSctState;
extern std::vector<SctStateConfig*> gpOldStateStack;
extern SctConfigFunction sctConfigSetups[SCT_NumConfigs];

extern const uint8_t sctBaseConfigGenericLoad[];
extern const uint8_t sctBaseConfigObjectLoad[];
extern const uint8_t sctBaseConfigWeaponLoad[];
extern const uint8_t sctBaseConfigWeaponFireLoad[];

// Registers the four states afresh, creates state 0 and starts the tweakables that load their
// files; a failure is reported ("Script Init: Error initializing global variables"). True.
bool sctInitialize();
// Shuts the tweakables down and closes every state; false when a shut-down reported an error.
// (sctInitialize also forgets which definition faults were told.)
bool sctDenitialize();

void sctRegisterState(int index, const uint8_t* list);
// Makes the state current (creating it when it has no interpreter: then true).
bool sctSetState(int index);
void sctResetState();
// Makes the state whose interpreter is `L` current (pushing the current one); false and reported
// when no state has it.
bool sctForceState(lua_State* L);
void sctCloseState(int index);

// Runs a data file (a path without an alias is taken under data:) in the current state. A missing
// file is false without a report; an empty file is true; a Lua error is false and, with
// `fatalOnError`, reported as " <path>\n<message>\n".
bool sctScriptRun(const char* path, bool fatalOnError);
// Runs an object definition file as sctScriptRun does, under the file's name (Lua's messages name
// the file and line), and says what went wrong, naming the file: a file that does not run makes
// one fatal report "<path>:<line>: <error>" (none more when a definition function reported it
// through sctDefinitionReport) and is false; a file with nothing to run (0 bytes, or blanks and
// comments only) is warned of and true, the type keeping its defaults. Each is told once per file
// and text until sctInitialize (a type asked for again fails again, silently). A missing file is
// false without a report (and `missing` set, when given).
bool sctDefinitionRun(const char* path, bool* missing = nullptr);
// Inside a definition run in `L`: reports `message` as a fatal error after "<path>:<line>: " and
// true (the run's failure then makes no second report). False, reporting nothing, outside one.
bool sctDefinitionReport(lua_State* L, const char* message);

// Registration into the current state.
void sctRegister(const char* name, lua_CFunction function);
// The global `name` holds a userdata of `address` with `tag`; flags, type name and description
// document the variable only.
int sctRegisterGlobal(const char* name, void* address, int tag, uint32_t flags, const char* typeName,
                      const char* description);
void sctRegisterEnum(const char* name, double value);
// The stack index of global `name`, made an empty table when it was nil.
int sctGetGlobalObject(const char* name);
// table[key] = the value on top of the stack, which stays there.
void sctSetTableVarOnStack(int table, const char* key);

// A new Lua tag recorded under a script type id in the current state; the tag of an id (0 when
// the current state has none).
int sctNewTypeTag(int32_t typeId);
int sctGetTypeTag(int32_t typeId);

// The class system.
void sctCreateClass(const char* name, const char* baseName, int tag);
void sctCreateClassVar(const char* variable, const char* className, lua_CFunction getter, lua_CFunction setter);
// Pushes a new instance of the class with `tag` whose _ptr_ holds `address`.
void sctPutClass(void* address, int tag);
// The C address in the raw field _ptr_ of the instance at `index`; null when there is none (a class
// table, a plain table, another value).
void* sctGetClass(int index);
bool sctIsClass(int index);
bool sctIsNoParam(int index);

// The tweakables that load their data files, in start order, with the terminator.
const InitListEntry* sctVarsLoadListEntries();
