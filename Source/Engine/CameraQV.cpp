/*
 * Plays keyed camera actions and adds shake and floating to the orbit camera. A text file is cut
 * into lines and read into actions, each holding one sorted key list per parameter; the cameras
 * share a single reference-counted set of them. Playback moves the current action's time on, and
 * queries such as the vertical field of view blend the track's value at that time into the
 * camera's own. The shake and float updates store a rotation and an offset, which take effect when
 * the view is next rebuilt.
 */
#include "Source/Engine/CameraQV.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "Source/Engine/CameraTuning.h"
#include "Source/FileIO/FilePath.h"
#include "Source/Mathlib/fastmath.h"
#include "VRK3/Private/Emu/MSVC/VRK.MSVCStdLib.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// Created by the first CameraQV and deleted with the last; m_refCount counts the cameras alive.
CamActions* gCamActions = nullptr;

constexpr uint32_t kWarnGameCamera = 0x43414D20;  // 'CAM '

// The largest shake angle, radians.
constexpr float kShakeAmplitude = 0.049087346f;

// A name's position here is its track index. The order must match the numbers in
// affectParamFloat's switch, where fov is 1 and orbit is 9.
const char* const kParamNames[CAM_ParamCount] = {
    "master_blend", "fov", "fov_blend", "zoom", "zoom_blend", "roll", "roll_blend", "pitch", "pitch_blend",
    "orbit", "orbit_blend",
};

const char* const kEaseNames[] = {"hold", "linear", "quad", "cubic", "quart", "quint"};

// Must keep the order of kEaseNames, because resolveEase returns a position in that array and
// HELP_CalcEase switches on these values.
enum : int { kEaseHold = 0, kEaseLinear = 1, kEaseQuad, kEaseCubic, kEaseQuart, kEaseQuint };

// The value of a number text, or false when the text is not one.
bool ParseNumber(const std::string& text, float& out)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtof sets errno on a range error but does not clear it on success, so an old ERANGE would
    // reject a good number.
    errno = 0;
    const float value = std::strtof(begin, &end);
    if (end == begin)
        return false;
    while (*end != '\0' && std::isspace(static_cast<unsigned char>(*end)))
        ++end;
    // Trailing white space is accepted, other trailing text is not: "1.5 " passes while "1.5x" and
    // the out-of-range "1e99" fail, leaving out untouched.
    if (*end != '\0' || errno == ERANGE)
        return false;
    out = value;
    return true;
}

// The whole content of a file of the virtual file system, or false when it cannot be opened.
bool ReadWholeFile(const char* path, std::string& out)
{
    std::unique_ptr<ByteStream> stream(FilePath::OpenStream(path, SM_Read));
    if (!stream)
        return false;
    const uint32_t length = stream->GetLen();
    out.resize(length);
    // A short read trims the text to the bytes that arrived, so no zero padding reaches the
    // parser.
    if (length > 0)
        out.resize(stream->Read(out.data(), length));
    return true;
}

// One line of an action file, as the reader cuts them.
struct ActionLine {
    std::string text;
    int number;
};

// Leading white space (empty lines included) is skipped; then up to 1020 characters up to the
// next CR or LF form a line, and a longer line continues as the next one.
std::vector<ActionLine> CutLines(const std::string& content)
{
    constexpr size_t kLineMax = 1020;
    std::vector<ActionLine> lines;
    int number = 1;
    size_t i = 0;
    while (i < content.size()) {
        while (i < content.size() && std::isspace(static_cast<unsigned char>(content[i]))) {
            // Counting LF alone makes a CR LF pair one line, which keeps the numbers in warnings
            // in step with such files.
            if (content[i] == '\n')
                ++number;
            ++i;
        }
        if (i >= content.size())
            break;
        const size_t start = i;
        while (i < content.size() && i - start < kLineMax && content[i] != '\r' && content[i] != '\n')
            ++i;
        // The text holds at least one character, since the scan began on a non-space one;
        // importActions relies on this when it reads text[0]. The rest of an overlong line keeps
        // the same number, but its first character is read as a command.
        lines.push_back({content.substr(start, i - start), number});
    }
    return lines;
}

}  // namespace

int resolveEase(const char* name)
{
    if (name == nullptr)
        return -1;
    for (int i = 0; i < static_cast<int>(sizeof kEaseNames / sizeof kEaseNames[0]); ++i) {
        if (std::strcmp(name, kEaseNames[i]) == 0)
            return i;
    }
    return -1;
}

