/*
 * Finds the races from their Lua files, narrows them to the list a game uses and answers lookups
 * by index into that list. Gather reads each race into an entry with base tags and properties;
 * ReFilter selects entries, copies base into filtered, adds the mode folders and sorts. An index
 * is a place in that sorted list, so lookups find nothing before ReFilter has run, and an index
 * holds only until the next ReFilter or Clear. All of it shares one global workspace without a
 * lock.
 */
#include "Source/Engine/Race.h"

#include <cstring>
#include <memory>
#include <vector>

#include "Source/Engine/PropManager.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/TagManager.h"
#include "Source/FileIO/FilePath.h"
#include "VRK3/Private/Emu/MSVC/VRK.MSVCRand.h"
#include "VRK3/Public/Emu/MSVC/Override/algorithm"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaUtils.h"

namespace {

// The sets an entry owns; copies for the filtered state.
struct TagSets {
    // Tag sets stay null until a file names tags for them. Property sets are made up front, since
    // loading into a null one does nothing.
    TagSet* tags = nullptr;
    TagSet* sgPass = nullptr;
    TagSet* sgFail = nullptr;
    NumProps* numbers = nullptr;
    StrProps* strings = nullptr;

    void destroy()
    {
        TagManager::TagSetDestroy(tags);
        TagManager::TagSetDestroy(sgPass);
        TagManager::TagSetDestroy(sgFail);
        PropManager::NumPropsDestroy(numbers);
        PropManager::StrPropsDestroy(strings);
        *this = TagSets();
    }
    // Frees what an earlier ReFilter left, so `base` must be another object. Null tag sets stay
    // null; a null property set becomes an empty one.
    void copyFrom(const TagSets& base)
    {
        destroy();
        tags = base.tags != nullptr ? TagManager::TagSetCreate(base.tags) : nullptr;
        sgPass = base.sgPass != nullptr ? TagManager::TagSetCreate(base.sgPass) : nullptr;
        sgFail = base.sgFail != nullptr ? TagManager::TagSetCreate(base.sgFail) : nullptr;
        numbers = PropManager::NumPropsCreate(base.numbers);
        strings = PropManager::StrPropsCreate(base.strings);
    }
};

struct RaceEntry {
    std::string symbolicName;
    uint32_t symbolicCRC = 0;
    std::string pathName;
    std::wstring displayName;
    std::wstring localisedSymbolicName;
    bool playable = false;
    float sortKey = 1.0f;
    uint32_t raceHash = 0;
    std::string prefix;
    // Scratch mark of ResolveRaceIfRandom, set anew for the playable races on each draw.
    bool candidate = false;
    bool isRandom = false;
    // Weight in 16.16 fixed point: 65536 is 1.0 and 98304 is 1.5.
    int32_t selectWeight = 65536;
    TagSets base;
    TagSets filtered;

