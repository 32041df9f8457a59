// The interface commands' table as the facade searches it, before this edition's command
// handlers come: empty, so an enabled command only stores its arguments.
#include "Source/Engine/MainUICommands.h"

// stand-in: qv_commandui_prevel
const muiCmd::CommandCallback g_commandCallbacks[] = {{0, nullptr}};