int resolveParam(const char* name)
{
    if (name == nullptr)
        return -1;
    for (int i = 0; i < CAM_ParamCount; ++i) {
        if (std::strcmp(name, kParamNames[i]) == 0)
            return i;
    }
    // The two flags have no track. Callers take a result of 0 or more as a track index, so the
    // flag constants must be negative and differ from the -1 for an unknown name.
    if (std::strcmp(name, "endhold") == 0)
        return CAM_ParamEndHold;
    if (std::strcmp(name, "realtime") == 0)
        return CAM_ParamRealTime;
    return -1;
}

// Maps progress 0 to 1 onto an eased share, with the curve's two halves meeting at 0.5. Quad gives
// 0.125 at 0.25 and 0.875 at 0.75. Hold stays at 0, and an unknown ease acts as linear.
float HELP_CalcEase(int ease, float u)
{
    const bool first = u < 0.5f;
    const float v = u - 1.0f;
    switch (ease) {
    case kEaseHold:
        return 0.0f;
    case kEaseQuad:
        return first ? 2.0f * u * u : (4.0f - 2.0f * u) * u - 1.0f;
    case kEaseCubic:
        return first ? 4.0f * u * u * u : 4.0f * v * v * v + 1.0f;
    case kEaseQuart:
        return first ? 8.0f * u * u * u * u : -8.0f * v * v * v * v + 1.0f;
    case kEaseQuint:
        return first ? 16.0f * u * u * u * u * u : 16.0f * v * v * v * v * v + 1.0f;
    default:
        return u;
    }
}

// ----- CamKeys -----

CamKeys::~CamKeys() { clear(); }

void CamKeys::clear()
{
    CamKey* k = m_head;
    while (k != nullptr) {
        CamKey* next = k->next;
        delete k;
        k = next;
    }
    m_head = m_tail = nullptr;
    m_count = 0;
}

// Keeps the list sorted by time with at most one key per exact time. An existing key gets the new
// value but keeps its eases. Returns the key, or null after a removal and when there was nothing
// to remove.
CamKey* CamKeys::setValue(float time, float value, bool remove)
{
    CamKey* at = m_head;
    while (at != nullptr && at->time < time)
        at = at->next;
    if (at != nullptr && at->time == time) {
        if (!remove) {
            at->value = value;
            return at;
        }
        (at->prev != nullptr ? at->prev->next : m_head) = at->next;
        (at->next != nullptr ? at->next->prev : m_tail) = at->prev;
        delete at;
        --m_count;
        return nullptr;
    }
    if (remove)
        return nullptr;
    CamKey* key = new CamKey;
    key->time = time;
    key->value = value;
    // The new key goes in front of at, the first later key, or at the tail when there is none.
    // Inserting time 1 between 0 and 2 finds 2 as at and 0 as its predecessor.
    key->next = at;
    key->prev = at != nullptr ? at->prev : m_tail;
    (key->prev != nullptr ? key->prev->next : m_head) = key;
    (at != nullptr ? at->prev : m_tail) = key;
    ++m_count;
    return key;
}

float CamKeys::getValue(float time, CamKey** exact) const
{
    CamKey* previous = nullptr;
    CamKey* match = nullptr;
    CamKey* next = nullptr;
    for (CamKey* k = m_head; k != nullptr; k = k->next) {
        if (k->time < time) {
            previous = k;
        } else if (k->time == time) {
            match = k;
        } else {
            next = k;
            break;
        }
    }
    if (exact != nullptr)
        *exact = match;
    if (match != nullptr)
        return match->value;
    // Outside the keyed range the nearest end key's value holds; a track with no keys gives 0.
    if (next == nullptr)
        return previous != nullptr ? previous->value : 0.0f;
    if (previous == nullptr)
        return next->value;
    const float u = (time - previous->time) / (next->time - previous->time);
    // The leaving ease dominates near the previous key and the arriving ease near the next. From
    // 10 to 20 at u 0.25, two linear eases give w 0.25 and 12.5; leaving on hold and arriving
    // linear gives w 0.0625 and 10.625. Two holds keep 10 until the next key's time.
    const float w = u * HELP_CalcEase(next->arriveEase, u) + (1.0f - u) * HELP_CalcEase(previous->leaveEase, u);
    return previous->value * (1.0f - w) + next->value * w;
}

// ----- CamActions -----

CamActions::~CamActions() { clearActions(); }

int CamActions::findAction(const char* name) const
{
    for (size_t i = 0; i < m_actions.size(); ++i) {
        if (m_actions[i]->name == name)
            return static_cast<int>(i);
    }
    return -1;
}

