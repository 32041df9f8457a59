// The mouse cursor of the legacy interface: one instance, g_pCursor, made and deleted by the
// application's start-up entry "Cursor". Each of the 28 cursor types has a picture: a system cursor
// (".cur") and a texture (".tga") with a hot spot in texture pixels (".hotspot"). With the option
// "-hardwareCursor" the window system draws the system cursor; otherwise the system pointer is
// hidden and the game draws the texture as a sprite at the end of every frame. Positions are the
// legacy input's: x 0 (left) to 1 (right), y 0 (bottom) to 1 (top). The debug option
// "-traceCursor" logs where the frame end finds the cursor inside the window each time that place
// changes ("Cursor: sprite at 0.3130, 0.6868", "system pointer" for a hardware cursor, "hidden
// sprite" while hidden), so that a driver of the program knows a frame with the new place was
// drawn. Game thread only.
#pragma once

#include <cstdint>
#include <map>

#include "Source/Engine/PrimRectangle.h"
#include "VRK3/Public/Emu/Win/VRK.WinDef.h"
#include "VRK3/Private/Emu/Win/VRK.WinUser.h"

class Texture;

class Cursor {
public:
    static constexpr int kTypeCount = 28;
    // The file base of each type, in start-up order (some types share one).
    static const char* const kTypeBases[kTypeCount];

    struct CursorImage {
        Texture* texture = nullptr;
        HCURSOR handle = nullptr;
        int32_t hotX = 0;
        int32_t hotY = 0;
    };

    // Visible, type 0, no pictures; hardware when the command line holds "hardwareCursor".
    Cursor();
    // Releases the textures.
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    // Loads "<base>.cur" as a system cursor (through a copy at "bin:tempCursor.cur"), finds
    // "<base>.tga" and reads "<base>.hotspot"; false, naming the file, when the cursor file is
    // missing or does not load or the texture is missing.
    bool addImage(const char* base, int type);
    void setType(int type);
    int getType() const { return m_type; }
    // Returns the previous visibility.
    bool setVisible(bool visible);
    bool getVisible() const { return m_visible; }
    bool isHardware() const { return m_hardware; }
    void setHardware(bool hardware) { m_hardware = hardware; }

    // The frame end's draw at the input's cursor position.
    void draw();
    // The sprite at (x, y).
    void draw(float x, float y);

    // The rectangle at the cursor position while visible, else null.
    const PrimRectangle* getMouseRectangle();
    const PrimRectangle& rectangle() const { return m_rectangle; }
    const std::map<int, CursorImage>& images() const { return m_images; }
    void freeTextures();

    // The hot spot of a ".hotspot" file: the last " X = %d" and " Y = %d" lines win, each 0 when
    // it has none; lines longer than 1000 characters are read in pieces. False (and (0, 0)) when
    // the file does not open.
    static bool readHotSpot(const char* path, int32_t& x, int32_t& y);

private:
    // Whether the input's cursor position lies inside the window (0 <= x, y < 1).
    static bool inside(float x, float y);
    static void showSystemPointer(bool show);
    // The "-traceCursor" line, when the place differs from the one traced last.
    void trace(float x, float y);

    std::map<int, CursorImage> m_images;
    PrimRectangle m_rectangle = {0.0f, 0.0f, 0.0f, 0.0f};
    bool m_visible = true;
    bool m_hardware = false;
    int m_type = 0;
    bool m_trace = false;
    float m_tracedX = -1.0f;
    float m_tracedY = -1.0f;
};

extern Cursor* g_pCursor;

// The start-up entry: makes the cursor, adds the 28 pictures in table order (the first failure
// fails the entry, naming the file), sets type 0 and hides the system pointer for the sprite.
bool cursorStartup();
// Deletes the cursor; true.
bool cursorShutdown();
