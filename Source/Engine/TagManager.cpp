/*
 * Builds sets of tag identifiers from comma-separated text and script files, and tests them
 * against each other. Text is cut into pieces, each piece is hashed, and the identifier is
 * appended if the set lacks it; sorting waits until a lookup or comparison needs it. The named
 * sets and the two external filters are shared by the whole process and filled by InitNamedTags,
 * which the functions handing them out call first. Shutdown empties them and lets the next use
 * load again.
 */
#include "Source/Engine/TagManager.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <map>
#include <string>

#include "Source/FileIO/FilePath.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Render/GL/gfxIdent.h"
#include "VRK3/Public/Emu/MSVC/Override/algorithm"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// Named tag sets by identifier, and the two filters: loaded on first use, freed by Shutdown (or
// with the process).
std::map<uint32_t, std::unique_ptr<TagSet>> gTagMapNames;
// Tells a finished or running load from none, even when no named set was found.
bool gTagMapNamesLoaded = false;
std::unique_ptr<TagSet> gTagExtFilterPass;
std::unique_ptr<TagSet> gTagExtFilterFail;

// Ascending (unsigned); identifiers are unique within a set.
bool HELP_IdentCRC_Sort(uint32_t a, uint32_t b) { return a < b; }

// Looks at every tag, because the set may be unsorted here; unlike TagSet::Contains it leaves
// order and flag alone.
bool Holds(const TagSet* set, uint32_t id)
{
    for (uint32_t tag : set->tags) {
        if (tag == id)
            return true;
    }
    return false;
}

// Keeps identifiers unique. A new one goes to the end and marks the set dirty, so adding many tags
// costs one sort at the next read.
void Append(TagSet* set, uint32_t id)
{
    if (Holds(set, id))
        return;
    set->tags.push_back(id);
    set->dirty = 1;
}

// Calls `each` with every non-empty piece of a comma-separated list.
template <class Each>
void ForEachPiece(const char* list, Each each)
{
    const char* piece = list;
    // The terminating zero closes a piece just as a comma does: "a,,b" gives "a" and "b", and
    // spaces stay part of a piece.
    for (const char* p = list;; ++p) {
        if (*p == ',' || *p == '\0') {
            if (p > piece)
                each(std::string(piece, static_cast<size_t>(p - piece)));
            if (*p == '\0')
                break;
            piece = p + 1;
        }
    }
}

// Makes the filter only for a non-empty list, so a null filter means that no list was given. Lists
// from several sources add up in one set. A list of commas alone leaves an empty filter, which
// TagSetFilter ignores.
void AddToFilter(std::unique_ptr<TagSet>& filter, const char* list)
{
    if (list == nullptr || list[0] == '\0')
        return;
    if (filter == nullptr)
        filter = std::make_unique<TagSet>();
    TagManager::TagSetAddTags(filter.get(), list);
}

}  // namespace

// TagSet --------------------------------------------------------------------------------------

void TagSet::ClearDirty()
{
    if (dirty != 0 && !tags.empty())
        VRK::StdLib::Sort::sort(tags.begin(), tags.end(), HELP_IdentCRC_Sort);
    dirty = 0;
}

bool TagSet::Contains(unsigned int id)
{
    ClearDirty();
    for (uint32_t tag : tags) {
        if (tag == id)
            return true;
        // In ascending order nothing further on can match.
        if (tag > id)
            return false;
    }
    return false;
}

// Walks both sorted sets side by side, moving on in the one with the smaller identifier. For {2,
// 5, 9} and {3, 9} it passes 2, 3 and 5, then meets 9 in both. Only this set is sorted here.
bool TagSet::DidCollide(TagSet* other)
{
    ClearDirty();
    size_t i = 0;
    size_t j = 0;
    while (i < tags.size() && j < other->tags.size()) {
        if (tags[i] == other->tags[j])
            return true;
        if (tags[i] < other->tags[j])
            ++i;
        else
            ++j;
    }
    return false;
}

// TagManager ----------------------------------------------------------------------------------

void TagManager::InitNamedTags()
{
    if (gTagMapNamesLoaded)
        return;
    // Set before the files are read, because TagSetLoadFile follows "TagSets" only when it is
    // true. A file can thus take in the named sets stored before it in this scan.
    gTagMapNamesLoaded = true;
    FilePath::FindState state;
    char found[kPathMax + 1];
    for (bool more = FilePath::FindFirst("DATA:Scripts\\Tags\\*.tags", found, &state); more;
         more = FilePath::FindNext(found, &state)) {
        std::string base = found;
        // Only the last extension goes: "a.b.tags" is stored under "a.b".
        const size_t dot = base.rfind('.');
        if (dot != std::string::npos)
            base.erase(dot);
        auto set = std::make_unique<TagSet>();
        TagSetLoadFile(set.get(), (std::string("DATA:Scripts\\Tags\\") + found).c_str(), "Tags");
        // Keyed by the same hash that TagSetAddNamedTags and NamedTagSet look up. A later file
        // with an equal key replaces the set; a file that yields no tags leaves no entry.
        if (!set->tags.empty())
            gTagMapNames[TagSetGenCRC(base.c_str())] = std::move(set);
    }
    std::string option;
    if (CmdLine::Get("extPassFilter", option))
        AddToFilter(gTagExtFilterPass, option.c_str());
    option.clear();
    if (CmdLine::Get("extFailFilter", option))
        AddToFilter(gTagExtFilterFail, option.c_str());
    // The script's filters join those of the command line and do not replace them.
    LuaConfig config("ConfigFilters");
    if (config.LoadFile("DATA:Scripts\\ConfigFilters.lua")) {
        std::string text;
        if (config.GetString("PassFilter", text))
            AddToFilter(gTagExtFilterPass, text.c_str());
        text.clear();
        if (config.GetString("FailFilter", text))
            AddToFilter(gTagExtFilterFail, text.c_str());
        text.clear();
        if (config.GetString("BasePath", text) && !text.empty())
            LuaConfig::SetBaseModIOPath(text.c_str());
    }
}