    // The entry owns both groups of sets. Entries are held by unique_ptr; a member-wise copy would
    // free the same sets twice.
    ~RaceEntry()
    {
        base.destroy();
        filtered.destroy();
    }
};

struct RaceWorkspace {
    // Owns the entries. `filtered` points to them and `playable` holds indices into `filtered`, so
    // neither may outlive a change here.
    std::vector<std::unique_ptr<RaceEntry>> discovered;
    std::vector<RaceEntry*> filtered;
    std::vector<uint32_t> playable;
    std::string rulesName;
    std::string filterList;
    bool gathered = false;
    bool refiltered = false;
};

RaceWorkspace gRaceWS;

// Text the localizer cannot convert gives an empty string, not the text itself.
std::wstring Localised(const std::string& text)
{
    wchar_t out[351] = {};
    return Localizer::ConvertLocIDToLocalized(text.c_str(), out, 351) ? std::wstring(out) : std::wstring();
}

// Cuts at the last dot: "a.b.lua" gives "a.b", and a name without a dot is kept whole.
std::string BaseName(const char* file)
{
    std::string base = file;
    const size_t dot = base.rfind('.');
    if (dot != std::string::npos)
        base.erase(dot);
    return base;
}

// "a,,b" gives "a", "" and "b", and an empty list gives one empty piece, which the callers skip.
// Blanks around a comma are kept and become part of the folder name.
std::vector<std::string> SplitFilterList(const std::string& list)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        const size_t comma = list.find(',', start);
        pieces.push_back(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return pieces;
}

// Adds one tag key pair ("Tags"/"TagSets", ...) of a file into a set, made when missing.
void LoadTagPair(LuaConfig& config, TagSet*& set, const char* tagsKey, const char* setsKey)
{
    std::string tags;
    std::string sets;
    config.GetString(tagsKey, tags);
    config.GetString(setsKey, sets);
    // A file that names no tags leaves a null set null.
    if (tags.empty() && sets.empty())
        return;
    if (set == nullptr)
        set = TagManager::TagSetCreate(nullptr);
    TagManager::TagSetAddTags(set, tags.c_str());
    TagManager::TagSetAddNamedTags(set, sets.c_str());
}

void LoadTags(LuaConfig& config, TagSets& sets)
{
    LoadTagPair(config, sets.tags, "Tags", "TagSets");
    LoadTagPair(config, sets.sgPass, "SG_Pass_Tags", "SG_Pass_TagSets");
    LoadTagPair(config, sets.sgFail, "SG_Fail_Tags", "SG_Fail_TagSets");
}

void LoadProps(LuaConfig& config, TagSets& sets)
{
    // Each file sets one priority for all its numbers, 1 when it gives none. At equal priority the
    // later load wins, so a mode folder's value replaces the base value unless the base was loaded
    // at a higher priority.
    float priority = 1.0f;
    config.GetFloat("Number_Properties_Priority", priority, 1.0f);
    if (config.GetType("Number_Properties") == LuaConfig::LT_Table)
        PropManager::NumPropsLoadTable(sets.numbers, config, "Number_Properties", priority);
    // Set back so that the numbers' priority does not carry over to the strings.
    priority = 1.0f;
    config.GetFloat("String_Properties_Priority", priority, 1.0f);
    if (config.GetType("String_Properties") == LuaConfig::LT_Table)
        PropManager::StrPropsLoadTable(sets.strings, config, "String_Properties", priority);
}

// Every file matching the folder pattern, in find order, loaded on its own and handed to `fn`.
template <class Fn>
void ForEachFile(const std::string& folder, const char* pattern, Fn fn)
{
    FilePath::FindState state;
    char found[512];
    for (bool more = FilePath::FindFirst((folder + pattern).c_str(), found, &state); more;
         more = FilePath::FindNext(found, &state)) {
        // A new config for each file keeps one file's tags and priorities from being read again
        // with the next.
        LuaConfig config("Race");
        const std::string file = folder + found;
        if (config.LoadFile(file.c_str()))
            fn(config);
        else
            dbTracefAux("Race: the race data file (%s) does not load; it is left out", file.c_str());
    }
}

void LoadFolder(const std::string& folder, TagSets& sets)
{
    ForEachFile(folder + "Tags\\", "*.lua", [&sets](LuaConfig& config) { LoadTags(config, sets); });
    ForEachFile(folder + "Props\\", "*.lua", [&sets](LuaConfig& config) { LoadProps(config, sets); });
}

// Reads the race files without regard to the game's rules; ReFilter makes that choice and can be
// run again without reading them anew.
void Gather()
{
    if (gRaceWS.gathered)
        return;
    // Set before the reading, so a race that fails to load is not tried again until Reset.
    gRaceWS.gathered = true;
    FilePath::FindState state;
    char found[512];
    for (bool more = FilePath::FindFirst("data:Scripts\\Races\\*.lua", found, &state); more;
         more = FilePath::FindNext(found, &state)) {
        LuaConfig config("Race");
        const std::string file = std::string("data:Scripts\\Races\\") + found;
        if (!config.LoadFile(file.c_str())) {
            dbTracefAux("Race: the race file (%s) does not load; the race is left out", file.c_str());
            continue;
        }
        if (LuaScriptDefinesNothing(file.c_str()))
            dbWarningfAux(0, "Race: the race file (%s) is empty (nothing but blanks and comments): the race has no "
                          "names and no ship types", file.c_str());
        if (!TagManager::TagSetFilterExternal(config))
            continue;
        auto entry = std::make_unique<RaceEntry>();
        entry->symbolicName = BaseName(found);
        // Both names start as the file's name. The folder is fixed before Symbolic_Name is read,
        // so a file `x.lua` that sets only a symbolic name still takes its data from folder `x`.
        entry->pathName = entry->symbolicName;
        config.GetString("Path_Name", entry->pathName);
        config.GetString("Symbolic_Name", entry->symbolicName);
        entry->symbolicCRC = TagManager::TagSetGenCRC(entry->symbolicName.c_str());
        entry->localisedSymbolicName = Localised(entry->symbolicName);
        std::string display;
        config.GetString("Display_Name", display);
        entry->displayName = Localised(display);
        entry->prefix = "UNK_";
        config.GetString("Prefix", entry->prefix);
        entry->raceHash = static_cast<uint32_t>(ShipStatic::GenerateRaceHash(entry->prefix));
        const std::string root = "data:Scripts\\Races\\" + entry->pathName + "\\";
        LoadTags(config, entry->base);
        ForEachFile(root + "Tags\\", "*.lua", [&entry](LuaConfig& tags) { LoadTags(tags, entry->base); });
        // Must come before LoadProps, whose values would be dropped by a null set.
        entry->base.numbers = PropManager::NumPropsCreate(nullptr);
        entry->base.strings = PropManager::StrPropsCreate(nullptr);
        LoadProps(config, entry->base);
        ForEachFile(root + "Props\\", "*.lua", [&entry](LuaConfig& props) { LoadProps(props, entry->base); });
        gRaceWS.discovered.push_back(std::move(entry));
    }
    dbTracefAux("%d Races Discovered\n", static_cast<int>(gRaceWS.discovered.size()));
}

// Index 0 is in range after ReFilter but holds null, so it is answered like an index outside the
// list.
RaceEntry* Entry(int race)
{
    if (race < 0 || static_cast<size_t>(race) >= gRaceWS.filtered.size())
        return nullptr;
    return gRaceWS.filtered[static_cast<size_t>(race)];
}

// The find leaves `value` alone when the property is absent, which is how the fallback survives.
float NumProp(RaceEntry& entry, const char* name, float fallback)
{
    float value = fallback;
    PropManager::NumPropsFind(entry.filtered.numbers, PropManager::NumPropsGenCRC(name), value);
    return value;
}

// The chosen index: the random race of greatest weight when `ids` hold one, else the non-random
// race of greatest weight; first on ties; weight above 0; 0 when none.
template <class Ids>
int PickHeaviest(const Ids& ids)
{
    int best[2] = {0, 0};
    int32_t weight[2] = {0, 0};
    for (const unsigned long id : ids) {
        RaceEntry* entry = Entry(static_cast<int>(id));
        if (id < 1 || entry == nullptr)
            continue;
        // The two kinds compete apart: with a non-random race at 65536 and a random one at 32768,
        // the random one is returned despite its smaller weight.
        const int kind = entry->isRandom ? 1 : 0;
        if (entry->selectWeight > weight[kind]) {
            weight[kind] = entry->selectWeight;
            best[kind] = static_cast<int>(id);
        }
    }
    return best[1] != 0 ? best[1] : best[0];
}

}  // namespace

