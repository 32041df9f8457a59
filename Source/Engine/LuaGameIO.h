// The script library "luagameio": saving the running game (whole or deterministic), asking the
// application for a load, and the recorder's commands (record the next game, play a recording,
// snapshot the recording being made).
#pragma once

#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

#define LUALIB_GAMEIO "luagameio"

namespace LuaGameIO {
// The failure flag of the save; false (nothing written) when no game runs.
bool SaveGame(const char* path);
bool SaveDetGame(const char* path);
// Asks the application for a load of the file (taken only when it exists).
void LoadGame(const char* path);
void RecordGame(bool record);
void LoadRecordedGame(const char* name, bool flag);
void SaveRecordedGame();
}  // namespace LuaGameIO

class LuaGameIOLib : public LuaLibrary {
public:
    LuaGameIOLib();
    ~LuaGameIOLib() override;
    bool Register(LuaConfig& state) override;
    void DeRegister(LuaConfig& state) override;
    static LuaGameIOLib& instance();
};
