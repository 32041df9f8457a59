/*
 * Sets up a movie screen from its file and keeps the input focus on its movie element. The
 * constructor loads and lays out the screen, then Init looks up the movie and focuses it;
 * activation and clicks focus it again. The post-load step fits the side panels around the movie
 * and makes the timer that Play later hands to the subtitle system. The movie pointer is shared by
 * all of these and is null when the screen has no such element, so each use tests it first.
 */
#include "Source/Engine/Menus/MovieScreen.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Source/Engine/App/PlayerProfile.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/Menus/Animatic.h"
#include "Source/Engine/Menus/MovieScreen_text.h"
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

// Without a subtitle system the line is dropped.
void ShowMovieSubtitle(int actor, const char* speech, const char* text, float duration)
{
    if (Subtitle* subtitles = Subtitle::instance())
        subtitles->add(actor, speech, text, duration, 6, false);
}

}  // namespace

// The order follows the Hooks struct: speech first, then subtitles.
MovieSpeech::Hooks MovieSpeech::s_hooks{&MovieSpeech::PlayPatch, &ShowMovieSubtitle};

// MovieScreen ----------------------------------------------------------------------------------------

MovieScreen::MovieScreen(const char* screenName, const char* file) : NewUIScreen(screenName)
{
    // A failed load only gives a warning and construction goes on, so the root and the movie may
    // be missing afterwards.
    if (!Load(file, screenName, true))
        dbWarningfAux(0, "MovieScreen: the movie screen %s did not load", file != nullptr ? file : "");
    DoLayout(NewUIScreenManager::GetSectorRect(0), true);
    Init();
    if (InterfaceElement* root = Root())
        root->MouseSignalOf(MS_Clicked).Connect(&OnRootClicked);
}

// Called from the constructor, where a virtual call does not reach a derived class: an override
// there has to be called separately.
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
        // The panels fill the gaps beside the movie and keep their own height and vertical place.
        // With a movie at x 240, 1440 wide, in a sector 1920 wide from 0, the left panel covers 0
        // to 240 and the right one starts at 1680, 240 wide.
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

// Finds the screen through the clicked element, so one static handler serves both the root and the
// movie. Clicks on elements of other screens do nothing.
void MovieScreen::OnRootClicked(InterfaceElement* element, int, int, unsigned int)
{
    auto* screen = element != nullptr ? dynamic_cast<MovieScreen*>(element->GetScreen()) : nullptr;
    if (screen != nullptr && screen->m_movie != nullptr)
        if (NewUIScreenManager* screens = NewUIScreenManager::i())
            screens->SetFocusElement(screen->m_movie);
}

}  // namespace UI
