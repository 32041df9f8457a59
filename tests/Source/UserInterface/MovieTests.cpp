// The movie element without a device, on a stepped movie clock, with the tests' own video object
// (frames of a pattern at 10 per second, a frame count, stalls) and a fake track position: the fade
// table and the follow-on cinematic, the clock starting at the second update, uploads of new frames
// only, aborts with and without a fade, stalls and the last frame ending the movie, the fitted
// picture with its bars, the missing files, the video that does not open, frame sizes refused, the
// uninitialised movie, "-noMovies", and the sound buffer the player is made with.
#include <algorithm>
#include <string>
#include <vector>

#include "Source/Engine/renderer.h"
#include "Source/Platform/CmdLine.h"
#include "Source/UserInterface/Movie.h"
#include "Source/UserInterface/RenderUIPrim.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Video/VideoInterface.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "tests/Source/UserInterface/UIKit.h"
#include "tests/Support/TestProgram.h"

namespace {

// ---- the tests' video ----

struct VideoScript {
    // Both sides are powers of two, and the clock test expects two of the movie's texture
    // coordinates to be exactly 1 for this size. Another default here would change those
    // expectations.
    int width = 64, height = 32;
    // At 100 ms a frame this is ten seconds of video, so a test that steps the clock by a second
    // or two stays clear of the last frame, which would end the movie.
    int frames = 100;
    // The last frame it produces before it stops giving new ones (-1: none).
    int stallAt = -1;
    bool opens = true;
};
// The scripted video reads this at each call and keeps no copy, so a case has to fill it in before
// the movie plays, and a later change reaches a video that already exists. SetUp puts the defaults
// back.
VideoScript g_script;
// The first counts only the players really made: a script with opens set to false returns before
// the count goes up.
int g_created = 0, g_playCalls = 0;
// The sound buffer the last video made was handed, and its length: the player keeps it.
void* g_soundBuffer = nullptr;
int g_soundBytes = 0;

// A video without a clock of its own: the frame depends only on the milliseconds the movie asks
// for and on the script, so a test decides the frame by stepping the movie clock.
class ScriptedVideo : public Video {
public:
    int Open(LuaConfig&, void*, int) override { return 0; }
    int Open(const char*, void*, int, float) override { return 0; }
    // Keeps the caller's pixel pointer without copying, and GetFrame later writes through it. The
    // movie's buffer therefore has to stay alive while frames are asked for.
    bool Play(uint8_t* rgb, bool, bool, bool, bool) override
    {
        ++g_playCalls;
        m_rgb = rgb;
        return true;
    }
    // The time is cut to whole tenths of a second, then held at the last frame and at the stall
    // frame. 1390 ms gives frame 13; with four frames 400 ms gives 3, not 4; with stallAt 2
    // everything from 200 ms on gives 2, which the movie sees as no new frame.
    int GetFrame(uint32_t ms, int* frame) override
    {
        int f = std::min(static_cast<int>(ms / 100u), g_script.frames - 1);
        if (g_script.stallAt >= 0)
            f = std::min(f, g_script.stallAt);
        // A moving pattern: the frame's number in its first pixel.
        if (m_rgb != nullptr)
            m_rgb[0] = static_cast<uint8_t>(f);
        if (frame != nullptr)
            *frame = f;
        return 0;
    }
    void Draw(UI::InterfaceElement*, const Rect_i&, const Rect_i&) override {}
    void Stop() override {}
    void Close() override {}
    // Answers 0 for whatever size the script holds, so the refusal of 0 x 32 or 9000 x 32 has to
    // come from the movie's own check of the numbers.
    int GetFrameSize(int& width, int& height) override
    {
        width = g_script.width;
        height = g_script.height;
        return 0;
    }
    // Has to agree with the 100 ms per frame that GetFrame divides by; change both together.
    int GetFPS(float& fps) override
    {
        fps = 10.0f;
        return 0;
    }
    int GetNumFrames(int& frames) override
    {
        frames = g_script.frames;
        return 0;
    }

private:
    uint8_t* m_rgb = nullptr;
};

class ScriptedMovies : public VideoInterface {
public:
    // The buffer and its length are noted before the script is asked whether the video opens, so
    // they are known for a failed attempt too. The new object is handed out as a bare pointer and
    // not kept here, so its release is up to the caller.
    Video* CreateVideo(const char*, void* buffer, int length, float) override
    {
        g_soundBuffer = buffer;
        g_soundBytes = length;
        if (!g_script.opens)
            return nullptr;
        ++g_created;
        return new ScriptedVideo;
    }
    Video* CreateVideo(LuaConfig&, void*, int) override { return nullptr; }
    void SetMovieVolume(float) override {}
    bool Initialize() override { return true; }
    bool DeInitialize() override { return true; }
};

// ---- the tests' sound, cinematics and clock ----

bool g_trackFound = true;
long g_trackHandle = 7;
float g_trackPosition = 0.0f;
std::vector<long> g_stoppedTracks;
bool g_ambient = true;
std::vector<unsigned> g_cinematicsStarted;
int g_endCalls = 0;
// Only StepSeconds moves this, and SetUp does not reset it. Tests must therefore rely on time
// steps and not on the absolute value.
uint64_t g_counter = 1000;
std::string g_output;

uint64_t SteppedCounter() { return g_counter; }
// Turns seconds into ticks of the timer's own frequency, so the tests do not depend on what that
// frequency is. A fraction of a tick is dropped.
void StepSeconds(double seconds)
{
    g_counter += static_cast<uint64_t>(seconds * static_cast<double>(Timer::counterFrequency()));
}
void CountEnd() { ++g_endCalls; }
// A message arrives in pieces, some of them possibly null. Joining them lets a test search for a
// text that spans several pieces.
void Collect(const char** pieces, uint32_t count, uint32_t)
{
    for (uint32_t i = 0; i < count; ++i)
        if (pieces[i] != nullptr)
            g_output += pieces[i];
}

// Replaces the process-wide parts the movie talks to (video maker, sound and cinematic hooks,
// timer source) and keeps the old ones, so that each test starts from the same state and leaves
// none of its own behind.
class Movies : public UIKit::Fixture {
protected:
    void SetUp() override
    {
        UIKit::Fixture::SetUp();
        g_script = VideoScript{};
        g_created = g_playCalls = g_endCalls = 0;
        g_soundBuffer = nullptr;
        g_soundBytes = 0;
        g_trackFound = true;
        g_trackHandle = 7;
        g_trackPosition = 0.0f;
        g_stoppedTracks.clear();
        g_ambient = true;
        g_cinematicsStarted.clear();
        g_output.clear();
        // The old maker has to be kept before the next line overwrites it: the new one is a member
        // of this fixture and would dangle once the fixture is gone.
        m_previousMovies = VideoInterface::ms_instance;
        VideoInterface::ms_instance = &m_movies;
        m_previousHooks = UI::Movie::s_hooks;
        // The handle is written even when the track counts as not found, so only the returned flag
        // tells the movie whether there is a track to stop later.
        UI::Movie::s_hooks.playTrack = [](const char*, long* handle) {
            *handle = g_trackHandle;
            return g_trackFound;
        };
        // The check sits inside the hook, so every test that stops a track also verifies the 0.3
        // fade passed with it.
        UI::Movie::s_hooks.stopTrack = [](long handle, float fade) {
            EXPECT_EQ(fade, 0.3f);
            g_stoppedTracks.push_back(handle);
        };
        // Handle -1 yields a slightly negative position. The abort test without a track still
        // expects 0 as the recorded position, so this value must not end up there.
        UI::Movie::s_hooks.trackPosition = [](long handle) { return handle != -1 ? g_trackPosition : -0.001f; };
        UI::Movie::s_hooks.enableAmbientSound = [](bool on) { g_ambient = on; };
        UI::Movie::s_hooks.cinematicPlaying = [](unsigned id) {
            return std::find(g_cinematicsStarted.begin(), g_cinematicsStarted.end(), id) != g_cinematicsStarted.end();
        };
        UI::Movie::s_hooks.playCinematic = [](unsigned id, const QV2_Point*, bool, bool) { g_cinematicsStarted.push_back(id); };
        Timer::setCounterSource(&SteppedCounter);
        UI::moviesDisabled = false;
        dbOutputHandlerAdd(&Collect);
        // The file only has to exist for the movie to get past its search; the scripted maker
        // ignores both name and content.
        Write("movies/pattern.webm", "scripted");
        // The textures the movie uploads into.
        ASSERT_NE(TextureRegistry::instance(), nullptr);
    }
    // The real counter comes back before the movie timer is reset, so that the reset no longer
    // works from the stepped counter. The base fixture goes last, after the hooks and the maker
    // are restored.
    void TearDown() override
    {
        dbOutputHandlerRmv(&Collect);
        CmdLine::Remove("noMovies");
        UI::moviesDisabled = false;
        Timer::setCounterSource(nullptr);
        UI::movieTimer.reset();
        UI::Movie::s_hooks = m_previousHooks;
        VideoInterface::ms_instance = m_previousMovies;
        UIKit::Fixture::TearDown();
    }
    std::unique_ptr<UI::Movie> MakeMovie(const std::string& keys)
    {
        // The pattern video is added only when the keys name no video themselves. With empty keys
        // the table ends in a comma, which Lua accepts.
        const std::string file = keys.find("filenameV") == std::string::npos ? "filenameV = 'data:movies/pattern.webm', " : "";
        auto movie = MakeAs<UI::Movie>("{ type = 'Movie', width = 200, height = 100, " + file + keys + " }");
        if (movie != nullptr) {
            // Without a callback an update of a movie that is not playing reports an error, as the
            // test of the uninitialised movie shows, so each movie made here gets one.
            movie->SetCallback(&CountEnd);
            movie->SetRectPixels(Rect_i{0, 0, 200, 100});
            movie->FlushLayout();
        }
        return movie;
    }
    // The movie played and its clock running: two updates, the second starting the clock.
    void Start(UI::Movie& movie)
    {
        movie.Play(UI::Movie::kNoCinematic, nullptr);
        movie.OnUpdate(16);
        movie.OnUpdate(16);
    }
    ScriptedMovies m_movies;
    VideoInterface* m_previousMovies = nullptr;
    UI::Movie::Hooks m_previousHooks;
};

TEST_F(Movies, TheFadeOutAndTheFollowOnCinematic)
{
    auto movie = MakeMovie("fadeOutStart = 10, fadeOutEnd = 12");
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->m_fadeOutStart, 10.0f);
    struct Case {
        float seconds, fade;
    };
    // Between start and end the fade falls in a straight line: at 11 s of 10 to 12 it is (12 - 11)
    // / (12 - 10) = 0.5. Before the start it stays 1 and after the end 0, never negative.
    for (const Case& c : {Case{0.0f, 1.0f}, Case{10.0f, 1.0f}, Case{11.0f, 0.5f}, Case{12.0f, 0.0f}, Case{12.5f, 0.0f}})
        EXPECT_FLOAT_EQ(movie->ComputeFade(c.seconds), c.fade) << c.seconds;
    // Equal start and end leave a span of zero, where the straight-line formula would divide by
    // zero. The exact moment still counts as opaque.
    auto equal = MakeMovie("fadeOutStart = 5, fadeOutEnd = 5");
    EXPECT_EQ(equal->ComputeFade(5.0f), 1.0f);
    EXPECT_EQ(equal->ComputeFade(5.01f), 0.0f) << "transparent once passed";
    auto unset = MakeMovie("fadeOutStart = 5");
    EXPECT_EQ(unset->ComputeFade(100.0f), 1.0f) << "no end: no fade";

