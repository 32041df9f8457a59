#include "Source/FileIO/ArchiveManager.h"

#include <boost/shared_ptr.hpp>
#include <cstdio>
#include <string>

#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathArchive.h"
#include "Source/FileIO/FilePathTable.h"
#include "src/Shared/Cross/Assist/StlExSmallVector.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

ArchiveManager* s_instance = nullptr;

}  // namespace

struct ArchiveManager::ArchiveRecord {
    bool mapped = false;
    std::smallvector<bool, 4> entryMapped;
    char namePrefix[64] = {};
    boost::shared_ptr<Archive> archive;
    // Archives are known by a serial number: their address does not fit a 32-bit key here.
    uint32_t key = 0;
};

void ArchiveManager::Startup()
{
    if (s_instance == nullptr)
        s_instance = new ArchiveManager;
}

void ArchiveManager::Shutdown()
{
    delete s_instance;
    s_instance = nullptr;
}

ArchiveManager* ArchiveManager::Instance() { return s_instance; }

ArchiveManager::~ArchiveManager()
{
    for (ArchiveRecord* record : m_records)
        delete record;
}

ArchiveManager::ArchiveRecord* ArchiveManager::Find(uint32_t key) const
{
    for (ArchiveRecord* record : m_records)
        if (record->key == key)
            return record;
    return nullptr;
}

uint32_t ArchiveManager::LoadArchive(const char* path, const char* namePrefix)
{
    Archive* archive = Archive::NewArchive(path);
    if (archive == nullptr)
        return InvalidArchiveID;
    auto* record = new ArchiveRecord;
    record->entryMapped.resize(static_cast<uint32_t>(archive->TOC_size()), false);
    std::snprintf(record->namePrefix, sizeof record->namePrefix, "%s", namePrefix != nullptr ? namePrefix : "");
    record->archive.reset(archive);
    record->key = m_nextKey++;
    if (m_nextKey == InvalidArchiveID)
        m_nextKey = 1;
    m_records.push_back(record);
    return record->key;
}

bool ArchiveManager::Unmap(ArchiveRecord& record)
{
    size_t index = 0;
    for (Archive::TOCIterator it = record.archive->TOC_begin(); it != record.archive->TOC_end(); ++it, ++index) {
        if (!record.entryMapped[index])
            continue;
        const std::string sourceName = std::string(record.namePrefix) + (*it).GetTOCName();
        if (!FilePath::RemoveAlias((*it).GetTOCAlias(), sourceName.c_str()))
            return false;
        record.entryMapped[index] = false;
    }
    return true;
}

bool ArchiveManager::MapArchiveFilePath(uint32_t key, int32_t priority, TOCFilter filter)
{
    ArchiveRecord* record = Find(key);
    if (record == nullptr || record->mapped)
        return false;
    Archive* archive = record->archive.get();
    size_t index = 0;
    bool complete = true;
    for (Archive::TOCIterator it = archive->TOC_begin(); it != archive->TOC_end(); ++it, ++index) {
        if (filter != nullptr && !filter(it))
            continue;
        FilePathArchive* source = FilePathArchive::Create((*it).GetTOCName(), archive);
        if (source == nullptr) {
            complete = false;
            break;
        }
        const std::string sourceName = std::string(record->namePrefix) + (*it).GetTOCName();
        if (!FilePathTable::Insert((*it).GetTOCAlias(), sourceName.c_str(), priority, source, false)) {
            delete source;
            complete = false;
            break;
        }
        record->entryMapped[index] = true;
    }
    if (complete) {
        record->mapped = true;
        return true;
    }
    if (!Unmap(*record))
        dbFatalfAux("Archive -- Failed to un-map partially loaded archive.");
    return false;
}

bool ArchiveManager::UnLoadArchive(uint32_t key)
{
    for (auto it = m_records.begin(); it != m_records.end(); ++it) {
        ArchiveRecord* record = *it;
        if (record->key != key)
            continue;
        // Also after a mapping whose rollback failed: no source may outlive its archive.
        if (!Unmap(*record))
            return false;
        m_records.erase(it);
        delete record;
        return true;
    }
    return false;
}

Archive* ArchiveManager::GetArchive(uint32_t key) const
{
    ArchiveRecord* record = Find(key);
    return record != nullptr ? record->archive.get() : nullptr;
}

int ArchiveManager::ListArchives(std::vector<const Archive*>& out) const
{
    for (const ArchiveRecord* record : m_records)
        out.push_back(record->archive.get());
    return static_cast<int>(out.size());
}
