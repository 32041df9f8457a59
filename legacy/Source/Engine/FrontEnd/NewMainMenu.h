// The legacy main menu, as far as the quick skirmish reaches it: the level chosen in its level
// list. The screen itself comes with the legacy front end.
#pragma once

#include <cstdint>

namespace UI {

// stand-in: qv_frontend_prevel
class NewMainMenu {
public:
    // The level id (of the level manager) of the level chosen in the list; 0 while none is.
    static int32_t ms_selectedLevel;
};

}  // namespace UI
