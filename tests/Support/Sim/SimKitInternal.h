// What the kit's own files share with one another; the suites do not use it.
#pragma once

#include <string>

#include "Source/Engine/EntStatic.h"
#include "Source/FileIO/FilePath.h"

namespace SimKit::Internal {

// Ships and asteroids collide by their families: ships are frigates, asteroids unmoveable (the
// family list is made again when a game's end released it). SimKitRecords.cpp.
void EnsureKitFamily(EntStatic* record, EntType type);

// Forgets the scenario's contacts of the last collision pass: they hold ids, so they go with the
// world whose ids they are. SimKitScenario.cpp.
void ForgetContacts();

// A read-only data source of texts the kit makes up: `text` gives the file's text for a path
// below the alias, or false when the source has no such file. SimKitRecords.cpp.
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
