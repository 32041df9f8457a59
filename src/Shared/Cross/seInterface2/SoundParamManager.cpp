/*
 * Works out the sound parameters of a path by layering Lua scripts from the root folder down.
 * GetInfo answers from the cache or asks GetParams for the parent folder, which calls GetInfo
 * again until the cached root entry stops the climb; loadParams then lays the path's own script
 * over the inherited values. SetRootPath has to succeed first, since without a root entry the
 * climb runs out of separators and fails. The key table, FieldOf and the given-keys bits share one
 * row numbering, and SoundParams supplies the ranges for clamping.
 */
#include "src/Shared/Cross/seInterface2/SoundParamManager.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <memory>

#include "Source/FileIO/FilePath.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

SoundParamManager* gInstance = nullptr;

// For the scalar kinds this sets the order of clamping and truncation: K_Whole is truncated first,
// K_Number is clamped as a real and then truncated, K_Float is only clamped. A priority of 0.5 is
// thus raised to 1, where truncating first would give 0, the special value that passes unclamped.
enum Kind { K_Whole, K_Number, K_Float, K_Envelope, K_Effects };

// The key table: one row per parameter, in the order of the given-keys bits.
struct Descriptor {
    const char* key;
    Kind kind;
    SoundParams::RangeType range;
};

// The row index is also the case number in FieldOf and the bit number in givenKeys, so a row
// cannot be inserted or moved here alone, and a 32-bit mask leaves space for 32 rows at most.
constexpr Descriptor kKeys[SoundParamManager::kParamCount] = {
    {"priority", K_Number, SoundParams::RT_Priority},
    {"compression", K_Whole, SoundParams::RT_Compression},
    {"volume", K_Float, SoundParams::RT_Volume},
    {"volumeRand", K_Float, SoundParams::RT_VolumeRand},
    {"frequency", K_Number, SoundParams::RT_Frequency},
    {"frequencyRand", K_Number, SoundParams::RT_FrequencyRand},
    {"destination", K_Whole, SoundParams::RT_Destination},
    {"patch", K_Whole, SoundParams::RT_Patch},
    {"numChannels", K_Number, SoundParams::RT_NumChannels},
    {"maxPolyphony", K_Number, SoundParams::RT_MaxPolyphony},
    {"loopStart", K_Number, SoundParams::RT_LoopStart},
    {"loopEnd", K_Number, SoundParams::RT_LoopEnd},
    {"startOffset", K_Number, SoundParams::RT_StartOffset},
    {"loopCount", K_Number, SoundParams::RT_LoopCount},
    {"loopCountRand", K_Number, SoundParams::RT_LoopCountRand},
    {"type3D", K_Whole, SoundParams::RT_Type3D},
    {"doppler", K_Float, SoundParams::RT_Doppler},
    {"coneMin", K_Float, SoundParams::RT_ConeMin},
    {"coneMax", K_Float, SoundParams::RT_ConeMax},
    {"envelope", K_Envelope, SoundParams::RT_Envelope},
    {"effects", K_Effects, SoundParams::RT_Effects},
    {"cardiodScale", K_Float, SoundParams::RT_CardiodScale},
    {"cardiodLowFreq", K_Number, SoundParams::RT_CardiodLowFreq},
    {"cardiodHighFreq", K_Number, SoundParams::RT_CardiodHighFreq},
    {"container", K_Number, SoundParams::RT_Container},
    {"playlist", K_Number, SoundParams::RT_Playlist},
    {"randContainer", K_Number, SoundParams::RT_RandContainer},
    {"loopingPlaylist", K_Number, SoundParams::RT_LoopingPlaylist},
    {"silenceBreak", K_Float, SoundParams::RT_SilenceBreak},
    {"silenceRandom", K_Float, SoundParams::RT_SilenceRandom},
};

// The field a row fills: exactly one of the two is set for the scalar kinds.
struct Field {
    int32_t* whole = nullptr;
    float* real = nullptr;
};

