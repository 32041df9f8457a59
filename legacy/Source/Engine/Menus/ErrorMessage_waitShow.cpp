// The box the wait message shows: the loaded screen, else the one its description in the
// interface's folder makes (none without the file).
#include "Source/Engine/Menus/ErrorMessage.h"

namespace UI {

WaitMessage* WaitMessage::ScreenToShow()
{
    return dynamic_cast<WaitMessage*>(FindOrLoadScreen("WaitMessage", "WaitMessage"));
}

}  // namespace UI
