// The mission scripts' campaign library "luacampaign": ending the mission, the numbered quick save
// of a campaign, and the script trace filter. The game-session functions act on the game object
// that exists when the library is registered into a state. Session floor (the game object, the
// subtitles, the campaign's saves); joins the library manager by name. Game thread only.
#pragma once

#include <string>

#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

// The campaign library's name in the library manager.
#define LUALIB_CAMPAIGN "luacampaign"

class LuaCampaignLib : public LuaLibrary {
public:
    LuaCampaignLib();
    ~LuaCampaignLib() override;
    static LuaCampaignLib& instance();

    bool Register(LuaConfig& state) override;
    void DeRegister(LuaConfig& state) override;
};

namespace luacampaign {
// A readable save name made safe as a file name under "Campaign:": path separators, ':' and
// ".." become '_', so localised text cannot lead the save out of the folder.
std::wstring SafeFileStem(const std::wstring& readable);
// The localised description used as a format with the number as its one argument (numbers reach
// the localiser's formats as doubles) into `out` (256 wide characters); false when the description
// has no text.
bool NumberedPart(const char* description, int number, wchar_t* out);
// The numbered quick save (rules format 0 only): the title from "$1222" and the localised
// description formatted with `number`, saved over an existing campaign save of that readable
// name, else as a new file; then the subtitle "$3650" for 6 seconds ("$3651" when the save
// failed).
void Campaign_QuickSaveNb(int number, const char* description);
}  // namespace luacampaign
