// The speech queue: at most one queued line plays at a time, the most important first; lines
// that waited too long, that would repeat their patch too soon, or whose predecessor was dropped
// leave the queue. Lines above priority 100 and subtitled or movie speech bypass it.
#include <cfloat>
#include <cstring>

#include "Source/SoundManager/SoundManager.h"
#include "Source/SoundManager/SoundManagerState.h"

namespace {
seInterface* SpeechEngine() { return seInterface::s_instance; }
constexpr float kSpeechStopFade = 0.25f;
}  // namespace

long SoundManager::SpeechPlay(const PatchID& patch, long priority, void (*endCallback)(long), int sample, float timeout,
                              float minGap, long link)
{
    // The factor is fixed when the line is queued, and SpeechUpdate multiplies it in at the start:
    // speech volume 0.8 and ducking level 0.5 give 0.4.
    const float factor = m->intelEvent ? m->duckingLevel : 1.0f;
    return internalSpeechQueue(patch, priority, endCallback, sample, timeout, minGap, link, factor);
}

// Builds the patch path from the line's name, with the actor as a folder if one is given. A null
// name or the muted actor gives -1. The -1 passed as priority makes the queue use the patch's own.
long SoundManager::SpeechAllShipsPlay(const char* name, float minGap, float timeout, void (*endCallback)(long),
                                      long link, const char* actor)
{
    if (name == nullptr)
        return -1;
    char path[351];
    if (actor != nullptr) {
        if (m->muteActor == actor)
            return -1;
        std::snprintf(path, sizeof path, "Data:sound/speech/allships/%s/%s", actor, name);
    } else {
        std::snprintf(path, sizeof path, "Data:sound/speech/allships/%s", name);
    }
    PatchID patch;
    patch.Load(path);
    const float factor = m->intelEvent ? m->duckingLevel : 1.0f;
    return internalSpeechQueue(patch, -1, endCallback, -1, timeout, minGap, link, factor);
}

// Returns the id of a queued line, the engine channel of a line played directly, or -1 if refused.
// SpeechStop accepts both kinds of number. A queued line makes no sound until SpeechUpdate picks
// it.
long SoundManager::internalSpeechQueue(const PatchID& patch, long priority, void (*endCallback)(long), int sample,
                                       float timeout, float minGap, long link, float volumeFactor)
{
    seInterface* engine = SpeechEngine();
    if (!m->active || !m->speechEnabled || !patch.isValid() || engine == nullptr)
        return -1;
    if (priority == -1)
        priority = patch->priority;
    // No queue entry is made here, so timeout, gap, link and volume factor play no part.
    if (priority >= 101)
        return engine->ChannelPlay(patch, m->speechVolume, 0, 0, 0, 0, sample, &SoundManager::SpeechCallback, -1, 0,
                                   false);
    // -1 stands for the configured timeout and -2 for a line that never expires.
    if (timeout == -1)
        timeout = m->speechQueueTimeout;
    else if (timeout == -2)
        timeout = FLT_MAX;
    // A patch already in the queue, waiting or playing, is refused by its file name.
    for (const SpeechQueue& line : m->speech)
        if (std::strcmp(line.patch.GetFileName(), patch.GetFileName()) == 0)
            return -1;
    bool anyPlaying = false;
    for (const SpeechQueue& line : m->speech)
        anyPlaying = anyPlaying || line.playing;
    if (anyPlaying) {
        const SpeechQueue& last = m->speech.back();
        const long P = m->speechInterruptPriority;
        // Interrupting means crossing the threshold: with P at 50, a last line of priority 20
        // gives way to 50 or 70, but one of 60 does not give way even to 90. SpeechStop erases the
        // line that last refers to, so last must not be read afterwards.
        if (last.priority < P && priority >= P) {
            SpeechStop(last.id);
        } else if (timeout == 0) {
            return -1;
        } else if (last.priority < P && engine->ChannelIsPaused(static_cast<int32_t>(last.channel))) {
            SpeechStop(last.id);
        }
    }
    const float now = Now();
    SpeechQueue line;
    line.patch = patch;
    line.queued = now;
    line.expiry = timeout == FLT_MAX ? FLT_MAX : now + timeout;
    line.minGap = minGap;
    line.priority = static_cast<int32_t>(priority);
    line.callback = endCallback;
    line.sample = sample;
    line.id = ++m->speechCounter;
    line.channel = -1;
    line.playing = false;
    line.volumeFactor = volumeFactor;
    line.link = link;
    m->speech.push_back(line);
    return line.id;
}

// Drops every line that follows the given one, directly or through others: if 8 links to 7 and 9
// links to 8, removing for 7 takes out both.
void SoundManager::internalRemoveLinked(long id)
{
    // -1 marks a line without a link; going on would remove all unlinked lines.
    if (id == -1)
        return;
    std::vector<SpeechQueue>& q = m->speech;
    for (size_t i = 0; i < q.size();) {
        if (q[i].link == id) {
            const long removed = q[i].id;
            q.erase(q.begin() + static_cast<std::ptrdiff_t>(i));
            internalRemoveLinked(removed);
            // The recursive call may have erased lines on either side of i, so the search starts
            // over.
            i = 0;
        } else {
            ++i;
        }
    }
}