// Rows 19 and 20, the envelope and the effects, have no single field and come back with both
// pointers null; callers deal with them before asking for a field.
Field FieldOf(SoundParams& p, int row)
{
    switch (row) {
    case 0: return {&p.priority, nullptr};
    case 1: return {&p.compression, nullptr};
    case 2: return {nullptr, &p.volume};
    case 3: return {nullptr, &p.volumeRand};
    case 4: return {&p.frequency, nullptr};
    case 5: return {&p.frequencyRand, nullptr};
    case 6: return {&p.destination, nullptr};
    case 7: return {&p.patch, nullptr};
    case 8: return {&p.numChannels, nullptr};
    case 9: return {&p.maxPolyphony, nullptr};
    case 10: return {&p.loopStart, nullptr};
    case 11: return {&p.loopEnd, nullptr};
    case 12: return {&p.startOffset, nullptr};
    case 13: return {&p.loopCount, nullptr};
    case 14: return {&p.loopCountRand, nullptr};
    case 15: return {&p.type3D, nullptr};
    case 16: return {nullptr, &p.doppler};
    case 17: return {nullptr, &p.coneMin};
    case 18: return {nullptr, &p.coneMax};
    case 21: return {nullptr, &p.cardiodScale};
    case 22: return {&p.cardiodLowFreq, nullptr};
    case 23: return {&p.cardiodHighFreq, nullptr};
    case 24: return {&p.container, nullptr};
    case 25: return {&p.playlist, nullptr};
    case 26: return {&p.randContainer, nullptr};
    case 27: return {&p.loopingPlaylist, nullptr};
    case 28: return {nullptr, &p.silenceBreak};
    case 29: return {nullptr, &p.silenceRandom};
    default: return {};
    }
}

