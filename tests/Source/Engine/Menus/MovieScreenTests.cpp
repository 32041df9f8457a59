// The movie screens without a device, on a stepped movie clock with the tests' own video object:
// script times of speech and subtitles, events out of order, the speech folder and "$" names, a
// speech script that does not load; the animatic's chain from the logo to the intro ended by
// Escape and Space, the side panels following the fade, the whole view covered only at full
// opacity, movie screens that cannot play ending at once, "-noMovies", and the gallery of the
// movies the profile has unlocked.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Source/Engine/App/PlayerProfile.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/Menus/Animatic.h"
#include "Source/Engine/Menus/MovieScreen.h"
#include "Source/Engine/renderer.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/Timer.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/Movie.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Video/VideoInterface.h"
#include "tests/Source/UserInterface/UIKit.h"

namespace {

// ---- the tests' video: frames at 10 a second, `g_frames` of them ----

int g_frames = 1000;
// Set to false, it makes PatternMovies hand out no video, as when a movie cannot be opened. SetUp
// sets it back to true.
bool g_opens = true;

// A video that decodes and draws nothing. Its frame number is worked out from the time it is asked
// for, so a test steers it by stepping the clock. The 0 results stand for success.
class PatternVideo : public Video {
public:
    int Open(LuaConfig&, void*, int) override { return 0; }
    int Open(const char*, void*, int, float) override { return 0; }
    bool Play(uint8_t*, bool, bool, bool, bool) override { return true; }
    int GetFrame(uint32_t ms, int* frame) override
    {
        // Divides by 100 because GetFPS says 10 frames a second; the two must change together.
        // 2550 ms gives frame 25, and with 1000 frames the number stops at 999 from 99900 ms on.
        if (frame != nullptr)
            *frame = std::min(static_cast<int>(ms / 100u), g_frames - 1);
        return 0;
    }
    void Draw(UI::InterfaceElement*, const Rect_i&, const Rect_i&) override {}
    void Stop() override {}
    void Close() override {}
    int GetFrameSize(int& width, int& height) override
    {
        width = 64;
        height = 32;
        return 0;
    }
    int GetFPS(float& fps) override
    {
        fps = 10.0f;
        return 0;
    }
    int GetNumFrames(int& frames) override
    {
        frames = g_frames;
        return 0;
    }
};

// Stands in VideoInterface::ms_instance during a test. The path overload makes a new object at
// each call and keeps no pointer to it; the LuaConfig overload returns null, so movies are opened
// here by path.
class PatternMovies : public VideoInterface {
public:
    Video* CreateVideo(const char*, void*, int, float) override { return g_opens ? new PatternVideo : nullptr; }
    Video* CreateVideo(LuaConfig&, void*, int) override { return nullptr; }
    void SetMovieVolume(float) override {}
    bool Initialize() override { return true; }
    bool DeInitialize() override { return true; }
};

uint64_t g_counter = 1000;
uint64_t SteppedCounter() { return g_counter; }
// Multiplies in 64 bits before dividing, so no part of the result is rounded away early. At
// 10000000 counts a second, 33 ms add 330000. g_counter is not set back between tests, so the
// clock does not run backwards.
void StepMs(unsigned ms) { g_counter += static_cast<uint64_t>(ms) * Timer::counterFrequency() / 1000u; }

std::vector<std::string> g_speech;
std::vector<std::string> g_subtitles;
std::vector<unsigned> g_cinematics;
int g_done = 0;
std::string g_output;

bool RecordSpeech(const char* patch)
{
    g_speech.emplace_back(patch);
    return true;
}
// Joins a subtitle into one string, actor|speech|text, with - for a null speech, so that a test
// can compare whole lists.
void RecordSubtitle(int actor, const char* speech, const char* text, float)
{
    g_subtitles.push_back(std::to_string(actor) + "|" + (speech != nullptr ? speech : "-") + "|" + text);
}
void CountDone() { ++g_done; }
void Collect(const char** pieces, uint32_t count, uint32_t)
{
    for (uint32_t i = 0; i < count; ++i)
        if (pieces[i] != nullptr)
            g_output += pieces[i];
}

// A movie screen file: the movie of `webm` over the screen, side panels, optional keys.
std::string MovieScreenFile(const std::string& webm, const std::string& keys = "")
{
    // keys is pasted right before the first numbered entry, so a non-empty one has to end in a
    // comma.
    return "MovieScreen = { " + keys +
           " [1] = { type = 'Frame', name = 'leftFrame', x = 0, y = 0, width = 10, height = 480,"
           "         backgroundColor = { 10, 20, 30, 255 } },"
           "  [2] = { type = 'Frame', name = 'rightFrame', x = 600, y = 0, width = 10, height = 480,"
           "         backgroundColor = { 10, 20, 30, 255 } },"
           "  [3] = { type = 'Movie', name = 'MyMovie', x = 80, y = 0, width = 480, height = 480, filenameV = '" +
           webm + "', fadeOutStart = 8, fadeOutEnd = 10 } }";
}

// Puts a stepped clock, a scripted video and recording hooks under the movie screens. The hooks
// and the video interface are statics shared by all tests, so SetUp saves the ones it replaces and
// TearDown puts them back.
class MovieScreens : public UIKit::Fixture {
protected:
    void SetUp() override
    {
        UIKit::Fixture::SetUp();
        g_frames = 1000;
        g_opens = true;
        g_speech.clear();
        g_subtitles.clear();
        g_cinematics.clear();
        g_done = 0;
        g_output.clear();
        m_previousMovies = VideoInterface::ms_instance;
        VideoInterface::ms_instance = &m_movies;
        m_previousMovieHooks = UI::Movie::s_hooks;
        // The movie hooks are cleared first; playTrack then reports failure with the handle -1, so
        // the movie runs without a sound track.
        UI::Movie::s_hooks = UI::Movie::Hooks{};
        UI::Movie::s_hooks.playTrack = [](const char*, long* handle) {
            *handle = -1;
            return false;
        };
        m_previousSpeechHooks = UI::MovieSpeech::s_hooks;
        UI::MovieSpeech::s_hooks = UI::MovieSpeech::Hooks{&RecordSpeech, &RecordSubtitle};
        m_previousAnimaticHooks = UI::Animatic::s_hooks;
        UI::Animatic::s_hooks.playCinematic = [](unsigned handle, const QV2_Point*) { g_cinematics.push_back(handle); };
        Timer::setCounterSource(&SteppedCounter);
        UI::moviesDisabled = false;
        dbOutputHandlerAdd(&Collect);
        // The file has to exist, since a missing one ends the screen at once, but PatternVideo
        // does not read what is in it.
        Write("movies/pattern.webm", "scripted");
        ASSERT_NE(TextureRegistry::instance(), nullptr);
        m = UI::NewUIScreenManager::i();
    }
    void TearDown() override
    {
        // An animatic a test left running ends with it.
        while (UI::Animatic::IsRunning())
            UI::Animatic::Done();
        // Ending one movie can start the next of its chain, hence the loop above. The flush then
        // carries out the queued unloading while m_movies and the hooks are still in place.
        m->Flush();
        dbOutputHandlerRmv(&Collect);
        CmdLine::Remove("noMovies");
        UI::moviesDisabled = false;
        Timer::setCounterSource(nullptr);
        UI::movieTimer.reset();
        UI::Animatic::s_hooks = m_previousAnimaticHooks;
        UI::MovieSpeech::s_hooks = m_previousSpeechHooks;
        UI::Movie::s_hooks = m_previousMovieHooks;
        VideoInterface::ms_instance = m_previousMovies;
        UIKit::Fixture::TearDown();
    }
    // One pass of the running movie screen: its update, then the manager's queued changes.
    void Pass(unsigned ms = 33)
    {
        // The clock moves before the update, so the update sees the new time; 33 ms is about one
        // frame at thirty a second. The flush comes last to carry out what the update has queued.
        StepMs(ms);
        if (UI::MovieScreen* screen = UI::Animatic::RunningScreen())
            screen->Update(ms);
        m->Flush();
    }
    // Passes until the running file is `file` ("" for none), at most ten seconds of movie time.
    bool PassUntilRunning(const std::string& file)
    {
        // 300 passes of 33 ms make 9.9 seconds. The state is tested before a pass is made, so a
        // file that already runs returns true without moving the clock.
        for (int i = 0; i < 300; ++i) {
            if ((file.empty() && !UI::Animatic::IsRunning()) ||
                (UI::Animatic::IsRunning() && UI::Animatic::RunningFile() == file))
                return true;
            Pass();
        }
        return false;
    }
    void Press(unsigned char key)
    {
        UI::MovieScreen* screen = UI::Animatic::RunningScreen();
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(screen->GetMovie(), nullptr);
        screen->GetMovie()->OnKeyPressed(key, UI::KeyModifier{});
    }

