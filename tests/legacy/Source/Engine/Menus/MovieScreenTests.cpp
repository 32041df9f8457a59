// The legacy movie screens and animatics over the shipped logo and intro screens, on the drawing
// kit's window with the real screen manager, a stepped movie clock and the tests' own video object
// (a known picture, a frame every 100 ms, the frame count past its end): the logo, the intro and
// the done callback once, each skipped by Escape or space; movies that cannot be made chaining at
// once; a game paused for an animatic and resumed after it, the cinematic that follows it; "-noMovies";
// the movie list of a folder the test writes and its play button, with and without "-noMovies"; and
// the intro's frame with its letterbox frames drawn against references/.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/App/PlayerProfile.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/Campaign.h"
#include "Source/Engine/Menus/Animatic.h"
#include "Source/Engine/Menus/MovieScreen.h"
#include "Source/Engine/Universe.h"
#include "Source/Platform/CmdLine.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/Movie.h"
#include "src/Shared/Cross/Video/VideoInterface.h"
#include "tests/Support/TestProgram.h"
#include "tests/legacy/Source/Engine/Menus/ShippedScreensKit.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace {

// The three globals below are shared by the video object, the factory and the tests: g_frames is
// the length that GetNumFrames reports and where GetFrame stops counting, g_opens decides whether
// a video can be made, and g_created counts those made. SetUp puts them back before each test, so
// a test may change them and leave them changed.
int g_frames = 5;
bool g_opens = true;
int g_created = 0;

// A picture of four bands (red, green, blue, white from the top), the frame number in no pixel.
class PictureVideo : public Video {
public:
    int Open(LuaConfig&, void*, int) override { return 0; }
    int Open(const char*, void*, int, float) override { return 0; }
    // Keeps the caller's buffer without owning it. GetFrame paints into it on later calls, so the
    // buffer has to outlive the playing. None of the flags has an effect.
    bool Play(uint8_t* rgb, bool, bool, bool, bool) override
    {
        m_rgb = rgb;
        return true;
    }
    // The frame follows from the time alone: with 5 frames, 450 ms gives 4, and 500 ms or later
    // gives 5, which equals the frame count and so lies one past the last index.
    int GetFrame(uint32_t ms, int* frame) override
    {
        *frame = std::min(static_cast<int>(ms / 100u), g_frames);
        // Before Play there is no buffer, and only the frame number is reported.
        if (m_rgb != nullptr)
            for (int y = 0; y < kHeight; ++y) {
                // Rows bottom-up: the last row written is the picture's top.
                const int band = 3 - y * 4 / kHeight;
                // Each band is 12 rows high. Row 0 gives band 3, white, at the bottom of the
                // picture; row 47 gives 47 * 4 / 48 = 3 and so band 0, red, at the top.
                const uint8_t colours[4][3] = {{230, 30, 30}, {30, 200, 40}, {40, 60, 220}, {240, 240, 240}};
                // Three bytes a pixel and no padding between rows: the buffer must hold 64 * 48 *
                // 3 = 9216 bytes.
                for (int x = 0; x < kWidth; ++x)
                    std::copy(colours[band], colours[band] + 3, m_rgb + (size_t(y) * kWidth + size_t(x)) * 3);
            }
        return 0;
    }
    void Draw(UI::InterfaceElement*, const Rect_i&, const Rect_i&) override {}
    void Stop() override {}
    void Close() override {}
    int GetFrameSize(int& width, int& height) override
    {
        width = kWidth;
        height = kHeight;
        return 0;
    }
    // Ten frames a second agrees with the 100 ms a frame in GetFrame; change the two together.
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
    static constexpr int kWidth = 64, kHeight = 48;

private:
    uint8_t* m_rgb = nullptr;
};

class PictureMovies : public VideoInterface {
public:
    // The file name is ignored, so the movie files need not hold real video. A refusal returns
    // before the count goes up, which keeps g_created to the videos really handed out.
    Video* CreateVideo(const char*, void*, int, float) override
    {
        if (!g_opens)
            return nullptr;
        ++g_created;
        return new PictureVideo;
    }
    // Videos described by a configuration are refused, so a picture can come only through the file
    // name overload.
    Video* CreateVideo(LuaConfig&, void*, int) override { return nullptr; }
    void SetMovieVolume(float) override {}
    bool Initialize() override { return true; }
    bool DeInitialize() override { return true; }
};

