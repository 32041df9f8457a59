// The virtual file system: a process-wide table of alias names, each with a list of sources in
// descending priority, and the functions that resolve paths of the form alias:rest against them.
//
// Paths are narrow Windows-form texts of at most 349 characters; every buffer that receives one
// holds 350. Aliases compare in upper case. Nothing here throws: failures are return values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/FileIO/ByteStream.h"
#include "src/Shared/Cross/Assist/fstring.h"

constexpr uint32_t kPathMax = 349;

class FilePath {
public:
    typedef std::vector<fstring<350>> NameList;

    // One source of an alias: a disk folder, an archive's table-of-contents entry, or a source of
    // another subsystem.
    class Source {
    public:
        virtual ~Source() = default;
        // The real disk path of `rest` when this source can serve it in `mode`.
        virtual bool ConvertFromAlias(char* out, const char* rest, StreamMode mode) = 0;
        virtual bool ConvertToAlias(char* out, const char* realPath) = 0;
        // A new stream owned by the caller, or null.
        virtual ByteStream* FileOpen(const char* rest, StreamMode mode) = 0;
        virtual bool FileDel(const char* rest) = 0;
        // 0 none, 1 file, 2 folder.
        virtual int FileType(const char* rest, StreamMode mode) = 0;
        // Appends the upper-case bare names matching `pattern` that `names` did not hold already.
        virtual void FileList(const char* pattern, NameList& names) = 0;
    };

    // One source of the alias table, as the table holds it.
    struct SourceInfo {
        std::string alias;  // upper case
        std::string sourceName;
        int32_t priority;
        bool modFlag;
    };

    struct FindState {
        NameList names;
        int32_t index = -1;
    };

    // Each edition defines one form of the two alias functions (FilePath_alias.cpp): the current
    // one's sources may be marked as a mod's and a conversion may skip them; the legacy one's
    // carry no flag, so every lookup asks all sources of an alias. A call of the other form does
    // not link.
    static bool AddAlias(const char* alias, const char* sourceName, int32_t priority, Source* source, bool modFlag);
    static bool AddAlias(const char* alias, const char* sourceName, int32_t priority, Source* source);
    static bool RemoveAlias(const char* alias, const char* sourceName);
    static void RemoveAllAliases();
    // Every alias in name order with its sources in the order they are asked (highest priority
    // first, the newest first among equals).
    static std::vector<SourceInfo> GetSourceTable();
    static bool ContainsAlias(const char* path);
    static bool ConvertFromAlias(char* path, StreamMode mode, bool skipModSources);
    static bool ConvertFromAlias(char* path, StreamMode mode);
    // The stream is named after `path` as given.
    static ByteStream* OpenStream(const char* path, StreamMode mode);
    // A null state means the shared default state.
    static bool FindFirst(const char* pattern, char* name, FindState* state);
    static bool FindNext(char* name, FindState* state);
    static bool FileExists(const char* path);
    static int GetFileType(const char* path, StreamMode mode);
    static bool RemoveFile(const char* path);
    // Any output may be null.
    static bool SplitPath(const char* path, char* alias, char* dir, char* name, char* ext);
    static bool MakePath(char* out, const char* alias, const char* dir, const char* name, const char* ext);
    // A numbered file name that no file has yet, in the folder that `path` names; the result is a
    // real disk path.
    static bool GetUniqueFileNameInAlias(char* path, char* ext, StreamMode mode);
};
