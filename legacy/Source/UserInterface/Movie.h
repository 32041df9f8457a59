// The legacy movie element: plays a WebM movie through the video interface, with an optional
// separate music track, uploading each new frame into a power-of-two RGB texture drawn as one
// textured quad, inside the element (clipped, in interface units) or letterboxed over the whole
// frame buffer (fitScreen). It fades out at scripted play times, is aborted by Escape or space
// (with a fade timed by the track), can start a cinematic before its end, and calls an end callback
// when it is over. The constructors, copies, fades, keys and play time are both editions'
// (Movie_lifecycle.cpp); the loading, playing, update and drawing are this edition's (Movie.cpp).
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
public:
    static constexpr float kUnset = FLT_MAX;
    static constexpr unsigned kNoCinematic = 0xFFFFFFFFu;
    static constexpr uint32_t kScratchBytes = 5120;
    // A frame larger than this on a side is refused (no huge allocation from a damaged file).
    static constexpr int kMaxFrameSide = 8192;

    // What the element asks of the sound manager and the cinematics. Upper floors install them
    // (the front end the sound's, the cinematic manager its own); tests install their own.
    struct Hooks {
        // Plays a movie track by file name; false when the file is not found. `handle` gets -1 when
        // the sound manager cannot play it.
        bool (*playTrack)(const char* file, long* handle) = nullptr;
        void (*stopTrack)(long handle, float fade) = nullptr;
        // The track's play position in seconds; negative for no track.
        float (*trackPosition)(long handle) = nullptr;
        void (*enableAmbientSound)(bool on) = nullptr;
        bool (*cinematicPlaying)(unsigned id) = nullptr;
        void (*playCinematic)(unsigned id, const QV2_Point* point, bool, bool) = nullptr;
    };
    static Hooks s_hooks;

    explicit Movie(LuaConfig& config);
    Movie(const Movie& other);
    ~Movie() override;
    InterfaceElement* clone() const override { return new Movie(*this); }
    void OnUpdate(unsigned int ms) override;
    void OnKeyPressed(unsigned char key, const KeyModifier& modifier) override;
    void Draw2(const Vector_2i& position, const Rect_i& clip) override;

    void Load(LuaConfig& config);
    void Play(unsigned cinematic, const QV2_Point* point);
    void Stop();
    // The previous callback.
    void (*SetCallback(void (*callback)()))()
    {
        void (*previous)() = m_endCallback;
        m_endCallback = callback;
        return previous;
    }
    unsigned GetElapsedTime();
    float ComputeFade(float seconds);
    void ComputeAbortFade();

    Texture* m_texture = nullptr;
    // v bottom, v top, u left, u right.
    float m_texCoords[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    Video* m_video = nullptr;
    uint8_t* m_frameBuffer = nullptr;
    uint8_t* m_scratch = nullptr;
    unsigned m_lastFrame = 0;
    float m_stallTime = 0.0f;
    float m_stallLimit = 1000.0f;
    unsigned m_cachedElapsed = 0;
    long m_audioHandle = -1;
    bool m_aborted = false;
    bool m_clockTiming = true;
    uint8_t m_abortFadeLevel = 255;
    std::string m_videoFile, m_audioFile;
    void (*m_endCallback)() = nullptr;
    float m_fadeOutStart = kUnset, m_fadeOutEnd = kUnset;
    float m_abortPosition = 0.0f;
    float m_abortFadeLength = 0.0f;
    unsigned m_cinematicId = kNoCinematic;
    bool m_cinematicStartedByAbort = false;
    const QV2_Point* m_cinematicPoint = nullptr;
    float m_currentFade = 1.0f;
    bool m_fitScreen = false, m_greyScale = false, m_endFromAudio = false;
    float m_volumeMultiplier = 1.0f;
    // The frame's size in pixels, and the uploads made (one per new frame).
    int m_frameWidth = 0, m_frameHeight = 0;
    uint32_t m_uploads = 0;

private:
    // The video closed, the track stopped, ambient sound back, the element disabled and hidden,
    // the end callback called: a movie that cannot play ends at once.
    void EndUnplayable();
    void ReleaseVideo();
    void ReleaseTexture();
    void StopTrack();
    bool CinematicPending() const { return m_cinematicId != kNoCinematic; }
    bool CinematicPlaying() const;
    void StartCinematic();
    bool m_reportedNoCallback = false;
};

}  // namespace UI
