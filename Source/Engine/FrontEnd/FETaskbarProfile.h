// The front end's link between the in-game taskbar and the current profile's taskbar phase.
#pragma once

namespace UI {
// The front end's switch of the in-game taskbar: ignore the profile's taskbar phase (start in phase
// 0) or apply it, once the taskbar next updates.
void FE_TaskbarIgnoreProfilePhase(bool ignore);
// Gives the taskbar its way to the current profile's phase (kept in the profile's player setup and
// saved at once when the taskbar changes it).
void FE_InstallTaskbarProfile();
}  // namespace UI