// A Lua number as a 32-bit integer, truncated toward zero; values beyond the range saturate
// rather than overflow.
int32_t Truncate(double value)
{
    // Only a NaN differs from itself. It would pass both range tests below and reach the cast,
    // which is undefined for it.
    if (!(value == value))
        return 0;
    if (value >= 2147483647.0)
        return 2147483647;
    if (value <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

double ClampReal(double value, SoundParams::RangeType range)
{
    float special = 0, low = 0, high = 0;
    SoundParams::getSpecialVal(range, special);
    SoundParams::getRange(range, low, high);
    // Tested before the range because a special value may lie outside it: volumeRand runs from
    // 0.01 to 1, yet -1 is kept, while 0 becomes 0.01.
    if (value == static_cast<double>(special))
        return value;
    // A NaN fails both comparisons below and would come through unchanged, so it takes the low
    // end.
    if (!(value == value))
        return low;
    return value < low ? low : (value > high ? high : value);
}

// Gets a value that is already truncated, so a destination of 4.9 arrives as 4 and is within its
// range of 0 to 4.
int32_t ClampWhole(int32_t value, SoundParams::RangeType range)
{
    int32_t special = 0, low = 0, high = 0;
    SoundParams::getSpecialVal(range, special);
    SoundParams::getRange(range, low, high);
    if (value == special)
        return value;
    return value < low ? low : (value > high ? high : value);
}

bool IsNumber(LuaConfig& config, const char* key) { return config.GetType(key) == LuaConfig::LT_Number; }
bool IsTable(LuaConfig& config, const char* key) { return config.GetType(key) == LuaConfig::LT_Table; }

// An equalizer table of the current table: at most eight numbers, in the table's order.
bool ReadEqualizer(LuaConfig& config, const char* key, float* bands)
{
    config.PushTable(key);
    // Bands are gathered here first, so a ninth number fails the read without touching the
    // caller's array. Entries that are not numbers are skipped, and with fewer than eight numbers
    // the remaining bands keep what they held.
    float read[8];
    int count = 0;
    bool ok = true;
    LuaConfig::Iterator it;
    while (config.NextEntry(it)) {
        if (it.type != LuaConfig::LT_Number)
            continue;
        if (count == 8) {
            ok = false;
            break;
        }
        double value = 0;
        config.GetNumber(it.name.c_str(), value);
        read[count++] = static_cast<float>(value);
    }
    // Reached after the break as well, so the push above is matched on both outcomes and the
    // caller goes on in its own table.
    config.PopTable();
    if (ok)
        for (int i = 0; i < count; ++i)
            bands[i] = read[i];
    return ok;
}

// The envelope table at the top of the script: true when it was read whole.
bool ReadEnvelope(LuaConfig& config, SoundParams::EnvelopePoint* points)
{
    config.PushTable("envelope");
    bool ok = true;
    int stored = 0;
    LuaConfig::Iterator it;
    while (config.NextEntry(it)) {
        // One entry too many or an entry that is not a table ends the read as failed. Points
        // stored before it stay in the caller's array, but the caller then leaves the envelope's
        // given bit clear.
        if (stored == SoundParams::kEnvelopePoints || it.type != LuaConfig::LT_Table) {
            ok = false;
            break;
        }
        config.PushTable(it.name.c_str());
        // A fresh point rather than the inherited one at this index, so optional keys left out of
        // an entry do not take the parent folder's values.
        SoundParams::EnvelopePoint point;
        double value = 0;
        // Distance and volume are required in each entry; reverb, duration and equalizer may be
        // left out.
        bool entryOk = IsNumber(config, "distance") && IsNumber(config, "volume");
        if (entryOk) {
            config.GetNumber("distance", value);
            point.distance = static_cast<float>(value);
            config.GetNumber("volume", value);
            point.volume = static_cast<float>(value);
            if (IsNumber(config, "reverb") && config.GetNumber("reverb", value))
                point.reverb = static_cast<float>(value);
            if (IsNumber(config, "duration") && config.GetNumber("duration", value))
                point.duration = Truncate(value);
            if (IsTable(config, "equalizer"))
                entryOk = ReadEqualizer(config, "equalizer", point.equalizer);
        }
        // Popped before the result is tested, so that the break below leaves only the envelope
        // table to pop.
        config.PopTable();
        if (!entryOk) {
            ok = false;
            break;
        }
        points[stored++] = point;
    }
    config.PopTable();
    return ok;
}

// The effects table: every field is required, read in order and stored as read.
bool ReadEffects(LuaConfig& config, SoundParams::EffectContainer& fx)
{
    // Each pointer array is matched to its key array by index, so a field added to one must be
    // added at the same place in the other. These values are not clamped, unlike the scalar keys.
    int32_t* const wholes[] = {&fx.filterMinFreq, &fx.filterMaxFreq, &fx.toneMinFreq, &fx.toneMaxFreq,
                               &fx.toneDuration, &fx.toneMute, &fx.toneCount, &fx.breakMaxRate,
                               &fx.breakMaxDur, &fx.noiseMaxRate, &fx.noiseMaxDur};
    const char* const wholeKeys[] = {"filterMinFreq", "filterMaxFreq", "toneMinFreq", "toneMaxFreq",
                                     "toneDuration", "toneMute", "toneCount", "breakMaxRate",
                                     "breakMaxDur", "noiseMaxRate", "noiseMaxDur"};
    float* const reals[] = {&fx.scaleLevel, &fx.noiseLevel, &fx.toneLevel, &fx.limiterLevel,
                            &fx.pitchShift, &fx.distance, &fx.volume, &fx.reverb};
    const char* const realKeys[] = {"scaleLevel", "noiseLevel", "toneLevel", "limiterLevel",
                                    "pitchShift", "distance", "volume", "reverb"};
    config.PushTable("effects");
    bool ok = true;
    double value = 0;
    // The test of ok stops the loop at the first missing key: fields before it are already
    // overwritten, those after it keep their inherited values.
    for (size_t i = 0; ok && i < std::size(wholes); ++i) {
        ok = IsNumber(config, wholeKeys[i]) && config.GetNumber(wholeKeys[i], value);
        if (ok)
            *wholes[i] = Truncate(value);
    }
    for (size_t i = 0; ok && i < std::size(reals); ++i) {
        ok = IsNumber(config, realKeys[i]) && config.GetNumber(realKeys[i], value);
        if (ok)
            *reals[i] = static_cast<float>(value);
    }
    if (ok) {
        ok = IsNumber(config, "duration") && config.GetNumber("duration", value);
        if (ok)
            fx.duration = Truncate(value);
    }
    if (ok)
        ok = IsTable(config, "equalizer") && ReadEqualizer(config, "equalizer", fx.equalizer);
    config.PopTable();
    return ok;
}

struct Constant {
    const char* name;
    int value;
};
// Names that scripts may use instead of numbers. The SV_ values equal special entries of the range
// table and so pass the clamping: SV_LoopForever is 0 although the range of loopCount begins at 1.
constexpr Constant kConstants[] = {
    {"CT_None", 0}, {"CT_MP3", 1}, {"CT_FDA_BR176", 2}, {"CT_FDA_BR88", 3}, {"CT_FDA_BR44", 4},
    {"CT_FDA_BR22", 5}, {"S3_None", 0}, {"S3_Cone", 1}, {"S3_Cardiod", 2}, {"SV_FreqFromSource", -1},
    {"SV_LoopEndAtSrcEnd", -1}, {"SV_NoLoopCountRand", -1}, {"DT_Stream", 0}, {"DT_2D", 1}, {"DT_3D", 2},
    {"DT_StreamPlayList", 3}, {"PT_Stream", 0}, {"PT_2D", 1}, {"PT_3D", 2}, {"PT_StreamPlayList", 3},
    {"SV_NoVolumeRandom", -1}, {"SV_NoFrequencyRand", 0}, {"SV_LoopForever", 0},
};

// The text before the last separator; false when there is none (or nothing before it).
bool ParentOf(const std::string& path, std::string& parent)
{
    // "Data:Sound/Speech/a.wav" gives "Data:Sound/Speech", that gives "Data:Sound", and there the
    // climb ends for want of a separator.
    const size_t cut = path.find_last_of("/\\");
    if (cut == std::string::npos || cut == 0)
        return false;
    parent = path.substr(0, cut);
    return true;
}

// Whether a parameter's value differs between two sets (the envelope by its first point).
bool Differs(const SoundParams& a, const SoundParams& b, int row)
{
    // 19 and 20 are the rows of the envelope and the effects in kKeys and must change along with
    // them.
    if (row == 19)
        return a.envelope[0] != b.envelope[0];
    if (row == 20)
        return a.effects != b.effects;
    // FieldOf hands out writable pointers because loadParams stores through them; here they are
    // only read, so casting the const away modifies nothing.
    Field fa = FieldOf(const_cast<SoundParams&>(a), row);
    Field fb = FieldOf(const_cast<SoundParams&>(b), row);
    if (fa.whole != nullptr)
        return *fa.whole != *fb.whole;
    if (fa.real != nullptr)
        return *fa.real != *fb.real;
    dbFatalfAux("Unknown parameter type");
    return false;
}

}  // namespace

int SoundParamManager::Data::pathCmp(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        // Plain char may be signed, and std::tolower is undefined for negative values other than
        // EOF.
        int ca = static_cast<unsigned char>(*a);
        int cb = static_cast<unsigned char>(*b);
        ca = ca == '\\' ? '/' : std::tolower(ca);
        cb = cb == '\\' ? '/' : std::tolower(cb);
        // When ca is 0 here, both strings have ended and the result is 0. If only one has ended,
        // its 0 is below the other's character, which puts the prefix first.
        if (ca != cb || ca == 0)
            return ca - cb;
    }
}

