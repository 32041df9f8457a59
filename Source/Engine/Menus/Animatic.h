// Animatics: full-screen movies with timed speech and subtitles, played at start-up, between
// missions and from the movie gallery. The front door starts one on a movie screen, chains the
// movie its screen names next, hands over to a cinematic afterwards and restores the game (pause,
// input, interface, cursor) when the last movie of the chain ends. At most one runs at a time.
// Game thread only.
#pragma once

#include <string>

struct QV2_Point;

namespace UI {

class MovieScreen;

class Animatic {
public:
    typedef void (*DoneCallback)();
    static constexpr const char* ScreenName = "MovieScreen";
    static constexpr unsigned int kNoCinematic = 0xFFFFFFFFu;

    // Set before StartAnimatic: runs once when the animatic (and any chained movie) ends.
    static void SetOnDoneCB(DoneCallback callback) { m_onDoneCB = callback; }
    // Plays the movie screen file `file`; `nisHandle` (kNoCinematic for none) plays at `point`
    // once the movie ends. With "-noMovies" the done callback runs at once and only the cinematic
    // plays. Always true.
    static bool StartAnimatic(const char* file, unsigned int nisHandle, const QV2_Point* point, bool pause,
                              bool disableInput, bool restoreInterface);
    // The movie's end: the next movie of the chain, or the game restored and the callback run.
    static void Done();
    // Whether a running animatic covers the whole view: only while its movie is fully opaque.
    static bool IsRenderingExclusively();

    static bool IsRunning() { return !m_filename.empty(); }
    static const std::string& RunningFile() { return m_filename; }
    static MovieScreen* RunningScreen() { return m_pMovieScreen; }

    // How the animatic reaches the game around it; the defaults use the game's own objects, a test
    // may put its own. playCinematic plays a loaded cinematic by handle at the point.
    struct Hooks {
        void (*playCinematic)(unsigned int handle, const QV2_Point* point) = nullptr;
    };
    static Hooks s_hooks;

private:
    // The cursor hidden while an animatic plays, and shown again after it (not before a cinematic
    // that follows, where the game's interface has it).
    static void HideCursor();
    static void ShowCursor(bool cinematicFollows);

    static MovieScreen* m_pMovieScreen;
    static std::string m_filename;
    static unsigned int m_nisHandle;
    static bool m_bpaused;
    static bool m_bdisabledInput;
    static bool m_restoreInterface;
    static bool m_bCursorWasVisible;
    static DoneCallback m_onDoneCB;
};

}  // namespace UI
