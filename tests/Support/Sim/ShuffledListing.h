// A data source that lists its folders in an order drawn from a seed: what the determinism checks
// vary to show that no listing order reaches the simulation. It needs nothing of the game.
#pragma once

#include <cstdint>

#include "Source/FileIO/FilePath.h"

namespace SimKit {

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

}  // namespace SimKit
