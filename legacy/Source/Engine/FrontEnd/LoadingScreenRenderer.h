// The legacy loading screen "LoadingScreen": a background picture named after the level, up to two
// title lines, a progress bar and the name of the module being started. The main loop does not run
// while a game loads, so every change draws the interface at once. The elements remembered here are
// valid from ShowScreen to HideScreen only. Game thread only.
#pragma once

namespace UI {
class NewTextLabel;
class ProgressBar;
}  // namespace UI

extern const char* const kLoadingScreenName;
extern const char* const kBackgroundImgName;
extern const char* const kLoadingProgressName;
extern const char* const kModuleLabelName;
extern const char* const kTitleLabelName1;
extern const char* const kTitleLabelName2;
// The description the screen is loaded from when no screen of its name is loaded.
extern const char* const kLoadingScreenFile;

class LoadingScreenRenderer {
public:
    // Each title label shows its text, or is hidden without one; then ShowScreen.
    static void ShowScreenWithTitle(const char* level, const wchar_t* title, const wchar_t* description);
    // Activates the screen on top. With a level path, "bgImage" takes the level's ".dds" picture,
    // else its ".tga", from the texture group "def"; without either the screen's own background
    // stays. Draws at once.
    static void ShowScreen(const char* level);
    // Empties the bar, the module label and the titles (hiding the titles), forgets them and
    // deactivates the screen.
    static void HideScreen();
    // The game start-up list's progress: the bar's range 0 .. count - 4 and position step - 2 (the
    // list's first two and last two modules are the loader's own), the module's name; draws at once.
    static void UpdateCallback(int step, int count, const wchar_t* text);

    static UI::ProgressBar* ms_progress;
    static UI::NewTextLabel* ms_txtLabel;
    static UI::NewTextLabel* ms_titleLabel1;
    static UI::NewTextLabel* ms_titleLabel2;
};