// Rebuilds the list from the gathered entries, after which an index handed out earlier may mean
// another race.
bool Race::ReFilter(const char* rulesName, const char* filterList, TagSet* include, TagSet* exclude)
{
    dbTracefAux("Race Filtering: %s rules - @%s\n", rulesName != nullptr ? rulesName : "",
                filterList != nullptr ? filterList : "");
    Gather();
    gRaceWS.playable.clear();
    gRaceWS.filtered.clear();
    gRaceWS.filterList = filterList != nullptr ? filterList : "";
    gRaceWS.rulesName = rulesName != nullptr ? rulesName : "";
    // Null takes slot 0 so that races start at 1 and 0 can mean no race. The sort below keeps null
    // first whatever the keys are.
    gRaceWS.filtered.push_back(nullptr);
    const std::vector<std::string> modes = SplitFilterList(gRaceWS.filterList);
    for (const auto& owned : gRaceWS.discovered) {
        RaceEntry* entry = owned.get();
        // Decided on the base tags, so tags that a mode folder adds cannot bring a race in or keep
        // it out.
        if (!TagManager::TagSetFilter(entry->base.tags, include, exclude))
            continue;
        // Working on a copy keeps base as gathered, so one filter list's additions do not leak
        // into the next.
        entry->filtered.copyFrom(entry->base);
        for (const std::string& mode : modes) {
            // An empty element names the race's own folder, whose additions the base holds already.
            if (mode.empty())
                continue;
            LoadFolder("data:Scripts\\Races\\" + entry->pathName + "\\" + mode + "\\", entry->filtered);
        }
        entry->candidate = false;
        // The default key is the slot the race is about to take: the first race accepted gets 1
        // and the second 2, which keeps discovery order. A race with the property at 1.5 would
        // sort between them.
        entry->sortKey = NumProp(*entry, "cfg_race_index_sort", static_cast<float>(gRaceWS.filtered.size()));
        entry->playable = NumProp(*entry, "cfg_race_is_playable", 0.0f) >= 1.0f;
        const float weight = NumProp(*entry, "cfg_race_select_weight", 1.0f) * 65536.0f;
        // A weight beyond what 16.16 holds (or not a number) counts as none rather than wrapping.
        entry->selectWeight = weight > -2147483648.0f && weight < 2147483648.0f ? static_cast<int32_t>(weight) : 0;
        entry->isRandom = NumProp(*entry, "cfg_race_is_random", 0.0f) >= 1.0f;
        gRaceWS.filtered.push_back(entry);
    }
    // Equal keys are settled by name, as the engine's sort does not keep tied elements in their
    // order.
    VRK::StdLib::Sort::sort(gRaceWS.filtered.begin(), gRaceWS.filtered.end(), [](const RaceEntry* a, const RaceEntry* b) {
        if (a == nullptr || b == nullptr)
            return a == nullptr && b != nullptr;
        if (a->sortKey != b->sortKey)
            return a->sortKey < b->sortKey;
        return std::strcmp(a->symbolicName.c_str(), b->symbolicName.c_str()) < 0;
    });
    // Has to follow the sort, since it records final positions. Null is skipped, so 0 is never a
    // playable index.
    for (size_t i = 0; i < gRaceWS.filtered.size(); ++i) {
        if (gRaceWS.filtered[i] != nullptr && gRaceWS.filtered[i]->playable)
            gRaceWS.playable.push_back(static_cast<uint32_t>(i));
    }
    gRaceWS.refiltered = true;
    return true;
}

