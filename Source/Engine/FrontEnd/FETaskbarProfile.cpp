/*
 * Connects the taskbar to the current profile through three callbacks that look the profile up on
 * every call, so a profile switch needs no second install.
 */
#include "Source/Engine/FrontEnd/FETaskbarProfile.h"

#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/NewTaskbar.h"

namespace UI {

void FE_TaskbarIgnoreProfilePhase(bool ignore)
{
    // Without a taskbar the request is dropped, not kept for a later one.
    if (NewTaskbar* taskbar = NewTaskbar::ms_taskbar)
        taskbar->SetIgnoreProfilePhase(ignore);
}

void FE_InstallTaskbarProfile()
{
    NewTaskbar::s_profile.hasProfile = []() { return PlayerProfileMan::Instance()->GetCurrentProfile() != nullptr; };
    NewTaskbar::s_profile.phase = []() -> int32_t {
        PlayerProfile* profile = PlayerProfileMan::Instance()->GetCurrentProfile();
        // No profile reads as phase 0.
        return profile != nullptr ? profile->GetTaskbarPhase() : 0;
    };
    NewTaskbar::s_profile.store = [](int32_t phase) {
        if (PlayerProfile* profile = PlayerProfileMan::Instance()->GetCurrentProfile()) {
            profile->SetTaskbarPhase(phase);
            profile->Save();
        }
    };
}

}  // namespace UI