    // A pending cinematic starts when the movie time reaches 9 s, once.
    movie->Play(42, nullptr);
    // ComputeFade does more than compute: it also launches the pending cinematic. The stored id is
    // cleared on launch, which is why the call at 9.5 s adds no second one.
    movie->ComputeFade(8.99f);
    EXPECT_TRUE(g_cinematicsStarted.empty());
    movie->ComputeFade(9.0f);
    EXPECT_EQ(g_cinematicsStarted, std::vector<unsigned>{42});
    movie->ComputeFade(9.5f);
    EXPECT_EQ(g_cinematicsStarted.size(), 1u);
    EXPECT_EQ(movie->m_cinematicId, UI::Movie::kNoCinematic);
}

TEST_F(Movies, TheClockStartsAtTheSecondUpdateAndOnlyNewFramesUpload)
{
    auto movie = MakeMovie("");
    movie->Play(UI::Movie::kNoCinematic, nullptr);
    EXPECT_EQ(g_created, 1);
    EXPECT_EQ(g_playCalls, 1);
    EXPECT_TRUE(movie->GetEnabled());
    EXPECT_EQ(movie->m_texCoords[1], 32.0f / 32.0f);
    EXPECT_EQ(movie->m_texCoords[3], 64.0f / 64.0f);
    // Time that passes before the first update, such as a slow load, must not skip the start of
    // the film. Ten seconds go by here in two steps and the elapsed time still reads 0.
    StepSeconds(5.0);
    movie->OnUpdate(16);
    EXPECT_EQ(movie->GetElapsedTime(), 0u) << "the first update holds the clock";
    StepSeconds(5.0);
    movie->OnUpdate(16);
    EXPECT_EQ(movie->GetElapsedTime(), 0u) << "the second starts it";
    struct Step {
        double advance;
        unsigned frame;
        uint32_t uploads;
    };
    // Taken after the clock has started, because the two updates before may already have uploaded
    // the first frame.
    const uint32_t before = movie->m_uploads;
    // The times add up to 0.25, 0.25, 0.29, 0.39 and 1.39 s, hence frames 2, 2, 2, 3 and 13. The
    // jump from 3 to 13 costs one upload: skipped frames are not caught up.
    const Step steps[] = {{0.25, 2, before + 1}, {0.0, 2, before + 1}, {0.04, 2, before + 1}, {0.1, 3, before + 2}, {1.0, 13, before + 3}};
    for (const Step& s : steps) {
        StepSeconds(s.advance);
        movie->OnUpdate(16);
        EXPECT_EQ(movie->m_lastFrame, s.frame) << s.advance;
        EXPECT_EQ(movie->m_uploads, s.uploads) << s.advance;
    }
    EXPECT_EQ(movie->m_frameBuffer[0], 13) << "decoded into the element's own buffer";
}

