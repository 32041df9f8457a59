#include "Source/Engine/NewTaskbar.h"

#include "Source/Engine/StandIn.h"

NewTaskbar* NewTaskbar::Instance()
{
    static NewTaskbar taskbar;
    return &taskbar;
}

void NewTaskbar::SwitchToSkirmish() { StandIn::record("NewTaskbar::SwitchToSkirmish"); }