// SetUp does not put this back, so the time runs on from test to test and never goes backwards.
uint64_t g_counter = 1000;
uint64_t SteppedCounter() { return g_counter; }
// Time stands still between calls, which makes the number of passes a movie takes repeatable. The
// cast cuts off the fraction, so adding 0.5 rounds to the nearest tick: at 1,000,000 ticks a
// second, 0.15 s adds 150,000.
void StepSeconds(double seconds)
{
    g_counter += static_cast<uint64_t>(seconds * static_cast<double>(Timer::counterFrequency()) + 0.5);
}

// One entry for each call of the done callback, so the size tells whether it ran once.
std::vector<std::string> g_log;
void DoneCalled() { g_log.push_back("done"); }
// Both hooks that start a cinematic write here: the movie's adds the plain id, the animatic's adds
// 100 to it. A 5 therefore came from a movie and a 109 from the animatic itself.
std::vector<unsigned> g_cinematics;

class LegacyMovieScreens : public ShippedScreens::ScreensTest {
protected:
    // The base goes first, since the files below are written into its extra data folder. Each
    // global is saved before it is replaced, for TearDown to put back.
    void SetUp() override
    {
        ShippedScreens::ScreensTest::SetUp();
        g_frames = 5;
        g_opens = true;
        g_created = 0;
        g_log.clear();
        g_cinematics.clear();
        mPreviousMovies = VideoInterface::ms_instance;
        VideoInterface::ms_instance = &mMovies;
        mMovieHooks = UI::Movie::s_hooks;
        // Starting from an empty set drops whatever hooks were installed, so that only the answers
        // given below can run.
        UI::Movie::s_hooks = UI::Movie::Hooks{};
        // No sound is played: the track is reported as started with the handle -1, and its
        // position stays just below zero however far the clock is stepped.
        UI::Movie::s_hooks.playTrack = [](const char*, long* handle) {
            *handle = -1;
            return true;
        };
        UI::Movie::s_hooks.stopTrack = [](long, float) {};
        UI::Movie::s_hooks.trackPosition = [](long) { return -0.001f; };
        UI::Movie::s_hooks.enableAmbientSound = [](bool) {};
        // A cinematic never counts as still playing, so nothing waits for one that was only
        // recorded.
        UI::Movie::s_hooks.cinematicPlaying = [](unsigned) { return false; };
        UI::Movie::s_hooks.playCinematic = [](unsigned id, const QV2_Point*, bool, bool) {
            g_cinematics.push_back(id);
        };
        mAnimaticHooks = UI::Animatic::s_hooks;
        UI::Animatic::s_hooks.playCinematic = [](unsigned id, const QV2_Point*) { g_cinematics.push_back(100 + id); };
        // The overhead was set for the ordinary counter. It is zero while the stepped counter is
        // in use, so that a step counts in full.
        mOverhead = Timer::s_overheadTicks;
        Timer::s_overheadTicks = 0;
        Timer::setCounterSource(&SteppedCounter);
        // The movies' files, whichever the shipped data has.
        QvTest::WriteFile(mExtra / "animatics/logo.webm", "pictured");
        // Only the presence of the file matters, as PictureMovies never reads it.
        QvTest::WriteFile(mExtra / "animatics/CorvaskIntro.webm", "pictured");
    }
    void TearDown() override
    {
        CmdLine::Remove("noMovies");
        UI::moviesDisabled = false;
        if (UI::Animatic::IsRunning())
            UI::Animatic::Done();
        Manager().Flush();
        Timer::setCounterSource(nullptr);
        Timer::s_overheadTicks = mOverhead;
        // Reset after the ordinary counter is back, so that the timer does not go on from a
        // stepped time.
        UI::movieTimer.reset();
        UI::Animatic::s_hooks = mAnimaticHooks;
        UI::Movie::s_hooks = mMovieHooks;
        VideoInterface::ms_instance = mPreviousMovies;
        ShippedScreens::ScreensTest::TearDown();
    }
    // The screens' passes of `seconds` each until the animatic is over (or `limit` passes).
    int RunUntilDone(double seconds, int limit, int key = 0)
    {
        // Counts turns of the loop, not screen passes: with a key, one turn makes two passes but
        // steps the clock once.
        int passes = 0;
        std::string last = UI::Animatic::RunningFile();
        // The limit ends the loop when a movie never finishes. The caller's check of IsRunning
        // then fails instead of the test hanging.
        while (UI::Animatic::IsRunning() && passes < limit) {
            StepSeconds(seconds);
            // The key goes into one pass and its negative into the next, so the following turn
            // brings the key as a new press for the next movie.
            Pass(key != 0 ? std::vector<int>{key} : std::vector<int>{});
            if (key != 0)
                Pass({-key});
            if (UI::Animatic::RunningFile() != last && UI::Animatic::IsRunning())
                last = UI::Animatic::RunningFile();
            ++passes;
        }
        return passes;
    }
    // Lists the movies in the order they were started since the reports were last cleared, so a
    // test running several cases clears them before each.
    std::vector<std::string> Played() const
    {
        std::vector<std::string> files;
        for (const std::string& line : ElementKit::Reports()) {
            const size_t at = line.find("Animatic: playing ");
            // 18 is the length of "Animatic: playing ", which leaves the file's name.
            if (at != std::string::npos)
                files.push_back(line.substr(at + 18));
        }
        return files;
    }

