// The members of a movie screen while its movie runs: its description's speech and next movie,
// its movie callback, its end (the subtitle timer popped, the speech stopped) and its update (the
// speech and timer following the movie, the side panels its opacity), and its playing (the speech
// rewound and the subtitles following the movie's timer).
#include "Source/Engine/Menus/MovieScreen.h"

#include <algorithm>

#include "Source/Engine/Subtitle.h"
#include "Source/Engine/Universe.h"
#include "Source/UserInterface/Movie.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

namespace {

constexpr size_t kMovieSpeechFileMax = 350;

}  // namespace

MovieScreen* MovieScreen::ms_timerOwner = nullptr;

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

}  // namespace UI
