// The archive fuzz targets' common part: each input written to an archive file of its own, with
// its table of contents' digest made to match, opened through the archive reader of the target's
// edition (the include path decides which) and walked: types, listings and reads of every table,
// folder and file, within a read budget.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "Source/FileIO/Archive.h"
#include "Source/FileIO/ArchiveFormat.h"
#include "Source/FileIO/ByteStream.h"
#include "Source/FileIO/MD5.h"

namespace ArchiveFuzz {

// The archive file each input is written to, gone when the input is done: libFuzzer ends a run
// that finds something with _Exit, where no handler at the process's exit would run.
class ArchiveFile {
public:
    explicit ArchiveFile(const char* name)
    {
        const char* folder = std::getenv("TMPDIR");
        m_path = std::string(folder != nullptr && folder[0] == '/' ? folder : "/tmp") + "/qvfuzz_" + name + "_XXXXXX";
        const int fd = mkstemp(m_path.data());
        if (fd < 0)
            m_path.clear();
        else
            close(fd);
    }
    ~ArchiveFile()
    {
        if (!m_path.empty())
            unlink(m_path.c_str());
    }
    ArchiveFile(const ArchiveFile&) = delete;
    ArchiveFile& operator=(const ArchiveFile&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

inline void Exercise(Archive& archive)
{
    uint32_t budget = 1 << 16;
    std::vector<uint8_t> buffer(4096);
    for (auto toc = archive.TOC_begin(); toc != archive.TOC_end(); ++toc) {
        archive.GetFileType(toc, "");
        archive.GetFileType(toc, "a\\b");
        FilePath::NameList names;
        archive.FileList(toc, "*", names);
        archive.FileList(toc, "x\\*.*", names);
        std::unique_ptr<ByteStream> byName(archive.FileOpen(toc, "a\\b.c"));
        int files = 0;
        for (auto folder = (*toc).Folder_begin(); folder != (*toc).Folder_end() && files < 16; ++folder) {
            const std::string folderName = (*folder).GetFolderName();
            for (auto file = (*folder).File_begin(); file != (*folder).File_end() && files < 16; ++file, ++files) {
                const Archive::FileProxy entry = *file;
                const std::string path = folderName + "\\" + entry.GetFileName();
                archive.GetFileType(toc, path.c_str());
                std::unique_ptr<ByteStream> stream(archive.FileOpen(toc, path.c_str()));
                if (!stream)
                    stream.reset(archive.FileOpenPrivate(entry));
                if (!stream)
                    continue;
                for (int i = 0; i < 4 && budget > 0; ++i) {
                    const uint32_t got = stream->Read(buffer.data(), 4096);
                    budget -= got < budget ? got : budget;
                    if (got == 0)
                        break;
                }
                stream->SetPos(stream->GetLen() / 2);
                stream->SetPos(1);
                stream->Read(buffer.data(), 100);
            }
        }
    }
}


// A whole archive's bytes: the table of contents' digest written into the header when the header
// names a table the bytes hold (so that inputs reach the checks past it), then the bytes written
// to a file of their own, opened as an archive and walked.
inline void ExerciseArchiveBytes(std::vector<uint8_t> file, const char* name)
{
    if (file.size() >= ArchiveFormat::kHeaderSize) {
        const uint32_t tocSize = ArchiveFormat::Read32(&file[ArchiveFormat::kHeaderTOCSize]);
        if (tocSize != 0 && ArchiveFormat::kHeaderSize + uint64_t(tocSize) <= file.size()) {
            MD5 md5;
            md5.AddValues(ArchiveFormat::kTOCSalt, 36);
            md5.AddValues(&file[ArchiveFormat::kHeaderSize], tocSize);
            md5.GetMD5Hash(&file[ArchiveFormat::kHeaderTOCDigest]);
        }
    }
    const ArchiveFile archiveFile(name);
    if (archiveFile.path().empty())
        return;
    FILE* out = std::fopen(archiveFile.path().c_str(), "wb");
    if (out == nullptr)
        return;
    const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    if (std::fclose(out) != 0 || !written)
        return;
    std::unique_ptr<Archive> archive(Archive::NewArchive(archiveFile.path().c_str()));
    if (archive)
        Exercise(*archive);
}

}  // namespace ArchiveFuzz
