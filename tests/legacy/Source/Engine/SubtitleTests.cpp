// This edition's subtitles over a kit world, on a stepped clock pushed on the timer stack, with a
// recording subtitle screen, the sound manager's speech log and a recording dialogue history: the
// 16 themes and 7 regions of the configuration file, the end markers, card times with and without
// speech, the universe's skip (only the history line; continuous subtitles dropped) and the themes
// and regions outside the tables.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Subtitle.h"
#include "Source/Engine/SubtitleCounter.h"
#include "Source/Engine/Universe.h"
#include "Source/SoundManager/SoundManager.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Support/AliasFolder.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"
#include "tests/legacy/Support/Sound/KnownSounds.h"

namespace {

// Regions 1, 3 and 5 with text lines, region 1 with an icon; theme 2 fades in over 0.25 s and out
// over 0.5 s with two speaker icons, theme 15 is the cards' and messages'.
const char kConfig[] =
    "addRegion(1, 'DialogueText', 'DialogueIcon', 'DialogueNarrow')\n"
    "addRegion(3, 'CardText', '', '')\n"
    "addRegion(5, 'MessageText', '', '')\n"
    "addTheme(2, {255, 128, 0}, 0.25, 0.5, 0, 'speaker#.tga', 2)\n"
    "addTheme(15, {0, 255, 0}, 0, 0, 0, 'card.tga', 0)\n";

std::vector<std::string>& Traces()
{
    static std::vector<std::string> traces;
    return traces;
}

void Capture(const char** pieces, uint32_t count, uint32_t)
{
    std::string line;
    for (uint32_t i = 0; i < count; ++i)
        line += pieces[i] != nullptr ? pieces[i] : "";
    Traces().push_back(line);
}

bool Traced(const std::string& part)
{
    for (const std::string& line : Traces())
        if (line.find(part) != std::string::npos)
            return true;
    return false;
}

std::vector<std::wstring>& History()
{
    static std::vector<std::wstring> lines;
    return lines;
}

void Recall(const wchar_t* text, Texture*) { History().push_back(text); }

class StepTimer : public TimerProxy {
public:
    float GetDelta() const override { return step; }
    float step = 0.0f;
};

// What the subtitle system shows, line by line.
class RecordingScreen : public UI::NewUIScreen, public UI::SubtitleScreenLink {
public:
    struct Line {
        std::wstring text;
        bool visible = false;
    };
    RecordingScreen() : NewUIScreen("SubtitleScreen") {}
    ~RecordingScreen() override
    {
        if (m_shutdown)
            m_shutdown();
    }
    void SetText(const char* name, const wchar_t* text, const vector4&, float) override
    {
        lines[name].text = text;
        lines[name].visible = true;
    }
    void SetIcon(const char*, Texture*) override {}
    void HideText(const char* name) override { lines[name].visible = false; }
    void HideIcon(const char*) override {}
    bool IsTextVisible(const char* name) const override
    {
        const auto found = lines.find(name);
        return found != lines.end() && found->second.visible;
    }
    bool IsIconVisible(const char*) const override { return false; }
    bool IsEmpty() const override
    {
        for (const auto& [name, line] : lines)
            if (line.visible)
                return false;
        return true;
    }
    void SetShutdownCallback(std::function<void()> callback) override { m_shutdown = std::move(callback); }
    UI::NewUIScreen* Screen() override { return this; }

    std::map<std::string, Line> lines;

private:
    std::function<void()> m_shutdown;
};

class LegacySubtitles : public ::testing::Test {
protected:
    LegacySubtitles() : m_alias("data", m_dir.Path())
    {
        dbOutputHandlerAdd(&Capture);
        Traces().clear();
        History().clear();
        Subtitle::s_speechRecall = &Recall;
        QvTest::StartSuiteSounds();
        UI::NewUIScreenManager::Create();
        UI::NewUIScreenManager::i()->AddScreen(&screen);
    }
    ~LegacySubtitles() override
    {
        Subtitle::endSystem();
        UI::NewUIScreenManager::i()->RemoveScreen(&screen);
        m_screen.reset();
        UI::NewUIScreenManager::Destroy();
        QvTest::EndSuiteSounds();
        Subtitle::s_speechRecall = nullptr;
        subtitleTweaks() = SubtitleTweaks();
        dbOutputHandlerRmv(&Capture);
    }

