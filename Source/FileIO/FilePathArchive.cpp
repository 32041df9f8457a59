/*
 * Serves one table-of-contents entry of an archive by passing reads, type queries and listings on
 * to that archive, and refuses whatever would need a disk path or a write.
 */
#include "Source/FileIO/FilePathArchive.h"

#include "src/Shared/Cross/Debug/Debug.h"

FilePathArchive* FilePathArchive::Create(const char* tocName, Archive* archive)
{
    if (archive == nullptr)
        return nullptr;
    // The iterator is kept for the source's whole life, so the archive must outlive the source
    // with that entry in place.
    const Archive::TOCIterator toc = archive->FindTOCEntry(tocName);
    if (toc == archive->TOC_end())
        return nullptr;
    return new FilePathArchive(archive, toc);
}

bool FilePathArchive::ConvertFromAlias(char* out, const char*, StreamMode)
{
    out[0] = '\0';
    return false;
}

bool FilePathArchive::ConvertToAlias(char* out, const char*)
{
    out[0] = '\0';
    return false;
}

ByteStream* FilePathArchive::FileOpen(const char* rest, StreamMode mode)
{
    // Only plain reading passes; a read-write request is refused as well.
    if (mode != SM_Read)
        return nullptr;
    return m_archive->FileOpen(m_toc, rest);
}

bool FilePathArchive::FileDel(const char*)
{
    dbFatalfAux("Archives are always read-only");
    return false;
}

int FilePathArchive::FileType(const char* rest, StreamMode mode)
{
    if (mode != SM_Read)
        return 0;
    return m_archive->GetFileType(m_toc, rest);
}

void FilePathArchive::FileList(const char* pattern, FilePath::NameList& names)
{
    m_archive->FileList(m_toc, pattern, names);
}
