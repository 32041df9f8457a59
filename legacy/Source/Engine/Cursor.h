// The mouse cursor of the legacy interface, drawn at the end of every frame. Game thread only.
#pragma once

// stand-in: qv_commandui_prevel
// As far as the game renderer's frame end reaches it.
class Cursor {
public:
    // Draws the cursor over the finished frame.
    static void draw();
};