bool Race::IsFiltered() { return gRaceWS.refiltered; }

// Counts the null slot: three accepted races give 4, and their ids are 1 to 3. Before the first
// ReFilter the result is 0, as Gather fills only the discovered list.
int Race::GetRaceCount()
{
    Gather();
    return static_cast<int>(gRaceWS.filtered.size());
}

// Matches the identifier of the symbolic name, not the file's or the display name; 0 means the
// current list has no such race.
int Race::GetIdFromName(const std::string& name)
{
    Gather();
    const uint32_t crc = TagManager::TagSetGenCRC(name.c_str());
    for (size_t i = 1; i < gRaceWS.filtered.size(); ++i) {
        if (gRaceWS.filtered[i] != nullptr && gRaceWS.filtered[i]->symbolicCRC == crc)
            return static_cast<int>(i);
    }
    return 0;
}

uint32_t Race::GetRaceHash(int race)
{
    const RaceEntry* entry = Entry(race);
    return entry != nullptr ? entry->raceHash : 0;
}

// The pointer reaches into the entry and holds until Clear or Reset frees it. The same goes for
// the two names below.
const char* Race::GetRacePrefix(int race, const char* fallback)
{
    const RaceEntry* entry = Entry(race);
    return entry != nullptr ? entry->prefix.c_str() : fallback;
}

