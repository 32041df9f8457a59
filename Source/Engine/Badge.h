// A player's badge: the emblem shown on ships and in lobbies, one of six badge folders and a file
// name. Games keep it in the game settings, lobby slots exchange it, team colours load the image
// from GetPath(). Two file sources serve badge images that are not on disk: BuiltinSource (alias
// "builtin", the ten images built into the program) and BadgeDownload (alias "download", the
// images peers sent before a match).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/FileIO/FilePath.h"

class Badge {
public:
    static constexpr uint32_t kFolderCount = 6;
    static constexpr uint32_t kNameMax = 32;
    static const char* const kFolders[kFolderCount];

    // The default badge: location 2, "default.tga".
    Badge();
    void SetDefault();
    // The folder, a backslash and the file name; empty for a location outside the folders.
    std::string GetPath() const;
    // From a full path in one of the badge folders (compared without regard to case) with a file
    // name of at most 32 characters; anything else gives the default badge.
    void SetFromPath(const char* path);
    // The file name as a terminated text (the stored name is terminated only when shorter than 32).
    std::string GetName() const;

    uint8_t m_location;
    char m_name[kNameMax];
};

// The ten images built into the program under "builtin": 64 x 64 true-colour TGA files with an
// alpha channel and the TGA 2.0 footer, 16428 bytes each.
class BuiltinSource : public FilePath::Source {
public:
    static constexpr uint32_t kImageSize = 16428;
    static constexpr uint32_t kImageCount = 10;
    // "badges\default.tga", "badges\0.tga" .. "badges\8.tga"
    static const char* const kNames[kImageCount];
    // The bytes of image `index`.
    static const uint8_t* Image(uint32_t index);

    bool ConvertFromAlias(char* out, const char* in, StreamMode mode) override;
    bool ConvertToAlias(char* out, const char* in) override;
    ByteStream* FileOpen(const char* name, StreamMode mode) override;
    bool FileDel(const char*) override { return false; }
    int FileType(const char*, StreamMode) override { return 1; }
    void FileList(const char* pattern, FilePath::NameList& names) override;
};

// The badges received from peers during the content download, served under "download" until the
// application shuts down. Game thread only.
class BadgeDownload {
public:
    struct Entry {
        // The path without its alias: folder, file name and extension (at most 349 characters).
        std::string name;
        std::vector<uint8_t> data;
    };

    // The "BadgeDownload" entry of the application start-up list: creates the singleton and the
    // alias "download" / removes the alias and the singleton. Both true.
    static bool Startup();
    static bool Shutdown();
    static BadgeDownload* Instance();

    // Keeps a copy; a badge of the same path (compared without regard to case) keeps the first.
    void AddBadge(const char* path, const void* bytes, uint32_t size);
    const std::vector<Entry>& entries() const { return m_entries; }
    const Entry* Find(const char* name) const;

private:
    std::vector<Entry> m_entries;
};
