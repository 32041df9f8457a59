// A disk folder as a source of the virtual file system, with read and write permission bits.
#pragma once

#include "Source/FileIO/FilePath.h"

// A relative name that stays inside its folder: not empty, no leading backslash, no colon, no
// '/', and no ".." component.
bool ValidateFilename(const char* rest);

class FilePathHD : public FilePath::Source {
public:
    // Null when refused; a writable source creates its missing folder.
    static FilePathHD* Create(const char* folder, StreamMode access);

    bool ConvertFromAlias(char* out, const char* rest, StreamMode mode) override;
    bool ConvertToAlias(char* out, const char* realPath) override;
    ByteStream* FileOpen(const char* rest, StreamMode mode) override;
    bool FileDel(const char* rest) override;
    int FileType(const char* rest, StreamMode mode) override;
    void FileList(const char* pattern, FilePath::NameList& names) override;

    const char* GetFolder() const { return m_folder; }

private:
    FilePathHD(StreamMode access, const char* folder);
    // ValidateFilename, with a trace for a name that climbs out of the folder.
    bool Valid(const char* rest) const;
    bool Permits(StreamMode mode) const;

    StreamMode m_access;
    char m_folder[kPathMax + 2];  // upper case, ending with a backslash
};
