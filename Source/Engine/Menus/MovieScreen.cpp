#include "Source/Engine/Menus/MovieScreen.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Source/Engine/App/PlayerProfile.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/Menus/Animatic.h"
#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/Engine/Universe.h"
#include "Source/FileIO/ByteStream.h"
#include "Source/FileIO/FilePath.h"
#include "Source/Platform/CmdLine.h"
#include "Source/SoundManager/SoundManager.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/Movie.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/Cross/seInterface2/PatchID.h"

namespace UI {

namespace {

constexpr size_t kMovieSpeechFileMax = 350;
constexpr size_t kMovieTitleMax = 256;
constexpr size_t kMovieHelpTipMax = 512;

bool PlayMovieSpeechPatch(const char* name)
{
    PatchID patch;
    if (!patch.Load(name) || !patch.isValid())
        return false;
    if (SoundManager* sound = SoundManager::i())
        sound->SpeechPlayMovieSpeech(patch);
    return true;
}

void ShowMovieSubtitle(int actor, const char* speech, const char* text, float duration)
{
    if (Subtitle* subtitles = Subtitle::instance())
        subtitles->add(actor, speech, text, duration, 6, false);
}

// The localised text of an id (or the text itself), at most `max` characters.
std::wstring MovieLocalised(const std::string& text, size_t max)
{
    std::wstring out(max + 1, L'\0');
    if (!Localizer::ConvertLocIDToLocalized(text.c_str(), out.data(), static_cast<unsigned int>(max)))
        return std::wstring(text.begin(), text.end());
    out.resize(std::wcslen(out.c_str()));
    return out;
}

std::string MovieLower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

MovieSpeech::Hooks MovieSpeech::s_hooks{&PlayMovieSpeechPatch, &ShowMovieSubtitle};

// MovieSpeech ----------------------------------------------------------------------------------------

MovieSpeech::~MovieSpeech() { UnloadTexts(); }

void MovieSpeech::UnloadTexts()
{
    if (!m_texts.empty())
        Localizer::ResUnload(m_texts);
    m_texts.clear();
}

unsigned int MovieSpeech::ScriptTimeToMs(float time)
{
    if (!(time > 0.0f))
        return 0;
    const double seconds = std::floor(static_cast<double>(time));
    double frames = std::round((static_cast<double>(time) - seconds) * 100.0);
    if (frames >= 30.0)
        frames = 29.0;
    const double ms = (seconds + frames / 30.0) * 1000.0;
    if (ms >= 4294967294.0)
        return kEndOfMovie - 1;
    return static_cast<unsigned int>(ms);
}

bool MovieSpeech::Load(const char* file)
{
    if (file == nullptr || file[0] == '\0')
        return false;
    LuaConfig script("MovieSpeech");
    static const struct {
        const char* name;
        int value;
    } kActors[] = {{"Actor_FleetIntel", 0}, {"Actor_FleetCommand", 1}, {"Actor_Dorvek", 2},
                   {"Actor_Warden", 3},     {"Actor_Mirage", 4},       {"Actor_Lumaris", 5},
                   {"Actor_Veskar", 6},     {"Actor_AllShips", 10},    {"Actor_AllShips2", 11},
                   {"Actor_AllShips3", 12}, {"Actor_LocationCard", 15}};
    for (const auto& actor : kActors)
        script.SetNumber(actor.name, actor.value);
    using LuaBinding::Bind;
    std::vector<LuaBinding::Obj> bindings;
    bindings.push_back(Bind(&script, "SetSpeechFolder", "SetSpeechFolder(folder)", this, &MovieSpeech::SetSpeechFolder));
    bindings.push_back(Bind(&script, "AddLocalizedText", "AddLocalizedText(file)", this, &MovieSpeech::AddLocalizedText));
    bindings.push_back(Bind(&script, "AddSpeechEvent", "AddSpeechEvent(time, name)", this, &MovieSpeech::AddSpeechEvent));
    bindings.push_back(Bind(&script, "AddSubtitleEvent", "AddSubtitleEvent(time, actor, text, duration)", this,
                            &MovieSpeech::AddSubtitleEvent));
    const bool loaded = script.LoadFile(file);
    if (!loaded)
        dbWarningfAux(0, "MovieSpeech: the speech script %s did not load; the movie plays without speech", file);
    return loaded;
}

void MovieSpeech::SetSpeechFolder(const char* folder)
{
    std::string path = folder != nullptr ? folder : "";
    if (!path.empty() && path.back() != '/')
        path += '/';
    m_speechFolder = path;
    SoundManager* sound = SoundManager::i();
    if (!m_savedSubtitlePath) {
        const char* previous = sound != nullptr ? sound->GetSubtitlePath() : nullptr;
        m_previousSubtitlePath = previous != nullptr ? previous : "";
        m_savedSubtitlePath = true;
    }
    if (universe != nullptr)
        universe->SoundSetSubtitlePath(path.c_str());
    else if (sound != nullptr)
        sound->SetSubtitlePath(path.c_str());
}

void MovieSpeech::AddLocalizedText(const char* file)
{
    std::string name = file != nullptr ? file : "";
    if (name.empty())
        return;
    bool loaded = Localizer::TxtLoad(name.c_str());
    if (!loaded) {
        const size_t dat = name.find(".dat");
        if (dat != std::string::npos) {
            name.replace(dat, 4, ".ucs");
            loaded = Localizer::UCSLoad(name.c_str());
        }
    }
    if (loaded)
        m_texts.push_back(name);
}

void MovieSpeech::AddSpeechEvent(float time, const char* name)
{
    const unsigned int ms = ScriptTimeToMs(time);
    if (!m_speech.empty() && ms < m_speech.back().ms) {
        dbTracefAux("MovieSpeech: speech event %s at %u ms comes before the previous one; dropped",
                    name != nullptr ? name : "", ms);
        return;
    }
    m_speech.push_back({ms, name != nullptr ? name : ""});
}

void MovieSpeech::AddSubtitleEvent(float time, int actor, const char* text, float duration)
{
    const unsigned int ms = ScriptTimeToMs(time);
    if (!m_subtitles.empty() && ms < m_subtitles.back().ms) {
        dbTracefAux("MovieSpeech: subtitle %s at %u ms comes before the previous one; dropped",
                    text != nullptr ? text : "", ms);
        return;
    }
    m_subtitles.push_back({ms, actor, text != nullptr ? text : "", duration});
}

void MovieSpeech::OnUpdate(unsigned int elapsedMs)
{
    while (m_nextSpeech < m_speech.size() && m_speech[m_nextSpeech].ms <= elapsedMs) {
        const std::string& name = m_speech[m_nextSpeech].name;
        const std::string patch = m_speechFolder + (name.rfind('$', 0) == 0 ? name.substr(1) : name);
        if (s_hooks.playSpeech != nullptr && !s_hooks.playSpeech(patch.c_str()))
            dbTracefAux("MovieSpeech: no speech %s", patch.c_str());
        ++m_nextSpeech;
    }
    if (elapsedMs != kEndOfMovie) {
        while (m_nextSubtitle < m_subtitles.size() && m_subtitles[m_nextSubtitle].ms <= elapsedMs) {
            const SubtitleEvent& card = m_subtitles[m_nextSubtitle];
            const bool localised = card.text.rfind('$', 0) == 0;
            const std::string speech = localised ? card.text.substr(1) : std::string();
            if (s_hooks.showSubtitle != nullptr)
                s_hooks.showSubtitle(card.actor, localised ? speech.c_str() : nullptr, card.text.c_str(), card.duration);
            ++m_nextSubtitle;
        }
    }
    if (!MainUI::isCreated()) {
        if (elapsedMs == kEndOfMovie)
            Subtitle::reset();
        else if (Subtitle* subtitles = Subtitle::instance())
            subtitles->update();
    }
}

void MovieSpeech::Stop()
{
    if (Subtitle* subtitles = Subtitle::instance())
        subtitles->skip();
    SoundManager* sound = SoundManager::i();
    if (sound != nullptr)
        sound->SpeechClear();
    if (m_savedSubtitlePath) {
        if (universe != nullptr)
            universe->SoundSetSubtitlePath(m_previousSubtitlePath.c_str());
        else if (sound != nullptr)
            sound->SetSubtitlePath(m_previousSubtitlePath.c_str());
        m_previousSubtitlePath.clear();
        m_savedSubtitlePath = false;
    }
}

// MovieScreen ----------------------------------------------------------------------------------------

MovieScreen* MovieScreen::ms_timerOwner = nullptr;

MovieScreen::MovieScreen(const char* screenName, const char* file) : NewUIScreen(screenName)
{
    if (!Load(file, screenName, true))
        dbWarningfAux(0, "MovieScreen: the movie screen %s did not load", file != nullptr ? file : "");
    DoLayout(NewUIScreenManager::GetSectorRect(0), true);
    Init();
    if (InterfaceElement* root = Root())
        root->MouseSignalOf(MS_Clicked).Connect(&OnRootClicked);
}

MovieScreen::~MovieScreen()
{
    if (ms_timerOwner == this) {
        if (Subtitle* subtitles = Subtitle::instance())
            subtitles->TimerPop();
        ms_timerOwner = nullptr;
    }
    if (m_speech != nullptr)
        m_speech->Stop();
}

void MovieScreen::Init()
{
    m_movie = dynamic_cast<Movie*>(FindNamedElement("MyMovie"));
    if (m_movie != nullptr)
        if (NewUIScreenManager* screens = NewUIScreenManager::i())
            screens->SetFocusElement(m_movie);
}

void MovieScreen::SetMovieCallback(void (*callback)())
{
    if (m_movie != nullptr)
        m_movie->SetCallback(callback);
}

void MovieScreen::OnLoad(LuaConfig& config)
{
    std::string speech;
    if (config.GetString("speechFilename", speech)) {
        if (speech.size() > kMovieSpeechFileMax)
            speech.resize(kMovieSpeechFileMax);
        m_speech = std::make_unique<MovieSpeech>();
        if (!m_speech->Load(speech.c_str()))
            m_speech.reset();
    }
    m_nextMovie.clear();
    if (universe != nullptr)
        config.GetString("nextMovie", m_nextMovie);
}

void MovieScreen::OnPostLoad()
{
    if (MovieLower(GetFileName()).find("/logo.lua") != std::string::npos)
        m_nextMovie = "data:animatics/CorvaskIntro.lua";
    m_movie = dynamic_cast<Movie*>(FindNamedElement("MyMovie"));
    if (m_movie != nullptr) {
        m_movie->MouseSignalOf(MS_Clicked).Connect(&OnRootClicked);
        const Rect_i movie = m_movie->CalcRectPixels();
        const Rect_i sector = NewUIScreenManager::GetSectorRect(0);
        if (InterfaceElement* left = FindNamedElement("leftFrame")) {
            left->SetPosPixels(Vector_2i{0, left->CalcPosPixels().y});
            left->SetSizePixels(Vector_2i{movie.x, left->CalcSizePixels().y});
        }
        if (InterfaceElement* right = FindNamedElement("rightFrame")) {
            const int from = movie.x + movie.width;
            right->SetPosPixels(Vector_2i{from, right->CalcPosPixels().y});
            right->SetSizePixels(Vector_2i{sector.x + sector.width - from, right->CalcSizePixels().y});
        }
    }
    m_timer = std::make_unique<MovieTimer>();
}

void MovieScreen::OnActivate(bool activating)
{
    if (!activating)
        return;
    if (m_movie == nullptr) {
        dbTracefAux("MovieScreen %s: no movie element \"MyMovie\" bound", GetName().c_str());
        return;
    }
    if (NewUIScreenManager* screens = NewUIScreenManager::i())
        screens->SetFocusElement(m_movie);
}

void MovieScreen::OnRootClicked(InterfaceElement* element, int, int, unsigned int)
{
    auto* screen = element != nullptr ? dynamic_cast<MovieScreen*>(element->GetScreen()) : nullptr;
    if (screen != nullptr && screen->m_movie != nullptr)
        if (NewUIScreenManager* screens = NewUIScreenManager::i())
            screens->SetFocusElement(screen->m_movie);
}

void MovieScreen::Play(unsigned int nisHandle, const QV2_Point* point)
{
    if (m_speech != nullptr)
        m_speech->Rewind();
    if (m_timer == nullptr)
        m_timer = std::make_unique<MovieTimer>();
    m_timer->m_deltaMs = 0;
    m_timer->m_lastElapsedMs = 0;
    if (Subtitle* subtitles = Subtitle::instance()) {
        if (ms_timerOwner != nullptr && ms_timerOwner != this)
            OnDone();
        if (ms_timerOwner == nullptr) {
            subtitles->TimerPush(m_timer.get());
            ms_timerOwner = this;
        }
    }
    // Last: a movie that cannot play ends inside Play and its callback may unload this screen.
    if (m_movie != nullptr)
        m_movie->Play(nisHandle, point);
}

void MovieScreen::Stop()
{
    if (m_movie != nullptr)
        m_movie->Stop();
    if (m_speech != nullptr)
        m_speech->Stop();
}

void MovieScreen::OnDone()
{
    if (ms_timerOwner != nullptr) {
        if (Subtitle* subtitles = Subtitle::instance())
            subtitles->TimerPop();
        if (ms_timerOwner->m_speech != nullptr)
            ms_timerOwner->m_speech->Stop();
        ms_timerOwner = nullptr;
    }
    Subtitle::reset();
}

void MovieScreen::Update(unsigned int ms)
{
    NewUIScreen::Update(ms);
    if (m_movie == nullptr)
        return;
    const unsigned int elapsed = m_movie->GetElapsedTime();
    if (m_speech != nullptr)
        m_speech->OnUpdate(elapsed);
    if (m_timer != nullptr) {
        m_timer->m_deltaMs = elapsed - m_timer->m_lastElapsedMs;
        m_timer->m_lastElapsedMs = elapsed;
    }
    const int alpha = std::clamp(static_cast<int>(m_movie->m_currentFade * 255.0f), 0, 255);
    for (const char* name : {"leftFrame", "rightFrame"})
        if (InterfaceElement* frame = FindNamedElement(name))
            frame->m_backgroundColor.a = static_cast<uint8_t>(alpha);
}

// PlayMoviesScreen -----------------------------------------------------------------------------------

PlayMoviesScreen* PlayMoviesScreen::ms_playMoviesScreen = nullptr;

PlayMoviesScreen::PlayMoviesScreen(const char* name) : NewUIScreen(name) { ms_playMoviesScreen = this; }

PlayMoviesScreen::~PlayMoviesScreen()
{
    if (ms_playMoviesScreen == this)
        ms_playMoviesScreen = nullptr;
}

void PlayMoviesScreen::OnPostLoad()
{
    m_listGames = dynamic_cast<NewListBox*>(FindNamedElement("m_listGames"));
    m_listBoxItemToClone = FindNamedElement("m_listBoxItemToClone");
    if (m_listBoxItemToClone != nullptr)
        m_listBoxItemToClone->SetVisible(false);
    m_btnPlayMovie = FindNamedElement("m_btnPlayMovie");
    if (auto* button = dynamic_cast<NewButton*>(m_btnPlayMovie))
        if (!button->m_clickSignal.Contains(&OnPlayMovieClicked))
            button->m_clickSignal.Connect(&OnPlayMovieClicked);
}

void PlayMoviesScreen::OnActivate(bool activating)
{
    if (activating)
        FillMovieList(kFolder);
}

void PlayMoviesScreen::FillMovieList(const char* folder)
{
    if (m_listGames == nullptr)
        return;
    m_listGames->EmptyListBox();
    const std::string base = folder != nullptr ? folder : "";
    std::vector<std::string> files;
    char name[kStreamNameMax + 1] = {};
    FilePath::FindState state;
    for (bool found = FilePath::FindFirst((base + "*.lua").c_str(), name, &state); found;
         found = FilePath::FindNext(name, &state))
        files.emplace_back(name);
    PlayerProfileMan* profiles = PlayerProfileMan::Instance();
    PlayerProfile* profile = profiles != nullptr ? profiles->GetCurrentProfile() : nullptr;
    int listed = 0;
    for (const std::string& file : files) {
        const std::string path = base + file;
        LuaConfig config("PlayMovies");
        if (!config.LoadFile(path.c_str()) || config.GetType("MovieScreen") != LuaConfig::LT_Table)
            continue;
        config.PushTable("MovieScreen");
        std::string display, help;
        const bool hasDisplay = config.GetString("displayName", display);
        const bool hasHelp = config.GetString("helpTip", help);
        config.PopTable();
        const bool intro = MovieLower(file) == "corvaskintro.lua";
        std::wstring title = hasDisplay ? MovieLocalised(display, kMovieTitleMax) : std::wstring(file.begin(), file.end());
        if (!hasDisplay && intro)
            title = L"CORVASK INTRO";
        std::wstring tip = hasHelp ? MovieLocalised(help, kMovieHelpTipMax) : std::wstring();
        if (!hasHelp && intro)
            tip = L"INTRO MOVIE & LOGO";
        if (profile == nullptr || !profile->IsAnimaticUnlocked(path.c_str()))
            continue;
        ListBoxItem* item = m_listBoxItemToClone != nullptr ? dynamic_cast<ListBoxItem*>(m_listBoxItemToClone->clone())
                                                            : nullptr;
        if (item == nullptr)
            item = new TextListBoxItem(path.c_str(), title.c_str());
        item->SetName(path.c_str());
        item->m_customDataString = path;
        MenuSupport::SetElementText(item, title.c_str());
        if (!tip.empty())
            item->SetHelpTip(tip.c_str());
        item->MouseSignalOf(MS_DoubleClicked).Connect(&OnMovieItemDoubleClicked);
        item->m_clickSignal.Connect(&OnMovieItemClicked);
        item->SetVisible(true);
        item->SetEnabled(true);
        m_listGames->InsertListBoxItem(item, false);
        ++listed;
    }
    if (m_btnPlayMovie != nullptr)
        m_btnPlayMovie->SetEnabled(listed > 0);
    if (listed > 0)
        m_listGames->SelectItem(0);
}

void PlayMoviesScreen::OnPlayMovieClicked(InterfaceElement*)
{
    if (CmdLine::Exist("noMovies"))
        dbWarningfAux(0, "You are running with noMovies specified in the command line.  To play movies, this "
                         "command line flag must not be set");
    PlayMoviesScreen* screen = ms_playMoviesScreen;
    if (screen == nullptr || screen->m_listGames == nullptr)
        return;
    const int selected = screen->m_listGames->GetSelectedIndex();
    ListBoxItem* item = selected >= 0 ? screen->m_listGames->GetListBoxItem(selected) : nullptr;
    if (item == nullptr)
        return;
    const std::string path = item->m_customDataString;
    Animatic::SetOnDoneCB(&OnMovieDone);
    Animatic::StartAnimatic(path.c_str(), Animatic::kNoCinematic, nullptr, false, false, true);
}

void PlayMoviesScreen::OnMovieItemDoubleClicked(InterfaceElement* element, int, int, unsigned int)
{
    OnPlayMovieClicked(element);
}

void PlayMoviesScreen::OnMovieItemClicked(InterfaceElement*) {}

void PlayMoviesScreen::OnMovieDone()
{
    if (SoundManager* sound = SoundManager::i())
        sound->MusicStartFE();
}

}  // namespace UI