    Subtitle& start(const std::string& config = kConfig)
    {
        QvTest::MakeFolders(m_dir / "UI");
        QvTest::WriteFile(m_dir / "UI/subtitle.lua", config);
        EXPECT_TRUE(Subtitle::startSystem());
        Subtitle::instance()->TimerPush(&clock);
        return *Subtitle::instance();
    }
    void frame(float seconds)
    {
        clock.step = seconds;
        Subtitle::instance()->update();
    }
    // What the sound was told: "speech NAME" for every speech started, then "no speech NAME" for
    // every one the data does not hold.
    static std::vector<std::string> sound()
    {
        std::vector<std::string> heard;
        for (const std::string& name : QvTest::SoundsStartedSince(0))
            heard.push_back("speech " + name);
        for (const std::string& name : QvTest::SuiteSounds()->Missing())
            heard.push_back("no speech " + name);
        return heard;
    }
    // Whether the device was told to stop the channel a speech played on (its fade run out).
    static bool Stopped(long channel)
    {
        QvTest::KnownSounds::RunFades(1.0f);
        return QvTest::KnownSounds::Stops(channel) > 0;
    }
    static void AddSpeech(const char* name, float seconds) { QvTest::SuiteSounds()->add(name, seconds); }
    Subtitle_Region& region(int i) { return *Subtitle::instance()->GetRegion(i); }

