// The loading screen, the screen "LoadingScreen": its background "bgImage" named after the level
// file, two title lines, the progress bar and (where the screen has one) the module's name, drawn
// at once after every change (the main loop does not run while a game loads). Each edition has its
// own LoadingScreenRenderer.cpp: the current one's background may be a movie, the legacy one's
// loads its screen when needed and names the module; the names and the titles are both editions'
// (LoadingScreenRenderer_titles.cpp). The elements remembered here are valid from
// ShowScreen to HideScreen only. Game thread only.
#pragma once

namespace UI {
class NewTextLabel;
class NewUIScreen;
class ProgressBar;
}  // namespace UI

extern const char* const kLoadingScreenName;
extern const char* const kBackgroundImgName;
extern const char* const kLoadingProgressName;
extern const char* const kModuleLabelName;
extern const char* const kTitleLabelName1;
extern const char* const kTitleLabelName2;

class LoadingScreenRenderer {
public:
    // Sets both titles (a null title hides its label), then ShowScreen.
    static void ShowScreenWithTitle(const char* path, const wchar_t* title1, const wchar_t* title2);
    // Activates the screen; with a path (only its folder and file name count) "bgImage" shows the
    // level's picture "<path>.dds" (or ".tga"), or in the current edition the movie "<path>.webm"
    // when it holds a movie; without one the screen's own background stays. Draws one frame.
    static void ShowScreen(const char* path);
    static void HideScreen();
    // Progress: the bar's range 0 to total − 4, its value done − 2, its text (or the module label's);
    // then one frame.
    static void UpdateCallback(int done, int total, const wchar_t* text);

    static UI::ProgressBar* ms_progress;
    // The module's name ("moduleLabel"); the current edition's screen has none.
    static UI::NewTextLabel* ms_txtLabel;
    static UI::NewTextLabel* ms_titleLabel1;
    static UI::NewTextLabel* ms_titleLabel2;

private:
    // The screen, each edition's way; null without a started interface.
    static UI::NewUIScreen* GetScreen();
};
