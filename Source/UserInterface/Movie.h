// The movie element: plays a WebM movie inside a screen through the video interface, its frames
// decoded into a buffer of its own and uploaded into a power-of-two texture (only when a new frame
// came), drawn into its rectangle or over the whole screen (fitScreen, aspect kept, black bars), with
// an optional separate audio track played as a movie music track, a fade-out at set movie times,
// an abort by Escape or Space (with an optional fade to black timed by the track), a cinematic
// started shortly before the end, and an end callback. Made by the element factory for "Movie".
// Game thread only; the video object may run an audio thread of its own.
#pragma once

#include <cfloat>
#include <cstdint>
#include <string>

#include "Source/Platform/Timer.h"
#include "Source/UserInterface/InterfaceElement.h"

class Texture;
class Video;
struct QV2_Point;

namespace UI {

// The one clock every movie element's time comes from (microseconds).
extern Timer movieTimer;
// Set when a Play finds the command-line option "-noMovies": movies neither update nor draw.
extern bool moviesDisabled;

class Movie : public InterfaceElement {
#include "Source/UserInterface/Movie_members.inl"

public:
    // The sound manager's forms of the sound hooks (no cinematic hooks).
    static void InstallSoundHooks();

    InterfaceElement* clone() const override { return new Movie(*this); }
    const char* GetType() const override { return "Movie"; }
    void RenderBase(const Vector_2i& offset, const Rect_i& clip, int flags) override;
    void SetCallback(void (*callback)()) { m_endCallback = callback; }

    int32_t m_updateCount = 0;
};

}  // namespace UI
