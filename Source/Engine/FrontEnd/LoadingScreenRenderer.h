// The loading screen, the screen "LoadingScreen" of the transient screens: its background picture
// or movie named after the level file, two title lines and the progress bar, drawn at once after
// every change (the main loop does not run while a game loads). Game thread only.
#pragma once

namespace UI {
class NewTextLabel;
class ProgressBar;
}  // namespace UI

extern const char* const kLoadingScreenName;
extern const char* const kBackgroundImgName;
extern const char* const kLoadingProgressName;
extern const char* const kTitleLabelName1;
extern const char* const kTitleLabelName2;

class LoadingScreenRenderer {
public:
    // Sets both titles (a null title hides its label), then ShowScreen.
    static void ShowScreenWithTitle(const char* path, const wchar_t* title1, const wchar_t* title2);
    // Activates the screen; with a path (only its folder and file name count) "bgImage" shows the
    // movie "<path>.webm" when it holds a movie, else the picture "<path>.dds" (or ".tga"). Draws
    // one frame.
    static void ShowScreen(const char* path);
    static void HideScreen();
    // Progress: the bar's range 0 to total − 4, its value done − 2, its text; then one frame.
    static void UpdateCallback(int done, int total, const wchar_t* text);

    static UI::ProgressBar* ms_progress;
    static UI::NewTextLabel* ms_titleLabel1;
    static UI::NewTextLabel* ms_titleLabel2;
};
