// Tags: short words without regard to case (a race, a game mode, a content pack) that label game
// data, kept as sets of identifiers (the CRC-32 of the lower-cased text). Named tag sets come from
// "DATA:Scripts\Tags\*.tags"; two global filters (the external pass and fail filters, from the
// command line and "DATA:Scripts\ConfigFilters.lua") decide whether a data script is used at all.
//
// The named sets and the filters are loaded on first use and live until Shutdown (which the
// application's data path entry makes when it goes: the sets come from its files) or the end of
// the process. Sets of other objects belong to their owners (TagSetCreate / TagSetDestroy). Reads sort a set lazily,
// so a set is read from one thread only: the game thread.
#pragma once

#include <cstdint>
#include <vector>

class LuaConfig;

class TagSet {
public:
    TagSet() { tags.reserve(8); }

    // Sorts the identifiers when they are not sorted.
    void ClearDirty();
    bool Contains(unsigned int id);
    // Whether the two sets share an identifier; `other` must be sorted already. An empty set never
    // collides.
    bool DidCollide(TagSet* other);
    bool Empty() const { return tags.empty(); }

    uint32_t dirty = 0;
    std::vector<uint32_t> tags;
};

class TagManager {
public:
    static TagSet* TagSetCreate(TagSet* from);
    static void TagSetDestroy(TagSet* set);
    // Adds the file's "TagSets" (named sets, once those are loaded) and the tags under `key`; a
    // file that does not load changes nothing.
    static void TagSetLoadFile(TagSet* set, const char* path, const char* key);
    // Comma-separated; each non-empty piece, taken exactly, is one tag.
    static void TagSetAddTags(TagSet* set, const char* list);
    static void TagSetAddNamedTags(TagSet* set, const char* list);
    static void TagSetMergeTags(TagSet* into, TagSet* from);
    // A pass filter requires a shared tag, a fail filter rejects any shared tag; no filters accept.
    static bool TagSetFilter(TagSet* set, TagSet* pass, TagSet* fail);
    // The external filter over a data script's "ExtFilter" tags.
    static bool TagSetFilterExternal(LuaConfig& config);
    static bool TagSetContains(TagSet* set, const char* tag);
    static bool TagSetContains(TagSet* set, unsigned int id);
    static unsigned int TagSetGenCRC(const char* text);

    // The named set of an identifier (null when none); loads the named sets first.
    static TagSet* NamedTagSet(unsigned int id);
    static TagSet* ExternalPassFilter();
    static TagSet* ExternalFailFilter();
    // Frees the named sets and the filters; the next use loads them again. True.
    static bool Shutdown();

private:
    static void InitNamedTags();
};
