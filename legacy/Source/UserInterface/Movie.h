// The legacy movie element: a WebM movie with an optional music track, each new frame uploaded into
// an RGB texture drawn as one quad, clipped in interface units or letterboxed over the frame buffer;
// fades, aborts by Escape or space, a cinematic before its end and an end callback. The members both
// editions share are in Movie_members.inl and Movie_lifecycle.cpp. Game thread only.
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
    InterfaceElement* clone() const override { return new Movie(*this); }
    void Draw2(const Vector_2i& position, const Rect_i& clip) override;
    void (*SetCallback(void (*callback)()))()
    {
        void (*previous)() = m_endCallback;
        m_endCallback = callback;
        return previous;
    }
};

}  // namespace UI
