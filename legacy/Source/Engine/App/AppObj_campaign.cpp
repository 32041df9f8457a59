// What the campaign asks of what sits above it, answered while the application's front end is up:
// its animatics played on the movie screens (the mission's end following the movie when the
// description asks for it), and the game's dictionaries reloaded for the mission a restored
// campaign game is on.
#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/Campaign.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/Menus/Animatic.h"

namespace {

// A campaign animatic pauses the game and its input while it plays and gives the interface back
// after it; with `atEnd` its end completes the mission's after-level part.
bool StartCampaignAnimatic(const char* name, unsigned int cinematic, bool atEnd)
{
    if (atEnd)
        UI::Animatic::SetOnDoneCB(&Campaign::PostLevelComplete);
    return UI::Animatic::StartAnimatic(name, cinematic, nullptr, true, true, true);
}

// The dictionaries of the mission the campaign is on now, in place of the ones loaded before.
void ReloadCampaignLocalization()
{
    GameObj::UnloadLocalizer();
    GameObj::LoadLocalizer();
}

}  // namespace

void AppObj::InstallCampaignAnswers()
{
    Campaign::s_startAnimatic = &StartCampaignAnimatic;
    Campaign::s_reloadLocalization = &ReloadCampaignLocalization;
}

void AppObj::UninstallCampaignAnswers()
{
    Campaign::s_startAnimatic = nullptr;
    Campaign::s_reloadLocalization = nullptr;
}
