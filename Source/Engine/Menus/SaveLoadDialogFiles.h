// The save and load dialog's folders, extensions and name check, which both editions' dialogs use.
#pragma once

namespace UI {

constexpr const char* SAVEGAMEPATH_SKIRMISH = "player:";
constexpr const char* SAVEGAMEPATH_CAMPAIGN = "player:campaign/";
constexpr const char* SAVEGAMEPATH_RECORDED = "player:playback/";
constexpr const char* SAVEGAMEFILEEXTENSION = "sav";
constexpr const char* RECGAMEFILEEXTENSION = "rec";

// False for no name, an empty name, or one holding : / * ? " \ < > | or "..\".
bool ValidateFilename(const char* name);

}  // namespace UI
