// One table-of-contents entry of a loaded archive as a source of the virtual file system. Archives
// never give a real disk path and never write.
#pragma once

#include "Source/FileIO/Archive.h"
#include "Source/FileIO/FilePath.h"

class FilePathArchive : public FilePath::Source {
public:
    // Null when the archive has no TOC entry of that name.
    static FilePathArchive* Create(const char* tocName, Archive* archive);

    bool ConvertFromAlias(char* out, const char* rest, StreamMode mode) override;
    bool ConvertToAlias(char* out, const char* realPath) override;
    ByteStream* FileOpen(const char* rest, StreamMode mode) override;
    bool FileDel(const char* rest) override;
    int FileType(const char* rest, StreamMode mode) override;
    void FileList(const char* pattern, FilePath::NameList& names) override;

private:
    FilePathArchive(Archive* archive, Archive::TOCIterator toc) : m_archive(archive), m_toc(toc) {}

    Archive* m_archive;  // owned by the archive manager
    Archive::TOCIterator m_toc;
};