TEST_F(Movies, AbortsEndAtTheSecondUpdateOrFadeWithTheTrack)
{
    struct Case {
        const char* what;
        bool track;
        float fadeLength;
        // Track positions for the updates after the key, and whether the movie plays after each.
        std::vector<std::pair<float, bool>> updates;
    };
    // The first update after the key still plays in each case. With a track the fade follows the
    // track's position, not the movie clock, which stands still here: aborted at 3.0 with 2 s of
    // fade, the movie plays at 4.99 and ends at 5.0. Without a track there is no position to fade
    // by, so it ends at the second update whatever the length.
    const Case cases[] = {
        {"no fade", true, 0.0f, {{3.0f, true}, {3.0f, false}}},
        {"no track, a fade", false, 2.0f, {{0.0f, true}, {0.0f, false}}},
        {"a track and a fade of 2 s", true, 2.0f, {{3.0f, true}, {3.5f, true}, {4.0f, true}, {4.99f, true}, {5.0f, false}}},
    };
    for (const Case& c : cases) {
        g_endCalls = 0;
        g_stoppedTracks.clear();
        auto movie = MakeMovie(std::string("abortFadeOutLength = ") + std::to_string(c.fadeLength) +
                               (c.track ? ", filenameA = 'data:movies/pattern.wav'" : ""));
        // Has to be in place before the key press, which records the position the fade is measured
        // from.
        g_trackPosition = 3.0f;
        Start(*movie);
        EXPECT_FALSE(g_ambient) << c.what << ": ambient sound off while it plays";
        StepSeconds(0.5);
        movie->OnUpdate(16);
        movie->OnKeyPressed('a', UI::KeyModifier{});
        EXPECT_FALSE(movie->m_aborted) << c.what << ": other keys do nothing";
        movie->OnKeyPressed(27, UI::KeyModifier{});
        EXPECT_TRUE(movie->m_aborted) << c.what;
        EXPECT_EQ(movie->m_abortPosition, c.track ? 3.0f : 0.0f) << c.what;
        int n = 0;
        for (const auto& [position, playing] : c.updates) {
            g_trackPosition = position;
            movie->OnUpdate(16);
            EXPECT_EQ(movie->GetEnabled(), playing) << c.what << ", update " << n;
            ++n;
        }
        if (c.track && c.fadeLength > 0.0f) {
            EXPECT_LT(movie->m_abortFadeLevel, 255) << c.what << ": darkened";
        }
        EXPECT_FALSE(movie->m_visible) << c.what;
        EXPECT_EQ(g_endCalls, 1) << c.what;
        EXPECT_TRUE(g_ambient) << c.what;
        EXPECT_EQ(g_stoppedTracks, c.track ? std::vector<long>{7} : std::vector<long>{}) << c.what;
    }
}

