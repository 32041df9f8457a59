// Both editions' members of the movie list: the one screen, its elements found and its list filled, the movies of a folder it lists (those
// with a "MovieScreen" table the current profile has unlocked), its activation listing the animatics'
// folder, playing the chosen movie (its path is the item's name) and the front-end music after it.
#include "Source/Engine/Menus/MovieScreen.h"

#include <string>

#include "Source/Engine/App/PlayerProfile.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/Menus/Animatic.h"
#include "Source/Engine/Menus/MovieScreen_text.h"
#include "Source/FileIO/ByteStream.h"
#include "Source/FileIO/FilePath.h"
#include "Source/Platform/CmdLine.h"
#include "Source/SoundManager/SoundManager.h"
#include "Source/UserInterface/ListBox.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

namespace {

// Size limits handed to MovieLocalised, the first for titles and the second for help tips.
constexpr size_t kMovieTitleMax = 256;
constexpr size_t kMovieHelpTipMax = 512;

}  // namespace

PlayMoviesScreen* PlayMoviesScreen::ms_playMoviesScreen = nullptr;

// OnPlayMovieClicked is static and is given no screen, so it reaches the list through this
// pointer. The screen constructed last holds it.
PlayMoviesScreen::PlayMoviesScreen(const char* name) : NewUIScreen(name) { ms_playMoviesScreen = this; }

PlayMoviesScreen::~PlayMoviesScreen()
{
    // The pointer is cleared only when it still names this screen, so destroying an older screen
    // leaves a newer one reachable.
    if (ms_playMoviesScreen == this)
        ms_playMoviesScreen = nullptr;
}

// Collects the file names first and then opens each file as a config. The folder is joined to the
// names as it stands, so it must end in its own separator; null searches with the bare pattern.
std::vector<PlayMoviesScreen::ListedMovie> PlayMoviesScreen::ListedMovies(const char* folder)
{
    const std::string base = folder != nullptr ? folder : "";
    std::vector<std::string> files;
    char name[kStreamNameMax + 1] = {};
    FilePath::FindState state;
    for (bool found = FilePath::FindFirst((base + "*.lua").c_str(), name, &state); found;
         found = FilePath::FindNext(name, &state))
        files.emplace_back(name);
    PlayerProfileMan* profiles = PlayerProfileMan::Instance();
    PlayerProfile* profile = profiles != nullptr ? profiles->GetCurrentProfile() : nullptr;
    std::vector<ListedMovie> movies;
    for (const std::string& file : files) {
        const std::string path = base + file;
        LuaConfig config("PlayMovies");
        if (!config.LoadFile(path.c_str()) || config.GetType("MovieScreen") != LuaConfig::LT_Table)
            continue;
        // GetString reads inside the pushed table, so the push must be matched by the pop. Both
        // texts are held in local strings and outlive it.
        config.PushTable("MovieScreen");
        std::string display, help;
        const bool hasDisplay = config.GetString("displayName", display);
        const bool hasHelp = config.GetString("helpTip", help);
        config.PopTable();
        const bool intro = MovieLower(file) == "corvaskintro.lua";
        // Without a displayName the title is the file name widened character by character,
        // extension included: "duel.lua" is listed as "duel.lua". The intro has fixed wording for
        // whichever of the two keys its table lacks.
        std::wstring title = hasDisplay ? MovieLocalised(display, kMovieTitleMax) : std::wstring(file.begin(), file.end());
        if (!hasDisplay && intro)
            title = L"CORVASK INTRO";
        std::wstring tip = hasHelp ? MovieLocalised(help, kMovieHelpTipMax) : std::wstring();
        if (!hasHelp && intro)
            tip = L"INTRO MOVIE & LOGO";
        // The unlock is looked up by folder plus file name, the same string that is later played.
        // With no current profile the list stays empty.
        if (profile == nullptr || !profile->IsAnimaticUnlocked(path.c_str()))
            continue;
        movies.push_back({path, title, tip});
    }
    return movies;
}

void PlayMoviesScreen::OnPostLoad()
{
    m_listGames = dynamic_cast<NewListBox*>(FindNamedElement("m_listGames"));
    m_listBoxItemToClone = FindNamedElement("m_listBoxItemToClone");
    // The template is only there to be cloned, so it must not show up as an entry itself.
    if (m_listBoxItemToClone != nullptr)
        m_listBoxItemToClone->SetVisible(false);
    m_btnPlayMovie = FindNamedElement("m_btnPlayMovie");
    ConnectPlayButton();
}

void PlayMoviesScreen::FillMovieList(const char* folder)
{
    if (m_listGames == nullptr)
        return;
    // The list is rebuilt from nothing, so activating the screen again does not double its
    // entries.
    m_listGames->EmptyListBox();
    int listed = 0;
    for (const ListedMovie& movie : ListedMovies(folder)) {
        ListBoxItem* item = MakeItem(movie);
        // MakeItem may clone the hidden template, so the new item is shown and enabled explicitly.
        item->SetVisible(true);
        item->SetEnabled(true);
        m_listGames->InsertListBoxItem(item, false);
        ++listed;
    }
    // An empty list disables the play button. Otherwise the first movie is selected, so the button
    // has something to play at once.
    if (m_btnPlayMovie != nullptr)
        m_btnPlayMovie->SetEnabled(listed > 0);
    if (listed > 0)
        m_listGames->SelectItem(0);
}

void PlayMoviesScreen::OnActivate(bool activating)
{
    if (activating)
        FillMovieList(kFolder);
}

void PlayMoviesScreen::OnPlayMovieClicked(InterfaceElement*)
{
    // The flag only logs a warning here; the function still goes on to start the movie.
    if (CmdLine::Exist("noMovies"))
        dbWarningfAux(0, "You are running with noMovies specified in the command line.  To play movies, this "
                         "command line flag must not be set");
    PlayMoviesScreen* screen = ms_playMoviesScreen;
    if (screen == nullptr || screen->m_listGames == nullptr)
        return;
    const int selected = screen->m_listGames->GetSelectedIndex();
    // A negative index means that nothing is selected, and then nothing is played.
    ListBoxItem* item = selected >= 0 ? screen->m_listGames->GetListBoxItem(selected) : nullptr;
    if (item == nullptr)
        return;
    const std::string path = item->GetName();
    // The callback is set before the start, so it is in place however soon the movie ends.
    Animatic::SetOnDoneCB(&OnMovieDone);
    Animatic::StartAnimatic(path.c_str(), Animatic::kNoCinematic, nullptr, false, false, true);
}

// The play handler ignores its argument and plays the list's selected item, not the element passed
// in here.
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
