// What the fixtures the determinism driver plays share: the data source that lists its folders in
// a shuffled order, the lines of every object's fields and of the sync checker's words.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Source/FileIO/FilePath.h"

class Command;

namespace SimKit {

// A data source that lists its folders in an order drawn from a seed.
class ShuffledListing : public FilePath::Source {
public:
    static constexpr const char* kName = "shuffled listing";
    explicit ShuffledListing(uint32_t seed) : m_seed(seed) {}
    bool ConvertFromAlias(char*, const char*, StreamMode) override { return false; }
    bool ConvertToAlias(char*, const char*) override { return false; }
    ByteStream* FileOpen(const char*, StreamMode) override { return nullptr; }
    bool FileDel(const char*) override { return false; }
    int FileType(const char*, StreamMode) override { return 0; }
    void FileList(const char*, FilePath::NameList& names) override;

private:
    uint32_t m_seed;
};

// Every awake, then every sleeping object's fields, one line each: "O tick id field hex...".
void dumpObjects(std::FILE* out, int tick);
// "S tick level1 level4": the sync checker's minimal word and the word of its binary save.
void printSyncWords(std::FILE* out, int tick);
// "Q tick squadron id": the kind and state of each command slot (active, inactive, frustrated,
// latent; -1 for an empty slot).
void printSquadronSlots(std::FILE* out, int tick);

}  // namespace SimKit