TEST_F(Movies, NoNewFrameForASecondOrTheLastFrameEndsIt)
{
    struct Case {
        const char* what;
        int frames, stallAt;
        std::vector<bool> playingAfter;  // updates of 400 ms of clock and stall time each
    };
    // The stalled video reaches frame 2 at the first update; the next ones add 400, 800 and 1200
    // ms without a new frame, and the last passes one second. With four frames the first update
    // shows frame 3, the last, and the second ends the movie long before a stall could.
    const Case cases[] = {
        {"a stall from frame 2", 100, 2, {true, true, true, false}},
        {"the last of four frames", 4, -1, {true, false}},
    };
    for (const Case& c : cases) {
        g_script.frames = c.frames;
        g_script.stallAt = c.stallAt;
        g_endCalls = 0;
        auto movie = MakeMovie("");
        Start(*movie);
        int n = 0;
        for (bool playing : c.playingAfter) {
            StepSeconds(0.4);
            // The stall is measured by the argument and the frame by the stepped clock, so both
            // have to advance by the same 400 ms.
            movie->OnUpdate(400);
            EXPECT_EQ(movie->GetEnabled(), playing) << c.what << ", update " << n;
            ++n;
        }
        EXPECT_EQ(g_endCalls, 1) << c.what;
        movie->OnUpdate(400);
        EXPECT_EQ(g_endCalls, 1) << c.what << ": an ended movie no longer updates";
    }
}