    PatternMovies m_movies;
    VideoInterface* m_previousMovies = nullptr;
    UI::Movie::Hooks m_previousMovieHooks;
    UI::MovieSpeech::Hooks m_previousSpeechHooks;
    UI::Animatic::Hooks m_previousAnimaticHooks;
    UI::NewUIScreenManager* m = nullptr;
};

TEST(MovieSpeechTimes, ScriptTimesAreSecondsAndFramesAtThirtyASecond)
{
    // The digits after the point are frames, not hundredths of a second: 3.15 is 3 s and 15
    // frames, 3000 + 500 = 3500 ms. Frames stop at 29, so 3.45 gives 3000 + 966 = 3966 and 2.30
    // gives 2966. A negative time gives 0.
    const struct {
        float time;
        unsigned ms;
    } cases[] = {
        {0.0f, 0},     {1.0f, 1000},  {3.15f, 3500}, {3.45f, 3966}, {0.29f, 966},
        {2.30f, 2966}, {0.01f, 33},   {10.05f, 10166}, {-1.0f, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UI::MovieSpeech::ScriptTimeToMs(c.time), c.ms) << c.time;
}

TEST_F(MovieScreens, TheSpeechScriptKeepsItsEventsInOrderAndPlaysThemOnTime)
{
    Write("animatics/speech/intro.lua",
          "SetSpeechFolder('Data:Sound/Speech/Intro')\n"
          "AddSpeechEvent(0.15, '$line1')\n"
          "AddSpeechEvent(0.10, 'early')\n"  // before the previous one: dropped
          "AddSpeechEvent(1.00, 'line2')\n"
          "AddSubtitleEvent(0.15, Actor_FleetCommand, '$4101', 2)\n"
          "AddSubtitleEvent(2.00, Actor_LocationCard, 'Plain text', 2)\n"
          "AddSubtitleEvent(1.00, Actor_AllShips, 'late', 1)\n");
    UI::MovieSpeech speech;
    ASSERT_TRUE(speech.Load("data:animatics/speech/intro.lua"));
    EXPECT_EQ(speech.SpeechFolder(), "Data:Sound/Speech/Intro/") << "a slash is added";
    // Three of each were given and two are kept: the speech at 0.10 follows one at 0.15, and the
    // subtitle at 1.00 follows one at 2.00, so both are dropped.
    ASSERT_EQ(speech.SpeechEvents().size(), 2u);
    ASSERT_EQ(speech.SubtitleEvents().size(), 2u);
    // The counts are totals so far. 0.15 is 500 ms, so 499 plays nothing and 500 plays both first
    // events; line2 is due at 1000 and has played by 1999, and the second subtitle waits for 2000.
    // At 5000 nothing repeats.
    const struct {
        unsigned t;
        size_t speech, subtitles;
    } steps[] = {{0, 0, 0}, {499, 0, 0}, {500, 1, 1}, {1999, 2, 1}, {2000, 2, 2}, {5000, 2, 2}};
    for (const auto& s : steps) {
        speech.OnUpdate(s.t);
        EXPECT_EQ(g_speech.size(), s.speech) << s.t;
        EXPECT_EQ(g_subtitles.size(), s.subtitles) << s.t;
    }
    EXPECT_EQ(g_speech, (std::vector<std::string>{"Data:Sound/Speech/Intro/line1", "Data:Sound/Speech/Intro/line2"}));
    // A $ text names the speech 4101 without its sign and is itself passed on unchanged; plain
    // text comes with a null speech, recorded as -.
    EXPECT_EQ(g_subtitles, (std::vector<std::string>{"1|4101|$4101", "15|-|Plain text"}));
    // Rewound, the same events play again; the end of the movie shows no more subtitles.
    speech.Rewind();
    // kEndOfMovie lies past the time of every event: both speeches go out once more, 2 + 2 = 4,
    // while the subtitles stay at 2.
    speech.OnUpdate(UI::MovieSpeech::kEndOfMovie);
    EXPECT_EQ(g_speech.size(), 4u);
    EXPECT_EQ(g_subtitles.size(), 2u);
}

TEST_F(MovieScreens, ASpeechScriptThatDoesNotLoadLeavesTheMovieSilent)
{
    // The call is cut off in the middle, a Lua syntax error, so Load fails on a file that exists;
    // absent.lua covers one that does not.
    Write("animatics/speech/broken.lua", "AddSpeechEvent(0.1, \n");
    Write("animatics/silent.lua", MovieScreenFile("data:movies/pattern.webm",
                                                  "speechFilename = 'data:animatics/speech/broken.lua',"));
    UI::MovieSpeech speech;
    EXPECT_FALSE(speech.Load("data:animatics/speech/broken.lua"));
    EXPECT_FALSE(speech.Load("data:animatics/speech/absent.lua"));
    UI::Animatic::SetOnDoneCB(&CountDone);
    UI::Animatic::StartAnimatic("data:animatics/silent.lua", UI::Animatic::kNoCinematic, nullptr, false, false, true);
    m->Flush();
    ASSERT_TRUE(UI::Animatic::IsRunning());
    EXPECT_EQ(UI::Animatic::RunningScreen()->GetSpeech(), nullptr);
    for (int i = 0; i < 10; ++i)
        Pass();
    EXPECT_TRUE(UI::Animatic::IsRunning()) << "the movie plays on";
    EXPECT_TRUE(g_speech.empty());
}

TEST_F(MovieScreens, TheLogoLeadsToTheIntroAndEscapeOrSpaceEndsEach)
{
    Write("animatics/logo.lua", MovieScreenFile("data:movies/pattern.webm"));
    Write("animatics/speech/CorvaskIntro.lua", "AddSpeechEvent(0.15, 'intro_01')\n");
    Write("animatics/CorvaskIntro.lua",
          MovieScreenFile("data:movies/pattern.webm", "speechFilename = 'data:animatics/speech/CorvaskIntro.lua',"));
    // 27 is Escape and 32 is Space. The last row mixes them, so the key that ended the logo must
    // not matter to the intro.
    const struct {
        unsigned char first, second;
    } keys[] = {{27, 27}, {32, 32}, {27, 32}};
    for (const auto& k : keys) {
        SCOPED_TRACE(std::to_string(k.first) + " then " + std::to_string(k.second));
        g_done = 0;
        g_speech.clear();
        UI::Animatic::SetOnDoneCB(&CountDone);
        EXPECT_TRUE(UI::Animatic::StartAnimatic("data:animatics/logo.lua", UI::Animatic::kNoCinematic, nullptr, false,
                                                false, true));
        m->Flush();
        ASSERT_TRUE(UI::Animatic::IsRunning());
        EXPECT_EQ(UI::Animatic::RunningScreen()->GetNextMovie(), "data:animatics/CorvaskIntro.lua");
        EXPECT_TRUE(m->IsActive(UI::Animatic::ScreenName));
        Pass();
        Pass();
        Press(k.first);
        ASSERT_TRUE(PassUntilRunning("data:animatics/CorvaskIntro.lua"));
        EXPECT_EQ(g_done, 0) << "the chain goes on";
        ASSERT_TRUE(PassUntilRunning("data:animatics/CorvaskIntro.lua"));
        // 30 passes are 990 ms, well past the speech event at 0.15, which is 500 ms. The script
        // sets no folder, so its name is joined to the default one.
        for (int i = 0; i < 30; ++i)
            Pass();
        EXPECT_EQ(g_speech, (std::vector<std::string>{"Data:Sound/Speech/Animatic/intro_01"}));
        Press(k.second);
        ASSERT_TRUE(PassUntilRunning(""));
        EXPECT_EQ(g_done, 1) << "the callback runs once, at the end of the chain";
        EXPECT_EQ(UI::Animatic::RunningScreen(), nullptr);
        EXPECT_FALSE(m->IsActive(UI::Animatic::ScreenName)) << "every movie screen unloaded";
        EXPECT_EQ(m->FindScreen(UI::Animatic::ScreenName, false), nullptr);
    }
}

TEST_F(MovieScreens, TheWholeViewIsCoveredOnlyAtFullOpacityAndThePanelsFollowTheFade)
{
    Write("animatics/fade.lua", MovieScreenFile("data:movies/pattern.webm"));
    EXPECT_FALSE(UI::Animatic::IsRenderingExclusively()) << "no animatic";
    UI::Animatic::StartAnimatic("data:animatics/fade.lua", UI::Animatic::kNoCinematic, nullptr, false, false, true);
    m->Flush();
    UI::MovieScreen* screen = UI::Animatic::RunningScreen();
    ASSERT_NE(screen, nullptr);
    Pass();
    Pass();
    // The fade is written straight into the movie and tested without a pass in between. 0.999 must
    // already count as not covering, because what lies behind shows through as soon as the fade is
    // below 1.
    const struct {
        float fade;
        bool exclusive;
    } cases[] = {{1.0f, true}, {0.999f, false}, {0.5f, false}, {0.0f, false}};
    for (const auto& c : cases) {
        screen->GetMovie()->m_currentFade = c.fade;
        EXPECT_EQ(UI::Animatic::IsRenderingExclusively(), c.exclusive) << c.fade;
    }
    screen->GetMovie()->m_currentFade = 1.0f;
    // The side panels take the fade the movie last drew with as their alpha, at the screen's next
    // update; only the alpha changes.
    const struct {
        // The alpha is the fade held between 0 and 1, times 255, with the fraction cut off: 0.5
        // gives 127.5 and so 127, 1.5 gives 255 and -0.5 gives 0.
        float fade;
        uint8_t alpha;
    } fades[] = {{1.0f, 255}, {0.5f, 127}, {0.0f, 0}, {1.5f, 255}, {-0.5f, 0}};
    for (const auto& f : fades) {
        screen->GetMovie()->m_currentFade = f.fade;
        // A pass of 0 ms runs the update without moving the clock, so the fade set above is the
        // one the panels take.
        Pass(0);
        for (const char* name : {"leftFrame", "rightFrame"}) {
            const UI::InterfaceElement* panel = screen->FindNamedElement(name);
            ASSERT_NE(panel, nullptr) << name;
            EXPECT_EQ(panel->m_backgroundColor.a, f.alpha) << name << " at " << f.fade;
            EXPECT_EQ(panel->m_backgroundColor.r, 10) << name;
        }
    }
}

TEST_F(MovieScreens, MovieScreensThatCannotPlayEndAtOnce)
{
    Write("animatics/nomovie.lua", "MovieScreen = { [1] = { type = 'Frame', name = 'other' } }");
    Write("animatics/missingwebm.lua", MovieScreenFile("data:movies/absent.webm"));
    Write("animatics/noopen.lua", MovieScreenFile("data:movies/pattern.webm"));
    // Four ways to fail, one a row: no screen file, a screen without a movie, a movie file that is
    // absent, and a video that cannot be created although its file is there.
    const struct {
        const char* file;
        bool opens;
    } cases[] = {{"data:animatics/absent.lua", true},
                 {"data:animatics/nomovie.lua", true},
                 {"data:animatics/missingwebm.lua", true},
                 {"data:animatics/noopen.lua", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        g_done = 0;
        g_opens = c.opens;
        UI::Animatic::SetOnDoneCB(&CountDone);
        // The start returns true even here. The failure shows through the done callback, which has
        // to run once so that whoever waits for the end of the movie goes on.
        EXPECT_TRUE(UI::Animatic::StartAnimatic(c.file, UI::Animatic::kNoCinematic, nullptr, false, false, true));
        m->Flush();
        EXPECT_EQ(g_done, 1);
        EXPECT_FALSE(UI::Animatic::IsRunning());
        EXPECT_EQ(m->FindScreen(UI::Animatic::ScreenName, false), nullptr);
    }
}

TEST_F(MovieScreens, WithNoMoviesTheCallbackRunsAtOnceAndAGivenCinematicStillPlays)
{
    Write("animatics/logo.lua", MovieScreenFile("data:movies/pattern.webm"));
    CmdLine::Add("noMovies", "");
    // With movies off a cinematic is played only if one was given: kNoCinematic records nothing,
    // and 5 records a single 5.
    const struct {
        unsigned cinematic;
        std::vector<unsigned> played;
    } cases[] = {{UI::Animatic::kNoCinematic, {}}, {5, {5}}};
    for (const auto& c : cases) {
        g_done = 0;
        g_cinematics.clear();
        UI::Animatic::SetOnDoneCB(&CountDone);
        EXPECT_TRUE(UI::Animatic::StartAnimatic("data:animatics/logo.lua", c.cinematic, nullptr, true, true, true));
        m->Flush();
        EXPECT_EQ(g_done, 1) << c.cinematic;
        EXPECT_EQ(g_cinematics, c.played) << c.cinematic;
        EXPECT_FALSE(UI::Animatic::IsRunning());
        // Nothing is running, so this call must not run the callback a second time.
        UI::Animatic::Done();
        EXPECT_EQ(g_done, 1) << "an end with movies off does nothing";
    }
}

TEST_F(MovieScreens, TheGalleryListsTheUnlockedMoviesAndPlaysTheSelectedOne)
{
    // This file has no displayName, and yet the gallery shows CORVASK INTRO, so the title and tip
    // of this movie do not come from its file.
    Write("animatics/CorvaskIntro.lua", MovieScreenFile("data:movies/pattern.webm"));
    Write("animatics/m01.lua", MovieScreenFile("data:movies/pattern.webm", "displayName = 'First flight', helpTip = 'Before mission 1',"));
    Write("animatics/notamovie.lua", "x = 1\n");
    Write("ui/PlayMovies.lua",
          "PlayMovies = { [1] = { type = 'ListBox', name = 'm_listGames', x = 0, y = 0, width = 300, height = 200 },"
          "  [2] = { type = 'TextButton', name = 'm_btnPlayMovie', x = 0, y = 210, width = 100, height = 30, text = 'Play' },"
          "  [3] = { type = 'TextListBoxItem', name = 'm_listBoxItemToClone', width = 280, height = 20, visible = 0 } }");
    PlayerProfile profile(L"Tester");
    PlayerProfileMan::Instance()->SetCurrentProfile(&profile);
    auto* gallery = new UI::PlayMoviesScreen("PlayMovies");
    ASSERT_TRUE(gallery->Load("data:ui/PlayMovies.lua", "PlayMovies", true));
    m->LoadScreen(gallery);
    m->Flush();
    struct Case {
        std::vector<const char*> unlocked;
        std::vector<std::wstring> titles;
        std::vector<std::wstring> tips;
    };
    // The profile keeps its unlocks from row to row, so a row names the whole set expected by
    // then. The third row unlocks the intro again, and it must still be listed once.
    const Case cases[] = {
        {{}, {}, {}},
        {{"data:animatics/CorvaskIntro.lua"}, {L"CORVASK INTRO"}, {L"INTRO MOVIE & LOGO"}},
        {{"data:animatics/CorvaskIntro.lua", "data:animatics/m01.lua"},
         {L"CORVASK INTRO", L"First flight"},
         {L"INTRO MOVIE & LOGO", L"Before mission 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unlocked.size());
        for (const char* name : c.unlocked)
            profile.UnlockAnimatic(name);
        gallery->FillMovieList(UI::PlayMoviesScreen::kFolder);
        std::vector<std::wstring> titles, tips;
        for (UI::ListBoxItem* item : gallery->List()->Items()) {
            titles.push_back(item->Text().GetText());
            tips.push_back(item->GetHelpTip());
        }
        // The order in which the files of a folder are found is not fixed, so both sides are
        // sorted before they are compared.
        std::sort(titles.begin(), titles.end());
        std::sort(tips.begin(), tips.end());
        std::vector<std::wstring> expectedTitles = c.titles, expectedTips = c.tips;
        std::sort(expectedTitles.begin(), expectedTitles.end());
        std::sort(expectedTips.begin(), expectedTips.end());
        EXPECT_EQ(titles, expectedTitles);
        EXPECT_EQ(tips, expectedTips);
        EXPECT_EQ(gallery->PlayButton()->GetEnabled(), !c.titles.empty());
    }
    // Play starts the selected movie with the gallery's end callback; its end restores the menus.
    const int selected = gallery->List()->GetSelectedIndex();
    ASSERT_GE(selected, 0);
    // m_customDataString holds the path of the item's file, the same text that RunningFile gives
    // once the movie has started.
    const std::string path = gallery->List()->GetListBoxItem(selected)->m_customDataString;
    UI::PlayMoviesScreen::OnPlayMovieClicked(nullptr);
    m->Flush();
    EXPECT_EQ(UI::Animatic::RunningFile(), path);
    Pass();
    Pass();
    Press(27);
    EXPECT_TRUE(PassUntilRunning(""));
    // profile lives on this function's stack, so the manager has to let go of it before the
    // function returns.
    PlayerProfileMan::Instance()->SetCurrentProfile(nullptr);
}

}  // namespace
