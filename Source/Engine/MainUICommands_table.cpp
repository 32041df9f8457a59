// The numbered commands' handlers, the table the dispatcher looks them up in.
#include "Source/Engine/MainUICommands.h"

// Not in numeric order; 13, 42 and 43 have no handler. The current edition adds kamikaze,
// salvage-capture, custom commands and the not-in-strike-group mode key.
const muiCmd::CommandCallback g_commandCallbacks[] = {
#include "Source/Engine/MainUICommands_rows.inl"
    {44, muiCmd::SalCapCommand},
    {45, muiCmd::CustomCommand},
    {46, muiCmd::KamikazeCommand},
    {47, muiCmd::NotInStrikeGroupCommand},
    {0, nullptr},
};
