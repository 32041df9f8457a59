// Screenshots: on request the main screen is drawn once more into the back buffer, read back and
// written as the next numbered "screen:ssNNNNN.jpg" or ".tga" (a black-and-white "_bw" copy too, or
// only that), and handed to the Steam screenshot service. A poster factor P makes a picture P times
// the window's size, a supersample factor S averages S x S pixels into one; the picture is built
// from (S P)^2 captures band by band. Game thread only (it draws and reads back).
#pragma once

#include <cstddef>
#include <cstdint>

class LuaConfig;
class LuaLibrary;

// One more than the highest number following the first `prefix` (lower case) in the lower-cased
// names of the files matching `pattern`, or 0; names without a number there do not count.
unsigned NextNumberedFile(const char* pattern, const char* prefix);

// Whether a file can be made at the disk path (in the engine's Windows form, as the aliases
// convert to); it is left empty for the writer to fill.
bool screenshotCanCreate(const char* path);

// Black and white in place: each RGB pixel becomes trunc(0.3 R + 0.59 G + 0.11 B) in all three.
void screenshotToGrey(unsigned char* rgb, size_t pixels);
// Reduces B, G, R, 0 pixels (rows of `width`) by `factor` in each direction: each output pixel the
// per-channel mean of a factor x factor block, truncated. `out` holds (width / factor) x
// (height / factor) pixels.
void screenshotReduce(const unsigned char* bgrx, int width, int height, int factor, unsigned char* out);

class ScreenShot {
public:
    // Start-up entry "ScreenShot": "-ssBW" black and white only, else "-ssBoth" both; "-ssTGA" TGA,
    // else "-ssJPG" JPEG.
    static bool Initialize();
    // Takes a screenshot now (see above). With no game running (the menus) it is the window as
    // the interface's screens draw it. Nothing is written without a window, with too little free
    // space (8 bytes per window pixel) or when the file cannot be made (those two traced).
    static void Capture();
    // Sends screenshots to Steam only (true) or to files too; the previous setting.
    static bool ssSteamOnly(bool steamOnly);
    // False hides the screens that must not show in a screenshot ("PauseScreen"), remembering
    // which were active; true shows those again.
    static void setMenusVisible(bool visible);
    // The script functions "ssSetSuperSample", "ssSetPosterRes", "ssSetCompression", "ssSetMode",
    // "ssTGA", "ssJPG", "ssUI", "ssNoSteam", "ssSteamOnly" and "screenshot".
    static void BindToLua(LuaLibrary& library, LuaConfig& state);

    // The settings (the script functions' effects). A factor below 1 is refused, keeping the old
    // one: false.
    static bool setSuperSample(int factor);
    static bool setPosterRes(int factor);
    // "colour"/"color", "bw" or "both", any case; false (nothing changed) for another text.
    static bool setMode(const char* mode);
    static void setCompression(bool jpeg);
    static void setRenderUI(bool on);
    static void setNoSteam(bool on);

    static int superSample();
    static int posterRes();
    static bool compression();
    // Whether the interface's screens are drawn into the capture (ssUI).
    static bool renderUI();
};

// The Lua names over the settings.
void ssSetSuperSample(int factor);
void ssSetPosterRes(int factor);