TEST_F(Movies, AFittedPictureKeepsItsAspectWithBlackBars)
{
    struct Case {
        const char* what;
        int width, height;
        uint32_t screenW, screenH;
        Rect_i picture;
        std::vector<Rect_i> bars;
    };
    // 1280 x 720 grows by 1.5 to 1920 x 1080, leaving (1200 - 1080) / 2 = 60 above and below. 640
    // x 480 grows by 3 to 1920 x 1440, so y is (1080 - 1440) / 2 = -180: the overhang is cut and
    // no bars are needed.
    const Case cases[] = {
        {"1280 x 720 on 1920 x 1200", 1280, 720, 1920, 1200, Rect_i{0, 60, 1920, 1080},
         {Rect_i{0, 0, 1920, 60}, Rect_i{0, 1140, 1920, 60}}},
        {"640 x 480 on 16:9 fills the width", 640, 480, 1920, 1080, Rect_i{0, -180, 1920, 1440}, {}},
        {"a tall picture fills the height", 300, 600, 800, 600, Rect_i{250, 0, 300, 600},
         {Rect_i{0, 0, 250, 600}, Rect_i{550, 0, 250, 600}}},
    };
    const uint32_t oldW = gameRendererGetWidth(), oldH = gameRendererGetHeight();
    for (const Case& c : cases) {
        g_script.width = c.width;
        g_script.height = c.height;
        gameRendererSetDims(c.screenW, c.screenH, false);
        auto movie = MakeMovie("fitScreen = 1");
        // The element covers the screen; the picture is placed over the whole screen.
        movie->SetRectPixels(Rect_i{0, 0, static_cast<int>(c.screenW), static_cast<int>(c.screenH)});
        movie->FlushLayout();
        Start(*movie);
        ASSERT_NE(movie->m_texture, nullptr) << c.what;
        std::vector<RenderUIPrim::Record> records;
        // The recorder points at a vector local to this round, so it is taken away again right
        // after the one drawing call. The picture must be recorded first; everything after it
        // counts as a bar.
        RenderUIPrim::SetRecorder(&records);
        movie->RenderBase(Vector_2i{0, 0}, Rect_i{0, 0, static_cast<int>(c.screenW), static_cast<int>(c.screenH)}, 1);
        RenderUIPrim::SetRecorder(nullptr);
        ASSERT_FALSE(records.empty()) << c.what;
        EXPECT_EQ(records[0].kind, RenderUIPrim::Record::TexturedQuad) << c.what;
        EXPECT_EQ(records[0].rect, c.picture) << c.what;
        EXPECT_EQ(records[0].colour, (Color_4b{255, 255, 255, 255})) << c.what;
        std::vector<Rect_i> bars;
        for (size_t i = 1; i < records.size(); ++i) {
            EXPECT_EQ(records[i].colour, (Color_4b{0, 0, 0, 255})) << c.what;
            bars.push_back(records[i].rect);
        }
        EXPECT_EQ(bars, c.bars) << c.what;
        EXPECT_EQ(movie->m_currentFade, 1.0f) << c.what;
    }
    gameRendererSetDims(oldW, oldH, false);
}

