// This edition's members of the movie screens: the screen made from its file with the movie's
// focus, the logo's following intro and the letterbox frames beside the movie, and the movie list
// of the animatics the current profile has unlocked. The movie element reaches the sound manager
// and the cinematics through its hooks, which the first movie screen installs.
#include "Source/Engine/Menus/MovieScreen.h"

#include <algorithm>

#include "Source/Engine/App/PlayerProfile.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/Menus/MovieScreen_text.h"
#include "Source/Engine/NIS/NISManager.h"
#include "Source/FileIO/ByteStream.h"
#include "Source/FileIO/FilePath.h"
#include "Source/SoundManager/SoundManager.h"
#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/Movie.h"
#include "Source/UserInterface/Movie_sound.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

namespace {


void ShowMovieSubtitle(int actor, const char* speech, const char* text, float duration)
{
    if (Subtitle* subtitles = Subtitle::instance())
        subtitles->add(actor, speech, text, duration, Subtitle::Region_Movie);
}

// The movie element's ways to the sound manager and the cinematics, where none is set yet (a
// test's own stay).
void InstallMovieHooks()
{
    Movie::Hooks& hooks = Movie::s_hooks;
    if (hooks.playTrack == nullptr) {
        hooks.playTrack = &MovieSound::SoundPlayTrack;
        hooks.stopTrack = &MovieSound::SoundStopTrack;
        hooks.trackPosition = &MovieSound::SoundTrackPosition;
        hooks.enableAmbientSound = &MovieSound::SoundEnableAmbient;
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

}  // namespace

MovieSpeech::Hooks MovieSpeech::s_hooks{&MovieSpeech::PlayPatch, &ShowMovieSubtitle};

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
    if (MovieLower(GetFileName()).find("/logo.lua") != std::string::npos)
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

}  // namespace UI
