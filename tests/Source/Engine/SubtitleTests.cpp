// The subtitle system over a SimKit world, on a stepped test timer pushed with TimerPush and a
// recording subtitle screen in the screen manager: the configuration file and its refusals, the
// continuous marker, the minimum duration and the speech's length, fades, subtitles switched off,
// universe skips, the countdown and the timer stack; the countdown counter's text and save; the
// cinematic timecode; twin games with and without subtitles giving equal digests.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/SMPTE.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Subtitle.h"
#include "Source/Engine/SubtitleCounter.h"
#include "Source/Engine/Universe.h"
#include "Source/SoundManager/SoundManager.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "tests/Support/AliasFolder.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestSupport.h"

namespace {

// Regions 1 and 3 to 6 with text lines, region 1 with an icon and a narrow line; theme 1 fades in
// over 0.25 s and out over 0.5 s, theme 13 is the countdown's, theme 15 the cards' and messages'.
const char kConfig[] =
    "addRegion(1, 'DialogueText', 'DialogueIcon', 'DialogueNarrow')\n"
    "addRegion(3, 'CardText', '', '')\n"
    "addRegion(4, 'CountdownText', '', '')\n"
    "addRegion(5, 'MessageText', '', '')\n"
    "addRegion(6, 'MovieText', '', '')\n"
    "addTheme(1, {255, 128, 0}, 0.25, 0.5, 0, 'speaker#.tga', 0)\n"
    "addTheme(13, {255, 255, 255}, 0, 0, 0, 'clock.tga', 0)\n"
    "addTheme(15, {0, 255, 0}, 0, 0, 0, 'card#.tga', 0)\n";

// The trace handler is a plain function and can't reach a fixture's members, so the lines live in
// this one static vector. It keeps growing until a test or the fixture's constructor clears it.
std::vector<std::string>& Traces()
{
    static std::vector<std::string> traces;
    return traces;
}

// One trace arrives as several pieces. They are joined before storing, so Traced can find a text
// that runs across two pieces; a null piece counts as empty.
void Capture(const char** pieces, uint32_t count, uint32_t)
{
    std::string line;
    for (uint32_t i = 0; i < count; ++i)
        line += pieces[i] != nullptr ? pieces[i] : "";
    Traces().push_back(line);
}

// Matches any part of any stored line, including lines from earlier steps of the same test. Clear
// Traces() first when a match must come from the latest step.
bool Traced(const std::string& part)
{
    for (const std::string& line : Traces())
        if (line.find(part) != std::string::npos)
            return true;
    return false;
}

// A clock the test steps by hand.
class StepTimer : public TimerProxy {
public:
    // The step is not used up by reading it: every update sees the same delta until `step` is set
    // again.
    float GetDelta() const override { return step; }
    float step = 0.0f;
};

// Records what the subtitle system shows, line by line.
class RecordingScreen : public UI::NewUIScreen, public UI::SubtitleScreenLink {
public:
    // Hiding a line clears `visible` but leaves text and colour as last written, so a test has to
    // check visibility apart from the text.
    struct Line {
        std::wstring text;
        vector4 colour;
        bool visible = false;
        int writes = 0;
    };
    RecordingScreen() : NewUIScreen("SubtitleScreen") {}
    // The callback tells the subtitle system that its screen is going. It has to run here, while
    // the object still exists, or the system would go on holding a pointer to a dead screen.
    ~RecordingScreen() override
    {
        if (m_shutdown)
            m_shutdown();
    }
    void SetText(const char* name, const wchar_t* text, const vector4& colour, float) override
    {
        Line& line = lines[name];
        line.text = text;
        line.colour = colour;
        line.visible = true;
        ++line.writes;
    }
    void SetIcon(const char* name, Texture*) override { icons[name] = true; }
    // The index operator makes an entry even for a line that was never written. An empty `lines`
    // map therefore proves that neither a write nor a hide got through.
    void HideText(const char* name) override { lines[name].visible = false; }
    void HideIcon(const char* name) override { icons[name] = false; }
    bool IsTextVisible(const char* name) const override
    {
        // Uses find and not the index operator, so asking about a line does not add it to the map.
        const auto found = lines.find(name);
        return found != lines.end() && found->second.visible;
    }
    bool IsIconVisible(const char* name) const override
    {
        const auto found = icons.find(name);
        return found != icons.end() && found->second;
    }
    bool IsEmpty() const override
    {
        // Counts text lines alone: a screen that shows just an icon is still empty.
        for (const auto& [name, line] : lines)
            if (line.visible)
                return false;
        return true;
    }
    void SetShutdownCallback(std::function<void()> callback) override { m_shutdown = std::move(callback); }
    UI::NewUIScreen* Screen() override { return this; }