void SoundParamManager::Initialize()
{
    // A second call keeps the existing instance with its root and cache.
    if (gInstance == nullptr)
        gInstance = new SoundParamManager();
}

void SoundParamManager::Shutdown()
{
    delete gInstance;
    // Makes Instance return null from here on and lets a later Initialize build a new manager;
    // without it, a second Shutdown would delete the object twice.
    gInstance = nullptr;
}

SoundParamManager* SoundParamManager::Instance() { return gInstance; }

void SoundParamManager::luaSetup(LuaConfig& config) const
{
    for (const Constant& c : kConstants)
        config.SetNumber(c.name, c.value);
}

std::string SoundParamManager::getParamsFilename(const char* path, bool folder) const
{
    const std::string text = path != nullptr ? path : "";
    if (folder) {
        // The root's script has a fixed name, whatever the folder is called; this depends on
        // m_root being set already.
        if (Data::pathCmp(text.c_str(), m_root.c_str()) == 0)
            return text + "/root.lua";
        const size_t cut = text.find_last_of("/\\");
        // "Data:Sound/Speech" gives "Data:Sound/Speech/Speech.lua".
        return text + "/" + (cut == std::string::npos ? text : text.substr(cut + 1)) + ".lua";
    }
    const size_t dot = text.find_last_of('.');
    const size_t cut = text.find_last_of("/\\");
    // A dot before the last separator belongs to a folder name: "Sound/v1.2/hit" gives
    // "Sound/v1.2/hit.lua", not "Sound/v1.lua".
    if (dot == std::string::npos || (cut != std::string::npos && dot < cut))
        return text + ".lua";
    return text.substr(0, dot) + ".lua";
}

