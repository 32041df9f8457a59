// Movie playback for the interface: a process-wide factory (made by InitInterface, which the
// player's own target defines) and the players it makes. A player is opened from a path or from an
// element's description table, started with Play, drawn once per frame into an element's rectangle
// and destroyed by its owner. Game thread only.
#pragma once

#include <cstdint>

class LuaConfig;
struct Rect_i;
namespace UI {
class InterfaceElement;
}

class Video {
public:
    virtual ~Video() = default;
    // 0 when the movie opened, 1 when not.
    virtual int Open(LuaConfig& table, void* buffer, int length) = 0;
    virtual int Open(const char* path, void* buffer, int length, float volumeMultiplier) = 0;
    // Starts the movie: decoder, frame count, texture (with `ownTexture`) and sound. True unless
    // the picture decoder could not be made. `rgb`: the caller's picture buffer, or null.
    virtual bool Play(uint8_t* rgb, bool grey, bool preload, bool ownTexture, bool loop) = 0;
    // Decodes up to `ms` + 65 into the picture; 0, or 1 without a picture track.
    virtual int GetFrame(uint32_t ms, int* frame) = 0;
    virtual void Draw(UI::InterfaceElement* element, const Rect_i& rect, const Rect_i& clip) = 0;
    virtual void Stop() = 0;
    virtual void Close() = 0;
    // 0, or 1 without a picture track.
    virtual int GetFrameSize(int& width, int& height) = 0;
    virtual int GetFPS(float& fps) = 0;
    virtual int GetNumFrames(int& frames) = 0;

    // The letterbox bands' colour (ARGB); the owning element may set it.
    uint32_t m_borderColour = 0xff000000u;
};

class VideoInterface {
public:
    virtual ~VideoInterface() = default;
    // A player opened from the path or the table, or null when the movie cannot be opened.
    virtual Video* CreateVideo(const char* path, void* buffer, int length, float volumeMultiplier) = 0;
    virtual Video* CreateVideo(LuaConfig& table, void* buffer, int length) = 0;
    // The master volume of every movie's sound (0.75 at start).
    virtual void SetMovieVolume(float volume) = 0;
    virtual bool Initialize() = 0;
    virtual bool DeInitialize() = 0;

    // Makes the instance when there is none (defined by the player's target); true.
    static bool InitInterface();
    // Ends and destroys the instance; true without one.
    static bool ExitInterface();
    // The instance, or null before InitInterface.
    static VideoInterface* GetInstance() { return ms_instance; }

    static VideoInterface* ms_instance;
};
