// A loaded .big archive: its header, its table of contents (verified by a salted MD5 digest) and,
// on demand, its entries as streams. When the file ends with a key block, everything read from it
// is descrambled. Entry streams borrow pooled file handles, guarded by the archive's lock, so they
// may be opened and closed from any thread.
#pragma once

#include <cstdint>
#include <cstdio>

#include "Source/FileIO/FilePath.h"

class ByteStream;
class Archive;

// Walks one of the archive's lists (TOC entries, folders or files) and yields proxies.
template <class Proxy>
class ArchiveIterator {
public:
    ArchiveIterator() = default;
    ArchiveIterator(const Archive* archive, const uint8_t* entry) : m_archive(archive), m_entry(entry) {}

    Proxy operator*() const { return Proxy(m_archive, m_entry); }
    ArchiveIterator& operator++()
    {
        m_entry += Proxy::kEntrySize;
        return *this;
    }
    bool operator==(const ArchiveIterator& other) const { return m_entry == other.m_entry; }
    bool operator!=(const ArchiveIterator& other) const { return m_entry != other.m_entry; }
    const uint8_t* Entry() const { return m_entry; }
    const Archive* GetArchive() const { return m_archive; }

private:
    const Archive* m_archive = nullptr;
    const uint8_t* m_entry = nullptr;
};

class Archive {
public:
    class FolderProxy;
    class FileProxy;

    class TOCProxy {
    public:
        static constexpr uint32_t kEntrySize = 138;
        TOCProxy(const Archive* archive, const uint8_t* entry) : m_archive(archive), m_entry(entry) {}
        const char* GetTOCName() const;
        const char* GetTOCAlias() const;
        ArchiveIterator<FolderProxy> Folder_begin() const;
        ArchiveIterator<FolderProxy> Folder_end() const;

    private:
        const Archive* m_archive;
        const uint8_t* m_entry;
    };

    class FolderProxy {
    public:
        static constexpr uint32_t kEntrySize = 12;
        FolderProxy(const Archive* archive, const uint8_t* entry) : m_archive(archive), m_entry(entry) {}
        // The folder's whole path below its TOC entry's root, lower case; empty for the root.
        const char* GetFolderName() const;
        ArchiveIterator<FileProxy> File_begin() const;
        ArchiveIterator<FileProxy> File_end() const;

    private:
        const Archive* m_archive;
        const uint8_t* m_entry;
    };

    class FileProxy {
    public:
        static constexpr uint32_t kEntrySize = 17;
        FileProxy(const Archive* archive, const uint8_t* entry) : m_archive(archive), m_entry(entry) {}
        const char* GetFileName() const;
        uint32_t GetFileSize() const;     // the real size, after expansion
        uint32_t GetRawFileSize() const;  // the stored size
        uint8_t GetStorageKind() const;
        uint32_t GetDataOffset() const;
        // A pooled handle positioned at the entry's data, or null.
        FILE* OpenHandle() const;
        void CloseHandle(FILE* handle) const;
        // The file offset of byte `pos` of the entry's stored data.
        uint32_t CalcArchiveSeekPos(uint32_t pos) const;
        Archive* GetArchive() const { return const_cast<Archive*>(m_archive); }

    private:
        const Archive* m_archive;
        const uint8_t* m_entry;
    };

    typedef ArchiveIterator<TOCProxy> TOCIterator;

    // Loads an archive; null on any failure (the reason is traced).
    static Archive* NewArchive(const char* path);
    ~Archive();
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    const char* GetFilename() const;
    // The display name, in one buffer shared by all archives and overwritten by the next call.
    const wchar_t* GetUIName() const;
    void GetMD5Hash(unsigned char out[16]) const;

    TOCIterator TOC_begin() const;
    TOCIterator TOC_end() const;
    int TOC_size() const;
    // The first entry whose name equals `name` without regard to case; the end when none.
    TOCIterator FindTOCEntry(const char* name) const;

    // Paths are looked up in lower case below the TOC entry's root folder.
    ByteStream* FileOpen(TOCIterator toc, const char* path);
    int GetFileType(TOCIterator toc, const char* path) const;
    void FileList(TOCIterator toc, const char* pattern, FilePath::NameList& names) const;

    FILE* NewHandle();
    void FreeHandle(FILE* handle);
    void DecodeCypher(unsigned char* data, uint32_t len, uint32_t fileOffset) const;
    ByteStream* FileOpenPrivate(const FileProxy& file);

    struct Data;

private:
    Archive();

    const uint8_t* FolderEntry(uint32_t index) const;
    const uint8_t* FileEntry(uint32_t index) const;
    const char* Name(uint32_t offset) const;
    // The folder whose name equals the prepared `path`, searched from `folder`; -1 when none.
    int FindFolderRecurse(uint32_t folder, const char* path, int depth) const;
    // The file of `folder` named `name`; null when none.
    const uint8_t* FindFile(uint32_t folder, const char* name) const;
    bool Validate(uint64_t dataEnd);
    // Takes the key of the key block the file ends with, if any, and moves `dataEnd` to the
    // block's start; false (nothing changed) when there is none. The file position is then
    // anywhere.
    bool LoadKeyBlock(FILE* file, uint32_t fileSize, uint64_t& dataEnd);

    Data* m_data;
};
