// The menus' scroll tracks and the in-game camera: while a track is held the view does not pan
// under the pointer, and letting go gives the profile's panning setting back.
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/Menus/MenuSupport.h"

namespace MenuSupport {

void DisablePanning()
{
    if (MainUI* ui = MainUI::i())
        ui->enablePanning(false);
}

void ReEnablePanning()
{
    MainUI* ui = MainUI::i();
    PlayerProfile* profile = PlayerProfileMan::Instance()->GetCurrentProfile();
    if (ui != nullptr && profile != nullptr)
        ui->enablePanning(profile->GetGameOptions().GetGameplayOptions().enablePan);
}

void ScrollTrackDisablePanPressed(UI::InterfaceElement*, int, int, unsigned int) { DisablePanning(); }

void ScrollTrackEnablePanReleased(UI::InterfaceElement*, int, int, unsigned int) { ReEnablePanning(); }

}  // namespace MenuSupport
