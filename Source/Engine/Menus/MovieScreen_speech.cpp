// The speech and subtitle script of one movie: its events read from the script, the speech played
// and the subtitles shown as the movie's time passes, the subtitle path put back afterwards.
#include "Source/Engine/Menus/MovieScreen.h"

#include <cmath>

#include "Source/Engine/MainUI.h"
#include "Source/Engine/Universe.h"
#include "Source/SoundManager/SoundManager.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/Cross/seInterface2/PatchID.h"

namespace UI {

// MovieSpeech ----------------------------------------------------------------------------------------

bool MovieSpeech::PlayPatch(const char* name)
{
    // Both a failed load and a patch that loads but is not valid count as not found, which
    // OnUpdate reports in the trace.
    PatchID patch;
    if (!patch.Load(name) || !patch.isValid())
        return false;
    // Without a sound manager the result is still true: the patch exists, there is just nothing to
    // play it.
    if (SoundManager* sound = SoundManager::i())
        sound->SpeechPlayMovieSpeech(patch);
    return true;
}

MovieSpeech::MovieSpeech()
{
    // The folder always ends in a slash because OnUpdate joins it to the speech name with nothing
    // in between.
    m_speechFolder.append(kDefaultFolder);
    m_speechFolder.push_back('/');
}

// Only the texts are released here; the subtitle path is put back by Stop, not by destruction.
MovieSpeech::~MovieSpeech() { UnloadTexts(); }

// Clearing the list makes a second call do nothing.
void MovieSpeech::UnloadTexts()
{
    if (!m_texts.empty())
        Localizer::ResUnload(m_texts);
    m_texts.clear();
}

unsigned int MovieSpeech::ScriptTimeToMs(float time)
{
    // Written as a negated comparison so that NaN gives 0 too, along with zero and negative times.
    if (!(time > 0.0f))
        return 0;
    const double seconds = std::floor(static_cast<double>(time));
    // Rounded because a float seldom holds the two digits exactly: 12.15 is stored slightly lower,
    // and cutting it off would give frame 14.
    double frames = std::round((static_cast<double>(time) - seconds) * 100.0);
    // A frame number past the last one stays within its second: 1.45 becomes 1 s and 29 frames,
    // 1966 ms.
    if (frames >= 30.0)
        frames = 29.0;
    const double ms = (seconds + frames / 30.0) * 1000.0;
    // Keeps huge times below kEndOfMovie, which OnUpdate treats as a signal, and avoids casting a
    // double that an unsigned int cannot hold.
    if (ms >= 4294967294.0)
        return kEndOfMovie - 1;
    return static_cast<unsigned int>(ms);
}

bool MovieSpeech::Load(const char* file)
{
    if (file == nullptr || file[0] == '\0')
        return false;
    LuaConfig script("MovieSpeech");
    // The script can name its actors because these globals are set before it runs.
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
    // Declared after the script object, so the bindings are destroyed first. They must live
    // through LoadFile, since the script calls back into this object while it runs.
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
    // The same folder serves as prefix for the speech patches and as the sound layer's subtitle
    // path.
    m_speechFolder = path;
    SoundManager* sound = SoundManager::i();
    // Only the first call saves the old path. Saving again on a second call would store the
    // movie's own folder, and Stop would then restore the wrong one.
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
    // Falls back from the text file to its UCS counterpart: "movie.dat" is tried again as
    // "movie.ucs". A name without ".dat" gets no second try.
    if (!loaded) {
        const size_t dat = name.find(".dat");
        if (dat != std::string::npos) {
            name.replace(dat, 4, ".ucs");
            loaded = Localizer::UCSLoad(name.c_str());
        }
    }
    // Stores the name that really loaded, possibly the changed one, because UnloadTexts unloads by
    // these names.
    if (loaded)
        m_texts.push_back(name);
}

void MovieSpeech::AddSpeechEvent(float time, const char* name)
{
    const unsigned int ms = ScriptTimeToMs(time);
    // OnUpdate walks the list with a single index, so times must not go down. After an event at
    // 2000 ms, another at 2000 is kept and one at 1900 is dropped.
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
    // The order is checked against the subtitles alone, so a speech event at 5000 ms does not
    // block a subtitle at 3000 ms.
    if (!m_subtitles.empty() && ms < m_subtitles.back().ms) {
        dbTracefAux("MovieSpeech: subtitle %s at %u ms comes before the previous one; dropped",
                    text != nullptr ? text : "", ms);
        return;
    }
    // The duration is kept as the script gave it; unlike the time, it does not go through
    // ScriptTimeToMs.
    m_subtitles.push_back({ms, actor, text != nullptr ? text : "", duration});
}

// Expects the position in the movie, not the length of a frame. After a long frame each event that
// has come due is handled in order.
void MovieSpeech::OnUpdate(unsigned int elapsedMs)
{
    while (m_nextSpeech < m_speech.size() && m_speech[m_nextSpeech].ms <= elapsedMs) {
        const std::string& name = m_speech[m_nextSpeech].name;
        // A leading '$' is dropped for the patch name: "$1234" in folder "speech/" becomes
        // "speech/1234".
        const std::string patch = m_speechFolder + (name.rfind('$', 0) == 0 ? name.substr(1) : name);
        if (s_hooks.playSpeech != nullptr && !s_hooks.playSpeech(patch.c_str()))
            dbTracefAux("MovieSpeech: no speech %s", patch.c_str());
        // Moves on even when the patch was not found, so a failed line is reported once and not
        // tried again on the next update.
        ++m_nextSpeech;
    }
    // Subtitles still waiting when the movie ends are not shown; the speech loop above has no such
    // test.
    if (elapsedMs != kEndOfMovie) {
        while (m_nextSubtitle < m_subtitles.size() && m_subtitles[m_nextSubtitle].ms <= elapsedMs) {
            const SubtitleEvent& card = m_subtitles[m_nextSubtitle];
            // A text starting with '$' also names its speech: "$1234" passes "1234" as speech and
            // "$1234" as text. Plain text passes a null speech.
            const bool localised = card.text.rfind('$', 0) == 0;
            const std::string speech = localised ? card.text.substr(1) : std::string();
            if (s_hooks.showSubtitle != nullptr)
                s_hooks.showSubtitle(card.actor, localised ? speech.c_str() : nullptr, card.text.c_str(), card.duration);
            ++m_nextSubtitle;
        }
    }
    // The subtitles are driven from here only while no MainUI exists.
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
    // Uses the same route as SetSpeechFolder. Clearing the flag makes a second Stop leave the path
    // alone and lets a later SetSpeechFolder save it afresh.
    if (m_savedSubtitlePath) {
        if (universe != nullptr)
            universe->SoundSetSubtitlePath(m_previousSubtitlePath.c_str());
        else if (sound != nullptr)
            sound->SetSubtitlePath(m_previousSubtitlePath.c_str());
        m_previousSubtitlePath.clear();
        m_savedSubtitlePath = false;
    }
}

}  // namespace UI
