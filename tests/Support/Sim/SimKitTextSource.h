// A read-only data source whose files are texts the kit makes up.
#pragma once

#include <string>

#include "Source/FileIO/FilePath.h"

namespace SimKit::Internal {

// A read-only data source of texts the kit makes up: `text` gives the file's text for a path
// below the alias, or false when the source has no such file.
class TextSource : public FilePath::Source {
public:
    bool ConvertFromAlias(char*, const char*, StreamMode) override { return false; }
    bool ConvertToAlias(char*, const char*) override { return false; }
    ByteStream* FileOpen(const char* rest, StreamMode mode) override;
    bool FileDel(const char*) override { return false; }
    int FileType(const char*, StreamMode) override { return 0; }
    void FileList(const char*, FilePath::NameList&) override {}

protected:
    virtual bool text(const char* rest, std::string& out) = 0;
};

}  // namespace SimKit::Internal
