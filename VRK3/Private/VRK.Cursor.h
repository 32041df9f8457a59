// Cursors behind the emulated Win32 cursor calls: one or more SDL cursors (frames), a sequence of
// frame numbers (steps) and a delay per frame; a cursor of more than one step is animated by an
// SDL timer. Windows cursor files (.cur) and the first frame of animated cursors (.ani) are read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Cursor;
struct SDL_Surface;
struct SDL_RWops;

namespace VRK {

class Cursor {
public:
    struct Data {
        int32_t type = 0;
        int32_t step = 0;
        std::vector<SDL_Cursor*> frames;
        std::vector<int32_t> sequence;
        std::vector<int32_t> delays;
    };

    // The cursor of a Windows cursor id (IDC_ARROW ...), created once per id; null for 0, an
    // unknown id, or when SDL cannot make the system cursor.
    static Cursor* Create(int type);
    // The system cursor of `type` when there is one, else the cursor read from the file; null
    // when the file cannot be opened or holds no cursor image.
    static Cursor* Create(const char* path, int type);

    // Makes this the current cursor (and the animated one when it has several steps).
    void Activate();
    // Whether the pointer is shown.
    static bool Visible();
    // Shows or hides the pointer; returns SDL's answer.
    static int Show(bool show);

    // One decoded cursor image with its hotspot, delivered as the origin of the image's clip
    // rectangle (the surface belongs to the caller).
    static SDL_Surface* DecodeCur(SDL_RWops* src);
    // Reads a .cur file, or the first "icon" of a RIFF "ACON" (.ani) file, into images; false
    // when there is none. What went wrong goes to `error`.
    static bool DecodeCursorFile(SDL_RWops* src, std::vector<SDL_Surface*>& images, std::string* error);

    int32_t type = 0;
    int32_t step = 0;
    std::vector<SDL_Cursor*> frames;
    std::vector<int32_t> sequence;
    std::vector<int32_t> delays;

private:
    explicit Cursor(Data&& data);
    static bool LoadCursorData(Data& data, SDL_RWops* src, const char* path);
    static SDL_Cursor* CreateCursor(SDL_Surface* surface);
    static void Animate(bool show);
    static uint32_t AnimTimerCB(uint32_t interval, void* param);
};

// Hides or shows the system's own pointer directly; acts only on the process's main thread.
void VRK_NSCursorSetVisible(bool visible);

}  // namespace VRK

namespace VRK::Internal {
// How often VRK_NSCursorSetVisible changed the pointer's state, for tests.
int NSCursorChangeCount();
}  // namespace VRK::Internal
