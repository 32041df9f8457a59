// The loaded archives under keys, and the mapping of their table-of-contents entries into the
// virtual file system at a chosen priority.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/FileIO/Archive.h"

class ArchiveManager {
public:
    static constexpr uint32_t InvalidArchiveID = 0;
    typedef bool (*TOCFilter)(Archive::TOCIterator toc);

    static void Startup();
    static void Shutdown();
    // Null before Startup and after Shutdown.
    static ArchiveManager* Instance();

    // The new archive's key, or InvalidArchiveID when it does not load.
    uint32_t LoadArchive(const char* path, const char* namePrefix);
    bool UnLoadArchive(uint32_t key);
    Archive* GetArchive(uint32_t key) const;
    // Each TOC entry the filter accepts (all without one) becomes a source of its alias, named by
    // the prefix and the entry's name. All or nothing: a mapping that cannot complete is undone.
    bool MapArchiveFilePath(uint32_t key, int32_t priority, TOCFilter filter);
    // Appends every loaded archive in load order; the size of `out`.
    int ListArchives(std::vector<const Archive*>& out) const;

    ~ArchiveManager();

private:
    struct ArchiveRecord;

    ArchiveManager() = default;
    ArchiveRecord* Find(uint32_t key) const;
    bool Unmap(ArchiveRecord& record);

    std::vector<ArchiveRecord*> m_records;
    uint32_t m_nextKey = 1;
};
