// Read inside class Movie (Movie.h): the members both editions' movie elements have. Their own
// headers add the drawing, the callback's setter and their own statics.
public:
    static constexpr float kUnset = FLT_MAX;
    static constexpr unsigned kNoCinematic = 0xFFFFFFFFu;
    static constexpr uint32_t kScratchBytes = 5120;
    // A frame larger than this on a side is refused (no huge allocation from a damaged file).
    static constexpr int kMaxFrameSide = 8192;

    // What the element asks of the sound manager and the cinematics (upper floors install the
    // cinematics'; each edition says where the sound's come from). Tests install their own.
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
    void OnUpdate(unsigned int ms) override;
    void OnKeyPressed(unsigned char key, const KeyModifier& modifier) override;

    void Load(LuaConfig& config);
    void Play(unsigned cinematic, const QV2_Point* point);
    void Stop();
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
    // The video file's real path into `path`, the ambient sound off and the music track started;
    // false (warned, the ambient sound back when it was switched off) when the movie cannot start.
    bool FindVideoAndStartTrack(std::string& path);
    // An update without a video: the end callback, or (once) the report of a movie that has none.
    void UpdateWithoutVideo();
    // The played movie's end: hidden, the video stopped, ambient sound and the track back, a
    // pending cinematic started, the clock reset, the end callback called.
    void EndPlayed();
    // The smallest power of two at least `size` (from 1).
    static int TextureSide(int size);
    void ReleaseVideo();
    void ReleaseTexture();
    void StopTrack();
    bool CinematicPending() const { return m_cinematicId != kNoCinematic; }
    bool CinematicPlaying() const;
    void StartCinematic();
    bool m_reportedNoCallback = false;
