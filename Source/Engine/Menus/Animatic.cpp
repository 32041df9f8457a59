#include "Source/Engine/Menus/Animatic.h"

#include "Source/Engine/MainUI.h"
#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/Engine/Menus/MovieScreen.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/StandIn.h"
#include "Source/Platform/CmdLine.h"
#include "Source/SoundManager/SoundManager.h"
#include "Source/UserInterface/Movie.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace UI {

namespace {

// The screen of a movie file, added over the others, with Done as its end callback.
MovieScreen* OpenAnimaticScreen(const std::string& file)
{
    dbTracefAux("Animatic: playing %s", file.c_str());
    auto* screen = new MovieScreen(Animatic::ScreenName, file.c_str());
    NewUIScreenManager* screens = NewUIScreenManager::i();
    screens->LoadScreen(screen);
    screens->ActivateScreen(screen, ST_Add);
    screen->SetMovieCallback(&Animatic::Done);
    return screen;
}

// A chain of movie screens that each end at once stops after this many (a file naming itself as
// its next movie would otherwise never end).
constexpr int kMaxImmediateChain = 8;

// Plays the screen's movie; a screen without one (a missing or broken file) is over at once.
void PlayAnimaticOrEnd(MovieScreen* screen, unsigned int nisHandle, const QV2_Point* point)
{
    // A movie that cannot play ends inside Play, and its end opens the next screen from there.
    static int s_depth = 0;
    if (++s_depth >= kMaxImmediateChain)
        screen->ClearNextMovie();
    if (screen->GetMovie() == nullptr) {
        dbWarningfAux(0, "Animatic: the movie screen %s has no movie \"MyMovie\"; it ends at once",
                      screen->GetFileName().c_str());
        Animatic::Done();
    } else {
        screen->Play(nisHandle, point);
        // A movie file that cannot be found plays nothing and would never end.
        if (Animatic::RunningScreen() == screen && screen->GetMovie()->m_video == nullptr) {
            dbWarningfAux(0, "Animatic: the movie of %s does not play; it ends at once", screen->GetFileName().c_str());
            Animatic::Done();
        }
    }
    --s_depth;
}

}  // namespace

// Reports its calls so that the front end's suites can follow the start-up movie.
// stand-in: none
bool Animatic::StartAnimatic(const char* file, unsigned int nisHandle, const QV2_Point* point, bool pause,
                             bool disableInput, bool restoreInterface)
{
    StandIn::record("UI::Animatic::StartAnimatic", nisHandle);
    if (CmdLine::Exist("noMovies")) {
        DoneCallback done = m_onDoneCB;
        m_onDoneCB = nullptr;
        if (done != nullptr)
            done();
        if (nisHandle != kNoCinematic && s_hooks.playCinematic != nullptr)
            s_hooks.playCinematic(nisHandle, point);
        return true;
    }
    m_nisHandle = nisHandle;
    m_restoreInterface = restoreInterface;
    MenuSupport::DisableQV2Interface();
    if (m_pMovieScreen != nullptr)
        Done();
    NewUIScreenManager* screens = NewUIScreenManager::i();
    if (screens == nullptr) {
        dbWarningfAux(0, "Animatic: no screens to play %s on", file != nullptr ? file : "");
        return true;
    }
    m_filename = file != nullptr ? file : "";
    m_pMovieScreen = OpenAnimaticScreen(m_filename);
    m_bpaused = pause;
    m_bdisabledInput = disableInput;
    if (universe != nullptr) {
        if (pause)
            universe->pauseUniverse(true);
        if (disableInput && MainUI::isCreated())
            MainUI::i()->enableMainUI(false);
    }
    HideCursor();
    if (SoundManager* sound = SoundManager::i()) {
        sound->StopAll(0.5f);
        sound->EnableSpeech(true);
    }
    PlayAnimaticOrEnd(m_pMovieScreen, nisHandle, point);
    return true;
}

void Animatic::Done()
{
    if (CmdLine::Exist("noMovies"))
        return;
    MovieScreen* finishing = m_pMovieScreen;
    const std::string next = finishing != nullptr ? finishing->GetNextMovie() : std::string();
    const bool cinematicFollows = m_nisHandle != kNoCinematic;
    if (!cinematicFollows && next.empty() && m_restoreInterface)
        MenuSupport::EnableQV2Interface();
    MovieScreen::OnDone();
    m_pMovieScreen = nullptr;
    NewUIScreenManager* screens = NewUIScreenManager::i();
    if (finishing != nullptr && screens != nullptr) {
        // Its element calls this from its own update: the screen goes at the next flush.
        finishing->SetMovieCallback(nullptr);
        screens->DeactivateScreen(finishing);
        screens->UnloadScreen(finishing);
    }
    if (!next.empty() && screens != nullptr) {
        m_filename = next;
        m_pMovieScreen = OpenAnimaticScreen(next);
        PlayAnimaticOrEnd(m_pMovieScreen, kNoCinematic, nullptr);
        return;
    }
    if (universe != nullptr) {
        if (m_bdisabledInput && !cinematicFollows && MainUI::isCreated())
            MainUI::i()->enableMainUI(true);
        if (m_bpaused)
            universe->pauseUniverse(false);
    }
    ShowCursor(cinematicFollows);
    m_bpaused = false;
    m_bdisabledInput = false;
    dbTracefAux("Animatic: %s over", m_filename.c_str());
    m_filename.clear();
    DoneCallback done = m_onDoneCB;
    m_onDoneCB = nullptr;
    if (done != nullptr)
        done();
}

bool Animatic::IsRenderingExclusively()
{
    if (m_filename.empty() || m_pMovieScreen == nullptr)
        return false;
    const Movie* movie = m_pMovieScreen->GetMovie();
    return movie != nullptr && movie->m_currentFade == 1.0f;
}

}  // namespace UI