bool SoundParamManager::loadParams(const char* script, SoundInfo& info, bool* converted) const
{
    if (script == nullptr || !FilePath::FileExists(script))
        return false;
    if (converted != nullptr)
        *converted = false;
    LuaConfig config("");
    // The constants must exist before the file is run, since its assignments are evaluated then.
    luaSetup(config);
    if (!config.LoadFile(script)) {
        dbTracefAux("SOUND -- parameter script '%s' does not run: its level is skipped", script);
        return false;
    }
    double value = 0;
    // A script without a numeric version counts as version 1, which enables the older top-level
    // reverb and equalizer keys further down.
    const int version = IsNumber(config, "version") && config.GetNumber("version", value) ? Truncate(value) : 1;

    SoundParams& p = info.params;
    // The bits are to cover this script alone, so they start empty; the parameter values are left
    // as they came, because they are the defaults for keys the script does not give.
    info.givenKeys = 0;
    for (int row = 0; row < kParamCount; ++row) {
        const Descriptor& d = kKeys[row];
        switch (d.kind) {
        case K_Envelope:
            if (IsTable(config, d.key) && ReadEnvelope(config, p.envelope))
                info.givenKeys |= 1u << row;
            break;
        case K_Effects:
            if (IsTable(config, d.key) && ReadEffects(config, p.effects))
                info.givenKeys |= 1u << row;
            break;
        case K_Whole:
        case K_Number:
        case K_Float: {
            // A key of the wrong type counts as not given: the inherited value stays and its bit
            // remains clear.
            if (!IsNumber(config, d.key) || !config.GetNumber(d.key, value))
                break;
            const Field field = FieldOf(p, row);
            if (d.kind == K_Whole)
                *field.whole = ClampWhole(Truncate(value), d.range);
            else if (d.kind == K_Number)
                *field.whole = Truncate(ClampReal(value, d.range));
            else
                *field.real = static_cast<float>(ClampReal(value, d.range));
            info.givenKeys |= 1u << row;
            break;
        }
        default:
            dbFatalfAux("Unknown value type for parameter (%d)", static_cast<int>(d.kind));
            break;
        }
    }

    if (version == 1) {
        bool old = false;
        if (IsNumber(config, "reverb") && config.GetNumber("reverb", value)) {
            const float reverb = static_cast<float>(ClampReal(value, SoundParams::RT_Reverb));
            // The single reverb of a version 1 script goes to each point, replacing also what an
            // envelope table in the same script has just set.
            for (SoundParams::EnvelopePoint& point : p.envelope)
                point.reverb = reverb;
            old = true;
        } else if (IsTable(config, "equalizer")) {
            float bands[8] = {1, 1, 1, 1, 1, 1, 1, 1};
            // Counted separately because ReadEqualizer does not tell how many bands it read, and
            // only those are copied: three numbers change bands 0 to 2 of each point and leave 3
            // to 7 as they were.
            int count = 0;
            config.PushTable("equalizer");
            LuaConfig::Iterator it;
            while (config.NextEntry(it))
                count += it.type == LuaConfig::LT_Number ? 1 : 0;
            config.PopTable();
            if (count <= 8 && ReadEqualizer(config, "equalizer", bands)) {
                for (SoundParams::EnvelopePoint& point : p.envelope)
                    for (int i = 0; i < count; ++i)
                        point.equalizer[i] = bands[i];
                old = true;
            }
        }
        if (converted != nullptr)
            *converted = old;
    }
    bool rand = false;
    info.randSampContainer = IsNumber(config, "randSampContainer") && config.GetBool("randSampContainer", rand) && rand;
    return true;
}

