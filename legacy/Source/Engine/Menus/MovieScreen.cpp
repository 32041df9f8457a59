// This edition's members of the movie screens: the screen made from its file with the movie's
// focus, the logo's following intro and the letterbox frames beside the movie, and the movie list
// of the animatics the current profile has unlocked. The movie element reaches the sound manager
// and the cinematics through its hooks, which the first movie screen installs.
#include "Source/Engine/Menus/MovieScreen.h"

#include <algorithm>
#include <cstring>

#include "Source/Engine/App/PlayerProfile.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/Menus/Animatic.h"
#include "Source/Engine/NIS/NISManager.h"
#include "Source/FileIO/ByteStream.h"
#include "Source/FileIO/FilePath.h"
#include "Source/Platform/CmdLine.h"
#include "Source/SoundManager/SoundManager.h"
#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/Movie.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/Cross/seInterface2/PatchID.h"

namespace UI {

namespace {

constexpr size_t kMovieListTitleMax = 256;
constexpr size_t kMovieListHelpTipMax = 512;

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
        subtitles->add(actor, speech, text, duration, Subtitle::Region_Movie);
}

bool MoviePlayTrack(const char* file, long* handle)
{
    PatchID patch;
    patch.Load(file);
    if (!patch.isValid())
        return false;
    SoundManager* sound = SoundManager::i();
    *handle = sound != nullptr ? sound->MusicPlayMovieTrack(patch) : -1;
    return true;
}

void MovieStopTrack(long handle, float fade)
{
    if (SoundManager* sound = SoundManager::i())
        sound->StopPatch(handle, fade);
}

// No track has no position: negative, as the sound manager answers for an invalid handle.
float MovieTrackPosition(long handle)
{
    SoundManager* sound = SoundManager::i();
    return handle != -1 && sound != nullptr ? sound->ChannelGetPosition(handle) : -0.001f;
}

void MovieEnableAmbient(bool on)
{
    if (SoundManager* sound = SoundManager::i())
        sound->EnableAmbientSound(on);
}

// The movie element's ways to the sound manager and the cinematics, where none is set yet (a
// test's own stay).
void InstallMovieHooks()
{
    Movie::Hooks& hooks = Movie::s_hooks;
    if (hooks.playTrack == nullptr) {
        hooks.playTrack = &MoviePlayTrack;
        hooks.stopTrack = &MovieStopTrack;
        hooks.trackPosition = &MovieTrackPosition;
        hooks.enableAmbientSound = &MovieEnableAmbient;
    }
    if (hooks.playCinematic == nullptr) {
        hooks.cinematicPlaying = [](unsigned id) {
            NISManager* manager = NISManager::i();
            return manager != nullptr && manager->isPlaying(id);
        };
        hooks.playCinematic = [](unsigned id, const QV2_Point* point, bool, bool) {
            if (NISManager* manager = NISManager::i())
                manager->play(id, point != nullptr);
        };
    }
}

// The localised text of an id (or the text itself), at most `max` characters.
std::wstring MovieListLocalised(const std::string& text, size_t max)
{
    std::wstring out(max + 1, L'\0');
    if (!Localizer::ConvertLocIDToLocalized(text.c_str(), out.data(), static_cast<uint32_t>(max)))
        return std::wstring(text.begin(), text.end());
    out.resize(std::wcslen(out.c_str()));
    return out;
}

std::string MovieListLower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

MovieSpeech::Hooks MovieSpeech::s_hooks{&PlayMovieSpeechPatch, &ShowMovieSubtitle};

// MovieScreen ----------------------------------------------------------------------------------------

MovieScreen::MovieScreen(const char* screenName, const char* file) : NewUIScreen(screenName)
{
    if (!Load(file, screenName, true))
        dbWarningfAux(0, "MovieScreen: the movie screen %s did not load", file != nullptr ? file : "");
    Init();
    if (InterfaceElement* root = Root())
        root->m_mouseClickedCallbacks.push_back(&OnRootClicked);
}

void MovieScreen::Init()
{
    InstallMovieHooks();
    m_movie = dynamic_cast<Movie*>(FindNamedElement("MyMovie"));
    if (m_movie != nullptr)
        NewUIScreenManager::SetFocus(m_movie);
}

void MovieScreen::OnPostLoad()
{
    if (MovieListLower(GetFileName()).find("/logo.lua") != std::string::npos)
        m_nextMovie = "data:animatics/CorvaskIntro.lua";
    auto* movie = dynamic_cast<Movie*>(FindNamedElement("MyMovie"));
    if (movie != nullptr) {
        movie->m_mouseClickedCallbacks.push_back(&OnRootClicked);
        // The frames beside the movie cover the rest of the 800-unit-wide interface.
        const Rect_i placed = movie->GetDimensions();
        if (InterfaceElement* left = FindNamedElement("leftFrame")) {
            left->Resize(placed.x, left->GetDimensions().height);
            left->Move(0, 0);
        }
        if (InterfaceElement* right = FindNamedElement("rightFrame")) {
            const int edge = placed.x + placed.width;
            right->Resize(800 - edge, right->GetDimensions().height);
            right->Move(edge, right->GetDimensions().y);
        }
    }
    m_timer = std::make_unique<MovieTimer>();
}

void MovieScreen::OnActivate(bool activating)
{
    if (!activating)
        return;
    if (m_movie == nullptr) {
        dbWarningfAux(0, "MovieScreen %s: the movie is not initialised (no movie element \"MyMovie\")",
                      GetName().c_str());
        return;
    }
    NewUIScreenManager::SetFocus(m_movie);
}

void MovieScreen::OnRootClicked(InterfaceElement* element, int, int, unsigned int)
{
    auto* screen = element != nullptr ? dynamic_cast<MovieScreen*>(element->GetScreen()) : nullptr;
    if (screen != nullptr && screen->m_movie != nullptr)
        NewUIScreenManager::SetFocus(screen->m_movie);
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
    if (auto* button = dynamic_cast<NewButton*>(m_btnPlayMovie)) {
        std::vector<NewButton::ClickedCallback>& handlers = button->m_buttonClickedCallbacks;
        if (std::find(handlers.begin(), handlers.end(), &OnPlayMovieClicked) == handlers.end())
            handlers.push_back(&OnPlayMovieClicked);
    }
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
        const bool intro = MovieListLower(file) == "corvaskintro.lua";
        std::wstring title =
            hasDisplay ? MovieListLocalised(display, kMovieListTitleMax) : std::wstring(file.begin(), file.end());
        if (!hasDisplay && intro)
            title = L"CORVASK INTRO";
        std::wstring tip = hasHelp ? MovieListLocalised(help, kMovieListHelpTipMax) : std::wstring();
        if (!hasHelp && intro)
            tip = L"INTRO MOVIE & LOGO";
        if (profile == nullptr || !profile->IsAnimaticUnlocked(path.c_str()))
            continue;
        // The item's name is its key: the animatic's path.
        auto* item = m_listBoxItemToClone != nullptr ? dynamic_cast<TextListBoxItem*>(m_listBoxItemToClone->clone())
                                                     : nullptr;
        if (item == nullptr)
            item = new TextListBoxItem(path.c_str(), title.c_str());
        item->SetName(path.c_str());
        item->SetText(title.c_str(), false);
        if (!tip.empty())
            item->SetHelpTip(tip.c_str());
        item->m_mouseDoubleClickedCallbacks.push_back(&OnMovieItemDoubleClicked);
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
    const std::string path = item->GetName();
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