void CamActions::clearActions()
{
    for (CamAction* a : m_actions)
        delete a;
    // The actions are owned here and have just been freed, so the current pointer and index are
    // reset along with the list.
    m_actions.clear();
    m_playing = false;
    m_current = nullptr;
    m_currentIndex = -1;
}

void CamActions::selectAction(const char* name)
{
    m_currentIndex = name != nullptr ? findAction(name) : -1;
    m_current = m_currentIndex >= 0 ? m_actions[static_cast<size_t>(m_currentIndex)] : nullptr;
}

void CamActions::nukeAction()
{
    if (m_current == nullptr)
        return;
    delete m_current;
    m_actions.erase(m_actions.begin() + m_currentIndex);
    m_playing = false;
    const int count = static_cast<int>(m_actions.size());
    // The index stays, so the action after the deleted one becomes current. Deleting index 2 of 3
    // steps back to 1, and deleting the sole action gives -1.
    m_currentIndex = m_currentIndex < count - 1 ? m_currentIndex : count - 1;
    m_current = m_currentIndex >= 0 ? m_actions[static_cast<size_t>(m_currentIndex)] : nullptr;
}

void CamActions::createAction()
{
    char name[32];
    // Starts at the action count and goes up until a name is free, since earlier deletions or
    // renames can leave action_N taken.
    for (int n = static_cast<int>(m_actions.size());; ++n) {
        std::snprintf(name, sizeof name, "action_%d", n);
        if (findAction(name) < 0)
            break;
    }
    CamAction* action = new CamAction;
    action->name = name;
    m_actions.push_back(action);
    m_current = action;
    m_currentIndex = static_cast<int32_t>(m_actions.size()) - 1;
}

void CamActions::renameAction(const char* name)
{
    if (m_current == nullptr || name == nullptr)
        return;
    // The current action is left out of the test, so giving it its own name again adds no suffix.
    // If "intro" belongs to another action the result is "intro2", then "intro3".
    auto usedByOther = [this](const std::string& candidate) {
        const int i = findAction(candidate.c_str());
        return i >= 0 && m_actions[static_cast<size_t>(i)] != m_current;
    };
    std::string candidate = name;
    for (int n = 2; usedByOther(candidate); ++n)
        candidate = std::string(name) + std::to_string(n);
    m_current->name = candidate;
}

void CamActions::setTime(float t)
{
    if (m_current != nullptr)
        m_current->time = t;
}

// The latest key time over the tracks of the current action, blend tracks included; 0 without an
// action.
float CamActions::getDuration() const
{
    float d = 0.0f;
    if (m_current == nullptr)
        return d;
    for (const CamKeys& track : m_current->tracks) {
        if (track.lastTime() > d)
            d = track.lastTime();
    }
    return d;
}

void CamActions::update(float realDt, float gameDt)
{
    if (!m_playing || m_current == nullptr)
        return;
    const float duration = getDuration();
    m_current->time += (m_current->realTime ? realDt : gameDt) * m_rate;
    // With endHold the action keeps playing, pinned to its last time, so its effect on the camera
    // stays. Otherwise it rewinds and stops, and affectParamFloat then returns its input
    // unchanged.
    if (m_current->time > duration) {
        if (m_current->endHold) {
            m_current->time = duration;
        } else {
            m_current->time = 0.0f;
            m_playing = false;
        }
    }
}

// Reads a track at the current action's time. The exact result is true when a key sits precisely
// at that time, and false for an interpolated value, a flag or an unknown name.
float CamActions::getParamFloat(const char* name, bool* exact) const
{
    const int p = resolveParam(name);
    if (exact != nullptr)
        *exact = false;
    if (p >= 0) {
        if (m_current == nullptr)
            return 0.0f;
        CamKey* key = nullptr;
        const float value = m_current->tracks[p].getValue(m_current->time, &key);
        if (exact != nullptr)
            *exact = key != nullptr;
        return value;
    }
    if (p == CAM_ParamEndHold)
        return m_current != nullptr && m_current->endHold ? 1.0f : 0.0f;
    return 0.0f;
}

