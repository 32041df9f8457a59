// The command interface's side of the simulation's hooks (Source/Engine/SimHooks/Interface.h): the
// level's sensors view, the overlay's icons, the strike groups' graphics, a ship taken from the
// local player's view and the command and tactics icons. Installed with the rest of the view's
// hooks at the application's start-up (SimView::install); the icons' members from the start-up
// entry "CommandIcons" to its end, the squadron overlay's by the order feedback's start-up
// (OrderFeedbackManager, InGameUIModules.h). Game thread only.
#pragma once

// Every member of SimHooks::interface() but the icons' and the squadron overlay's, and those back
// to their neutral forms.
void installInterfaceHooks();
void uninstallInterfaceHooks();
// The icons' members (makeIcon, deleteIcon), and back to their neutral forms.
void installIconHooks();
void uninstallIconHooks();