    std::map<std::string, Line> lines;
    std::map<std::string, bool> icons;

private:
    std::function<void()> m_shutdown;
};

// Owns everything the subtitle system points to: the world, the folder behind the data alias, the
// screen and the clock. Members are built in the order they are declared, so m_dir has a path by
// the time m_alias takes it, and the destructor's body ends the system while all of them still
// exist.
class Subtitles : public ::testing::Test {
protected:
    Subtitles() : m_alias("data", m_dir.Path())
    {
        // Added before a test can call start, so the lines written while the configuration loads
        // are caught too.
        dbOutputHandlerAdd(&Capture);
        Traces().clear();
        // This flag is static and outlives the fixture. It is set here and again in the
        // destructor, so a test that switches subtitles off can't affect the next one.
        UI::SubtitleScreenLink::s_subtitlesVisible = true;
        UI::NewUIScreenManager::Create();
        UI::NewUIScreenManager::i()->AddScreen(&screen);
    }
    ~Subtitles() override
    {
        // The system goes first, while its screen is still registered and the pushed clock is
        // alive. A test may already have ended it, as the bad configuration loop does, so this
        // call can come when no system is running.
        Subtitle::endSystem();
        UI::NewUIScreenManager::i()->RemoveScreen(&screen);
        // A screen goes before the manager and the region tree it was part of.
        m_screen.reset();
        UI::NewUIScreenManager::Destroy();
        UI::SubtitleScreenLink::s_subtitlesVisible = true;
        dbOutputHandlerRmv(&Capture);
    }

    // Starts the system on `config` as data:UI\subtitle.lua, the test clock on top of its timers.
    Subtitle& start(const std::string& config = kConfig)
    {
        // The file must be in place before startSystem, which reads it through the data alias.
        QvTest::MakeFolders(m_dir / "UI");
        QvTest::WriteFile(m_dir / "UI/subtitle.lua", config);
        // A start succeeds even with a file Lua can't parse; what went wrong is seen in the traces
        // and not in this result.
        EXPECT_TRUE(Subtitle::startSystem());
        // The clock goes on top of the default timer, so the stack is two deep after start, and
        // updates take their time from the test.
        Subtitle::instance()->TimerPush(&clock);
        return *Subtitle::instance();
    }
    // One frame of `seconds`.
    void frame(float seconds)
    {
        // Set before the update, which reads the delta from the clock.
        clock.step = seconds;
        Subtitle::instance()->update();
    }
    // Returns what addw returns: the duration asked for, or the speech's length when a speech
    // plays. That can differ from how long the card lasts, since short cards are stretched to a
    // minimum. The actor also picks the theme: actor 1 gets the fades of theme 1, and tests pass
    // 15 for cards and messages.
    float add(const wchar_t* text, float duration, int region = 1, int actor = 1, const char* speech = nullptr,
              bool skippable = false)
    {
        // addw wants a writable buffer, so the literal is copied. The copy dies on return, yet
        // tests read the region's text afterwards, so the system must not keep this pointer.
        std::wstring copy = text;
        return Subtitle::instance()->addw(actor, speech, copy.data(), duration, region, skippable);
    }
    // The fade reaches the screen as the w part of the line's colour. Asking for a line that was
    // never written adds it with a default colour, so use this after a frame has drawn the line.
    float alpha(const char* line) { return screen.lines[line].colour.w; }