// Drops expired waiting lines with their followers, then starts at most one line, and only when
// none is playing. A playing line does not expire.
void SoundManager::SpeechUpdate(float)
{
    const float now = Now();
    std::vector<SpeechQueue>& q = m->speech;
    for (size_t i = 0; i < q.size();) {
        if (!q[i].playing && q[i].expiry <= now) {
            const long id = q[i].id;
            q.erase(q.begin() + static_cast<std::ptrdiff_t>(i));
            internalRemoveLinked(id);
            i = 0;
        } else {
            ++i;
        }
    }
    seInterface* engine = SpeechEngine();
    if (!m->active || q.empty() || engine == nullptr)
        return;
    for (const SpeechQueue& line : q)
        if (line.playing)
            return;
    // Higher priority wins, then the earlier queue time: of priorities 10, 40 and 40 queued at 1,
    // 2 and 3, the second is taken.
    size_t best = 0;
    for (size_t i = 1; i < q.size(); ++i) {
        if (q[i].priority > q[best].priority ||
            (q[i].priority == q[best].priority && q[i].queued <= q[best].queued))
            best = i;
    }
    SpeechQueue& line = q[best];
    // Copied out because line refers into the vector and is no longer valid after the erase below.
    const long id = line.id;
    void (*callback)(long) = line.callback;
    // With a last play time of 100 and a gap of 30, the line starts at 131 but not at 130. A line
    // that comes too soon, or gets no channel, is dropped rather than kept waiting, and its
    // callback is told.
    if (now > line.patch->lastPlayTime + line.minGap) {
        const int32_t channel = engine->ChannelPlay(line.patch, m->speechVolume * line.volumeFactor, 0, 0, 0, 0,
                                                    line.sample, &SoundManager::SpeechCallback, -1, 0, false);
        if (channel != -1) {
            line.channel = channel;
            line.playing = true;
            return;
        }
    }
    q.erase(q.begin() + static_cast<std::ptrdiff_t>(best));
    if (callback != nullptr)
        callback(id);
}

// Handles the end of a queued line. Its followers stay in the queue, as internalRemoveLinked is
// not called here.
void SoundManager::SpeechCallback(long channel)
{
    SoundManager* self = s_instance;
    if (self == nullptr)
        return;
    std::vector<SpeechQueue>& q = self->m->speech;
    for (size_t i = 0; i < q.size(); ++i) {
        if (q[i].channel != channel)
            continue;
        // Cleared before the callback, so speech queued from there does not find this line still
        // playing.
        q[i].playing = false;
        void (*callback)(long) = q[i].callback;
        const long id = q[i].id;
        if (callback != nullptr)
            callback(id);
        break;
    }
    // The callback may have added or removed lines, so the old index cannot be used and the line
    // is looked up again by channel.
    for (size_t i = 0; i < q.size(); ++i)
        if (q[i].channel == channel) {
            q.erase(q.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
}

void SoundManager::SpeechStop(long value)
{
    std::vector<SpeechQueue>& q = m->speech;
    for (size_t i = 0; i < q.size(); ++i) {
        if (q[i].id != value)
            continue;
        const long channel = q[i].channel;
        // Erased before the channel is stopped: should the engine report the stop through
        // SpeechCallback, no line matches and the owner's callback does not run.
        q.erase(q.begin() + static_cast<std::ptrdiff_t>(i));
        if (channel != -1) {
            if (seInterface* engine = SpeechEngine())
                engine->ChannelStop(static_cast<int32_t>(channel), kSpeechStopFade, false);
            internalRemoveLinked(value);
        }
        return;
    }
    // No line has this id, so the value is taken as an engine channel, such as direct, subtitled
    // or movie speech returns.
    if (seInterface* engine = SpeechEngine())
        engine->ChannelStop(static_cast<int32_t>(value), kSpeechStopFade, false);
}

// Stops the started lines and forgets the waiting ones, without running their callbacks.
void SoundManager::SpeechClear()
{
    seInterface* engine = SpeechEngine();
    for (const SpeechQueue& line : m->speech)
        if (line.channel != -1 && engine != nullptr)
            engine->ChannelStop(static_cast<int32_t>(line.channel), kSpeechStopFade, false);
    m->speech.clear();
}

long SoundManager::SpeechPlaySubtitled(const char* name, void (*)(long))
{
    seInterface* engine = SpeechEngine();
    if (name == nullptr || engine == nullptr)
        return -1;
    char path[351];
    std::snprintf(path, sizeof path, "%s%s", m->subtitlePath.c_str(), name);
    PatchID patch;
    if (!patch.Load(path))
        return -1;
    return engine->ChannelPlay(patch, m->speechVolume, 0, 0, 0, 0, -1, nullptr, -1, 0, false);
}

long SoundManager::SpeechPlayMovieSpeech(const PatchID& patch)
{
    seInterface* engine = SpeechEngine();
    if (!patch.isValid() || engine == nullptr)
        return -1;
    return engine->ChannelPlay(patch, m->speechVolume, 0, 0, 0, 0, -1, nullptr, -1, 0, false);
}

// The pointer leads into the queue's vector, so use it before anything adds or removes a line.
const SoundManager::SpeechQueue* SoundManager::GetCurrentSpeech() const
{
    for (const SpeechQueue& line : m->speech)
        if (line.playing)
            return &line;
    return nullptr;
}

size_t SoundManager::SpeechQueueLength() const { return m->speech.size(); }

void SoundManager::SpeechSetVolume(float volume)
{
    // Out-of-range values are ignored. The new volume counts for speech started later; a running
    // channel is not adjusted here.
    if (volume >= 0 && volume <= 1)
        m->speechVolume = volume;
}

float SoundManager::SpeechGetVolume() const { return m->speechVolume; }

void SoundManager::EnableSpeech(bool on)
{
    m->speechEnabled = on;
    // Lines cleared here do not return when speech is enabled again, and internalSpeechQueue
    // refuses new ones until then.
    if (!on)
        SpeechClear();
}

void SoundManager::ToggleSpeech() { EnableSpeech(!m->speechEnabled); }
bool SoundManager::GetSpeechEnabled() const { return m->speechEnabled; }