bool SoundParamManager::GetInfo(const char* path, bool folder, SoundInfo& info)
{
    if (path == nullptr || path[0] == '\0')
        return false;
    const auto cached = m_cache.find(path);
    if (cached != m_cache.end() && cached->second.noCache == 0) {
        // Replaces everything the caller passed in, the defaults included.
        info = cached->second;
        return true;
    }
    std::string parent;
    if (!ParentOf(path, parent))
        return false;
    // The folder's values have to be in place before the path's own script is read over them. With
    // the root "Data:Sound", a first request for "Data:Sound/Speech/a.wav" reads Speech/Speech.lua
    // and then Speech/a.lua; a later one for b.wav in that folder finds the folder cached and
    // reads only b.lua.
    if (!GetParams(parent.c_str(), true, info.params))
        return false;
    // Kept for the comparison below, as loadParams writes over info.params.
    const SoundParams inherited = info.params;
    bool converted = false;
    if (!loadParams(getParamsFilename(path, folder).c_str(), info, &converted)) {
        // A script that is missing or does not run is no failure of the request: the path simply
        // takes its folder's values.
        info.hasOwnScript = false;
        converted = false;
    }
    // The old reverb and equalizer keys have no row of their own, so loadParams sets no bit for
    // them. Comparing with the inherited set marks the envelope row instead, and a reverb equal to
    // the inherited one leaves it unmarked.
    if (converted)
        for (int row = 0; row < kParamCount; ++row)
            if (Differs(info.params, inherited, row))
                info.givenKeys |= 1u << row;
    // The map orders its keys by pathCmp, so spellings that differ in case or slash direction
    // share this entry.
    m_cache[path] = info;
    return true;
}

bool SoundParamManager::GetParams(const char* path, bool folder, SoundParams& params)
{
    SoundInfo info;
    // The work is done on a local copy, so the caller's parameters stay untouched when the path
    // cannot be resolved.
    info.params = params;
    if (!GetInfo(path, folder, info))
        return false;
    params = info.params;
    return true;
}

void SoundParamManager::Refresh()
{
    for (auto it = m_cache.begin(); it != m_cache.end();) {
        // The root entry has to survive, because GetInfo cannot rebuild it and would then fail for
        // each path. A changed root.lua therefore takes effect only through SetRootPath.
        if (Data::pathCmp(it->first.c_str(), m_root.c_str()) == 0)
            ++it;
        else
            it = m_cache.erase(it);
    }
}

bool SoundParamManager::SetRootPath(const char* folder)
{
    if (folder == nullptr || folder[0] == '\0' || FilePath::GetFileType(folder, SM_Read) != 2)
        return false;
    const std::string previous = m_root;
    // Set before loading, because getParamsFilename picks root.lua only for a folder equal to
    // m_root. If the load fails, the former root is put back and its cache is still intact.
    m_root = folder;
    // Starts from the built-in SoundParams values, which remain for keys that root.lua does not
    // give.
    SoundInfo root;
    if (!loadParams(getParamsFilename(folder, true).c_str(), root, nullptr)) {
        m_root = previous;
        return false;
    }
    // Cached entries were derived from the former root's defaults and would be stale under the new
    // one.
    m_cache.clear();
    m_cache[m_root] = root;
    return true;
}