    // Installed by address as the global video interface, so TearDown must take it out before the
    // fixture goes.
    PictureMovies mMovies;
    VideoInterface* mPreviousMovies = nullptr;
    UI::Movie::Hooks mMovieHooks;
    UI::Animatic::Hooks mAnimaticHooks;
    int64_t mOverhead = 0;
};

// Only the logo is ever started by name; the intro has to follow from the logo screen's own next
// movie.
const std::vector<std::string> kLogoAndIntro = {"data:animatics/logo.lua", "data:animatics/CorvaskIntro.lua"};

TEST_F(LegacyMovieScreens, TheLogoThenTheIntroThenTheDoneCallbackOnce)
{
    struct Case {
        const char* what;
        bool opens;
        int key;
    };
    // The keys are character codes: 27 is Escape and 32 is space. With 0, no key is sent.
    const Case cases[] = {
        {"played to their ends", true, 0},
        {"each skipped by Escape", true, 27},
        {"each skipped by space", true, 32},
        {"videos that cannot be made", false, 0},
    };
    for (const Case& c : cases) {
        ElementKit::Reports().clear();
        g_log.clear();
        g_opens = c.opens;
        // Set again for each case, before the start: where no video can be made, the callback
        // already runs inside StartAnimatic.
        UI::Animatic::SetOnDoneCB(&DoneCalled);
        // The start reports success even when neither video can be made. The whole chain has then
        // run by the time the call returns, which is why the checks of a running movie below are
        // left out for that case.
        EXPECT_TRUE(UI::Animatic::StartAnimatic("data:animatics/logo.lua", UI::Animatic::kNoCinematic, nullptr, false,
                                                false, true));
        if (c.opens) {
            ASSERT_TRUE(UI::Animatic::IsRunning()) << c.what;
            ASSERT_NE(UI::Animatic::RunningScreen(), nullptr) << c.what;
            EXPECT_EQ(UI::Animatic::RunningScreen()->GetNextMovie(), "data:animatics/CorvaskIntro.lua") << c.what;
            EXPECT_TRUE(g_log.empty()) << c.what << ": not done while the logo plays";
            // Two movies of 5 frames at 100 ms last 1.0 s together, about seven steps of 0.15 s.
            // The bound of 40 leaves room for the change of screens; with a key, fewer than 8
            // turns must do.
            const int passes = RunUntilDone(0.15, 200, c.key);
            EXPECT_LT(passes, c.key != 0 ? 8 : 40) << c.what;
        }
        EXPECT_FALSE(UI::Animatic::IsRunning()) << c.what;
        EXPECT_EQ(Played(), kLogoAndIntro) << c.what;
        EXPECT_EQ(g_log, std::vector<std::string>{"done"}) << c.what;
        // More time and two more passes give a second callback the chance to show itself, and the
        // manager the chance to unload the finished screens.
        StepSeconds(0.15);
        Pass({});
        Pass({});
        EXPECT_EQ(g_log.size(), 1u) << c.what << ": once";
        EXPECT_EQ(Manager().FindScreen(UI::Animatic::ScreenName, false), nullptr) << c.what << ": the screens unloaded";
    }
}

