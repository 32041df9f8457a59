// Both editions' members of the movie element: the movie clock, the constructors and the
// destructor, the video, texture and track released, the cinematic started, the stop, the end of a
// movie that cannot play, of one without a video and of one played, the texture's side, the play
// time, the fades and the abort keys.
#include "Source/UserInterface/Movie.h"

#include <algorithm>
#include <cstring>

#include "Source/FileIO/FilePath.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Video/VideoInterface.h"

namespace UI {

// Counts microseconds; GetElapsedTime divides by 1000 to get the milliseconds used elsewhere.
Timer movieTimer{Timer::Microseconds};
bool moviesDisabled = false;

// The base is built unloaded and Load is called here, because a base constructor could not reach
// Movie::Load. Movie::Load then calls the base's Load itself.
Movie::Movie(LuaConfig& config) : InterfaceElement(Unloaded{}) { Load(config); }

Movie::Movie(const Movie& other) : InterfaceElement(other)
{
    // The texture is shared, so the copy takes a reference of its own, to match the release in
    // each destructor. The video, its buffers and the track handle are not taken over: each has
    // one owner, which frees or stops it.
    m_texture = other.m_texture;
    if (m_texture != nullptr)
        m_texture->reference();
    std::copy(other.m_texCoords, other.m_texCoords + 4, m_texCoords);
    m_cachedElapsed = other.m_cachedElapsed;
    m_aborted = other.m_aborted;
    m_clockTiming = other.m_clockTiming;
    m_abortFadeLevel = other.m_abortFadeLevel;
    m_endCallback = other.m_endCallback;
}

Movie::~Movie()
{
    // The video must be stopped before the two buffers it was given are freed.
    ReleaseVideo();
    delete[] m_frameBuffer;
    delete[] m_scratch;
    ReleaseTexture();
    if (s_hooks.enableAmbientSound != nullptr)
        s_hooks.enableAmbientSound(true);
    StopTrack();
}

void Movie::ReleaseVideo()
{
    // The null test and the reset at the end make repeated calls harmless; Play, Stop and the
    // destructor all rely on that.
    if (m_video == nullptr)
        return;
    m_video->Stop();
    m_video->Close();
    delete m_video;
    m_video = nullptr;
}

void Movie::ReleaseTexture()
{
    if (m_texture == nullptr)
        return;
    if (TextureRegistry* registry = TextureRegistry::current())
        registry->releaseTexture(m_texture);
    m_texture = nullptr;
}

void Movie::StopTrack()
{
    // A handle of -1 means no track. It is set back afterwards, so a second call stops nothing.
    if (m_audioHandle != -1 && s_hooks.stopTrack != nullptr)
        s_hooks.stopTrack(m_audioHandle, 0.3f);
    m_audioHandle = -1;
}

bool Movie::CinematicPlaying() const
{
    // Without the hook the answer is false, so a pending cinematic counts as not yet running.
    return s_hooks.cinematicPlaying != nullptr && s_hooks.cinematicPlaying(m_cinematicId);
}

void Movie::StartCinematic()
{
    if (s_hooks.playCinematic != nullptr)
        s_hooks.playCinematic(m_cinematicId, m_cinematicPoint, true, false);
}

void Movie::EndUnplayable()
{
    // Undoes what Play had begun. The callback comes last, when the movie is already silent,
    // disabled and hidden, so it may start something else.
    ReleaseVideo();
    StopTrack();
    if (s_hooks.enableAmbientSound != nullptr)
        s_hooks.enableAmbientSound(true);
    SetEnabled(false);
    SetVisible(false);
    if (m_endCallback != nullptr)
        m_endCallback();
}

int Movie::TextureSide(int size)
{
    // The smallest power of two that is not below the size: 640 gives 1024, 512 stays 512, and 1
    // or less gives 1. Play's limit on the frame side keeps the doubling in range.
    int power = 1;
    while (power < size)
        power *= 2;
    return power;
}

void Movie::Stop()
{
    // Ending from outside: unlike EndPlayed it does not call the end callback, and it also gives
    // up the texture.
    ReleaseVideo();
    SetEnabled(false);
    SetVisible(false);
    ReleaseTexture();
    if (s_hooks.enableAmbientSound != nullptr)
        s_hooks.enableAmbientSound(true);
    StopTrack();
}

bool Movie::FindVideoAndStartTrack(std::string& path)
{
    // Room for the conversion to write a longer path in place. The zero fill also supplies the
    // terminator, as the copy below takes only the characters of the name.
    path.assign(std::max<size_t>(m_videoFile.size() + 1, 1024), '\0');
    std::memcpy(path.data(), m_videoFile.c_str(), m_videoFile.size());
    // A path that converts but names no file is as missing as one that does not convert.
    const bool exists = FilePath::FileExists(m_videoFile.c_str());
    // The conversion stands first in the test so that it runs even for a missing file, and the
    // warning then shows the path as the conversion left it.
    if (!FilePath::ConvertFromAlias(path.data(), SM_Read, false) || !exists) {
        dbWarningfAux(0, "WEBM: Unabled to find %s\n", path.data());
        return false;
    }
    // Ambient sound goes off before the track starts. The failure branch below turns it on again,
    // because Play returns without doing so.
    if (s_hooks.enableAmbientSound != nullptr)
        s_hooks.enableAmbientSound(false);
    if (!m_audioFile.empty()) {
        m_clockTiming = !m_endFromAudio;
        long handle = -1;
        // A refused track fails the whole movie, whereas success with a handle of -1 is only
        // warned about and the movie goes on.
        if (s_hooks.playTrack == nullptr || !s_hooks.playTrack(m_audioFile.c_str(), &handle)) {
            dbTracefAux("Movie::Play : Unable to find sound file %s", m_audioFile.c_str());
            if (s_hooks.enableAmbientSound != nullptr)
                s_hooks.enableAmbientSound(true);
            return false;
        }
        m_audioHandle = handle;
        if (handle == -1)
            dbWarningfAux(0, "SND: Sound Manager could not create a handle to play %s", m_audioFile.c_str());
    } else {
        m_clockTiming = true;
        m_audioHandle = -1;
    }
    return true;
}

void Movie::UpdateWithoutVideo()
{
    // Runs on each update while the element is enabled and has no video, so the callback is
    // repeated until something changes that state.
    if (m_endCallback != nullptr) {
        m_endCallback();
    } else {
        // Reported once; a movie that can never end stops asking.
        if (!m_reportedNoCallback)
            dbFatalfAux("Unitialized movie has no end callback");
        m_reportedNoCallback = true;
        SetEnabled(false);
    }
}

void Movie::EndPlayed()
{
    SetEnabled(false);
    SetVisible(false);
    // Needs a video, which OnUpdate has checked before it calls this. The object itself is kept,
    // and ReleaseVideo deletes it later.
    m_video->Stop();
    m_video->Close();
    if (s_hooks.enableAmbientSound != nullptr)
        s_hooks.enableAmbientSound(true);
    StopTrack();
    // Catches a cinematic that neither ComputeFade nor an abort key has started, such as when no
    // fade-out times are set.
    if (CinematicPending() && !CinematicPlaying() && !m_cinematicStartedByAbort)
        StartCinematic();
    m_stallTime = 0.0f;
    m_lastFrame = 0;
    movieTimer.reset();
    movieTimer.stop();
    // Called after all state is reset, so a callback that plays the next movie does not have its
    // clock or counters overwritten.
    if (m_endCallback != nullptr)
        m_endCallback();
}

unsigned Movie::GetElapsedTime()
{
    // An abort freezes the movie time at the last value, so the timed fade-out stops advancing.
    if (m_aborted)
        return m_cachedElapsed;
    if (m_clockTiming) {
        // From microseconds to milliseconds: 2500000 becomes 2500. The track position in the other
        // branch is in seconds, so 1.25 becomes 1250.
        m_cachedElapsed = static_cast<unsigned>(static_cast<int64_t>(movieTimer.getElapsedTimeReal()) / 1000);
    } else {
        const float position = s_hooks.trackPosition != nullptr ? s_hooks.trackPosition(m_audioHandle) : -0.001f;
        m_cachedElapsed = static_cast<unsigned>(static_cast<int>(position * 1000.0f));
    }
    return m_cachedElapsed;
}

float Movie::ComputeFade(float seconds)
{
    // Without both times there is no fade-out, and the cinematic is not started from here either.
    if (m_fadeOutStart == kUnset || m_fadeOutEnd == kUnset)
        return 1.0f;
    // The follow-on cinematic starts one second before the fade-out begins.
    if (seconds >= m_fadeOutStart - 1.0f && CinematicPending()) {
        if (!CinematicPlaying() && !m_cinematicStartedByAbort) {
            StartCinematic();
            // Forgets the id so that the next drawn frame does not start the same cinematic again.
            m_cinematicId = kNoCinematic;
        }
    }
    if (seconds <= m_fadeOutStart)
        return 1.0f;
    if (seconds > m_fadeOutEnd || m_fadeOutEnd == m_fadeOutStart)
        return 0.0f;
    // Falls evenly from 1 to 0: with a fade from 10 to 12 seconds, second 11 gives 0.5. Equal
    // times are answered above, which keeps the divisor from being zero.
    return 1.0f - (seconds - m_fadeOutStart) / (m_fadeOutEnd - m_fadeOutStart);
}

void Movie::ComputeAbortFade()
{
    const float position = s_hooks.trackPosition != nullptr ? s_hooks.trackPosition(m_audioHandle) : -0.001f;
    // The fade is timed by the track, so with no fade length or a negative position the level
    // drops to 0 at once and OnUpdate can end the movie.
    if (m_abortFadeLength > 0.0f && position >= 0.0f) {
        // With a length of 2 seconds and an abort at 10, position 10.5 gives 0.75 and level 191;
        // from position 12 on the level is 0.
        const float a = 1.0f - (position - m_abortPosition) / m_abortFadeLength;
        if (a > 0.0f) {
            m_abortFadeLevel = static_cast<uint8_t>(static_cast<int>(a * 255.0f));
            return;
        }
    }
    m_abortFadeLevel = 0;
}

void Movie::OnKeyPressed(unsigned char key, const KeyModifier&)
{
    if (key != 27 && key != 32)
        return;
    m_aborted = true;
    // Zero means not yet recorded, so pressing a key again does not restart the fade.
    if (m_audioHandle != -1 && m_abortPosition == 0.0f && s_hooks.trackPosition != nullptr)
        m_abortPosition = s_hooks.trackPosition(m_audioHandle);
    if (CinematicPending() && !CinematicPlaying()) {
        StartCinematic();
        // Keeps ComputeFade and EndPlayed from starting the cinematic a second time; the id is
        // left in place here.
        m_cinematicStartedByAbort = true;
    }
}

}  // namespace UI
