// The legacy movie element without a device, on the recording proxy, a stepped movie clock, a fake
// track position and the tests' own video object (a frame every 100 ms, the frame count once past
// the end, stalls): the fixed aspect ratio, texture sizes and coordinates, the fade table and the
// follow-on cinematic, aborts with and without a fade, stalls and the end, the clipped and the
// letterboxed quad, the video that cannot be made, the missing video and track files with the
// ambient sound switched back, the track without a channel, the play time by the track or the
// clock, the uninitialised movie and "-noMovies".
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/renderer.h"
#include "Source/Platform/CmdLine.h"
#include "Source/UserInterface/Movie.h"
#include "src/Shared/Cross/Video/VideoInterface.h"
#include "tests/Support/TestProgram.h"
#include "tests/legacy/Source/UserInterface/InterfaceElementKit.h"

namespace {

using ElementKit::CountReports;
using ElementKit::Sent;
using ElementKit::Table;

// What the fake video answers. ScriptedVideo reads g_script at the time of each call and keeps no
// copy, so a change made after Play also affects a video that is already running.
struct VideoScript {
    int width = 64, height = 32;
    int frames = 100;
    // The last frame it gives before it stops giving new ones (-1: none).
    int stallAt = -1;
    bool opens = true;
};
// Set the frame size before Play, since the element takes its texture size, texture coordinates
// and frame buffer from it.
VideoScript g_script;
int g_created = 0;

class ScriptedVideo : public Video {
public:
    int Open(LuaConfig&, void*, int) override { return 0; }
    int Open(const char*, void*, int, float) override { return 0; }
    // Keeps the caller's frame buffer without owning it. GetFrame writes into it later, so the
    // buffer has to stay alive as long as frames are asked for.
    bool Play(uint8_t* rgb, bool, bool, bool, bool) override
    {
        m_rgb = rgb;
        return true;
    }
    // Past the last frame the player answers the frame count.
    int GetFrame(uint32_t ms, int* frame) override
    {
        // Frames last 100 ms: 250 ms gives frame 2. With 100 frames the indices run from 0 to 99,
        // and every time from 10 s on gives 100, the frame count.
        int f = std::min(static_cast<int>(ms / 100u), g_script.frames);
        // Clamps after the end has been applied: with stallAt 2, times of 400, 800 and 1200 ms all
        // give 2, so the caller sees no new frame although time goes on.
        if (g_script.stallAt >= 0)
            f = std::min(f, g_script.stallAt);
        // Leaves the frame number in the first byte as the "picture", so a test can tell from the
        // buffer which frame was decoded last. It is null until Play, and numbers above 255 wrap.
        if (m_rgb != nullptr)
            m_rgb[0] = static_cast<uint8_t>(f);
        *frame = f;
        return 0;
    }
    void Draw(UI::InterfaceElement*, const Rect_i&, const Rect_i&) override {}
    void Stop() override { ++stops; }
    void Close() override {}
    int GetFrameSize(int& width, int& height) override
    {
        width = g_script.width;
        height = g_script.height;
        return 0;
    }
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
    int stops = 0;

private:
    uint8_t* m_rgb = nullptr;
};

// Stands in for VideoInterface::ms_instance and hands out scripted videos, so no decoder or real
// video data is needed.
class ScriptedMovies : public VideoInterface {
public:
    Video* CreateVideo(const char*, void*, int length, float) override
    {
        // Checked inside the fake, so every test that gets as far as making a video also verifies
        // the length the element passes.
        EXPECT_EQ(length, 5120);
        // Refuses before counting: g_created holds the videos really made and stays 0 when opens
        // is false.
        if (!g_script.opens)
            return nullptr;
        ++g_created;
        // The caller receives a raw pointer; the fake keeps none and never deletes it.
        return new ScriptedVideo;
    }
    Video* CreateVideo(LuaConfig&, void*, int) override { return nullptr; }
    void SetMovieVolume(float) override {}
    bool Initialize() override { return true; }
    bool DeInitialize() override { return true; }
};

// The hooks and the counter source capture nothing, so the state they read and record sits at
// namespace scope. SetUp puts it back to these values, except g_counter, which runs on from test
// to test.
bool g_trackFound = true;
long g_trackHandle = 7;
float g_trackPosition = 0.0f;
std::vector<long> g_stoppedTracks;
bool g_ambient = true;
std::vector<bool> g_ambientCalls;
std::vector<std::string> g_tracksStarted;
std::vector<unsigned> g_cinematicsStarted;
int g_endCalls = 0;
// Never set back, so tests may only rely on differences between readings, not on its absolute
// value.
uint64_t g_counter = 1000;

uint64_t SteppedCounter() { return g_counter; }
void StepSeconds(double seconds)
{
    g_counter += static_cast<uint64_t>(seconds * static_cast<double>(Timer::counterFrequency()) + 0.5);
}
void CountEnd() { ++g_endCalls; }

// Swaps the process-wide video interface, movie hooks, timer source and overhead for fakes, and
// puts the saved ones back in TearDown. Anything further a test changes globally needs the same
// treatment, or it leaks into the next test.
class LegacyMovie : public ElementKit::ElementTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so everything below happens while
        // it is in place.
        ElementKit::ElementTest::SetUp();
        g_script = VideoScript{};
        g_created = g_endCalls = 0;
        g_trackFound = true;
        g_trackPosition = 0.0f;
        g_stoppedTracks.clear();
        g_ambient = true;
        g_ambientCalls.clear();
        g_tracksStarted.clear();
        g_trackHandle = 7;
        g_cinematicsStarted.clear();
        // Saved before the swap. mMovies is a member of the fixture, so TearDown must put this
        // pointer back before the fixture is destroyed.
        mPreviousMovies = VideoInterface::ms_instance;
        VideoInterface::ms_instance = &mMovies;
        mPreviousHooks = UI::Movie::s_hooks;
        // Two different failures can be played: g_trackFound false means there is no such file,
        // and the handle is left untouched; true with a handle of -1 means the file is there but
        // got no channel. Only the second is recorded as started.
        UI::Movie::s_hooks.playTrack = [](const char* file, long* handle) {
            if (!g_trackFound)
                return false;
            g_tracksStarted.emplace_back(file);
            *handle = g_trackHandle;
            return true;
        };
        // Every stop is recorded, so a track that is stopped twice, or a stop for a movie without
        // a channel, shows up in g_stoppedTracks.
        UI::Movie::s_hooks.stopTrack = [](long handle, float fade) {
            EXPECT_EQ(fade, 0.3f);
            g_stoppedTracks.push_back(handle);
        };
        // For a handle of -1 the position is slightly negative whatever g_trackPosition holds, so
        // a movie timed by a missing channel would never advance.
        UI::Movie::s_hooks.trackPosition = [](long handle) { return handle != -1 ? g_trackPosition : -0.001f; };
        UI::Movie::s_hooks.enableAmbientSound = [](bool on) {
            g_ambient = on;
            g_ambientCalls.push_back(on);
        };
        // A cinematic counts as playing from its start until the list is cleared; the fake never
        // ends one by itself.
        UI::Movie::s_hooks.cinematicPlaying = [](unsigned id) {
            return std::find(g_cinematicsStarted.begin(), g_cinematicsStarted.end(), id) != g_cinematicsStarted.end();
        };
        UI::Movie::s_hooks.playCinematic = [](unsigned id, const QV2_Point*, bool, bool) {
            g_cinematicsStarted.push_back(id);
        };
        mOverhead = Timer::s_overheadTicks;
        // With no overhead the timer shows exactly the steps given, which the tests compare to the
        // millisecond.
        Timer::s_overheadTicks = 0;
        Timer::setCounterSource(&SteppedCounter);
        UI::moviesDisabled = false;
        // The process id keeps test programs that run at the same time out of each other's folder.
        mFolder = std::filesystem::temp_directory_path() / ("legacy_movie_" + std::to_string(::getpid()));
        std::filesystem::create_directories(mFolder);
        // The content is never decoded, because ScriptedMovies ignores the path. The file only has
        // to exist, since Play reports a video file it cannot find and makes no video.
        std::ofstream((mFolder / "pattern.webm").string()) << "scripted";
        mAlias = std::make_unique<ElementKit::FolderAlias>("moviedata", "movie test", mFolder.generic_string() + "/");
        ASSERT_TRUE(mAlias->Made());
        mVideoPath = "moviedata:pattern.webm";
    }
    void TearDown() override
    {
        // Undone here and not in the test that adds the switch, so movies are enabled again for
        // the next test even if that one stops early.
        CmdLine::Remove("noMovies");
        UI::moviesDisabled = false;
        // The stepped counter goes before movieTimer is reset, so the shared timer does not start
        // again from a stepped value.
        Timer::setCounterSource(nullptr);
        Timer::s_overheadTicks = mOverhead;
        UI::movieTimer.reset();
        UI::Movie::s_hooks = mPreviousHooks;
        VideoInterface::ms_instance = mPreviousMovies;
        mAlias.reset();
        std::error_code ignored;
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        std::filesystem::remove_all(mFolder, ignored);
        ElementKit::ElementTest::TearDown();
    }
    // Builds a movie from the text of a Lua table, with CountEnd as its end callback. The result
    // is null if the factory gives something other than a Movie.
    std::unique_ptr<UI::Movie> MakeMovie(const std::string& keys)
    {
        // The default video is added unless the keys name their own. With empty keys the table
        // ends in ", }", which Lua accepts.
        const std::string file = keys.find("filenameV") == std::string::npos ? "filenameV = '" + mVideoPath + "', " : "";
        Table t("t = { type = 'Movie', position = {0, 0}, size = {200, 100}, " + file + keys + " }");
        std::unique_ptr<UI::Movie> movie(dynamic_cast<UI::Movie*>(UI::InterfaceElement::NewCreate(*t, "Movie")));
        if (movie != nullptr)
            movie->SetCallback(&CountEnd);
        return movie;
    }
    // The textured quads one draw sends.
    std::vector<Sent> Draw(UI::Movie& movie, const Vector_2i& at, const Rect_i& clip)
    {
        proxy.sent.clear();
        movie.Draw2(at, clip);
        return proxy.Quads();
    }

    ScriptedMovies mMovies;
    VideoInterface* mPreviousMovies = nullptr;
    UI::Movie::Hooks mPreviousHooks;
    int64_t mOverhead = 0;
    std::filesystem::path mFolder;
    std::unique_ptr<ElementKit::FolderAlias> mAlias;
    std::string mVideoPath;
};