TEST_F(Movies, MissingFilesAndUnplayableVideosPlayNothing)
{
    struct Case {
        const char* what;
        const char* keys;
        bool opens;
        int width, height;
        const char* output;
        bool trackStopped;
        int endCalls;
    };
    // The end callback tells the two kinds of failure apart: a missing file leaves Play before
    // anything has started and calls nothing, while a player that fails or reports a bad size ends
    // the movie and calls it once. Only the third case has a track running by then, so only there
    // is one stopped.
    const Case cases[] = {
        {"no video file", "filenameV = 'data:movies/none.webm'", true, 64, 32, "Unabled to find", false, 0},
        {"no track file", "filenameA = 'data:movies/none.wav'", true, 64, 32, "Movie::Play : Unable to find sound file data:movies/none.wav",
         false, 0},
        {"a video that does not open", "filenameA = 'data:movies/pattern.wav'", false, 64, 32, "pattern.webm does not open", true, 1},
        {"a frame of no size", "", true, 0, 32, "pattern.webm has a frame of 0 x 32", false, 1},
        {"a frame too large", "", true, 9000, 32, "pattern.webm has a frame of 9000 x 32", false, 1},
    };
    for (const Case& c : cases) {
        g_output.clear();
        g_created = 0;
        g_endCalls = 0;
        g_stoppedTracks.clear();
        // No sound file is written by the fixture; whether a track exists is decided by this flag
        // alone.
        g_trackFound = std::string(c.keys).find("none.wav") == std::string::npos;
        g_script.opens = c.opens;
        g_script.width = c.width;
        g_script.height = c.height;
        auto movie = MakeMovie(c.keys);
        // A movie is enabled when made, so it is switched off first. Otherwise the later check
        // could not tell whether Play had enabled it.
        movie->SetEnabled(false);
        movie->Play(UI::Movie::kNoCinematic, nullptr);
        EXPECT_NE(g_output.find(c.output), std::string::npos) << c.what << ": " << g_output;
        EXPECT_EQ(movie->m_video, nullptr) << c.what;
        EXPECT_FALSE(movie->GetEnabled()) << c.what;
        EXPECT_EQ(movie->m_frameBuffer, nullptr) << c.what << ": nothing allocated";
        EXPECT_TRUE(g_ambient) << c.what << ": ambient sound restored";
        EXPECT_EQ(!g_stoppedTracks.empty(), c.trackStopped) << c.what;
        EXPECT_EQ(g_endCalls, c.endCalls) << c.what;
    }
}