    SimKit::WithView view;
    SimKit::World world;
    QvTest::TempDir m_dir;
    QvTest::AliasFolder m_alias;
    std::unique_ptr<RecordingScreen> m_screen = std::make_unique<RecordingScreen>();
    RecordingScreen& screen = *m_screen;
    StepTimer clock;
};

TEST_F(Subtitles, TheConfigurationDefinesRegionsAndThemes)
{
    Subtitle& subtitles = start();
    for (int i = 0; i < Subtitle::kRegionCount; ++i) {
        // Regions 0 and 2 get no addRegion call in kConfig and must stay undefined and disabled.
        const bool defined = i == 1 || (i >= 3 && i <= 6);
        EXPECT_EQ(subtitles.GetRegion(i)->defined, defined) << i;
        EXPECT_EQ(subtitles.GetRegion(i)->enabled, defined) << i;
    }
    EXPECT_EQ(subtitles.GetRegion(1)->textLine, "DialogueText");
    EXPECT_EQ(subtitles.GetRegion(1)->iconName, "DialogueIcon");
    EXPECT_EQ(subtitles.GetRegion(1)->narrowTextLine, "DialogueNarrow");
    const Subtitle_Theme* theme = subtitles.GetTheme(1);
    EXPECT_FLOAT_EQ(theme->colour.x, 1.0f);
    // Colours are given as 0 to 255 and stored as 0 to 1: 128 becomes 128 / 255, about 0.502. The
    // file gives three parts, and the alpha comes out as 1.
    EXPECT_FLOAT_EQ(theme->colour.y, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(theme->colour.z, 0.0f);
    EXPECT_FLOAT_EQ(theme->colour.w, 1.0f);
    EXPECT_FLOAT_EQ(theme->fadeIn, 0.25f);
    EXPECT_FLOAT_EQ(theme->fadeOut, 0.5f);
}

// Bad files: each refusal is one line naming the file; nothing is written past the tables.
TEST_F(Subtitles, BadConfigurationsAreRefusedWithALineNamingTheFile)
{
    struct Case {
        const char* name;
        const char* config;
        const char* line;
        int definedRegions;
    };
    // The region 7 case adds a good region 2 after the bad call and expects one defined region: a
    // refused call doesn't stop the rest of the file. The syntax error, a missing bracket, loses
    // the whole file. The theme cases give the colour both as a table and as three plain numbers,
    // and the index is refused either way.
    const Case cases[] = {
        {"syntax error", "addRegion(1, 'A', '', ''\n", "Can't load subtitle config file!", 0},
        {"region 7", "addRegion(7, 'A', '', '')\naddRegion(2, 'B', '', '')\n", "region 7 is outside 0-6", 1},
        {"region -1", "addRegion(-1, 'A', '', '')\n", "region -1 is outside 0-6", 0},
        {"theme 33", "addTheme(33, {1, 2, 3}, 0, 0, 0, 'x#', 1)\n", "theme 33 is outside 0-32", 0},
        {"theme -2", "addTheme(-2, 1, 2, 3, 0, 0, 0, 'x#', 1)\n", "theme -2 is outside 0-32", 0},
        {"region text missing", "addRegion(1)\n", "addRegion(index, textLine, iconName, narrowTextLine)", 0},
        {"eleven icons", "addTheme(2, {1, 2, 3}, 0, 0, 0, 'icon#', 11)\n", "asks for 11 icons; the first 10", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a line left by the case before could satisfy the check for this one.
        Traces().clear();
        Subtitle& subtitles = start(c.config);
        EXPECT_TRUE(Traced(c.line));
        // The message for a file that can't be loaded is left out of the check for the file's
        // name; the other refusals must give it, with either kind of slash.
        if (std::string(c.line).find("Can't load") == std::string::npos) {
            EXPECT_TRUE(Traced("UI\\subtitle.lua") || Traced("UI/subtitle.lua")) << "the line names the file";
        }
        int defined = 0;
        for (int i = 0; i < Subtitle::kRegionCount; ++i)
            defined += subtitles.GetRegion(i)->defined ? 1 : 0;
        EXPECT_EQ(defined, c.definedRegions);
        // Matters for the eleven icons case: the count must be cut to the table's size and not
        // stored as asked. The other cases define no theme 2 and pass with its starting value.
        EXPECT_LE(subtitles.GetTheme(2)->iconCount, Subtitle_Theme::kMaxIcons);
        // Ended on every pass, because start at the top of the loop starts the system again on the
        // next file.
        Subtitle::endSystem();
    }
}

TEST_F(Subtitles, AFailedFileShowsNothing)
{
    start("this is not lua");
    EXPECT_TRUE(Traced("Can't load subtitle config file!"));
    add(L"hello", 2.0f);
    frame(0.1f);
    // Stronger than a visibility check: region 1 was never defined, so the system may not even
    // hide a line on the screen.
    EXPECT_TRUE(screen.lines.empty());
}

TEST_F(Subtitles, AContinuousTextShowsItsFirstWordUntilAcknowledged)
{
    Subtitle& subtitles = start();
    // The text is cut at the '#', and the '+' right after it makes it continuous. "second" is
    // never shown by this card.
    add(L"word#+second", 0.5f);
    Subtitle_Region* region = subtitles.GetRegion(1);
    EXPECT_TRUE(region->continuous);
    frame(0.1f);
    EXPECT_EQ(screen.lines["DialogueText"].text, L"word");
    // With the frame above, 3.1 s pass. The card asked for 0.5 s and lasts the minimum of 1.2 s,
    // so it is long over, and what still shows is held by the region's continuous flag alone.
    for (int i = 0; i < 30; ++i)
        frame(0.1f);
    EXPECT_TRUE(region->cards.empty()) << "the card's time is up";
    EXPECT_TRUE(screen.IsTextVisible("DialogueText")) << "the text stays until the player acknowledges it";
    EXPECT_FALSE(subtitles.isdone(1, 1));
    // Hides the line at once: no frame runs between this call and the checks.
    subtitles.ResetContinuous();
    EXPECT_FALSE(screen.IsTextVisible("DialogueText"));
    EXPECT_TRUE(subtitles.isdone(1, 1));
}

TEST_F(Subtitles, MarkersEndTheText)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* shown;
        bool continuous;
    };
    // A '#' or a backslash ends the text, and a '+' straight after it sets the continuous flag.
    // The third text holds a single backslash, as the C++ literal escapes it. "#+" gives an empty
    // text that is still continuous.
    const Case cases[] = {
        {L"plain", L"plain", false},
        {L"cut#here", L"cut", false},
        {L"back\\+slash", L"back", true},
        {L"#+", L"", true},
    };
    Subtitle& subtitles = start();
    for (const Case& c : cases) {
        // No frame runs between the cases, so the region's text and flag are set by the add itself
        // and belong to the latest card.
        add(c.text, 2.0f);
        EXPECT_EQ(std::wstring(subtitles.GetRegion(1)->text), c.shown);
        EXPECT_EQ(subtitles.GetRegion(1)->continuous, c.continuous) << std::string(c.text, c.text + wcslen(c.text));
    }
}

TEST_F(Subtitles, ShortCardsLastTheMinimumAndSpeechGivesItsLength)
{
    Subtitle& subtitles = start();
    // The caller gets back the 0.5 s it asked for, while the card itself is raised to 1.2 s. The
    // two frames test both sides of that limit: at 1.15 s the card is there, at 1.25 s it is gone.
    EXPECT_FLOAT_EQ(add(L"short", 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(subtitles.GetRegion(1)->CardFirst()->duration, 1.2f);
    frame(1.15f);
    EXPECT_FALSE(subtitles.GetRegion(1)->cards.empty());
    frame(0.1f);
    EXPECT_TRUE(subtitles.GetRegion(1)->cards.empty());
    EXPECT_FALSE(screen.IsTextVisible("DialogueText"));

    ASSERT_NE(SoundManager::i(), nullptr);
    const float got = add(L"spoken", 0.5f, 1, 1, "speech_line");
    // An assertion that stops the test, because the length below is asked from this channel and -1
    // means no speech is playing.
    ASSERT_NE(subtitles.speechChannel(), -1) << "the speech plays";
    const float length = SoundManager::i()->ChannelGetLength(subtitles.speechChannel());
    EXPECT_FLOAT_EQ(got, length);
    // The speech's length takes the place of the 0.5 s passed in, but the minimum still holds: a
    // speech shorter than 1.2 s keeps its card up for 1.2 s.
    EXPECT_FLOAT_EQ(subtitles.GetRegion(1)->CardFirst()->duration, std::max(1.2f, length));
    EXPECT_EQ(subtitles.speechActor(), 1);
}

TEST_F(Subtitles, CardsFadeInAndOut)
{
    start();
    add(L"fading", 2.0f);
    struct Step {
        float dt;
        float alpha;
    };
    // The card lasts 2 s, with 0.25 s in and 0.5 s out. At 0.125 s alpha is 0.125 / 0.25 = 0.5; at
    // 0.25 s and 1.0 s it is full; at 1.75 s there is 0.25 s left, so 0.25 / 0.5 = 0.5; at 1.95 s
    // there is 0.05 s left, so 0.1. The frame after the loop reaches 2.05 s and ends the card.
    const Step steps[] = {{0.125f, 0.5f}, {0.125f, 1.0f}, {0.75f, 1.0f}, {0.75f, 0.5f}, {0.2f, 0.1f}};
    float t = 0.0f;
    for (const Step& s : steps) {
        frame(s.dt);
        t += s.dt;
        EXPECT_NEAR(alpha("DialogueText"), s.alpha, 1e-4f) << "at " << t << " s";
    }
    frame(0.1f);
    EXPECT_TRUE(Subtitle::instance()->GetRegion(1)->cards.empty()) << "gone after 2 s";
    EXPECT_FALSE(screen.IsTextVisible("DialogueText"));
}

TEST_F(Subtitles, SwitchedOffOnlyCardsMessagesAndTheCountdownShow)
{
    Subtitle& subtitles = start();
    UI::SubtitleScreenLink::s_subtitlesVisible = false;
    // Indexed by region number; 0 and 2 are empty because those regions aren't defined.
    const char* const lines[] = {"", "DialogueText", "", "CardText", "CountdownText", "MessageText", "MovieText"};
    for (int region : {1, 3, 5, 6})
        add(L"text", 2.0f, region, 15);
    frame(0.5f);
    for (int region : {1, 3, 5, 6}) {
        // Hiding must not stop the clock of a card: it ages as if shown, so switching subtitles
        // off doesn't change when it ends.
        EXPECT_FLOAT_EQ(subtitles.GetRegion(region)->CardFirst()->elapsed, 0.5f) << "the card runs: " << region;
        EXPECT_EQ(screen.IsTextVisible(lines[region]), region == 3 || region == 5) << region;
    }
    EXPECT_FALSE(subtitles.isRegionTypeVisible(1));
    EXPECT_TRUE(subtitles.isRegionTypeVisible(4));
    EXPECT_FALSE(subtitles.isRegionTypeVisible(6));
}

TEST_F(Subtitles, DuringAUniverseSkipNothingPlaysOrShows)
{
    Subtitle& subtitles = start();
    universe->setSkipping(true);
    // The caller still gets the full 3 s, so timing built on the result doesn't change, but no
    // card is queued and no speech starts.
    EXPECT_FLOAT_EQ(add(L"skipped", 3.0f, 1, 2, "speech_line", true), 3.0f);
    EXPECT_EQ(subtitles.speechChannel(), -1);
    EXPECT_TRUE(subtitles.GetRegion(1)->cards.empty());
    // Reading the flag clears it, so a second question about the same skip gets false. The last
    // pair of checks at the end asks about another actor.
    EXPECT_TRUE(subtitles.skippedLast(2, 1));
    EXPECT_FALSE(subtitles.skippedLast(2, 1)) << "once";
    // A text that isn't skippable is not counted as skipped, even though it was added during the
    // skip.
    add(L"not skippable", 3.0f, 1, 3, "speech_line", false);
    EXPECT_FALSE(subtitles.skippedLast(3, 1));
    universe->setSkipping(false);

    // A skip while a card shows drops it and stops its speech; the actor counts as skipped.
    add(L"spoken", 3.0f, 1, 4, "speech_line");
    frame(0.1f);
    EXPECT_TRUE(screen.IsTextVisible("DialogueText"));
    // This card was added with skippable false and is dropped all the same: that argument matters
    // for texts added during a universe skip, not for skip() on a card already showing. The
    // effects are checked after one more frame.
    subtitles.skip();
    frame(0.1f);
    EXPECT_TRUE(subtitles.GetRegion(1)->cards.empty());
    EXPECT_FALSE(screen.IsTextVisible("DialogueText"));
    EXPECT_EQ(subtitles.speechChannel(), -1);
    EXPECT_TRUE(subtitles.skippedLast(4, 1));
}

TEST_F(Subtitles, TheCountdownNeverExpiresAndTheTimerStackKeepsItsDefault)
{
    Subtitle& subtitles = start();
    // With a null updater nothing supplies a time, so the text stays at "0.0" through all the
    // frames below.
    subtitles.addTimeCounter(static_cast<Subtitle_Region::Updater*>(nullptr));
    Subtitle_Region* countdown = subtitles.GetRegion(Subtitle::Region_Countdown);
    ASSERT_EQ(countdown->cards.size(), 1u);
    // This is what lets the countdown live through the skip() that follows.
    EXPECT_FALSE(countdown->skipSensitive);
    subtitles.skip();
    // Ten frames of a million seconds each, far beyond any card's duration, so a countdown that
    // could run out would be gone.
    for (int i = 0; i < 10; ++i)
        frame(1.0e6f);
    EXPECT_EQ(countdown->cards.size(), 1u) << "neither time nor a skip ends it";
    EXPECT_EQ(std::wstring(countdown->CardFirst()->text), L"0.0");
    EXPECT_FLOAT_EQ(screen.lines["CountdownText"].colour.x, 1.0f);
    // The one way shown here to end the countdown; its line is hidden at once, without a frame.
    subtitles.endTimeCounter();
    EXPECT_TRUE(countdown->cards.empty());
    EXPECT_FALSE(screen.IsTextVisible("CountdownText"));

    // The default timer and the clock pushed by start. The first pop takes the clock off; the two
    // after it find just the default and must leave it, so an update always has a timer to read.
    EXPECT_EQ(subtitles.TimerDepth(), 2u);
    subtitles.TimerPop();
    subtitles.TimerPop();
    subtitles.TimerPop();
    EXPECT_EQ(subtitles.TimerDepth(), 1u) << "the default timer stays";
}

TEST_F(Subtitles, NarrowModeWritesTheNarrowLine)
{
    Subtitle& subtitles = start();
    add(L"wide", 2.0f);
    frame(0.3f);
    EXPECT_TRUE(screen.IsTextVisible("DialogueText"));
    // Hides the wide line at once, and the next frame writes the same card to the narrow line.
    // Without that hide both lines would show the text.
    subtitles.SetMode(SubtitleMode_Narrow);
    EXPECT_FALSE(screen.IsTextVisible("DialogueText"));
    frame(0.1f);
    EXPECT_TRUE(screen.IsTextVisible("DialogueNarrow"));
    EXPECT_EQ(screen.lines["DialogueNarrow"].text, L"wide");
}

TEST_F(Subtitles, AScreenThatGoesIsForgotten)
{
    Subtitle& subtitles = start();
    // Both screens are named "SubtitleScreen", so the fixture's own is taken out first to let the
    // system find the new one.
    UI::NewUIScreenManager::i()->RemoveScreen(&screen);
    auto* passing = new RecordingScreen();
    UI::NewUIScreenManager::i()->AddScreen(passing);
    add(L"a", 2.0f);
    frame(0.1f);
    EXPECT_EQ(subtitles.screen(), passing);
    // Deleted without telling the subtitle system: the destructor's callback has to clear the
    // pointer straight away, before the next update could use it.
    delete passing;
    EXPECT_EQ(subtitles.screen(), nullptr);
    frame(0.1f);
    EXPECT_EQ(subtitles.screen(), nullptr) << "no screen of that name now";
    Subtitle::reset();
    EXPECT_TRUE(subtitles.GetRegion(1)->cards.empty());
    // Put back because the fixture's destructor removes this screen from the manager.
    UI::NewUIScreenManager::i()->AddScreen(&screen);
}

// The countdown's text: whole minutes and two-digit seconds through the format id.
class CounterText : public ::testing::Test {
protected:
    CounterText() : m_alias("subtest", m_dir.Path())
    {
        // The localizer must be up before the file is loaded. Format 61000 takes the minutes as
        // %1% and the seconds as %2%, and its id has to lie within the ranges the file declares.
        Localizer::Initialize();
        QvTest::WriteFile(m_dir / "counter.dat", "filerange 61000 61099\nrangestart 61000 61009\n"
                                                 "61000 T-%1%:%2%\nrangeend\n");
        EXPECT_TRUE(Localizer::TxtLoad("subtest:counter.dat"));
    }
    ~CounterText() override
    {
        // The strings are unloaded while the localizer still runs; the alias and the folder go
        // after this body, as members.
        Localizer::ResUnload("subtest:counter.dat");
        Localizer::Shutdown();
    }
    QvTest::TempDir m_dir;
    QvTest::AliasFolder m_alias;
};

TEST_F(CounterText, MinutesAndSecondsFillTheFormat)
{
    struct Case {
        float remaining;
        const wchar_t* text;
    };
    // Fractions are cut toward zero. 125.7 becomes 125 s, which is 2 minutes and 5 seconds,
    // written 05; 59.9 stays at 59 and doesn't round up to a minute. -61.5 becomes -61, so both
    // parts are -1, and the first '-' in "T--1:-1" is the format's own.
    const Case cases[] = {{125.7f, L"T-2:05"}, {59.9f, L"T-0:59"}, {0.0f, L"T-0:00"}, {-61.5f, L"T--1:-1"}};
    SubtitleCounter counter(7, 61000);
    for (const Case& c : cases) {
        counter.update(c.remaining);
        EXPECT_EQ(counter.timeText(), c.text) << c.remaining;
    }
}

TEST(SubtitleCounterSave, SavedWholeButNotInDeterministicSaves)
{
    SubtitleCounter counter(7, 61000);
    // Set directly, so the save has a text to write without a localizer or an update.
    counter.m_timeText = L"T-1:00";
    EXPECT_FALSE(counter.isDeterministic());
    EXPECT_STREQ(counter.saveToken(), "SubtitleCounter");
    // Each call writes to a new memory stream, so the two results can't mix. The bytes are read
    // after endSaving and copied with their length, because binary data may hold zeros that would
    // end a C string.
    const auto saved = [&](SaveType type) {
        SaveGameData data(nullptr, SM_Write, SST_Memory, SSWM_Binary);
        data.beginSaving(type);
        EXPECT_TRUE(counter.save(&data, type));
        data.endSaving();
        return std::string(reinterpret_cast<const char*>(data.getStream()->buffer()), data.getStream()->length());
    };
    EXPECT_NE(saved(SaveType_Full).find("m_timeText"), std::string::npos);
    // save returns true for this type as well; that the counter was left out can be seen from the
    // bytes alone.
    EXPECT_EQ(saved(SaveType_Deterministic).find("SubtitleCounter"), std::string::npos);
    EXPECT_TRUE(SubtitleCounter::isLive(&counter));
    {
        SubtitleCounter gone(1, 2);
        EXPECT_TRUE(SubtitleCounter::isLive(&gone));
    }
    EXPECT_FALSE(SubtitleCounter::isLive(nullptr));
}

TEST(Timecode, HoursMinutesSecondsAndFrames)
{
    struct Case {
        float start;
        float rate;
        float t;
        const char* code;
    };
    // The code counts from the start time: 12 - 10 gives 2 s. The last part is the rest of the
    // second in frames: 0.5 * 30 = 15, 0.75 * 24 = 18, 0.04 * 25 = 1. For 7322.04 the nearest
    // float lies slightly above, near 7322.04004, so cutting the fraction still gives frame 1.
    const Case cases[] = {
        {0.0f, 30.0f, 3661.5f, "01:01:01:15"},
        {0.0f, 30.0f, 3661.0f, "01:01:01:00"},
        {10.0f, 30.0f, 12.0f, "00:00:02:00"},
        {0.0f, 24.0f, 59.75f, "00:00:59:18"},
        {0.0f, 25.0f, 7322.04f, "02:02:02:01"},
    };
    for (const Case& c : cases) {
        SMPTE timecode;
        timecode.setStartTime(c.start);
        timecode.setFrameRate(c.rate);
        EXPECT_EQ(timecode.timecode(c.t), c.code) << c.t;
    }
}

}  // namespace

namespace {

// Twin games of the determinism checks, one showing subtitles, cards, messages and a countdown every
// few ticks (with the subtitles' own frames between the ticks) and one without the subtitle system:
// the digests are equal tick by tick, and the subtitles were shown.
TEST(SubtitleTwins, SubtitlesOnOrOffLeaveTheDigests)
{
    // Both runs build the same scenario and world and take the same 120 steps. The `shown` flag
    // decides just whether the subtitle system and its screen take part, so a difference in the
    // digests comes from them.
    const auto play = [](bool shown, size_t* lines) {
        std::vector<uint64_t> digests;
        SimKit::Scenario scenario(5, {});
        SimKit::WithView view;
        SimKit::World world(2);
        QvTest::TempDir dir;
        QvTest::AliasFolder alias("data", dir.Path());
        auto screen = std::make_unique<RecordingScreen>();
        StepTimer clock;
        clock.step = 0.1f;
        if (shown) {
            UI::NewUIScreenManager::Create();
            UI::NewUIScreenManager::i()->AddScreen(screen.get());
            QvTest::MakeFolders(dir / "UI");
            QvTest::WriteFile(dir / "UI/subtitle.lua", kConfig);
            EXPECT_TRUE(Subtitle::startSystem());
            Subtitle::instance()->TimerPush(&clock);
        }
        for (int tick = 0; tick < 120; ++tick) {
            // The digest is taken before this tick's subtitle frame. If that frame disturbed the
            // simulation, it would show from the next tick's digest on.
            digests.push_back(scenario.step(world, tick));
            if (!shown)
                continue;
            // Ten ticks of 0.1 s make 1 s, less than the 1.2 s minimum, so new cards arrive while
            // the ones before are still running.
            if (tick % 10 == 0) {
                std::wstring line = L"Hold the line";
                Subtitle::instance()->addw(1, nullptr, line.data(), 0.5f, 1, false);
                std::wstring card = L"The reach";
                Subtitle::instance()->addw(15, nullptr, card.data(), 0.5f, 3, false);
            }
            // The sum grows by the number of lines the screen has ever been given, on every tick.
            // The total has no meaning beyond being above zero.
            Subtitle::instance()->update();
            *lines += screen->lines.size();
        }
        // Same order as in the fixture: the system, then the screen, then the manager. The clock
        // is a local and outlives them.
        if (shown) {
            Subtitle::endSystem();
            UI::NewUIScreenManager::i()->RemoveScreen(screen.get());
            screen.reset();
            UI::NewUIScreenManager::Destroy();
        }
        return digests;
    };
    size_t lines = 0;
    const std::vector<uint64_t> plain = play(false, &lines);
    const std::vector<uint64_t> subtitled = play(true, &lines);
    EXPECT_GT(lines, 0u) << "the subtitles were shown";
    // Stops the test on unequal lengths, since the loop below indexes both vectors with one
    // counter.
    ASSERT_EQ(plain.size(), subtitled.size());
    // Ends at the first tick that differs, which is the useful one: later digests would likely
    // differ as a result.
    for (size_t tick = 0; tick < plain.size(); ++tick)
        ASSERT_EQ(plain[tick], subtitled[tick]) << "tick " << tick;
}

}  // namespace
