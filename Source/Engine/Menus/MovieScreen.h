// The movie screens: the screen that holds a movie element and drives its timed speech, subtitles
// and letterbox side panels (MovieScreen), the speech and subtitle script of one movie
// (MovieSpeech), the clock the subtitles follow while a movie plays (MovieTimer), and the gallery
// of the movies the profile has unlocked (PlayMoviesScreen). UI::Animatic starts and chains them.
// Game thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/Subtitle.h"
#include "Source/UserInterface/NewUIScreen.h"

class LuaConfig;
struct QV2_Point;

namespace UI {

class ListBoxItem;
class Movie;
class NewListBox;

// The clock subtitles follow while a movie plays: the movie's elapsed time between two updates.
class MovieTimer : public TimerProxy {
public:
    ~MovieTimer() override = default;
    // The last update's step in seconds.
    float GetDelta() const override { return static_cast<float>(m_deltaMs) * 0.001f; }

    unsigned int m_deltaMs = 0;
    unsigned int m_lastElapsedMs = 0;
};

// The speech and subtitle events of one movie, read from its speech script.
class MovieSpeech {
public:
    // The speech names are appended to this folder (with a "/" when it lacks one).
    static constexpr const char* kDefaultFolder = "Data:Sound/Speech/Animatic";
    static constexpr unsigned int kEndOfMovie = 0xFFFFFFFFu;

    struct SpeechEvent {
        unsigned int ms;
        std::string name;
    };
    struct SubtitleEvent {
        unsigned int ms;
        int actor;
        std::string text;
        float duration;
    };

    MovieSpeech();
    ~MovieSpeech();
    MovieSpeech(const MovieSpeech&) = delete;
    MovieSpeech& operator=(const MovieSpeech&) = delete;

    // Runs the speech script (with its functions and the actor numbers defined); false when the
    // script does not load, the events read so far kept.
    bool Load(const char* file);
    // Plays the speech and shows the subtitles due at `elapsedMs`; kEndOfMovie resets the
    // subtitles instead of showing more.
    void OnUpdate(unsigned int elapsedMs);
    // Skips the current subtitle, clears the speech queue and puts the previous subtitle path back.
    void Stop();
    // Back to the first event of both lists.
    void Rewind()
    {
        m_nextSpeech = 0;
        m_nextSubtitle = 0;
    }

    // A script time (seconds, then frames at 30 per second as the first two decimals, 30 or more
    // counting as 29) in milliseconds.
    static unsigned int ScriptTimeToMs(float time);

    // The script's functions.
    void SetSpeechFolder(const char* folder);
    void AddLocalizedText(const char* file);
    void AddSpeechEvent(float time, const char* name);
    void AddSubtitleEvent(float time, int actor, const char* text, float duration);

    const std::string& SpeechFolder() const { return m_speechFolder; }
    const std::vector<SpeechEvent>& SpeechEvents() const { return m_speech; }
    const std::vector<SubtitleEvent>& SubtitleEvents() const { return m_subtitles; }
    size_t NextSpeech() const { return m_nextSpeech; }
    size_t NextSubtitle() const { return m_nextSubtitle; }
    const std::vector<std::string>& LoadedTexts() const { return m_texts; }

    // How speech and subtitles reach the sound manager and the subtitle system (tests put their
    // own). playSpeech: false when the patch does not load.
    struct Hooks {
        bool (*playSpeech)(const char* patch) = nullptr;
        void (*showSubtitle)(int actor, const char* speech, const char* text, float duration) = nullptr;
    };
    static Hooks s_hooks;
    // Plays a speech patch through the sound manager; false when it does not load.
    static bool PlayPatch(const char* patch);

private:
    void UnloadTexts();

    std::string m_previousSubtitlePath;
    bool m_savedSubtitlePath = false;
    std::string m_speechFolder;
    std::vector<SpeechEvent> m_speech;
    std::vector<SubtitleEvent> m_subtitles;
    size_t m_nextSpeech = 0;
    size_t m_nextSubtitle = 0;
    std::vector<std::string> m_texts;
};

// The screen of one movie: the element "MyMovie", optional side panels "leftFrame" and
// "rightFrame", the movie's speech and the movie that follows it.
class MovieScreen : public NewUIScreen {
public:
    // Loads the screen from `file` (section `screenName`) and lays it out over the screen.
    MovieScreen(const char* screenName, const char* file);
    ~MovieScreen() override;

    void Update(unsigned int ms) override;
    void OnActivate(bool activating) override;
    void OnLoad(LuaConfig& config) override;
    void OnPostLoad() override;
    virtual void Init();
    virtual void Uninit() {}
    virtual void SetMovieCallback(void (*callback)());

    void Play(unsigned int nisHandle, const QV2_Point* point);
    void Stop();
    // Pops the movie timer and resets the subtitles: a movie is over.
    static void OnDone();
    static void OnRootClicked(InterfaceElement* element, int x, int y, unsigned int button);

    Movie* GetMovie() const { return m_movie; }
    MovieSpeech* GetSpeech() const { return m_speech.get(); }
    const std::string& GetNextMovie() const { return m_nextMovie; }
    void ClearNextMovie() { m_nextMovie.clear(); }
    MovieTimer* GetTimer() const { return m_timer.get(); }

    // The screen of the timer on the subtitle system's stack (popped by OnDone).
    static MovieScreen* ms_timerOwner;

private:
    Movie* m_movie = nullptr;
    std::unique_ptr<MovieSpeech> m_speech;
    std::string m_nextMovie;
    std::unique_ptr<MovieTimer> m_timer;
    bool m_timerPushed = false;
};

// The gallery of unlocked movies under "data:animatics/".
class PlayMoviesScreen : public NewUIScreen {
public:
    static constexpr const char* kFolder = "data:animatics/";

    explicit PlayMoviesScreen(const char* name);
    ~PlayMoviesScreen() override;
    void OnActivate(bool activating) override;
    void OnPostLoad() override;
    // Lists every movie of the folder that the current profile has unlocked.
    void FillMovieList(const char* folder);

    static void OnPlayMovieClicked(InterfaceElement* element);
    static void OnMovieItemDoubleClicked(InterfaceElement* element, int x, int y, unsigned int button);
    static void OnMovieItemClicked(InterfaceElement* element);
    static void OnMovieDone();

    NewListBox* List() const { return m_listGames; }
    InterfaceElement* PlayButton() const { return m_btnPlayMovie; }

    static PlayMoviesScreen* ms_playMoviesScreen;

    // A movie of a folder as the list shows it: its path (the item's key), title and help tip.
    struct ListedMovie {
        std::string path;
        std::wstring title, tip;
    };
    // The folder's movie files that have a "MovieScreen" table and that the current profile has
    // unlocked, in the order the file search gives them.
    static std::vector<ListedMovie> ListedMovies(const char* folder);

private:
    // Each edition's own: the play button's click handler connected, and a list item of a movie.
    void ConnectPlayButton();
    ListBoxItem* MakeItem(const ListedMovie& movie);

    NewListBox* m_listGames = nullptr;
    InterfaceElement* m_listBoxItemToClone = nullptr;
    InterfaceElement* m_btnPlayMovie = nullptr;
};

}  // namespace UI
