/*
 * Carries a mission script through its whole life, from an empty Lua state to teardown. Startup
 * creates the host behind gSaga; LoadScript must then fill the state and run the file before
 * StartScript calls its OnInit, after which update advances it step by step. Key presses enter
 * through a static callback, which looks up the function name that the script stored through
 * UI_BindKeyEvent. The static entry points and bound key functions reach the host through gSaga
 * and tolerate its absence.
 */
#include "Source/Saga/Saga.h"

#include <algorithm>

#include "Source/FileIO/FilePath.h"
#include "Source/Saga/SagaHooks.h"
#include "Source/Saga/SagaLibraries.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaBindingCall.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// Set only once the constructor has returned and cleared only after the destructor has finished,
// so code run during construction finds null.
Saga* gSaga = nullptr;

// Base, input/output, string and math; not the debug library.
constexpr int kSagaLibs = LuaConfig::LIB_Base | LuaConfig::LIB_IO | LuaConfig::LIB_String | LuaConfig::LIB_Math;

// The names of the state's globals (in walk order).
std::vector<std::string> GlobalNames(LuaConfig* state)
{
    std::vector<std::string> names;
    lua_State* L = state->GetState();
    const int top = lua_gettop(L);
    lua_getglobals(L);
    const int globals = lua_gettop(L);
    lua_pushnil(L);
    while (lua_next(L, globals) != 0) {
        // The type is tested first because lua_tostring would convert a numeric key in place and
        // so confuse the next lua_next.
        if (lua_type(L, -2) == LUA_TSTRING)
            names.emplace_back(lua_tostring(L, -2), lua_strlen(L, -2));
        // Drops the value but leaves the key, from which lua_next continues.
        lua_pop(L, 1);
    }
    lua_settop(L, top);
    return names;
}

bool CallGlobal(LuaConfig* state, const char* name)
{
    // A false result covers both a missing function and one that fails.
    LuaBinding::Call<void> call;
    return call.Execute(state, name);
}

// The key functions bound into the mission state call the host.
void UI_BindKeyEvent(int key, const char* function)
{
    if (gSaga != nullptr)
        gSaga->BindKeyEvent(key, function);
}

void UI_UnBindKeyEvent(int key)
{
    if (gSaga != nullptr)
        gSaga->UnBindKeyEvent(key);
}

}  // namespace

Saga* Saga::i() { return gSaga; }

Saga::Saga() : m_luaConfig(new LuaConfig(""))
{
    m_luaConfig->RegisterDefaultLibs(kSagaLibs);
    m_ruleSys.Init(m_luaConfig);
    // One collection per step (update), not one per run of script text.
    m_luaConfig->EnableGarbageCollect(false);
    if (const auto setInput = SagaHooks::get().setInputCallback)
        setInput(&Saga::HandleInput);
}

Saga::~Saga()
{
    // The accessor still answers meanwhile, so the script's library calls find the host.
    OnHostEnd();
    // Input is cut off before the rules, events and state go, so no key press can call into a
    // half-dismantled host.
    if (const auto setInput = SagaHooks::get().setInputCallback)
        setInput(nullptr);
    m_ruleSys.Shutdown();
    m_eventSys.Shutdown();
    // False when LoadScript never got past the file check; there is then nothing to deregister.
    if (m_librariesRegistered) {
        for (const char* name : LUALIB_LIST)
            m_luaConfig->DeRegisterLibrary(name);
    }
    m_keyEvents.clear();
    // Emptied by hand, last binding first, because members are destroyed after this body, when the
    // Lua state they were bound into is already gone.
    while (!m_hostBindings.empty())
        m_hostBindings.pop_back();
    delete m_luaConfig;
}

bool Saga::Startup()
{
    if (gSaga == nullptr)
        gSaga = new Saga;
    return true;
}

bool Saga::Shutdown()
{
    Saga* host = gSaga;
    delete host;
    gSaga = nullptr;
    return true;
}

bool Saga::Save(SaveGameData* data, SaveType type)
{
    if (gSaga != nullptr)
        gSaga->save(data, type);
    return true;
}

