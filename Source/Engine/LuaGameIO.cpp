/*
 * Puts saving, loading and the recorder within reach of scripts. The universe pointer divides the
 * recorder's commands: recording is switched on or off only while there is none, a snapshot is
 * taken only while there is one. The library object enters the registry in its constructor and
 * leaves it in its destructor; Register stores the bindings per Lua state and DeRegister clears
 * them again.
 */
#include "Source/Engine/LuaGameIO.h"

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/GameIO.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/LuaTools/LuaScopedGuard.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/recorder.h"
#include "src/Foreign/Lua/lua.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace LuaGameIO {

bool SaveGame(const char* path)
{
    return GameObj::IsRunning() && GameIO::saveGame(path, SaveType_Full, false, false, nullptr);
}

bool SaveDetGame(const char* path)
{
    return GameObj::IsRunning() && GameIO::saveGame(path, SaveType_Deterministic, false, false, nullptr);
}

void LoadGame(const char* path)
{
    const UI::LuaScopedGuard guard;
    if (AppObj::Instance() != nullptr && path != nullptr)
        AppObj::Instance()->Request(AppObj::Request_LoadGame, path);
}

void RecordGame(bool record)
{
    // While a universe exists the call is dropped, not kept for later.
    if (universe == nullptr)
        Recorder::i()->enableRecorder(record);
}

void LoadRecordedGame(const char* name, bool flag)
{
    const UI::LuaScopedGuard guard;
    // A running game is left before the recording is loaded; with no game this step falls away.
    if (GameObj* game = GameObj::Instance())
        game->ExitGame();
    Recorder::i()->loadRecordedGame(name, flag);
}

void SaveRecordedGame()
{
    if (universe != nullptr && Recorder::i()->getMode() == Recorder::Mode_Record)
        Recorder::i()->snapshot(universe->m_frameCount, false);
}

}  // namespace LuaGameIO

LuaGameIOLib::LuaGameIOLib() { LuaLibMan::AddLibrary(LUALIB_GAMEIO, this); }

LuaGameIOLib::~LuaGameIOLib() { LuaLibMan::RemLibrary(LUALIB_GAMEIO, this); }

LuaGameIOLib& LuaGameIOLib::instance()
{
    static LuaGameIOLib library;
    return library;
}

bool LuaGameIOLib::Register(LuaConfig& state)
{
    using LuaBinding::Bind;
    using namespace LuaGameIO;
// The function's own name becomes the Lua name, so renaming one here renames it for the scripts.
#define QV_BIND(fn, usage) StoreLuaBindingObj(state, Bind(&state, #fn, usage, fn))
    QV_BIND(SaveGame, "SaveGame(path)");
    QV_BIND(SaveDetGame, "SaveDetGame(path)");
    QV_BIND(LoadGame, "LoadGame(path)");
    QV_BIND(RecordGame, "RecordGame(flag)");
    QV_BIND(LoadRecordedGame, "LoadRecordedGame(name, flag)");
    QV_BIND(SaveRecordedGame, "SaveRecordedGame()");
#undef QV_BIND
    return true;
}

void LuaGameIOLib::DeRegister(LuaConfig& state) { ClearLuaBindingObj(state); }