TEST_F(LegacyMovieScreens, AGamePausedForAnAnimaticResumesAfterItAndItsCinematicFollows)
{
    universe = SimKit::newUniverse();
    ASSERT_NE(universe, nullptr);
    UI::Animatic::SetOnDoneCB(&DoneCalled);
    // Compare the flags with the next call: here the game is paused for the movie and resumed
    // after it, there it is left alone.
    UI::Animatic::StartAnimatic("data:animatics/CorvaskIntro.lua", 5, nullptr, true, true, true);
    EXPECT_TRUE(universe->isPaused()) << "paused for it";
    RunUntilDone(0.15, 60);
    EXPECT_FALSE(universe->isPaused()) << "resumed after it";
    EXPECT_EQ(g_log, std::vector<std::string>{"done"});
    // 5 and not 105: the cinematic came through the movie's hook, not the animatic's.
    EXPECT_EQ(g_cinematics, std::vector<unsigned>{5}) << "the movie started its cinematic, once";
    // Not paused for it: it leaves the game as it is.
    g_log.clear();
    // The game is paused before the movie starts. A movie that resumed the game without having
    // paused it would show up here.
    universe->pauseUniverse(true);
    UI::Animatic::StartAnimatic("data:animatics/CorvaskIntro.lua", UI::Animatic::kNoCinematic, nullptr, false, false, true);
    RunUntilDone(0.15, 60);
    EXPECT_TRUE(universe->isPaused());
    delete universe;
    // The pointer is cleared after the delete because the movie code looks at this global; the
    // last run depends on finding no game there.
    universe = nullptr;
    // In the front end there is no game to touch.
    UI::Animatic::StartAnimatic("data:animatics/CorvaskIntro.lua", UI::Animatic::kNoCinematic, nullptr, true, true, true);
    RunUntilDone(0.15, 60);
    EXPECT_FALSE(UI::Animatic::IsRunning());
    EXPECT_EQ(universe, nullptr);
}

// A campaign's animatic through the answers the application installs for it: the mission's preload
// (run before its level is looked up) plays the movie on the movie screens, the game paused for it;
// asked with its end completing the mission, the movie's end completes it once; asked without, the
// mission goes on as it was.
int g_postLevelCompletes = 0;