bool Saga::Restore(SaveGameData* data)
{
    if (gSaga != nullptr)
        gSaga->restore(data);
    return true;
}

bool Saga::LoadScript(const std::string& file)
{
    // Stored before any check, so the name is kept even when loading fails.
    m_scriptName = file;
    if (file.empty())
        return false;
    if (!FilePath::FileExists(file.c_str())) {
        dbTracefAux("SAGA: the mission script %s is missing", file.c_str());
        return false;
    }
    SagaLibraries::AddOwn();
    for (const char* name : LUALIB_LIST)
        m_luaConfig->RegisterLibrary(name);
    // Set before the script is loaded, so that a script that fails to load still has its libraries
    // deregistered at the end.
    m_librariesRegistered = true;
    if (const auto bindKeys = SagaHooks::get().bindKeyDefines) {
        // The view doesn't report which names it defines, so they're found by comparison: globals
        // {A, B} before and {A, B, K} after leave K in m_keyNames.
        const std::vector<std::string> before = GlobalNames(m_luaConfig);
        bindKeys(*m_luaConfig);
        for (const std::string& name : GlobalNames(m_luaConfig))
            if (std::find(before.begin(), before.end(), name) == before.end())
                m_keyNames.push_back(name);
    }
    m_hostBindings.push_back(
        LuaBinding::Bind(m_luaConfig, "UI_BindKeyEvent", "UI_BindKeyEvent(key, function)", UI_BindKeyEvent));
    m_hostBindings.push_back(
        LuaBinding::Bind(m_luaConfig, "UI_UnBindKeyEvent", "UI_UnBindKeyEvent(key)", UI_UnBindKeyEvent));
    // Loading runs the script's top level, so libraries, key names and key functions must all be
    // in place by now. Its events can be read only afterwards.
    if (!m_luaConfig->LoadFile(file.c_str())) {
        dbTracefAux("SAGA: the mission script %s did not load", file.c_str());
        return false;
    }
    m_eventSys.Initialize(m_luaConfig);
    return true;
}

bool Saga::StartScript()
{
    if (!CallGlobal(m_luaConfig, "OnInit")) {
        dbFatalfAux("SAGA ERROR: could not find OnInit function in rule file (%s)", m_scriptName.c_str());
        return false;
    }
    dbTracefAux("Game script: %s started", m_scriptName.c_str());
    return true;
}

void Saga::DoStartOrLoad()
{
    if (m_luaConfig->DoesExist("OnStartOrLoad"))
        CallGlobal(m_luaConfig, "OnStartOrLoad");
}

void Saga::update(float dt)
{
    // Rules run before events, so events see what the rules changed in the same step. The
    // collection comes last and is explicit because the constructor turned the automatic one off.
    m_ruleSys.RunRules(dt);
    m_eventSys.Update();
    m_luaConfig->GarbageCollect();
}

void Saga::HandleInput(int key, int second)
{
    if (second != 0 || gSaga == nullptr)
        return;
    const auto it = gSaga->m_keyEvents.find(key);
    if (it == gSaga->m_keyEvents.end())
        return;
    // A copy: the function may bind or unbind keys.
    const std::string function = it->second;
    if (!CallGlobal(gSaga->m_luaConfig, function.c_str()))
        dbFatalfAux("Error: Saga Event function (%s) not found or called properly for key(%d)", function.c_str(), key);
}

// Binding a key again replaces its earlier function; a key has one at most.
void Saga::BindKeyEvent(int key, const char* function) { m_keyEvents[key] = function != nullptr ? function : ""; }

void Saga::UnBindKeyEvent(int key) { m_keyEvents.erase(key); }

void Saga::Reload() { ReloadFile(m_scriptName.c_str()); }

void Saga::ReloadFile(const char* path)
{
    if (path == nullptr || path[0] == '\0' || m_scriptName.empty())
        return;
    // Only the file's top level runs again: OnInit isn't called, and key bindings and the stored
    // script name stay as they are.
    m_luaConfig->FunctionOverwriteProtection(false);
    m_luaConfig->LoadFile(path);
    m_luaConfig->FunctionOverwriteProtection(true);
}
