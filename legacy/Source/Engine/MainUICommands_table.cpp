// This edition's numbered commands, 0 to 41, and their handlers: the table the dispatcher and
// the facade look them up in (each number once, so the order of the rows decides nothing).
#include "Source/Engine/MainUICommands.h"

const muiCmd::CommandCallback g_commandCallbacks[] = {
#include "Source/Engine/MainUICommands_rows.inl"
    {0, nullptr},
};
