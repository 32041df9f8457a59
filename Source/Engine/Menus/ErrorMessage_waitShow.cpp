// The box the wait message shows: this edition's is the loaded screen alone.
#include "Source/Engine/Menus/ErrorMessage_wait.h"

namespace UI {

WaitMessage* WaitMessage::ScreenToShow() { return GetScreen(); }

}  // namespace UI