// The rule scales the width by 4:3 over the window's ratio, which is 0.75 at 1600 x 900, and moves
// x by half of what was lost: 800 becomes 600 and x goes from 0 to 100. In the truncated case 101
// * 0.75 = 75.75 becomes 75, and x is 1 + (101 - 75) / 2 = 14, so the shift uses the width already
// truncated.
TEST_F(LegacyMovie, AFixedAspectRatioKeepsTheHeightAndCentreOnAnyWindow)
{
    struct Case {
        const char* what;
        uint32_t windowW, windowH;
        const char* keys;
        Rect_i placed;
    };
    const Case cases[] = {
        {"800 x 600: unchanged", 800, 600, "position = {100, 50}, size = {200, 100}", Rect_i{100, 50, 200, 100}},
        {"1600 x 900: three quarters as wide", 1600, 900, "position = {0, 0}, size = {800, 600}", Rect_i{100, 0, 600, 600}},
        {"1600 x 900, centred", 1600, 900, "position = {100, 20}, size = {200, 100}", Rect_i{125, 20, 150, 100}},
        {"1600 x 900, truncated", 1600, 900, "position = {1, 0}, size = {101, 10}", Rect_i{14, 0, 75, 10}},
        {"1600 x 900 without the rule", 1600, 900, "position = {0, 0}, size = {800, 600}, fixedAspectRatio = 0",
         Rect_i{0, 0, 800, 600}},
    };
    for (const Case& c : cases) {
        // Set before the element is created, because the placement is checked straight after
        // loading, with no draw or update in between.
        g_windowWidth = c.windowW;
        g_windowHeight = c.windowH;
        // The movie is never played, so x.webm need not exist.
        Table t(std::string("t = { type = 'Movie', filenameV = 'x.webm', ") + c.keys + " }");
        std::unique_ptr<UI::InterfaceElement> movie(UI::InterfaceElement::NewCreate(*t, "Movie"));
        ASSERT_NE(dynamic_cast<UI::Movie*>(movie.get()), nullptr) << c.what;
        EXPECT_EQ(movie->GetDimensions(), c.placed) << c.what;
    }
}