float CamActions::affectParamFloat(const char* name, const char* blendName, float x) const
{
    const int p = resolveParam(name);
    if (!m_playing || m_current == nullptr || p < 0)
        return x;
    auto weight = [](float w) { return w <= 0.0f ? 0.0f : (w < 1.0f ? w : 1.0f); };
    const float m = weight(getParamFloat("master_blend"));
    const float w = weight(getParamFloat(blendName));
    // Both weights must be above 0 for an effect. As an empty track reads 0, an action without
    // master_blend keys, or without keys on the parameter's own blend track, changes nothing.
    const float k = m * w;
    const float v = getParamFloat(name);
    switch (p) {
    case 1:  // fov
        // Blends towards the track's value: 60 with a track value of 30 and k 0.5 gives 45.
        return x * (1.0f - k) + v * k;
    case 3:  // zoom
        // The track value is a factor here: 2 at k 0.5 multiplies x by 1.5, and at k 0 leaves it
        // alone.
        return x * (1.0f - k + v * k);
    case 5:  // roll
    case 7:  // pitch
    case 9:  // orbit
        // Angles are offsets added to the camera's own, so a track value of 0 has no effect at
        // full weight.
        return x + v * k;
    default:
        return x;
    }
}

// Runs the file as a list of one-character commands, adding to the actions already loaded. Time,
// track and eases carry over from line to line, even into the next action. The lines "+intro",
// "$fov", "@2" and "=60" put a fov key of 60 at time 2 into intro. Bad lines are reported and
// reading goes on.
void CamActions::importActions(const char* file)
{
    std::string content;
    if (file == nullptr || !ReadWholeFile(file, content))
        return;

    float time = 0.0f;
    int track = resolveParam("fov");
    int arriveEase = kEaseLinear;
    int leaveEase = kEaseLinear;
    for (const ActionLine& line : CutLines(content)) {
        const char command = line.text[0];
        const std::string text = line.text.substr(1);
        auto report = [&](const char* problem, const std::string& what) {
            dbWarningfAux(kWarnGameCamera, "Camera actions file '%s', line %d: %s '%s'.", file, line.number, problem,
                          what.c_str());
        };
        auto needAction = [&]() {
            if (m_current == nullptr)
                report("no action started before", line.text);
            return m_current != nullptr;
        };
        switch (command) {
        case '#':
            break;
        case '+': {
            const int existing = findAction(text.c_str());
            // An action of the same name is replaced, not extended. createAction then makes the
            // new one current under a generated name, which is overwritten at once.
            if (existing >= 0) {
                selectAction(text.c_str());
                nukeAction();
            }
            createAction();
            m_current->name = text;
            m_current->time = time;
            break;
        }
        case '$': {
            const int p = resolveParam(text.c_str());
            // An unknown name deselects the track, so the values that follow are reported instead
            // of landing on the track chosen before.
            track = p >= 0 ? p : -1;
            if (p < 0)
                report("unknown track", text);
            break;
        }
        case '<':
        case '>': {
            // Applies to keys set from here on: '<' is the ease leaving a key and '>' the one
            // arriving at it. An unknown name keeps the previous ease.
            const int ease = resolveEase(text.c_str());
            if (ease < 0)
                report("unknown ease", text);
            else
                (command == '<' ? leaveEase : arriveEase) = ease;
            break;
        }
        case '@': {
            float value = 0.0f;
            if (!ParseNumber(text, value)) {
                report("not a time", text);
                break;
            }
            time = value;
            if (m_current != nullptr)
                m_current->time = time;
            break;
        }
        case '=': {
            float value = 0.0f;
            if (!ParseNumber(text, value)) {
                report("not a value", text);
            } else if (needAction()) {
                if (track < 0) {
                    report("no track selected for", line.text);
                    break;
                }
                CamKey* key = m_current->tracks[track].setValue(time, value, false);
                // Set on each '=' because setValue leaves an existing key's eases as they were.
                key->arriveEase = arriveEase;
                key->leaveEase = leaveEase;
            }
            break;
        }
        case '!': {
            const size_t equals = text.find('=');
            const std::string flag = text.substr(0, equals);
            // A bare "!endhold" means 1. With an equals sign, 1 sets the flag and other numbers
            // clear it, as does text that atoi reads as 0.
            const int n = equals == std::string::npos ? 1 : std::atoi(text.c_str() + equals + 1);
            const int p = resolveParam(flag.c_str());
            if (p != CAM_ParamEndHold && p != CAM_ParamRealTime)
                report("unknown flag", flag);
            else if (needAction())
                (p == CAM_ParamEndHold ? m_current->endHold : m_current->realTime) = n == 1;
            break;
        }
        default:
            report("unknown command in", line.text);
            break;
        }
    }
}

// ----- CameraQV -----

CameraQV::CameraQV()
{
    // Later cameras find the set in place and do not read the file again.
    if (gCamActions == nullptr) {
        gCamActions = new CamActions;
        gCamActions->importActions("BIN:CamActions.txt");
    }
    ++gCamActions->m_refCount;
}

