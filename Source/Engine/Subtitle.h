// The subtitle system: spoken lines and other timed texts on screen. Seven regions, each a queue of
// cards (a text with its colour, duration and fade times), and the themes, one per speaking actor
// (colour, fade times, speaker icons), both read from "data:UI\subtitle.lua". A text added with a
// speech file lasts exactly as long as the speech plays. Every frame `update` advances the cards,
// fades them and writes them into the subtitle screen, whose named text lines and icons draw them.
//
// Display only: the cards run on the frame clock (a timer stack whose bottom is the script timers'
// frame step) and nothing here is read by the simulation, so subtitles on or off, shown or skipped,
// leave the game's state as it is. Regions: 1 dialogue, 3 location cards, 4 the countdown, 5
// messages, 6 movie speech; 3, 4 and 5 show even with subtitles switched off.
//
// Game thread only. The texts handed to the screen point into the region buffers and the counter
// strings, which live until the card is dropped.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Source/Mathlib/vector4.h"

class Texture;
class SubtitleCounter;

namespace UI {

class NewUIScreen;

// What the subtitle system asks of the subtitle screen (the menus' UI::SubtitleScreen answers it):
// named text lines and icons, switched on and off.
class SubtitleScreenLink {
public:
    virtual ~SubtitleScreenLink() = default;
    virtual void SetText(const char* name, const wchar_t* text, const vector4& colour, float scroll) = 0;
    virtual void SetIcon(const char* name, Texture* texture) = 0;
    virtual void HideText(const char* name) = 0;
    virtual void HideIcon(const char* name) = 0;
    virtual bool IsTextVisible(const char* name) const = 0;
    virtual bool IsIconVisible(const char* name) const = 0;
    virtual bool IsEmpty() const = 0;
    // Called once when the screen goes, so that nobody keeps a pointer to it.
    virtual void SetShutdownCallback(std::function<void()> callback) = 0;
    // The screen itself, for activation through the screen manager.
    virtual NewUIScreen* Screen() = 0;

    // The player's subtitles option.
    static bool s_subtitlesVisible;
};

}  // namespace UI

// Time source of the cards: the frame step by default; a movie pushes its own clock while it plays.
class TimerProxy {
public:
    virtual ~TimerProxy() = default;
    virtual float GetDelta() const = 0;
};

// The script timers' frame step (milliseconds x 0.001).
class DefaultTimer : public TimerProxy {
public:
    float GetDelta() const override;
};

enum SubtitleMode : int32_t { SubtitleMode_Wide = 0, SubtitleMode_Narrow = 1 };

struct Subtitle_Card {
    float elapsed = 0.0f;
    float duration = 0.0f;
    float fadeIn = 0.0f;
    float fadeOut = 0.0f;
    vector4 colour;
    const wchar_t* text = nullptr;  // the region's buffer or a counter's string
};

struct Subtitle_Theme {
    static constexpr int kMaxIcons = 10;
    Subtitle_Theme() = default;
    ~Subtitle_Theme();
    Subtitle_Theme(const Subtitle_Theme&) = delete;
    Subtitle_Theme& operator=(const Subtitle_Theme&) = delete;
    void releaseIcons();

    vector4 colour{1.0f, 1.0f, 1.0f, 1.0f};
    Texture* icons[kMaxIcons] = {};
    uint8_t iconCount = 0;
    uint8_t extra = 0;  // stored from the script, read by nothing
    float fadeIn = 0.0f;
    float fadeOut = 0.0f;
};

class Subtitle_Region {
public:
    static constexpr int kTextSize = 2113;

    // Runs every update before the region is drawn (the countdown rewrites its text).
    class Updater {
    public:
        virtual ~Updater() = default;
        virtual void update(Subtitle_Region* region) = 0;
    };

    void Hide(UI::SubtitleScreenLink* screen);
    bool IsHidden(const UI::SubtitleScreenLink* screen) const;
    void ShowText(UI::SubtitleScreenLink* screen, const wchar_t* text, vector4 colour, float scroll, SubtitleMode mode);
    void ShowIcon(UI::SubtitleScreenLink* screen, Texture* texture);
    void OnModeChange(UI::SubtitleScreenLink* screen, SubtitleMode mode);
    Subtitle_Card* CardFirst() { return cards.empty() ? nullptr : &cards.front(); }
    void CardPopFirst()
    {
        if (!cards.empty())
            cards.pop_front();
    }
    void SetTextAlphaFactor(float factor) { textAlphaFactor = factor; }
    float GetTextAlphaFactor() const { return textAlphaFactor; }

