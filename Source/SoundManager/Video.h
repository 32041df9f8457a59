// Movie playback for the interface: a player made from a description table, started, drawn into a
// rectangle and destroyed. The factory makes none until movie playback is built.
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
    // 0 when playback started.
    virtual int Play(void* target, bool, bool, bool, bool loop) = 0;
    virtual void Draw(UI::InterfaceElement* element, const Rect_i& rect, const Rect_i& clip) = 0;
    uint8_t colour[4] = {255, 255, 255, 255};
};

// stand-in: qv_soundmanager
class VideoInterface {
public:
    static VideoInterface* GetInstance();
    // A player for the table, or null (stand-in: always null).
    Video* CreateVideo(LuaConfig& config, void* target, unsigned int flags);
};
