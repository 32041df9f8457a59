// The screen manager the subtitle system talks to: the running one once it is created, else null.
// Shared by the subtitle system's files of both editions.
#pragma once

namespace UI {
class NewUIScreenManager;
}

UI::NewUIScreenManager* subtitleScreens();
