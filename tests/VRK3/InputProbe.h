// Helpers of the input tests. The tests run inside the real application: the probe's WinMain runs
// them on the game thread while the main thread serves UI tasks and pumps SDL events.
#pragma once

#include <SDL.h>

#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "VRK3/Private/Emu/Win/VRK.HWND.h"

namespace InputProbe {

// One message as a window procedure saw it.
struct Seen {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Seen& other) const
    {
        return message == other.message && wParam == other.wParam && lParam == other.lParam;
    }
};
std::string Describe(const std::vector<Seen>& seen);
void PrintTo(const Seen& seen, std::ostream* out);

// A window of the calling thread with a recording window procedure (wide or ANSI) that hands
// everything on to the default procedure. physicalW/H: the SDL window's size in points (0: no SDL
// window); logicalW/H: the size the game believes it has.
HWND_Mac* MakeWindow(bool unicode, int logicalW, int logicalH, int physicalW, int physicalH);
// The messages the window's procedure saw since the last call (and forgets them).
std::vector<Seen> Take(HWND hwnd);
// Every message recorded for `hwnd`, filtered to the given numbers.
std::vector<Seen> TakeOnly(HWND hwnd, const std::vector<UINT>& numbers);
// Destroys every emulated window left.
void DestroyAllWindows();

// Runs `call` on the main thread and waits for it.
template <typename Call>
void OnMain(Call&& call);
// Has the main thread translate every SDL event queued so far, then reads, translates and
// dispatches the calling thread's messages until its queue is empty.
void Pump();
// Dispatches the calling thread's queued messages without pumping SDL.
void Drain();
// Pushes an SDL event (the event filter runs on the calling thread); false when it was dropped.
bool Push(SDL_Event event);

}  // namespace InputProbe

#include "VRK3/Private/VRK.SDL.h"

template <typename Call>
void InputProbe::OnMain(Call&& call)
{
    VRK::SDL::Internal::OnMainThread(call);
}