TEST_F(LegacyMovieScreens, ACampaignMissionsAnimaticPlaysBeforeItsLevelAndMayCompleteTheMission)
{
    universe = SimKit::newUniverse();
    ASSERT_NE(universe, nullptr);
    // Saved because the counter takes its place for the whole test; it goes back at the end.
    void (*const postLevelComplete)() = Campaign::s_postLevelComplete;
    Campaign::s_postLevelComplete = [] { ++g_postLevelCompletes; };
    AppObj::InstallCampaignAnswers();
    struct Case {
        const char* atEnd;
        int completes;
    };
    // The text is spliced into the campaign file as the second argument of playAnimatic: "1" has
    // the movie's end complete the mission, "0" does not.
    for (const Case c : {Case{"1", 1}, Case{"0", 0}}) {
        SCOPED_TRACE(c.atEnd);
        // The first entry has an empty level and only plays the movie; the second names a level,
        // so the pre-load passes the first and goes on to the second.
        QvTest::WriteFile(mExtra / "LevelData/Campaign/animated.campaign",
                          std::string("Mission = {\n"
                                      "  { directory = \"Intro\", level = \"\",\n"
                                      "    preload = function() playAnimatic(\"data:animatics/CorvaskIntro.lua\", ") +
                              c.atEnd +
                              ", 1) end },\n"
                              "  { directory = \"M01\", level = \"M01.level\" },\n"
                              "}\n");
        g_postLevelCompletes = 0;
        ElementKit::Reports().clear();
        Campaign& campaign = *Campaign::Instance();
        ASSERT_TRUE(campaign.StartCampaign("animated"));
        // Missions count from 1, so this is the intro entry. PreLoad runs its preload function,
        // then moves on to 2, as the check of the current level shows.
        campaign.m_currentMission = 1;
        {
            // No level catalogue lists the mission's level: its pre-load fails after the intro.
            const QvTest::FatalReportsExpected reported;
            EXPECT_FALSE(campaign.PreLoad());
        }
        EXPECT_EQ(campaign.getCurrentLevel(), 2u) << "the intro entry was passed";
        ASSERT_TRUE(UI::Animatic::IsRunning());
        EXPECT_EQ(UI::Animatic::RunningFile(), "data:animatics/CorvaskIntro.lua");
        EXPECT_TRUE(universe->isPaused()) << "the game waits for the movie";
        EXPECT_EQ(g_postLevelCompletes, 0) << "not while it plays";
        RunUntilDone(0.15, 60);
        EXPECT_FALSE(UI::Animatic::IsRunning());
        EXPECT_EQ(Played(), std::vector<std::string>{"data:animatics/CorvaskIntro.lua"});
        EXPECT_FALSE(universe->isPaused());
        EXPECT_EQ(g_postLevelCompletes, c.completes);
        // Closed so that the second round starts the campaign afresh from the rewritten file.
        campaign.CloseCampaign();
    }
    AppObj::UninstallCampaignAnswers();
    // Uninstalling must leave the campaign without these answers, so that later tests do not start
    // movies through them.
    EXPECT_EQ(Campaign::s_startAnimatic, nullptr);
    EXPECT_EQ(Campaign::s_reloadLocalization, nullptr);
    Campaign::s_postLevelComplete = postLevelComplete;
    delete universe;
    universe = nullptr;
}

// A screen naming itself as the next movie (read while a game exists), whose movie cannot be made,
// chains at most eight screens before the animatic is over; one without a movie element ends at once.
TEST_F(LegacyMovieScreens, MoviesEndingAtOnceChainAtMostEightScreens)
{
    universe = SimKit::newUniverse();
    g_opens = false;
    // The screen is its own successor, so without a limit the chain would never end; the second
    // file has only a frame and no movie at all.
    QvTest::WriteFile(mExtra / "animatics/again.lua",
                      "MovieScreen = { nextMovie = 'data:animatics/again.lua',\n"
                      "  [1] = { type = 'Movie', name = 'MyMovie', size = { 800, 600 }, filenameV = 'data:animatics/logo.webm' } }\n");
    QvTest::WriteFile(mExtra / "animatics/empty.lua", "MovieScreen = { [1] = { type = 'Frame', name = 'nothing' } }\n");
    for (const char* file : {"data:animatics/again.lua", "data:animatics/empty.lua"}) {
        ElementKit::Reports().clear();
        g_log.clear();
        UI::Animatic::SetOnDoneCB(&DoneCalled);
        UI::Animatic::StartAnimatic(file, UI::Animatic::kNoCinematic, nullptr, false, false, true);
        EXPECT_FALSE(UI::Animatic::IsRunning()) << file;
        EXPECT_EQ(g_log, std::vector<std::string>{"done"}) << file;
        const size_t screens = Played().size();
        // Each screen in the chain is reported once as playing, so the number of reports is the
        // length of the chain.
        EXPECT_EQ(screens, std::string(file).find("again") != std::string::npos ? 8u : 1u) << file;
        // Clears away the ended screens before the next file is started.
        Manager().Flush();
    }
    delete universe;
    universe = nullptr;
}