    SimKit::World world;
    QvTest::TempDir m_dir;
    QvTest::AliasFolder m_alias;
    std::unique_ptr<RecordingScreen> m_screen = std::make_unique<RecordingScreen>();
    RecordingScreen& screen = *m_screen;
    StepTimer clock;
};

TEST_F(LegacySubtitles, TheFileFillsSevenRegionsAndSixteenThemesOfUpToTenIcons)
{
    EXPECT_EQ(Subtitle::kRegionCount, 7);
    EXPECT_EQ(Subtitle::kThemeCount, 16);
    struct Case {
        const char* name;
        const char* config;
        const char* line;  // empty: the entry is taken
    };
    const Case cases[] = {
        {"theme 15", "addTheme(15, {0, 0, 255}, 0.5, 1, 0, 'x#', 3)\n", ""},
        {"theme 16", "addTheme(16, {1, 2, 3}, 0, 0, 0, 'x#', 1)\n", "theme 16 is outside 0-15"},
        {"theme -1", "addTheme(-1, {1, 2, 3}, 0, 0, 0, 'x#', 1)\n", "theme -1 is outside 0-15"},
        {"region 6", "addRegion(6, 'Movie', '', '')\n", ""},
        {"region 7", "addRegion(7, 'A', '', '')\n", "region 7 is outside 0-6"},
        {"eleven icons", "addTheme(3, {1, 2, 3}, 0, 0, 0, 'icon#', 11)\n", "asks for 11 icons, more than 10; entry refused"},
        {"ten icons", "addTheme(3, {1, 2, 3}, 0, 0, 0, 'icon#', 10)\n", ""},
        {"icons without a number sign", "addTheme(4, {1, 2, 3}, 0, 0, 0, 'icon', 2)\n", "which has no '#'; refused"},
        {"no icons, no template", "addTheme(13, {1, 2, 3}, 0, 0, 0, '', 0)\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Traces().clear();
        start(c.config);
        if (c.line[0] != '\0')
            EXPECT_TRUE(Traced(c.line));
        else
            EXPECT_FALSE(Traced("refused"));
        Subtitle::endSystem();
    }
    Subtitle& subtitles = start("addTheme(15, {0, 0, 255}, 0.5, 1, 0, 'x#', 10)\naddTheme(15, {255, 0, 0}, 2, 2, 0, "
                                "'x#', 12)\naddRegion(6, 'Movie', '', '')\n");
    EXPECT_EQ(subtitles.GetTheme(15)->iconCount, Subtitle_Theme::kMaxIcons);
    EXPECT_FLOAT_EQ(subtitles.GetTheme(15)->colour.z, 1.0f);
    EXPECT_FLOAT_EQ(subtitles.GetTheme(15)->fadeOut, 1.0f);
    EXPECT_EQ(subtitles.GetRegion(6)->textLine, "Movie");
    EXPECT_EQ(subtitles.GetTheme(16), nullptr);
    // Called from the program's own code, too many icons are refused as from the file.
    Traces().clear();
    subtitles.addTheme(5, vector4(255, 0, 0, 0), 1, 1, 0, "x#", 11);
    EXPECT_TRUE(Traced("theme 5 asks for 11 icons, more than 10; refused"));
    EXPECT_EQ(subtitles.GetTheme(5)->iconCount, 0);
    EXPECT_FLOAT_EQ(subtitles.GetTheme(5)->fadeIn, 0.0f);
    // A new system: regions hidden, at full alpha, without cards.
    for (int i = 0; i < Subtitle::kRegionCount; ++i) {
        EXPECT_FALSE(subtitles.GetRegion(i)->visible) << i;
        EXPECT_FLOAT_EQ(subtitles.GetRegion(i)->GetTextAlphaFactor(), 1.0f) << i;
        EXPECT_TRUE(subtitles.GetRegion(i)->cards.empty()) << i;
    }
    Subtitle::endSystem();
    // A refused theme keeps what it had.
    Subtitle& refused =
        start("addTheme(4, {255, 0, 0}, 0.5, 1, 0, 'icon#', 1)\naddTheme(4, {0, 255, 0}, 2, 2, 0, 'icon', 1)\n");
    EXPECT_FLOAT_EQ(refused.GetTheme(4)->colour.x, 1.0f);
    EXPECT_FLOAT_EQ(refused.GetTheme(4)->fadeIn, 0.5f);
    EXPECT_EQ(refused.GetTheme(4)->iconCount, 1);
}

// The program's own file: every region, the speakers' two themes with their icon, no refusal.
TEST(LegacySubtitleData, TheProgramsFileDefinesEveryRegionAndTheSpeakersThemes)
{
    SimKit::World world;
    Traces().clear();
    dbOutputHandlerAdd(&Capture);
    {
        QvTest::AliasFolder data("data", LEGACY_DATA_FOLDER);
        ASSERT_TRUE(Subtitle::startSystem());
        Subtitle& subtitles = *Subtitle::instance();
        for (int i = 0; i < Subtitle::kRegionCount; ++i)
            EXPECT_TRUE(subtitles.GetRegion(i)->defined) << i;
        EXPECT_EQ(subtitles.GetRegion(1)->iconName, "DialogueIcon");
        for (const int theme : {0, 1})
            EXPECT_EQ(subtitles.GetTheme(theme)->iconCount, 1) << theme;
        EXPECT_FLOAT_EQ(subtitles.GetTheme(15)->fadeOut, 1.0f);
        Subtitle::endSystem();
    }
    dbOutputHandlerRmv(&Capture);
    EXPECT_FALSE(Traced("refused"));
    EXPECT_FALSE(Traced("Can't load subtitle config file"));
}

TEST_F(LegacySubtitles, AHashOrBackslashEndsTheTextAndAPlusMakesItContinuous)
{
    struct Case {
        const char* text;
        const wchar_t* shown;
        bool continuous;
    };
    const Case cases[] = {
        {"text#+", L"text", true},       {"text#", L"text", false},       {"ab\\cd", L"ab", false},
        {"ab\\+cd", L"ab", true},        {"ab#cd#+", L"ab", false},       {"plain words", L"plain words", false},
        {"#+", L"", true},
    };
    Subtitle& subtitles = start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        History().clear();
        subtitles.add(2, nullptr, c.text, 1.0f, Subtitle::Region_Dialogue);
        EXPECT_EQ(std::wstring(region(1).text), c.shown);
        EXPECT_EQ(region(1).continuous, c.continuous);
        EXPECT_TRUE(region(1).visible);
        ASSERT_EQ(region(1).cards.size(), 1u);
        EXPECT_EQ(std::wstring(region(1).cards.front().text), c.shown);
        EXPECT_EQ(History(), std::vector<std::wstring>{c.shown});
    }
    frame(0.1f);
    EXPECT_EQ(screen.lines["DialogueText"].text, L"");
}

// With a speech that plays the card lasts the speech; without one (or one that does not play),
// max(subtitleTwkTitleShortest, duration). A new speech stops the one playing.
TEST_F(LegacySubtitles, CardsLastTheSpeechOrTheLongerOfTheMinimumAndTheDuration)
{
    struct Case {
        const char* name;
        const char* speech;
        float duration;
        float shortest;
        float seconds;
        std::vector<std::string> sound;
    };
    const Case cases[] = {
        {"short, no speech", nullptr, 0.5f, 1.2f, 1.2f, {}},
        {"long, no speech", nullptr, 3.0f, 1.2f, 3.0f, {}},
        {"empty speech name", "", 0.5f, 1.2f, 1.2f, {}},
        {"raised minimum", nullptr, 0.5f, 2.0f, 2.0f, {}},
        {"speech longer", "speech/long.wav", 1.0f, 1.2f, 4.5f, {"speech speech/long.wav"}},
        // The speech's length is the duration, and the minimum still holds.
        {"speech shorter", "speech/short.wav", 5.0f, 1.2f, 1.2f, {"speech speech/short.wav"}},
        {"speech that does not play", "speech/none.wav", 2.0f, 1.2f, 2.0f, {"no speech speech/none.wav"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QvTest::StartSuiteSounds();
        AddSpeech("speech/long.wav", 4.5f);
        AddSpeech("speech/short.wav", 0.75f);
        subtitleTweaks().titleShortest = c.shortest;
        Subtitle& subtitles = start();
        subtitles.add(2, c.speech, "words", c.duration, Subtitle::Region_Dialogue);
        ASSERT_EQ(region(1).cards.size(), 1u);
        EXPECT_FLOAT_EQ(region(1).cards.front().duration, c.seconds);
        EXPECT_FLOAT_EQ(region(1).cards.front().fadeIn, 0.25f) << "the theme's style values";
        EXPECT_FLOAT_EQ(region(1).cards.front().fadeOut, 0.5f);
        EXPECT_EQ(sound(), c.sound);
        EXPECT_EQ(subtitles.speechChannel() != -1, c.sound.size() == 1 && c.sound[0].rfind("speech", 0) == 0);
        // Shown until its time is up, then hidden.
        frame(0.0f);
        frame(c.seconds - 0.05f);
        EXPECT_TRUE(screen.IsTextVisible("DialogueText"));
        frame(0.1f);
        EXPECT_FALSE(screen.IsTextVisible("DialogueText"));
        EXPECT_TRUE(subtitles.isdone(2, Subtitle::Region_Dialogue));
        Subtitle::endSystem();
    }
    QvTest::StartSuiteSounds();
    AddSpeech("a.wav", 2.0f);
    AddSpeech("b.wav", 3.0f);
    Subtitle& subtitles = start();
    subtitles.add(2, "a.wav", "first", 1.0f, Subtitle::Region_Dialogue);
    const long first = subtitles.speechChannel();
    subtitles.add(2, "b.wav", "second", 1.0f, Subtitle::Region_Dialogue);
    EXPECT_EQ(sound(), (std::vector<std::string>{"speech a.wav", "speech b.wav"}));
    EXPECT_TRUE(Stopped(first)) << "the new speech stops the one playing";
    EXPECT_FLOAT_EQ(region(1).cards.front().duration, 3.0f);
}

TEST_F(LegacySubtitles, WhileTheUniverseSkipsAddOnlyRecordsTheHistoryLine)
{
    AddSpeech("a.wav", 2.0f);
    Subtitle& subtitles = start();
    universe->setSkipping(true);
    subtitles.add(2, "a.wav", "skipped words", 1.0f, Subtitle::Region_Dialogue);
    EXPECT_EQ(History(), std::vector<std::wstring>{L"skipped words"});
    EXPECT_TRUE(sound().empty()) << "no speech plays";
    EXPECT_EQ(subtitles.speechChannel(), -1);
    EXPECT_TRUE(region(1).cards.empty());
    EXPECT_FALSE(region(1).visible);
    frame(0.1f);
    EXPECT_TRUE(screen.IsEmpty());
    universe->setSkipping(false);
}

// A continuous subtitle waits for the player; a skip drops it, hides it and stops its speech, while
// one that is not continuous plays on.
TEST_F(LegacySubtitles, ContinuousSubtitlesDropWhenTheUniverseSkips)
{
    AddSpeech("a.wav", 2.0f);
    Subtitle& subtitles = start();
    // The card first: a subtitle without speech leaves no channel to stop.
    subtitles.add(15, nullptr, "a card", 5.0f, Subtitle::Region_LocationCard);
    subtitles.add(2, "a.wav", "wait for me#+", 1.0f, Subtitle::Region_Dialogue);
    const long channel = subtitles.speechChannel();
    ASSERT_NE(channel, -1);
    frame(0.1f);
    EXPECT_TRUE(screen.IsTextVisible("DialogueText"));
    EXPECT_TRUE(screen.IsTextVisible("CardText"));
    universe->setSkipping(true);
    frame(0.1f);
    EXPECT_TRUE(region(1).cards.empty());
    EXPECT_FALSE(region(1).visible);
    EXPECT_FALSE(region(1).continuous);
    EXPECT_FALSE(screen.IsTextVisible("DialogueText"));
    EXPECT_EQ(subtitles.speechChannel(), -1);
    EXPECT_TRUE(Stopped(channel));
    EXPECT_TRUE(screen.IsTextVisible("CardText"));
    EXPECT_EQ(region(3).cards.size(), 1u);
    universe->setSkipping(false);
    // The system's own skip drops a continuous one too.
    subtitles.add(2, nullptr, "again#+", 1.0f, Subtitle::Region_Dialogue);
    frame(0.1f);
    subtitles.skip();
    frame(0.1f);
    EXPECT_TRUE(region(1).cards.empty());
}

TEST_F(LegacySubtitles, AThemeOrRegionOutsideTheTablesDoesNothing)
{
    AddSpeech("a.wav", 2.0f);
    Subtitle& subtitles = start();
    struct Case {
        int theme;
        int region;
    };
    const Case cases[] = {{-1, 1}, {16, 1}, {2, -1}, {2, 7}, {100, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.theme) + " " + std::to_string(c.region));
        subtitles.add(c.theme, "a.wav", "nothing", 1.0f, static_cast<Subtitle::RegionDef>(c.region));
    }
    for (int i = 0; i < Subtitle::kRegionCount; ++i) {
        EXPECT_TRUE(region(i).cards.empty()) << i;
        EXPECT_FALSE(region(i).visible) << i;
    }
    EXPECT_TRUE(History().empty());
    EXPECT_TRUE(sound().empty());
    EXPECT_EQ(subtitles.speechChannel(), -1);
}

// The cards' builder: each of several texts gets an equal share of the longer of the minimum and the
// duration; an icon number the theme lacks leaves the region without an icon.
TEST_F(LegacySubtitles, CardsShareTheTime)
{
    Subtitle& subtitles = start();
    const wchar_t* texts[3] = {L"one", L"two", L"three"};
    struct Case {
        int icon;
        float duration;
        float each;
    };
    const Case cases[] = {{0, 6.0f, 2.0f}, {1, 0.3f, 0.4f}, {2, 6.0f, 2.0f}, {-1, 6.0f, 2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icon);
        subtitles.createSubtitleCards(1, *subtitles.GetTheme(2), 3, texts, c.icon, c.duration);
        ASSERT_EQ(region(1).cards.size(), 3u);
        for (const Subtitle_Card& card : region(1).cards)
            EXPECT_FLOAT_EQ(card.duration, c.each);
        EXPECT_EQ(std::wstring(region(1).cards.back().text), L"three");
        if (c.icon < 0 || c.icon >= 2) {
            EXPECT_EQ(region(1).icon, nullptr);
        }
    }
}

}  // namespace

// A counter loaded with a saved game shows again in the countdown region: this edition's
// post-restore takes no container and goes through the session's hook; without the hook nothing
// is shown.
TEST_F(LegacySubtitles, ALoadedCounterReattachesItselfToTheCountdown)
{
    start();
    const auto previous = SimHooks::session().subtitleCounterAdded;
    SubtitleCounter counter(3, 4010);
    SimHooks::session().subtitleCounterAdded = nullptr;
    counter.postRestore();
    EXPECT_EQ(region(Subtitle::Region_Countdown).updater, nullptr);
    EXPECT_EQ(region(Subtitle::Region_Countdown).CardFirst(), nullptr);
    SimHooks::session().subtitleCounterAdded = [](SubtitleCounter* added) {
        Subtitle::instance()->addTimeCounter(added);
    };
    counter.postRestore();
    SimHooks::session().subtitleCounterAdded = previous;
    EXPECT_NE(region(Subtitle::Region_Countdown).updater, nullptr);
    ASSERT_NE(region(Subtitle::Region_Countdown).CardFirst(), nullptr);
    EXPECT_FALSE(region(Subtitle::Region_Countdown).continuous);
}