const char* Race::GetRaceName(int race, const char* fallback)
{
    const RaceEntry* entry = Entry(race);
    return entry != nullptr ? entry->symbolicName.c_str() : fallback;
}

const wchar_t* Race::GetRaceDisplayName(int race, const wchar_t* fallback)
{
    const RaceEntry* entry = Entry(race);
    return entry != nullptr ? entry->displayName.c_str() : fallback;
}

bool Race::GetRaceIsPlayable(int race)
{
    const RaceEntry* entry = Entry(race);
    return entry != nullptr && entry->playable;
}

// Asks the filtered tags, so tags added by the mode folders count here.
bool Race::GetRaceTag(int race, const char* tag)
{
    RaceEntry* entry = Entry(race);
    return entry != nullptr && TagManager::TagSetContains(entry->filtered.tags, tag);
}

bool Race::GetRaceNumProp(int race, const char* name, float& out)
{
    return name != nullptr && GetRaceNumProp(race, PropManager::NumPropsGenCRC(name), out);
}

// `out` keeps its value on failure; GetHyperspaceEffectTime relies on this to return 0.
bool Race::GetRaceNumProp(int race, unsigned int crc, float& out)
{
    RaceEntry* entry = Entry(race);
    return entry != nullptr && PropManager::NumPropsFind(entry->filtered.numbers, crc, out);
}

bool Race::GetRaceStrProp(int race, const char* name, std::string& out)
{
    return name != nullptr && GetRaceStrProp(race, PropManager::StrPropsGenCRC(name), out);
}

bool Race::GetRaceStrProp(int race, unsigned int crc, std::string& out)
{
    RaceEntry* entry = Entry(race);
    return entry != nullptr && PropManager::StrPropsFind(entry->filtered.strings, crc, out);
}

float Race::GetHyperspaceEffectTime(uint32_t race)
{
    float time = 0.0f;
    GetRaceNumProp(static_cast<int>(race), "cfg_hyperspace_effect_time", time);
    return time;
}

// The race's pass set serves as the include set and its fail set as the exclude set; either is
// null when the race's files name no such tags.
bool Race::AllowSGTags(int race, TagSet* formationTags)
{
    RaceEntry* entry = Entry(race);
    return entry != nullptr && TagManager::TagSetFilter(formationTags, entry->filtered.sgPass, entry->filtered.sgFail);
}

// Takes indices into the current list and passes over those that name no race; 0 comes back when
// none with a weight above 0 remains.
int Race::ResolveFilteredRace(const unsigned long* ids, unsigned long count)
{
    if (ids == nullptr)
        return 0;
    return PickHeaviest(std::vector<unsigned long>(ids, ids + count));
}