TEST_F(LegacyMovieScreens, WithNoMoviesNoScreenIsMadeAndTheCallbackAndCinematicRunAtOnce)
{
    CmdLine::Add("noMovies", "");
    UI::Animatic::SetOnDoneCB(&DoneCalled);
    EXPECT_TRUE(UI::Animatic::StartAnimatic("data:animatics/logo.lua", 9, nullptr, true, true, true));
    EXPECT_EQ(g_log, std::vector<std::string>{"done"});
    // 100 + 9: with no movie to start it, the cinematic comes from the animatic's own hook.
    EXPECT_EQ(g_cinematics, std::vector<unsigned>{109}) << "the cinematic played by the front door";
    EXPECT_FALSE(UI::Animatic::IsRunning());
    EXPECT_EQ(Manager().FindScreen(UI::Animatic::ScreenName, false), nullptr);
    // No video was even asked for successfully, so the option is looked at before anything is
    // made.
    EXPECT_EQ(g_created, 0);
}

TEST_F(LegacyMovieScreens, TheMovieListShowsTheUnlockedMovieFiles)
{
    // A screen of just the elements used here: the list, the item that is cloned for each movie,
    // and the play button.
    QvTest::WriteFile(mExtra / "UI/PlayMovies.lua",
                      "PlayMoviesScreen = { size = { 0, 0, 800, 600 },\n"
                      "  [1] = { type = 'ListBox', name = 'm_listGames', position = { 10, 10 }, size = { 300, 200 } },\n"
                      "  [2] = { type = 'TextListBoxItem', name = 'm_listBoxItemToClone', size = { 280, 20 } },\n"
                      "  [3] = { type = 'Button', name = 'm_btnPlayMovie', position = { 10, 220 }, size = { 80, 20 } } }\n");
    // Each plays the test video, so the play button's movie can be followed.
    const std::string movie =
        "[1] = { type = 'Movie', name = 'MyMovie', size = { 800, 600 }, filenameV = 'data:animatics/logo.webm' }";
    // Four files for four outcomes: Alpha has its own name and tip, the intro has neither and gets
    // built-in texts, NoTable lacks the MovieScreen table, and Locked is never unlocked.
    QvTest::WriteFile(mExtra / "listed/Alpha.lua", "MovieScreen = { displayName = 'Alpha', helpTip = 'Tip A', " + movie + " }\n");
    QvTest::WriteFile(mExtra / "listed/CorvaskIntro.lua", "MovieScreen = { " + movie + " }\n");
    QvTest::WriteFile(mExtra / "listed/NoTable.lua", "Other = { displayName = 'Never' }\n");
    QvTest::WriteFile(mExtra / "listed/Locked.lua", "MovieScreen = { displayName = 'Locked' }\n");
    QvTest::WriteFile(mExtra / "empty/readme.txt", "no movies\n");
    PlayerProfile profile(L"Viewer");
    // NoTable is unlocked too, so its absence from the list can only come from the missing table,
    // while Locked is absent for want of the unlocking.
    for (const char* file : {"data:listed/Alpha.lua", "data:listed/CorvaskIntro.lua", "data:listed/NoTable.lua"})
        profile.UnlockAnimatic(file);
    PlayerProfileMan::Instance()->SetCurrentProfile(&profile);
    auto* screen = dynamic_cast<UI::PlayMoviesScreen*>(
        Manager().LoadScreen("data:UI\\PlayMovies.lua", "PlayMoviesScreen", "PlayMoviesScreen", true));
    ASSERT_NE(screen, nullptr) << "made by the menu factory";
    ASSERT_NE(screen->List(), nullptr);
    screen->FillMovieList("data:listed/");
    std::vector<std::string> keys;
    // The items may come in any order, so the texts are checked by name and the names are sorted
    // before they are compared.
    for (UI::ListBoxItem* item : screen->List()->Items()) {
        keys.push_back(item->GetName());
        auto* text = dynamic_cast<UI::TextListBoxItem*>(item);
        ASSERT_NE(text, nullptr);
        if (item->GetName() == "data:listed/Alpha.lua") {
            EXPECT_EQ(text->Text().GetText(), L"Alpha");
            EXPECT_EQ(item->GetHelpTip(), L"Tip A");
        } else {
            EXPECT_EQ(text->Text().GetText(), L"CORVASK INTRO");
            EXPECT_EQ(item->GetHelpTip(), L"INTRO MOVIE & LOGO");
        }
    }
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"data:listed/Alpha.lua", "data:listed/CorvaskIntro.lua"}));
    EXPECT_TRUE(screen->PlayButton()->GetEnabled());
    // Filling the list selects the first item, which the play button then uses.
    EXPECT_EQ(screen->List()->GetSelectedIndex(), 0);
    screen->FillMovieList("data:empty/");
    EXPECT_TRUE(screen->List()->Items().empty());
    EXPECT_FALSE(screen->PlayButton()->GetEnabled()) << "an empty folder disables the play button";

    // The play button and a double click play the selected movie; under -noMovies they warn and
    // the animatic ends at once without a screen.
    const std::string kWarning = "You are running with noMovies specified in the command line";
    // The list was just emptied; filling it again brings back the selection.
    screen->FillMovieList("data:listed/");
    ASSERT_EQ(screen->List()->GetSelectedIndex(), 0);
    // Read from the list, because either movie may be the first.
    const std::string selected = screen->List()->GetListBoxItem(0)->GetName();
    for (bool noMovies : {true, false}) {
        if (noMovies)
            CmdLine::Add("noMovies", "");
        else
            CmdLine::Remove("noMovies");
        // Both ways must do the same. Where a movie does start, it is run to its end before the
        // next way, so each begins with nothing running.
        for (int way = 0; way < 2; ++way) {
            const std::string what = std::string(noMovies ? "-noMovies, " : "") + (way == 0 ? "clicked" : "double-clicked");
            ElementKit::Reports().clear();
            g_created = 0;
            if (way == 0)
                UI::PlayMoviesScreen::OnPlayMovieClicked(screen->PlayButton());
            else
                UI::PlayMoviesScreen::OnMovieItemDoubleClicked(screen->List()->GetListBoxItem(0), 0, 0, 0);
            EXPECT_EQ(ElementKit::CountReports(kWarning), noMovies ? 1 : 0) << what;
            EXPECT_EQ(UI::Animatic::IsRunning(), !noMovies) << what;
            // Neither listed movie names a next one, so one play makes exactly one video.
            EXPECT_EQ(g_created, noMovies ? 0 : 1) << what;
            EXPECT_EQ(Played(), noMovies ? std::vector<std::string>{} : std::vector<std::string>{selected}) << what;
            if (!noMovies) {
                ASSERT_NE(UI::Animatic::RunningScreen(), nullptr) << what;
                RunUntilDone(0.15, 60);
                EXPECT_FALSE(UI::Animatic::IsRunning()) << what << ": it plays to its end";
            }
        }
    }
    // The profile lives on this function's stack, so the manager must let go of it before the
    // return.
    PlayerProfileMan::Instance()->SetCurrentProfile(nullptr);
}

TEST_F(LegacyMovieScreens, TheIntroFrameBetweenItsLetterboxFrames)
{
    UI::Animatic::StartAnimatic("data:animatics/CorvaskIntro.lua", UI::Animatic::kNoCinematic, nullptr, false, false, true);
    ASSERT_NE(UI::Animatic::RunningScreen(), nullptr);
    UI::NewUIScreen* screen = UI::Animatic::RunningScreen();
    const Rect_i left = screen->FindNamedElement("leftFrame")->GetDimensions();
    const Rect_i right = screen->FindNamedElement("rightFrame")->GetDimensions();
    // On a screen 800 wide the frames cover 0 to 100 and 700 to 800, leaving 600 between them for
    // the movie.
    EXPECT_EQ(left, (Rect_i{0, 0, 100, 600}));
    EXPECT_EQ(right, (Rect_i{700, 0, 100, 600}));
    // 150 ms puts the movie on frame 1 of 5, so it is still running when it is drawn. The four
    // bands are the same in every frame, so the picture does not depend on which one is shown.
    StepSeconds(0.15);
    Pass({});
    ASSERT_TRUE(UI::Animatic::IsRunning());
    ExpectPicture("movie_intro_letterbox");
}

}  // namespace