// The caller owns the result and frees it with TagSetDestroy. A null source gives an empty set.
TagSet* TagManager::TagSetCreate(TagSet* from)
{
    InitNamedTags();
    auto* set = new TagSet;
    if (from != nullptr) {
        set->tags = from->tags;
        // The flag goes along with the tags, so a copy of an unsorted set is still sorted before
        // its first lookup.
        set->dirty = from->dirty;
    }
    return set;
}

void TagManager::TagSetDestroy(TagSet* set) { delete set; }

void TagManager::TagSetLoadFile(TagSet* set, const char* path, const char* key)
{
    if (set == nullptr || path == nullptr)
        return;
    LuaConfig config("Tags");
    if (!config.LoadFile(path))
        return;
    std::string text;
    if (gTagMapNamesLoaded && config.GetString("TagSets", text))
        TagSetAddNamedTags(set, text.c_str());
    text.clear();
    if (key != nullptr && config.GetString(key, text))
        TagSetAddTags(set, text.c_str());
}

void TagManager::TagSetAddTags(TagSet* set, const char* list)
{
    if (set == nullptr || list == nullptr)
        return;
    ForEachPiece(list, [set](const std::string& piece) { Append(set, TagSetGenCRC(piece.c_str())); });
}

// Copies the tags of each named set into this one, so later changes to the set do not touch the
// named ones. Names that are not found are skipped. It does not load the named sets itself.
void TagManager::TagSetAddNamedTags(TagSet* set, const char* list)
{
    if (set == nullptr || list == nullptr)
        return;
    ForEachPiece(list, [set](const std::string& piece) {
        const auto it = gTagMapNames.find(TagSetGenCRC(piece.c_str()));
        if (it != gTagMapNames.end())
            TagSetMergeTags(set, it->second.get());
    });
}

void TagManager::TagSetMergeTags(TagSet* into, TagSet* from)
{
    if (into == nullptr || from == nullptr)
        return;
    // Merging a set into itself adds nothing, as every identifier is already held, so the vector
    // does not grow during the loop.
    for (uint32_t id : from->tags)
        Append(into, id);
}

// The fail filter has the last word: tags {5, 9} satisfy a pass filter {9}, yet a fail filter {5}
// rejects them. A set that is null or empty is refused by a non-empty pass filter but cannot be
// caught by a fail filter.
bool TagManager::TagSetFilter(TagSet* set, TagSet* pass, TagSet* fail)
{
    const bool setHasTags = set != nullptr && !set->Empty();
    bool result = true;
    if (pass != nullptr && !pass->Empty()) {
        result = false;
        if (setHasTags) {
            // DidCollide sorts only the set it is called on, so the filter must be sorted first.
            pass->ClearDirty();
            result = set->DidCollide(pass);
        }
    }
    if (fail != nullptr && !fail->Empty() && setHasTags) {
        fail->ClearDirty();
        if (set->DidCollide(fail))
            return false;
    }
    return result;
}

bool TagManager::TagSetFilterExternal(LuaConfig& config)
{
    InitNamedTags();
    // With neither filter made, the script's tags need not be read.
    if (gTagExtFilterPass == nullptr && gTagExtFilterFail == nullptr)
        return true;
    std::string text;
    TagSet scriptTags;
    if (config.GetString("ExtFilter", text))
        TagSetAddTags(&scriptTags, text.c_str());
    return TagSetFilter(scriptTags.Empty() ? nullptr : &scriptTags, gTagExtFilterPass.get(), gTagExtFilterFail.get());
}

bool TagManager::TagSetContains(TagSet* set, const char* tag)
{
    if (set == nullptr || tag == nullptr || tag[0] == '\0')
        return false;
    return set->Contains(TagSetGenCRC(tag));
}

bool TagManager::TagSetContains(TagSet* set, unsigned int id) { return set != nullptr && set->Contains(id); }

unsigned int TagManager::TagSetGenCRC(const char* text) { return GFX_identGenStr(text, true); }

// The map keeps ownership; the pointer holds until Shutdown.
TagSet* TagManager::NamedTagSet(unsigned int id)
{
    InitNamedTags();
    const auto it = gTagMapNames.find(id);
    return it != gTagMapNames.end() ? it->second.get() : nullptr;
}

TagSet* TagManager::ExternalPassFilter()
{
    InitNamedTags();
    return gTagExtFilterPass.get();
}

TagSet* TagManager::ExternalFailFilter()
{
    InitNamedTags();
    return gTagExtFilterFail.get();
}

// Pointers from NamedTagSet and the filter getters are invalid afterwards. Clearing the flag is
// what makes the next use load again.
bool TagManager::Shutdown()
{
    gTagMapNames.clear();
    gTagExtFilterPass.reset();
    gTagExtFilterFail.reset();
    gTagMapNamesLoaded = false;
    return true;
}