CameraQV::~CameraQV()
{
    // The last camera takes the set with it, so a pointer from getActions must not outlive the
    // cameras.
    if (gCamActions != nullptr && --gCamActions->m_refCount <= 0) {
        gCamActions->clearActions();
        delete gCamActions;
        gCamActions = nullptr;
    }
}

CamActions* CameraQV::getActions() { return gCamActions; }

float CameraQV::getVerticalFOV() const
{
    const float fov = Camera::getVerticalFOV();
    if (gCamActions != nullptr && m_allowActions)
        return gCamActions->affectParamFloat("fov", "fov_blend", fov);
    return fov;
}

void CameraQV::update()
{
    CameraOrbitTarget::update();
    // The 3x3 shake is widened with no translation, so it turns the view without moving it. It
    // goes on after the base update, and the frustum is built last so that it matches the shaken
    // matrices.
    const matrix4 shake(m_shake.m[0], m_shake.m[1], m_shake.m[2], 0.0f, m_shake.m[3], m_shake.m[4], m_shake.m[5],
                        0.0f, m_shake.m[6], m_shake.m[7], m_shake.m[8], 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    m_view = shake * m_view;
    m_viewRotation = shake * m_viewRotation;
    createFrustum(m_frustum);
}

// The offset is added to the returned copy and not to m_param.target, so floating does not build
// up from frame to frame.
vector3 CameraQV::updateGetTarget() { return m_param.target + m_floatOffset; }

void CameraQV::updateWithTime(float realDt, float gameDt)
{
    if (gCamActions != nullptr) {
        // The action time moves before update, so parameters read during the update are already
        // this frame's.
        gCamActions->update(realDt, gameDt);
        allowActions(true);
    }
    update();
}

void CameraQV::adjustFloatFactor(float dt)
{
    const CameraTuning* tuning = CameraTuning::i();
    const float enableTime = tuning != nullptr ? tuning->cameraFloatEnableTime : 0.0f;
    // The factor goes from 0 to 1 over enableTime: 2 seconds with dt 0.5 gives steps of 0.25, four
    // calls in all. With no tuning or a time of 0 the step is 1, which switches at once.
    const float step = enableTime > 0.0f ? dt / enableTime : 1.0f;
    if (m_floatEnabled) {
        if (m_floatFactor < 1.0f)
            m_floatFactor += step;
    } else if (m_floatFactor > 0.0f) {
        m_floatFactor -= step;
    }
    m_floatFactor = m_floatFactor < 0.0f ? 0.0f : (m_floatFactor > 1.0f ? 1.0f : m_floatFactor);
}

void CameraQV::updateCameraFloat(float dt)
{
    adjustFloatFactor(dt);
    m_floatTime += dt;
    // Without tuning there is nothing to float by.
    const CameraTuning* tuning = CameraTuning::i();
    if (tuning == nullptr) {
        m_floatOffset = vector3::zero;
        return;
    }
    const float phase = tuning->cameraFloatFrequency * m_floatTime;
    vector3 up, right;
    getUpVector(up);
    getRightVector(right);
    // Cosine along the right axis and sine along the up axis trace an ellipse in the view plane,
    // with the two amplitudes as its half-widths.
    vector3 offset = right * (tuning->cameraFloatAmplitude[0] * fmCos(phase)) +
                     up * (tuning->cameraFloatAmplitude[1] * fmSin(phase));
    const float s = getDistance() * tuning->cameraFloatDistanceFactor;
    // Distance can enlarge the float but not shrink it: distance 500 with factor 0.004 doubles the
    // offset, while a product of 1 or less leaves it as it is.
    if (s > 1.0f)
        offset = offset * s;
    m_floatOffset = offset * m_floatFactor;
}

void CameraQV::updateCameraShake(float dt)
{
    if (m_shakeTime > 0.0f) {
        // Full strength while more than a second is left, then a linear fade: at 0.5 seconds a is
        // half of kShakeAmplitude.
        const float a = m_shakeTime > 1.0f ? kShakeAmplitude : m_shakeTime * kShakeAmplitude;
        float angles[3];
        for (float& angle : angles)
            angle = static_cast<float>(rand_wincompatible()) / 32767.0f * a - a / 2.0f;
        m_shake.MakeRotateXYZ(angles[0], angles[1], angles[2]);
        m_shakeTime -= dt;
    } else {
        // The identity makes the multiplication in update leave the view unturned once the shake
        // has run out.
        m_shake = matrix3::ident;
    }
}