TEST_F(LegacyMovie, LoadingReadsTheKeysAndTheirDefaults)
{
    auto plain = MakeMovie("");
    EXPECT_EQ(plain->m_fadeOutStart, UI::Movie::kUnset);
    EXPECT_EQ(plain->m_fadeOutEnd, UI::Movie::kUnset);
    EXPECT_EQ(plain->m_abortFadeLength, 0.0f);
    EXPECT_FALSE(plain->m_fitScreen || plain->m_greyScale || plain->m_endFromAudio);
    EXPECT_EQ(plain->m_volumeMultiplier, 1.0f);
    // In the unit of OnUpdate's argument: in the stall test the limit is passed when 1200 has
    // gathered without a new frame.
    EXPECT_EQ(plain->m_stallLimit, 1000.0f);
    auto keyed = MakeMovie("filenameA = 'music.wav', fadeOutStart = 3, fadeOutEnd = 4, abortFadeOutLength = 2,"
                           " fitScreen = 1, greyScale = 1, endFromAudio = 1, volumemultiplier = 0.5");
    EXPECT_EQ(keyed->m_audioFile, "music.wav");
    EXPECT_EQ(keyed->m_fadeOutStart, 3.0f);
    EXPECT_EQ(keyed->m_fadeOutEnd, 4.0f);
    EXPECT_EQ(keyed->m_abortFadeLength, 2.0f);
    EXPECT_TRUE(keyed->m_fitScreen && keyed->m_greyScale && keyed->m_endFromAudio);
    EXPECT_EQ(keyed->m_volumeMultiplier, 0.5f);
    EXPECT_EQ(UI::Movie(*keyed).SetCallback(nullptr), &CountEnd) << "a copy keeps the callback; SetCallback gives it back";
}