// The player writes the movie's sound through the buffer it is made with for as long as it plays,
// so that buffer must be the movie's live one on a first play and on every replay (a replay makes a
// new one), never a null or an already freed one.
TEST_F(Movies, ThePlayerIsMadeWithTheMoviesLiveSoundBuffer)
{
    auto movie = MakeMovie("");
    ASSERT_NE(movie, nullptr);
    for (const char* play : {"first play", "replay", "third play"}) {
        SCOPED_TRACE(play);
        // Cleared before each play, so a pointer left over from the round before cannot satisfy
        // the comparison.
        g_soundBuffer = nullptr;
        movie->Play(UI::Movie::kNoCinematic, nullptr);
        ASSERT_NE(movie->m_video, nullptr);
        ASSERT_NE(movie->m_scratch, nullptr);
        EXPECT_EQ(g_soundBuffer, movie->m_scratch) << "the video holds the buffer the movie keeps";
        EXPECT_EQ(g_soundBytes, static_cast<int>(UI::Movie::kScratchBytes));
        const uint8_t* bytes = movie->m_scratch;
        EXPECT_TRUE(std::all_of(bytes, bytes + UI::Movie::kScratchBytes, [](uint8_t b) { return b == 0; }))
            << "it starts silent";
    }
}

TEST_F(Movies, AnUninitialisedMovieReportsOnceAndNoMoviesPlaysNothing)
{
    auto movie = MakeMovie("");
    movie->SetCallback(nullptr);
    {
        const QvTest::FatalReportsExpected expected;
        movie->OnUpdate(16);
        movie->OnUpdate(16);
    }
    EXPECT_NE(g_output.find("Unitialized movie has no end callback"), std::string::npos);
    // The first and the last place of the text being the same proves a single report, although
    // there were two updates: the first one also disables the movie.
    EXPECT_EQ(g_output.find("Unitialized movie has no end callback"), g_output.rfind("Unitialized movie has no end callback"))
        << "once";
    EXPECT_FALSE(movie->GetEnabled());
    // With a callback, an enabled movie without video calls it on every update.
    auto waiting = MakeMovie("");
    waiting->OnUpdate(16);
    waiting->OnUpdate(16);
    EXPECT_EQ(g_endCalls, 2);

    // Has to be set before Play, which reads the switch and sets moviesDisabled. TearDown removes
    // both again.
    CmdLine::Add("noMovies", "");
    auto none = MakeMovie("");
    none->Play(UI::Movie::kNoCinematic, nullptr);
    EXPECT_TRUE(UI::moviesDisabled);
    EXPECT_EQ(g_created, 0);
    none->OnUpdate(16);
    EXPECT_EQ(none->m_updateCount, 0) << "it neither updates nor draws";
}

}  // namespace