    bool defined = false;
    bool enabled = false;
    bool reserved = false;
    bool continuous = false;
    bool skipSensitive = true;
    bool visible = false;
    int32_t cardCounter = 0;
    float textAlphaFactor = 1.0f;
    Texture* icon = nullptr;
    wchar_t text[kTextSize] = {};
    Updater* updater = nullptr;
    std::string textLine;
    std::string iconName;
    std::string narrowTextLine;
    std::list<Subtitle_Card> cards;
};

class Subtitle {
public:
    enum RegionDef : int32_t {
        Region_0 = 0,
        Region_Dialogue = 1,
        Region_2 = 2,
        Region_LocationCard = 3,
        Region_Countdown = 4,
        Region_Message = 5,
        Region_Movie = 6,
        kRegionCount = 7
    };
    // The theme table's size and this edition's way of adding a subtitle.
#include "Source/Engine/Subtitle_edition.inl"
    static constexpr int kCountdownTheme = 13;
    static constexpr int kMaxLocalised = 4096;
    static constexpr const char* kConfigFile = "data:UI\\subtitle.lua";

    Subtitle();
    ~Subtitle();
    Subtitle(const Subtitle&) = delete;
    Subtitle& operator=(const Subtitle&) = delete;

    // The application's start-up entry "Subtitle".
    static bool startSystem();
    static bool endSystem();
    // The system, or null before startSystem and after endSystem.
    static Subtitle* instance();
    // Every region loses its cards (and is hidden when the screen is linked); nothing without the
    // system.
    static void reset();

    void start();

    void addTimeCounter(Subtitle_Region::Updater* updater);
    // The universe's countdown counter in region 4 (it may go with the universe; it is then not read).
    void addTimeCounter(SubtitleCounter* counter);
    void endTimeCounter();
    void createSubtitleCards(int region, const Subtitle_Theme& theme, int count, const wchar_t* const* texts,
                             int iconIndex, float duration);

    bool isdone(int actor, int region);
    bool skippedLast(int actor, int region);
    Subtitle_Region* GetRegion(int i);
    const Subtitle_Theme* GetTheme(int i) const;
    bool isRegionTypeVisible(int i) const;

    void skip();
    void ResetContinuous();
    void SetMode(SubtitleMode mode);
    SubtitleMode GetMode() const { return m_mode; }
    void TimerPush(TimerProxy* proxy);
    void TimerPop();
    size_t TimerDepth() const { return m_timers.size(); }
    void update();
    void draw(int region, float dt);

    long speechChannel() const { return m_speechChannel; }
    int speechActor() const { return m_speechActor; }
    UI::SubtitleScreenLink* screen() const { return m_screen; }

    // The script functions of the configuration file.
    void addRegion(int index, const char* textLine, const char* iconName, const char* narrowTextLine);
    void addTheme(int index, const vector4& rgb255, float fadeIn, float fadeOut, int extra, const char* iconTemplate,
                  int iconCount);

    // The campaign level's own subtitle switch (a level may force them on); null reads as off.
    static bool (*s_levelForcesSubtitles)();
    // The dialogue history's line, when that screen exists; null when there is none.
    static void (*s_speechRecall)(const wchar_t* text, Texture* icon);

private:
    // What both editions' updates share: the frame time and the linked screen (false: none
    // linked), an active screen left empty deactivated; and one region shown, the screen activated
    // first (false: the screen went while drawing).
    bool beginUpdate(float& dt, UI::NewUIScreen*& screen);
    bool showRegion(int index, float dt, UI::NewUIScreen* screen);
    // The region's cards made anew: one per text, each max(shortest, duration) / count long with the
    // theme's look; the region's icon the theme's icon iconIndex, none past its icons.
    void makeCards(Subtitle_Region& region, const Subtitle_Theme& theme, int count, const wchar_t* const* texts,
                   int iconIndex, float duration);
    bool linkToScreen();
    void stopSpeech();
    bool universeSkipping() const;
    bool loadConfig();

    bool m_skipRequest = false;
    std::map<int, bool> m_skippedByActor;
    Subtitle_Region m_regions[kRegionCount];
    Subtitle_Theme m_themes[kThemeCount];
    long m_speechChannel = -1;
    int m_speechActor = -1;
    UI::SubtitleScreenLink* m_screen = nullptr;
    DefaultTimer m_defaultTimer;
    SubtitleMode m_mode = SubtitleMode_Wide;
    std::vector<TimerProxy*> m_timers;
    std::string m_configSource;  // the file being read, for the lines naming it
};

// Registers the subtitles' tunable values in the current data-script state.
void subtitleRegisterTweaks();

// The tunable values (seconds).
struct SubtitleTweaks {
    float titleShortest = 1.2f;
    float scrollDwellStart = 0.7f;
    float scrollDwellEnd = 0.5f;
    float scrollShortest = 0.25f;
};
SubtitleTweaks& subtitleTweaks();
