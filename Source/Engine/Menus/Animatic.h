// Animatics: short scripted sequences of pictures and sound between screens (the intro logo).
// Game thread only.
#pragma once

class vector3;

namespace UI {

// stand-in: qv_frontend
class Animatic {
public:
    typedef void (*DoneCallback)();
    // Called once when the next animatic is done.
    static void SetDoneCallback(DoneCallback callback);
    // Plays the animatic of the file; the sequence is over at once (as when movies are off), so
    // the done callback runs before this returns. True when a callback ran.
    static bool StartAnimatic(const char* file, int nisHandle, const vector3* point, bool pause, bool disableInput,
                              bool restoreUI);
    // Whether an animatic draws the whole screen on its own (the world is then not drawn): never,
    // since a sequence is over as soon as it starts.
    static bool IsRenderingExclusively() { return false; }

private:
    static DoneCallback s_done;
};

}  // namespace UI
