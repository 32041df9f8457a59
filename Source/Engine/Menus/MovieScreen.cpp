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

// MovieScreen ----------------------------------------------------------------------------------------

MovieScreen::MovieScreen(const char* screenName, const char* file) : NewUIScreen(screenName)
{
    if (!Load(file, screenName, true))
        dbWarningfAux(0, "MovieScreen: the movie screen %s did not load", file != nullptr ? file : "");
    DoLayout(NewUIScreenManager::GetSectorRect(0), true);
    Init();
    if (InterfaceElement* root = Root())
        root->MouseSignalOf(MS_Clicked).Connect(&OnRootClicked);
}

void MovieScreen::Init()
{
    m_movie = dynamic_cast<Movie*>(FindNamedElement("MyMovie"));
    if (m_movie != nullptr)
        if (NewUIScreenManager* screens = NewUIScreenManager::i())
            screens->SetFocusElement(m_movie);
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