// Turns a choice into a concrete race. An id of 0 first becomes the heaviest playable race, a
// random one taking precedence. A race not marked random is returned as it is; a random one stands
// for a weighted draw among the playable races its pass and fail tags admit.
int Race::ResolveRaceIfRandom(unsigned long id)
{
    if (id == 0) {
        std::vector<unsigned long> playable(gRaceWS.playable.begin(), gRaceWS.playable.end());
        id = static_cast<unsigned long>(PickHeaviest(playable));
    }
    // Index 1 is used when no playable race was found or the id lies past the end.
    if (id == 0 || id >= gRaceWS.filtered.size())
        id = 1;
    RaceEntry* entry = Entry(static_cast<int>(id));
    if (entry == nullptr || !entry->isRandom)
        return static_cast<int>(id);

    TagSet* pass = TagManager::TagSetCreate(nullptr);
    TagSet* fail = TagManager::TagSetCreate(nullptr);
    std::string text;
    if (PropManager::StrPropsFind(entry->filtered.strings, PropManager::StrPropsGenCRC("cfg_race_random_tags_pass"), text))
        TagManager::TagSetAddTags(pass, text.c_str());
    text.clear();
    if (PropManager::StrPropsFind(entry->filtered.strings, PropManager::StrPropsGenCRC("cfg_race_random_tags_fail"), text))
        TagManager::TagSetAddTags(fail, text.c_str());
    // 64 bits, since the sum of several weights, and its product with the fraction below, can
    // exceed 32.
    int64_t total = 0;
    int fallback = 1;
    for (const uint32_t index : gRaceWS.playable) {
        RaceEntry* candidate = gRaceWS.filtered[index];
        // Random races are left out so that the draw cannot end on one, and weights of 0 or less
        // so that each candidate lowers `pick` in the walk below.
        candidate->candidate = !candidate->isRandom && candidate->selectWeight > 0 &&
                               TagManager::TagSetFilter(candidate->filtered.tags, pass, fail);
        if (candidate->candidate) {
            total += candidate->selectWeight;
            fallback = static_cast<int>(index);
        }
    }
    TagManager::TagSetDestroy(pass);
    TagManager::TagSetDestroy(fail);
    int64_t pick = total;
    if (total > 0) {
        // Weights 65536 and 196608 give a total of 262144. With r = 16383 the fraction is 32766
        // and pick 131064; the first candidate leaves 65528 and the second takes it below 0 and is
        // returned. r = 0 lands on the first candidate, and r = 32767 makes pick the whole total
        // and lands on the last. No number is drawn when there is no candidate.
        const int64_t r = rand_wincompatible();
        const int64_t fraction = (r * 65536) / 32767;
        pick = (total * fraction) >> 16;
    }
    for (const uint32_t index : gRaceWS.playable) {
        RaceEntry* candidate = gRaceWS.filtered[index];
        if (!candidate->candidate)
            continue;
        pick -= candidate->selectWeight;
        if (pick <= 0)
            return static_cast<int>(index);
    }
    // With no candidate the walk skips every race and this is still 1.
    return fallback;
}

// Loads into the caller's one config, unlike ForEachFile, so a later file can replace a global set
// by an earlier one. The race's own folder comes first, then the mode folders in the order of the
// filter list.
void Race::GatherRaceData(int race, LuaConfig& config, const char* folder, const char* pattern)
{
    const RaceEntry* entry = Entry(race);
    if (entry == nullptr || folder == nullptr || pattern == nullptr)
        return;
    const auto loadAll = [&config, pattern](const std::string& where) {
        FilePath::FindState state;
        char found[512];
        for (bool more = FilePath::FindFirst((where + pattern).c_str(), found, &state); more;
             more = FilePath::FindNext(found, &state))
            if (!config.LoadFile((where + found).c_str()))
                dbTracefAux("Race: the race data file (%s%s) does not load; it is left out", where.c_str(), found);
    };
    const std::string root = "data:Scripts\\Races\\" + entry->pathName + "\\";
    loadAll(root + folder + "\\");
    for (const std::string& mode : SplitFilterList(gRaceWS.filterList)) {
        if (!mode.empty())
            loadAll(root + mode + "\\" + folder + "\\");
    }
}

// Leaves `gathered` set, so the race files are not read again until Reset.
void Race::Clear()
{
    if (!gRaceWS.gathered)
        return;
    gRaceWS.playable.clear();
    gRaceWS.filtered.clear();
    gRaceWS.discovered.clear();
}

void Race::Reset()
{
    // Must come before the flag is dropped, as Clear does nothing once `gathered` is false.
    Clear();
    gRaceWS.gathered = false;
    gRaceWS.refiltered = false;
    gRaceWS.filterList.clear();
    gRaceWS.rulesName.clear();
}
