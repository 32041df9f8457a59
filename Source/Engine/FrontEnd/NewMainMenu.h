// The front end's main menu. Stand-in of what the application object calls; the front-end issue
// completes it.
#pragma once

namespace UI {

// stand-in: qv_frontend
class NewMainMenu {
public:
    static void EnableMultiplayerButton(bool enable);
};

}  // namespace UI