// A side that is already a power of two is kept; others go up to the next. 320 x 200 gets 512 x
// 256, so the picture covers 320 / 512 = 0.625 of the width and 200 / 256 = 0.78125 of the height.
TEST_F(LegacyMovie, TheTextureIsThePowerOfTwoAboveTheFrame)
{
    struct Case {
        int width, height, textureW, textureH;
        float rightU, topV;
    };
    const Case cases[] = {
        {320, 200, 512, 256, 0.625f, 0.78125f},
        {640, 480, 1024, 512, 0.625f, 0.9375f},
        {64, 32, 64, 32, 1.0f, 1.0f},
        {1, 1, 1, 1, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        g_script.width = c.width;
        g_script.height = c.height;
        auto movie = MakeMovie("");
        movie->Play(UI::Movie::kNoCinematic, nullptr);
        ASSERT_NE(movie->m_texture, nullptr) << c.width << ": " << (ElementKit::Reports().empty() ? "" : ElementKit::Reports().back());
        EXPECT_EQ(movie->m_texture->getWidth(), c.textureW) << c.width;
        EXPECT_EQ(movie->m_texture->getHeight(), c.textureH) << c.width;
        EXPECT_EQ(movie->m_texture->getFormat(), static_cast<int32_t>(rgb24)) << c.width;
        // Slot 1 holds the v of the top edge and slot 3 the u of the right edge. The top has the
        // larger v: cutting the bottom of a quad raises the v of its lower edge from 0.
        EXPECT_EQ(movie->m_texCoords[0], 0.0f);
        EXPECT_FLOAT_EQ(movie->m_texCoords[1], c.topV) << c.width;
        EXPECT_EQ(movie->m_texCoords[2], 0.0f);
        EXPECT_FLOAT_EQ(movie->m_texCoords[3], c.rightU) << c.width;
        EXPECT_TRUE(movie->GetEnabled() && movie->GetVisible());
        EXPECT_FALSE(g_ambient) << "ambient sound off while it plays";
        // The last byte of a tightly packed buffer of three bytes a pixel: index 2 for a 1 x 1
        // frame.
        EXPECT_EQ(movie->m_frameBuffer[size_t(c.width) * size_t(c.height) * 3 - 1], 0) << "a zeroed frame buffer";
    }
}

// Alpha falls linearly from fadeOutStart to fadeOutEnd: at 11 s half the fade is over and 127.5 is
// truncated to 127. The cinematic starts one second before the fade, at 9 s and not yet at 8.99 s.
TEST_F(LegacyMovie, TheFadeOutTableAndTheFollowOnCinematic)
{
    auto movie = MakeMovie("fadeOutStart = 10, fadeOutEnd = 12");
    movie->Play(42, nullptr);
    struct Step {
        double at;  // seconds of play time
        int alpha;  // -1: nothing drawn
        size_t cinematics;
    };
    const Step steps[] = {{0.0, 255, 0}, {8.99, 255, 0}, {9.0, 255, 1}, {10.0, 255, 1},
                          {11.0, 127, 1}, {12.0, 0, 1},  {12.5, -1, 1}};
    double now = 0.0;
    for (const Step& s : steps) {
        // The table holds absolute play times, so the clock moves by the difference to the row
        // before. Rows must be in ascending order.
        StepSeconds(s.at - now);
        now = s.at;
        // No OnUpdate runs in this loop: the draw itself works out the fade and starts the
        // cinematic. That is also why the movie can go past 10 s, the length of its 100 frames,
        // without ending.
        const std::vector<Sent> quads = Draw(*movie, Vector_2i{0, 0}, ElementKit::kScreen);
        if (s.alpha <= 0) {
            EXPECT_TRUE(quads.empty()) << s.at << " s: a transparent quad is not sent";
        } else {
            ASSERT_EQ(quads.size(), 1u) << s.at;
            EXPECT_EQ(quads[0].colour.a, s.alpha) << s.at;
            EXPECT_EQ(quads[0].texture, movie->m_texture);
        }
        EXPECT_EQ(g_cinematicsStarted.size(), s.cinematics) << s.at;
    }
    EXPECT_EQ(movie->m_currentFade, 0.0f);
    EXPECT_EQ(movie->m_cinematicId, UI::Movie::kNoCinematic) << "started once and forgotten";
    // Its end does not start it again.
    g_cinematicsStarted.clear();
    // Far past the end the fake gives the frame count. The first update takes it as a new frame
    // and the second ends the movie.
    StepSeconds(100.0);
    movie->OnUpdate(16);
    movie->OnUpdate(16);
    EXPECT_FALSE(movie->GetEnabled());
    EXPECT_TRUE(g_cinematicsStarted.empty());

    // Start and end leave an interval of length zero, which the fade must not divide by: it is
    // still 1 at exactly 5 s and 0 just after.
    auto equal = MakeMovie("fadeOutStart = 5, fadeOutEnd = 5");
    EXPECT_EQ(equal->ComputeFade(5.0f), 1.0f);
    EXPECT_EQ(equal->ComputeFade(5.01f), 0.0f) << "transparent at once after its start";
    auto unset = MakeMovie("fadeOutStart = 5");
    EXPECT_EQ(unset->ComputeFade(100.0f), 1.0f) << "no end: no fade";
}

// The abort fade darkens the colour and leaves alpha at 255. It runs on the track position even
// though the clock times the movie: from 3 s over 2 s, 3.5 gives 255 * 0.75 = 191 and 4.99 gives
// 1. At 5 s the level reaches 0 and the movie ends in that same update, whereas without a fade the
// level drops to 0 first and the next update ends it.
TEST_F(LegacyMovie, EscapeDarkensOverTheAbortFadeOrEndsAtTheNextUpdate)
{
    struct Case {
        const char* what;
        unsigned char key;
        float fadeLength;
        // Track positions of the updates after the key, the brightness and whether it plays after each.
        std::vector<std::tuple<float, int, bool>> updates;
    };
    const Case cases[] = {
        {"escape, a fade of 2 s", 27, 2.0f,
         {{3.0f, 255, true}, {3.5f, 191, true}, {4.0f, 127, true}, {4.99f, 1, true}, {5.0f, 0, false}}},
        {"space, no fade", 32, 0.0f, {{3.0f, 0, true}, {3.0f, 0, false}}},
    };
    for (const Case& c : cases) {
        g_endCalls = 0;
        g_stoppedTracks.clear();
        auto movie = MakeMovie("filenameA = 'music.wav', abortFadeOutLength = " + std::to_string(c.fadeLength));
        // The track is already at 2.5 s when the movie starts, so the abort position of 3.0
        // expected below is the track's own position and not the time since Play.
        g_trackPosition = 2.5f;
        movie->Play(UI::Movie::kNoCinematic, nullptr);
        EXPECT_TRUE(movie->m_clockTiming) << c.what << ": without endFromAudio the clock times it";
        g_trackPosition = 3.0f;
        movie->OnUpdate(16);
        movie->OnKeyPressed('a', UI::KeyModifier{});
        EXPECT_FALSE(movie->m_aborted) << c.what << ": other keys do nothing";
        movie->OnKeyPressed(c.key, UI::KeyModifier{});
        EXPECT_TRUE(movie->m_aborted) << c.what;
        EXPECT_EQ(movie->m_abortPosition, 3.0f) << c.what;
        int n = 0;
        for (const auto& [position, brightness, playing] : c.updates) {
            g_trackPosition = position;
            movie->OnUpdate(16);
            EXPECT_EQ(movie->m_abortFadeLevel, brightness) << c.what << ", update " << n;
            EXPECT_EQ(movie->GetEnabled(), playing) << c.what << ", update " << n;
            // A black quad or an ended movie is left out, so the case without a fade checks no
            // quad at all.
            if (playing && brightness > 0) {
                const std::vector<Sent> quads = Draw(*movie, Vector_2i{0, 0}, ElementKit::kScreen);
                ASSERT_EQ(quads.size(), 1u) << c.what;
                EXPECT_EQ(quads[0].colour, ElementKit::Rgba(brightness, brightness, brightness, 255)) << c.what;
            }
            ++n;
        }
        EXPECT_FALSE(movie->GetVisible()) << c.what;
        EXPECT_EQ(g_endCalls, 1) << c.what;
        EXPECT_TRUE(g_ambient) << c.what;
        EXPECT_EQ(g_stoppedTracks, std::vector<long>{7}) << c.what;
    }
}

// In the stall case the first update brings frame 2, and the next three add 400 ms each without a
// new one; 1200 is over the limit of 1000, so the fourth ends it. With four frames the first
// update already gets 4, the frame count, and still plays; the second ends it.
TEST_F(LegacyMovie, NoNewFrameForASecondOrThePastTheEndFrameEndsIt)
{
    struct Case {
        const char* what;
        int frames, stallAt;
        std::vector<bool> playingAfter;  // updates of 400 ms of clock and stall time each
    };
    const Case cases[] = {
        {"a stall from frame 2", 100, 2, {true, true, true, false}},
        {"four frames, then the frame count", 4, -1, {true, false}},
    };
    for (const Case& c : cases) {
        g_script.frames = c.frames;
        g_script.stallAt = c.stallAt;
        g_endCalls = 0;
        auto movie = MakeMovie("");
        movie->Play(UI::Movie::kNoCinematic, nullptr);
        int n = 0;
        for (bool playing : c.playingAfter) {
            // Both are needed: the clock decides which frame is asked for, while the argument of
            // OnUpdate is what adds up to the stall limit.
            StepSeconds(0.4);
            movie->OnUpdate(400);
            EXPECT_EQ(movie->GetEnabled(), playing) << c.what << ", update " << n;
            ++n;
        }
        EXPECT_FALSE(movie->GetVisible()) << c.what;
        EXPECT_TRUE(g_ambient) << c.what;
        EXPECT_EQ(g_endCalls, 1) << c.what;
        // The timer is shared by all movies, so one that ends must not leave its time behind for
        // the next.
        EXPECT_EQ(UI::movieTimer.getElapsedTimeReal(), 0.0f) << c.what << ": the clock reset";
        movie->OnUpdate(400);
        EXPECT_EQ(g_endCalls, 1) << c.what << ": an ended movie no longer updates";
    }
    // Stopping ends it without the callback.
    g_script = VideoScript{};
    g_endCalls = 0;
    auto stopped = MakeMovie("filenameA = 'music.wav'");
    stopped->Play(UI::Movie::kNoCinematic, nullptr);
    stopped->Stop();
    EXPECT_FALSE(stopped->GetEnabled() || stopped->GetVisible());
    EXPECT_EQ(stopped->m_video, nullptr);
    EXPECT_EQ(stopped->m_texture, nullptr);
    EXPECT_TRUE(g_ambient);
    EXPECT_EQ(g_endCalls, 0);
}

// Play time runs 0.05, 0.25, 0.25, 0.29, 0.39 and 1.39 s, giving frames 0, 2, 2, 2, 3 and 13. An
// upload happens when the number changes; the frames skipped between 3 and 13 cost nothing, and
// frame 0 at the start counts as no upload.
TEST_F(LegacyMovie, NewFramesAloneAreUploaded)
{
    auto movie = MakeMovie("");
    movie->Play(UI::Movie::kNoCinematic, nullptr);
    struct Step {
        double advance;
        unsigned frame;
        uint32_t uploads;
    };
    const Step steps[] = {{0.05, 0, 0}, {0.2, 2, 1}, {0.0, 2, 1}, {0.04, 2, 1}, {0.1, 3, 2}, {1.0, 13, 3}};
    for (const Step& s : steps) {
        StepSeconds(s.advance);
        movie->OnUpdate(16);
        EXPECT_EQ(movie->m_lastFrame, s.frame) << s.advance;
        EXPECT_EQ(movie->m_uploads, s.uploads) << s.advance;
    }
    EXPECT_EQ(movie->m_frameBuffer[0], 13) << "decoded into the element's own buffer";
}

// Clipping moves the texture coordinates with the edges: losing the left half puts u at 0.625 / 2
// = 0.3125. With fit screen, 640 x 480 is scaled to the window's width by 2.5, so its 1200 rows
// overflow 900 by 150 above and below; 640 x 360 on 1024 x 768 is scaled by 1.6 to 576 rows and
// leaves bars of 96. The 300 x 600 frame fills the height instead and is centred at x 250.
TEST_F(LegacyMovie, ClippedAndLetterboxedQuads)
{
    struct Case {
        const char* what;
        int width, height;
        uint32_t windowW, windowH;
        bool fit;
        Vector_2i at;
        Rect_i clip;
        // Expected: the quad's edges (pixels with fit screen, else units) and u, v of corners 0 and 2.
        float left, top, right, bottom;
        std::array<float, 4> uv;
    };
    const Case cases[] = {
        {"whole", 320, 200, 800, 600, false, {100, 100}, {0, 0, 800, 600}, 100, 100, 300, 200, {0, 0.78125f, 0.625f, 0}},
        {"half outside on the left", 320, 200, 800, 600, false, {100, 100}, {200, 0, 600, 600}, 200, 100, 300, 200,
         {0.3125f, 0.78125f, 0.625f, 0}},
        {"the bottom half cut", 320, 200, 800, 600, false, {100, 100}, {0, 0, 800, 150}, 100, 100, 300, 150,
         {0, 0.78125f, 0.625f, 0.390625f}},
        {"640 x 480 letterboxed on 1600 x 900", 640, 480, 1600, 900, true, {0, 0}, {0, 0, 800, 600}, 0, -150, 1600,
         1050, {0, 0.9375f, 0.625f, 0}},
        {"16:9 on 1024 x 768", 640, 360, 1024, 768, true, {0, 0}, {0, 0, 800, 600}, 0, 96, 1024, 672,
         {0, 0.703125f, 0.625f, 0}},
        {"a tall frame fills the height", 300, 600, 800, 600, true, {0, 0}, {0, 0, 800, 600}, 250, 0, 550, 600,
         {0, 600.0f / 1024.0f, 300.0f / 512.0f, 0}},
    };
    for (const Case& c : cases) {
        g_script.width = c.width;
        g_script.height = c.height;
        g_windowWidth = c.windowW;
        g_windowHeight = c.windowH;
        // The aspect rule is off, because at 1600 x 900 it would change the element's own
        // rectangle before the fit is measured.
        auto movie = MakeMovie(std::string("fixedAspectRatio = 0") + (c.fit ? ", fitScreen = 1" : ""));
        movie->Play(UI::Movie::kNoCinematic, nullptr);
        const std::vector<Sent> quads = Draw(*movie, c.at, c.clip);
        ASSERT_EQ(quads.size(), 1u) << c.what;
        const Sent& q = quads[0];
        // The proxy's units back to the frame buffer's pixels for a letterboxed quad.
        const float sx = c.fit ? static_cast<float>(c.windowW) / 800.0f : 1.0f;
        // On 1600 x 900, sx is 2 and sy 1.5: the top edge expected at -150 pixels arrives from the
        // proxy as -100 units.
        const float sy = c.fit ? static_cast<float>(c.windowH) / 600.0f : 1.0f;
        EXPECT_NEAR(q.left * sx, c.left, 0.01f) << c.what;
        EXPECT_NEAR(q.top * sy, c.top, 0.01f) << c.what;
        EXPECT_NEAR(q.right * sx, c.right, 0.01f) << c.what;
        EXPECT_NEAR(q.bottom * sy, c.bottom, 0.01f) << c.what;
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(q.uv[i], c.uv[i], 1e-5f) << c.what << ", uv " << i;
        EXPECT_EQ(q.colour, ElementKit::Rgba(255, 255, 255, 255)) << c.what;
        if (c.fit) {
            EXPECT_EQ(movie->GetDimensions(), (Rect_i{0, 0, c.width, c.height})) << c.what << ": the element takes the frame's size";
        }
    }
    // Wholly outside its clip, or hidden: nothing.
    g_windowWidth = 800;
    g_windowHeight = 600;
    g_script = VideoScript{};
    auto movie = MakeMovie("fixedAspectRatio = 0");
    movie->Play(UI::Movie::kNoCinematic, nullptr);
    // The quad spans x 100 to 300 and the clip begins at 400, so nothing is left to send.
    EXPECT_TRUE(Draw(*movie, Vector_2i{100, 100}, Rect_i{400, 0, 100, 100}).empty());
    movie->SetVisible(false);
    EXPECT_TRUE(Draw(*movie, Vector_2i{0, 0}, ElementKit::kScreen).empty());
}

// The table shows the order of steps in Play: find the video file, switch the ambient sound off,
// start the track, make the video. Each failure undoes just what came before it, so a missing
// video touches neither sound nor track, while a video that cannot be made stops the started
// track, restores the ambient sound and calls the end callback.
TEST_F(LegacyMovie, MoviesThatCannotPlay)
{
    struct Case {
        const char* what;
        const char* keys;
        bool opens;
        const char* report;
        int endCalls;
        // The ambient switch as the element flips it: never off for a video that is not there; off
        // and on again for a track that is not there or a video that cannot be made.
        std::vector<bool> ambientCalls;
        size_t tracksStarted;
    };
    const Case cases[] = {
        {"no video file", "filenameV = 'moviedata:none.webm', filenameA = 'music.wav'", true,
         "WEBM: Unabled to find moviedata:none.webm", 0, {}, 0},
        {"a video path without an alias", "filenameV = 'nowhere:pattern.webm'", true, "Unabled to find nowhere:pattern.webm",
         0, {}, 0},
        {"no track file", "filenameA = 'none.wav'", true, "Movie::Play : Unable to find sound file none.wav", 0,
         {false, true}, 0},
        {"a video that cannot be made", "filenameA = 'music.wav'", false, "pattern.webm does not open as a movie", 1,
         {false, true}, 1},
    };
    for (const Case& c : cases) {
        // Each expected report has to appear exactly once, so those of the case before must go.
        ElementKit::Reports().clear();
        g_endCalls = 0;
        g_created = 0;
        g_ambient = true;
        g_ambientCalls.clear();
        g_tracksStarted.clear();
        g_stoppedTracks.clear();
        // The playTrack hook does not look at the file name, so the missing track is derived here
        // from the keys of the case.
        g_trackFound = std::string(c.keys).find("none.wav") == std::string::npos;
        g_script.opens = c.opens;
        auto movie = MakeMovie(c.keys);
        movie->Play(UI::Movie::kNoCinematic, nullptr);
        EXPECT_EQ(CountReports(c.report), 1) << c.what;
        EXPECT_EQ(g_endCalls, c.endCalls) << c.what << ": only a video that cannot be made ends the movie at once";
        EXPECT_EQ(g_ambientCalls, c.ambientCalls) << c.what;
        EXPECT_TRUE(g_ambient) << c.what << ": the ambient sound is on afterwards";
        EXPECT_EQ(g_tracksStarted.size(), c.tracksStarted) << c.what;
        EXPECT_EQ(g_stoppedTracks.size(), c.tracksStarted) << c.what << ": a started track is stopped again";
        EXPECT_EQ(movie->m_video, nullptr) << c.what;
        EXPECT_EQ(g_created, 0) << c.what;
        EXPECT_TRUE(Draw(*movie, Vector_2i{0, 0}, ElementKit::kScreen).empty()) << c.what;
        // Without a video its updates hand over to the owner's callback, as for any idle movie.
        movie->SetEnabled(true);
        movie->OnUpdate(16);
        EXPECT_EQ(g_endCalls, c.endCalls + 1) << c.what;
    }
    // A track the sound manager gives no channel warns, and the movie plays on the clock.
    ElementKit::Reports().clear();
    g_trackFound = true;
    // Found but without a channel: playTrack succeeds and gives -1, which must not be treated like
    // a missing file.
    g_trackHandle = -1;
    g_script = VideoScript{};
    g_endCalls = 0;
    g_stoppedTracks.clear();
    auto silent = MakeMovie("filenameA = 'music.wav', endFromAudio = 0");
    silent->Play(UI::Movie::kNoCinematic, nullptr);
    EXPECT_EQ(CountReports("Sound Manager could not create a handle to play music.wav"), 1);
    ASSERT_NE(silent->m_video, nullptr);
    EXPECT_TRUE(silent->GetEnabled() && silent->GetVisible());
    EXPECT_FALSE(g_ambient);
    StepSeconds(0.25);
    EXPECT_EQ(silent->GetElapsedTime(), 250u);
    silent->Stop();
    EXPECT_TRUE(g_stoppedTracks.empty()) << "no channel: nothing to stop";
    EXPECT_TRUE(g_ambient);
}

// Both kinds of movie see the same steps, and the play time is cut to whole milliseconds, not
// rounded: a track at 0.9999 s gives 999, and a clock at 0.2505 s gives 250.
TEST_F(LegacyMovie, PlayTimeComesFromTheTrackOrTheClock)
{
    struct Step {
        double clockAdvance;  // seconds
        float trackPosition;  // seconds
        unsigned fromTrack, fromClock;  // the play time in ms of each kind of movie
    };
    const Step steps[] = {
        {0.0, 0.0f, 0, 0},          {0.25, 0.1f, 100, 250},     {0.0005, 0.2505f, 250, 250},
        {0.0, 0.9999f, 999, 250},   {1.0, 1.0f, 1000, 1250},    {0.0, 3.0f, 3000, 1250},
    };
    auto byTrack = MakeMovie("filenameA = 'music.wav', endFromAudio = 1");
    byTrack->Play(UI::Movie::kNoCinematic, nullptr);
    EXPECT_FALSE(byTrack->m_clockTiming) << "endFromAudio: the track times it";
    for (const Step& s : steps) {
        StepSeconds(s.clockAdvance);
        g_trackPosition = s.trackPosition;
        EXPECT_EQ(byTrack->GetElapsedTime(), s.fromTrack) << s.trackPosition;
    }
    // The frame follows the track's position, not the clock.
    g_trackPosition = 0.45f;
    // 0.45 s on the track is frame 4; the clock stands at 1.2505 s and would have given 12.
    byTrack->OnUpdate(16);
    EXPECT_EQ(byTrack->m_lastFrame, 4u);
    // Once aborted the time stands at the last one computed.
    byTrack->OnKeyPressed(27, UI::KeyModifier{});
    g_trackPosition = 0.9f;
    StepSeconds(1.0);
    EXPECT_EQ(byTrack->GetElapsedTime(), 450u);
    // Both movies use the shared movieTimer, so the first is stopped before the second plays.
    byTrack->Stop();

    g_trackPosition = 0.0f;
    auto byClock = MakeMovie("filenameA = 'music.wav'");
    // The counter is already more than two seconds on, yet the first row expects 0: Play has to
    // start the clock afresh.
    byClock->Play(UI::Movie::kNoCinematic, nullptr);
    EXPECT_TRUE(byClock->m_clockTiming);
    for (const Step& s : steps) {
        StepSeconds(s.clockAdvance);
        g_trackPosition = s.trackPosition;
        EXPECT_EQ(byClock->GetElapsedTime(), s.fromClock) << s.clockAdvance;
    }
}

TEST_F(LegacyMovie, AnUninitialisedMovieReportsOnceAndNoMoviesPlayNothing)
{
    // Declared first, so that it covers the report made by the updates below.
    QvTest::FatalReportsExpected fatal;
    auto bare = MakeMovie("");
    // Takes away the callback MakeMovie installed. Two updates follow, but the report may appear
    // only once.
    bare->SetCallback(nullptr);
    bare->SetEnabled(true);
    bare->OnUpdate(16);
    bare->OnUpdate(16);
    EXPECT_EQ(CountReports("Unitialized movie has no end callback"), 1);
    auto waiting = MakeMovie("");
    waiting->SetEnabled(true);
    waiting->OnUpdate(16);
    EXPECT_EQ(g_endCalls, 1) << "without a video the owner's callback ends it";

    // Added before the movie is made and played. moviesDisabled was false since SetUp, is true
    // after Play, and stays so until TearDown.
    CmdLine::Add("noMovies", "");
    auto movie = MakeMovie("");
    movie->Play(UI::Movie::kNoCinematic, nullptr);
    EXPECT_TRUE(UI::moviesDisabled);
    EXPECT_EQ(g_created, 0);
    // The movie above has already counted one end call. With movies disabled, an enabled movie
    // without a video must not call its owner, unlike that one.
    g_endCalls = 0;
    movie->SetEnabled(true);
    movie->OnUpdate(16);
    EXPECT_EQ(g_endCalls, 0) << "the movie calls no callback";
    EXPECT_TRUE(Draw(*movie, Vector_2i{0, 0}, ElementKit::kScreen).empty());
}

}  // namespace
