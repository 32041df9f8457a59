/*
 * Resolves paths of the form "alias:rest" by asking the sources registered under the alias, in
 * order of falling priority, until one can serve the request. Insert fills the shared table, and
 * most path calls go through LookUp, which splits and normalises the path and finds its source
 * list. FindFirst instead gathers names from all the sources of the alias and leaves them in a
 * state that FindNext steps through. While the table is empty, opening, converting and type
 * queries treat the path as a plain disk path; after the first Insert a path without an alias
 * fails.
 */
#include "Source/FileIO/FilePath.h"

#include <boost/shared_ptr.hpp>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <sys/stat.h>

#include "Source/FileIO/DiskFileStream.h"
#include "Source/FileIO/File.h"
#include "Source/FileIO/FilePathTable.h"
#include "VRK3/Private/Emu/MSVC/VRK.MSVCStdLib.h"
#include "src/Shared/Cross/Assist/StlExMap.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

struct FPSource {
    std::string name;
    int32_t priority = 0;
    bool modFlag = false;
    boost::shared_ptr<FilePath::Source> source;
};

// Kept in order of falling priority by Insert; the loops over it rely on that order and do not
// compare priorities themselves.
typedef std::vector<FPSource> FPAlias;

typedef std::mapVector<std::string, FPAlias, std::basicstring_less<char>> AliasTable;

struct FPInternals {
    AliasTable aliases;
    FilePath::FindState defaultState;
};

FPInternals s_internals;

// Cuts the text at kPathMax characters and then adds the terminator, so out needs room for
// kPathMax + 1. The two must not overlap, because memcpy is used.
void CopyPath(char* out, const char* text)
{
    const size_t len = strnlen(text, kPathMax);
    std::memcpy(out, text, len);
    out[len] = '\0';
}

void UpperCase(std::string& text)
{
    // toupper is undefined for negative values, which a plain char above 127 may have, hence the
    // cast.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// Backslashes for slashes; runs of backslashes collapsed (a leading pair stays); one leading
// backslash dropped.
std::string Normalise(const std::string& text)
{
    // "/data//maps" turns into "\data\\maps", then "\data\maps" and finally "data\maps", while
    // "\\host\\a" keeps its leading pair and becomes "\\host\a". In the loop, the size test also
    // keeps back() from being called on an empty string.
    std::string in = text;
    for (char& c : in)
        if (c == '/')
            c = '\\';
    const size_t keep = in.compare(0, 2, "\\\\") == 0 ? 2 : 0;
    std::string out = in.substr(0, keep);
    for (size_t i = keep; i < in.size(); ++i) {
        if (in[i] == '\\' && out.size() > keep && out.back() == '\\')
            continue;
        out += in[i];
    }
    if (!out.empty() && out[0] == '\\' && (out.size() < 2 || out[1] != '\\'))
        out.erase(0, 1);
    return out;
}

// Alias (upper case, without the colon) and normalised rest of a path.
void Split(const char* path, std::string& alias, std::string& rest)
{
    // The first colon ends the alias: "Data:/Maps//a.txt" gives "DATA" and "Maps\a.txt". Without a
    // colon the alias is empty, which no registered key can be.
    std::string text(path, strnlen(path, kPathMax));
    const size_t colon = text.find(':');
    if (colon == std::string::npos) {
        alias.clear();
        rest = text;
    } else {
        alias = text.substr(0, colon);
        rest = text.substr(colon + 1);
    }
    UpperCase(alias);
    rest = Normalise(rest);
}

// The sources of an upper-case alias; a missing one is traced with `pathForTrace` when given.
FPAlias* FindAlias(const char* alias, const char* pathForTrace)
{
    const auto found = s_internals.aliases.find(alias);
    if (found != s_internals.aliases.end())
        return &found->second;
    if (pathForTrace != nullptr)
        dbTracefAux("UTIL -- filepath failure, missing alias '%s'", pathForTrace);
    return nullptr;
}

FPAlias* LookUp(const char* path, std::string& rest)
{
    std::string alias;
    Split(path, alias, rest);
    return FindAlias(alias.c_str(), path);
}

// The path taken as a plain disk path, while no alias is registered at all.
bool ConvertWithoutAliases(const char* path, StreamMode mode)
{
    // An existing path passes for SM_Read, and for other modes only when it is writable. A missing
    // one passes for SM_Write alone, so SM_ReadWrite does not create a file by this route.
    const uint32_t attrib = Plat::File::GetFileAttr(path);
    if (attrib != 0)
        return mode == SM_Read || (attrib & Plat::File::kAttrWritable) != 0;
    return mode == SM_Write;
}

}  // namespace

bool FilePathTable::Insert(const char* alias, const char* sourceName, int32_t priority, FilePath::Source* source,
                           bool modFlag)
{
    // One-letter aliases are refused, so a drive prefix such as "C:" can never name a registered
    // alias. Whenever false is returned, the source still belongs to the caller.
    if (alias == nullptr || std::strlen(alias) < 2 || source == nullptr || std::strchr(alias, ':') != nullptr)
        return false;
    std::string key = alias;
    UpperCase(key);
    // insert leaves an existing entry as it is, so this yields either the alias's current list or
    // a new empty one.
    FPAlias& sources = s_internals.aliases.insert(AliasTable::value_type(key, FPAlias())).first->second;
    const char* name = sourceName != nullptr ? sourceName : "";
    for (const FPSource& existing : sources)
        if (strcasecmp(existing.name.c_str(), name) == 0)
            return false;

    // Before the first source of lower or equal priority: among equals the newest comes first.
    size_t first = 0, len = sources.size();
    // Binary search over falling priorities. For 30, 20, 10 and a new 20, the middle 20 is not
    // greater, so the range shrinks to the first item; 30 is greater, so first becomes 1 and the
    // list ends as 30, new 20, old 20, 10.
    while (len > 0) {
        const size_t half = len / 2;
        if (sources[first + half].priority > priority) {
            first += half + 1;
            len -= half + 1;
        } else {
            len = half;
        }
    }
    FPSource entry;
    entry.name = name;
    entry.priority = priority;
    entry.modFlag = modFlag;
    // From here the table shares ownership of the source, so the caller must not delete it.
    entry.source.reset(source);
    sources.insert(sources.begin() + static_cast<ptrdiff_t>(first), std::move(entry));
    return true;
}

bool FilePathTable::Convert(char* path, StreamMode mode, bool skipModSources)
{
    if (path == nullptr)
        return false;
    if (s_internals.aliases.empty())
        return ConvertWithoutAliases(path, mode);
    std::string rest;
    FPAlias* sources = LookUp(path, rest);
    if (sources == nullptr)
        return false;
    for (FPSource& entry : *sources) {
        if (skipModSources && entry.modFlag)
            continue;
        char out[kPathMax + 1];
        out[0] = '\0';
        // The source writes to a local buffer, so path keeps its old text unless one succeeds. On
        // success path is overwritten and must have room for kPathMax + 1 characters.
        if (entry.source->ConvertFromAlias(out, rest.c_str(), mode)) {
            CopyPath(path, out);
            return true;
        }
    }
    return false;
}

bool FilePath::RemoveAlias(const char* alias, const char* sourceName)
{
    if (alias == nullptr || sourceName == nullptr)
        return false;
    std::string key = alias;
    UpperCase(key);
    FPAlias* sources = FindAlias(key.c_str(), nullptr);
    if (sources == nullptr)
        return false;
    for (auto it = sources->begin(); it != sources->end(); ++it) {
        if (strcasecmp(it->name.c_str(), sourceName) == 0) {
            // Only the source goes; the alias stays in the table even with an empty list. The
            // table therefore does not count as empty again, and plain disk paths work once more
            // only after RemoveAllAliases.
            sources->erase(it);
            return true;
        }
    }
    return false;
}

void FilePath::RemoveAllAliases() { s_internals.aliases.clear(); }

std::vector<FilePath::SourceInfo> FilePath::GetSourceTable()
{
    std::vector<SourceInfo> table;
    for (const auto& alias : s_internals.aliases)
        for (const FPSource& source : alias.second)
            table.push_back(SourceInfo{alias.first, source.name, source.priority, source.modFlag});
    return table;
}

bool FilePath::ContainsAlias(const char* path)
{
    if (path == nullptr)
        return false;
    std::string alias, rest;
    Split(path, alias, rest);
    return !alias.empty() && FindAlias(alias.c_str(), nullptr) != nullptr;
}

ByteStream* FilePath::OpenStream(const char* path, StreamMode mode)
{
    if (path == nullptr || path[0] == '\0')
        return nullptr;
    if (s_internals.aliases.empty()) {
        // This check comes before Open because opening in SM_ReadWrite would create a missing
        // file.
        if (!ConvertWithoutAliases(path, mode))
            return nullptr;
        auto* stream = new DiskFileStream;
        if (!stream->Open(path, mode)) {
            delete stream;
            return nullptr;
        }
        stream->SetStreamName(path);
        return stream;
    }
    std::string rest;
    FPAlias* sources = LookUp(path, rest);
    if (sources == nullptr)
        return nullptr;
    for (FPSource& entry : *sources) {
        if (ByteStream* stream = entry.source->FileOpen(rest.c_str(), mode)) {
            // The stream carries the full path the caller gave, alias included, and not the rest
            // that the source was asked for.
            stream->SetStreamName(path);
            return stream;
        }
    }
    return nullptr;
}

bool FilePath::FindFirst(const char* pattern, char* name, FindState* state)
{
    if (name != nullptr)
        name[0] = '\0';
    // Callers that pass no state share this one, so a second such search replaces the names of the
    // first.
    if (state == nullptr)
        state = &s_internals.defaultState;
    if (pattern == nullptr)
        return false;
    std::string alias, rest;
    // A pattern with nothing after the alias ends here, before LookUp could trace a missing alias
    // and before the state is touched.
    Split(pattern, alias, rest);
    if (rest.empty())
        return false;
    FPAlias* sources = LookUp(pattern, rest);
    if (sources == nullptr)
        return false;
    state->names.clear();
    state->index = -1;
    for (FPSource& entry : *sources)
        entry.source->FileList(rest.c_str(), state->names);
    if (state->names.empty())
        return false;
    // names[0] is handed out by this call, so the index already points at the name FindNext gives
    // next.
    state->index = 1;
    if (name != nullptr)
        CopyPath(name, state->names[0].c_str());
    return true;
}

bool FilePath::FindNext(char* name, FindState* state)
{
    if (state == nullptr)
        state = &s_internals.defaultState;
    // An index of -1, left by a search without results, becomes 4294967295 in the cast and so
    // counts as past the end.
    if (static_cast<uint32_t>(state->index) >= state->names.size())
        return false;
    if (name != nullptr)
        CopyPath(name, state->names[static_cast<size_t>(state->index)].c_str());
    ++state->index;
    return true;
}

bool FilePath::FileExists(const char* path)
{
    // A state of its own keeps this test from disturbing a search that runs on the default state.
    FindState state;
    char name[kPathMax + 1];
    return FindFirst(path, name, &state);
}

int FilePath::GetFileType(const char* path, StreamMode mode)
{
    if (path == nullptr)
        return 0;
    if (s_internals.aliases.empty()) {
        // One trailing backslash is removed, so "maps\" is queried as "maps". The result is 2 for
        // a folder, 1 for a file and 0 for neither.
        std::string copy(path, strnlen(path, kPathMax));
        if (!copy.empty() && copy.back() == '\\')
            copy.pop_back();
        const uint32_t attrib = Plat::File::GetFileAttr(copy.c_str());
        if (attrib & Plat::File::kAttrFolder)
            return 2;
        return (attrib & Plat::File::kAttrFile) ? 1 : 0;
    }
    std::string rest;
    FPAlias* sources = LookUp(path, rest);
    if (sources == nullptr)
        return 0;
    for (FPSource& entry : *sources) {
        const int type = entry.source->FileType(rest.c_str(), mode);
        if (type != 0)
            return type;
    }
    return 0;
}

bool FilePath::RemoveFile(const char* path)
{
    if (path == nullptr)
        return false;
    std::string rest;
    FPAlias* sources = LookUp(path, rest);
    if (sources == nullptr)
        return false;
    for (FPSource& entry : *sources) {
        // Only the first source that knows the path is asked to delete it, and its answer is
        // final; copies in later sources remain. A path that no source knows counts as removed.
        if (entry.source->FileType(rest.c_str(), SM_Write) != 0)
            return entry.source->FileDel(rest.c_str());
    }
    return true;
}

bool FilePath::SplitPath(const char* path, char* alias, char* dir, char* name, char* ext)
{
    for (char* out : {alias, dir, name, ext})
        if (out != nullptr)
            out[0] = '\0';
    if (path == nullptr || path[0] == '\0')
        return true;
    std::string aliasText, rest;
    Split(path, aliasText, rest);
    // "data:maps/v1.2/town.txt" gives "DATA:", "maps\v1.2\", "town" and ".txt". The dot is sought
    // in the file name alone, so the one in the folder name does not start an extension. The
    // separators stay with their parts, so joining the four restores the path.
    const size_t slash = rest.rfind('\\');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::string fileName = rest.substr(nameStart);
    const size_t dot = fileName.rfind('.');
    const size_t extStart = dot == std::string::npos ? fileName.size() : dot;
    if (alias != nullptr && !aliasText.empty())
        CopyPath(alias, (aliasText + ":").c_str());
    if (dir != nullptr)
        CopyPath(dir, rest.substr(0, nameStart).c_str());
    if (name != nullptr)
        CopyPath(name, fileName.substr(0, extStart).c_str());
    if (ext != nullptr)
        CopyPath(ext, fileName.substr(extStart).c_str());
    return true;
}

bool FilePath::MakePath(char* out, const char* alias, const char* dir, const char* name, const char* ext)
{
    if (out == nullptr)
        return false;
    out[0] = '\0';
    if (alias == nullptr || alias[0] == '\0')
        return false;
    // The alias may come with or without its colon, and the extension with or without its dot:
    // "data", "\maps", "town" and "txt" give "data:maps\town.txt".
    std::string text = alias;
    if (text.back() != ':')
        text += ':';
    if (dir != nullptr && dir[0] != '\0') {
        std::string folder = dir;
        if (folder[0] == '\\')
            folder.erase(0, 1);
        text += folder;
        if (text.back() != '\\')
            text += '\\';
    }
    if (name != nullptr)
        text += name;
    if (ext != nullptr && ext[0] != '\0') {
        if (ext[0] != '.' && text.back() != '.')
            text += '.';
        text += ext;
    }
    CopyPath(out, Normalise(text).c_str());
    return true;
}

bool FilePath::GetUniqueFileNameInAlias(char* path, char* ext, StreamMode mode)
{
    if (path == nullptr)
        return false;
    if (s_internals.aliases.empty())
        return ConvertWithoutAliases(path, mode);

    std::string text(path, strnlen(path, kPathMax));
    const size_t dot = text.rfind('.');
    // The original extension is set aside because the search uses ext instead. For
    // "save:games\old.txt" with ext "dat", names like "savegame0.dat" are tested, but the path
    // returned ends in "savegame0.txt".
    const std::string remembered = dot == std::string::npos ? std::string() : text.substr(dot);
    size_t cut = text.rfind('\\');
    if (cut == std::string::npos)
        cut = text.rfind('/');
    if (cut == std::string::npos)
        cut = text.find(':');
    if (cut == std::string::npos)
        return false;
    // Keeping the separator matters: it marks the rest as a folder, and no other is added before
    // "savegame" below.
    text.resize(cut + 1);

    std::string rest;
    FPAlias* sources = LookUp(text.c_str(), rest);
    if (sources == nullptr)
        return false;
    for (FPSource& entry : *sources) {
        if (entry.modFlag)
            continue;
        char folder[kPathMax + 1];
        folder[0] = '\0';
        if (!entry.source->ConvertFromAlias(folder, rest.c_str(), mode))
            continue;
        // Every one of the 65,536 numbers may be taken: the search ends then.
        for (uint32_t n = 0; n <= 0xFFFF; ++n) {
            char candidate[kPathMax + 1];
            // snprintf returns the full length the text needed, so a name that would have been cut
            // is detected and ends the search.
            const int len = std::snprintf(candidate, sizeof candidate, "%s%s%u.%s", folder, "savegame", n,
                                          ext != nullptr ? ext : "");
            if (len < 0 || len > static_cast<int>(kPathMax))
                return false;
            struct stat info;
            // _stat succeeds when the name is taken. With savegame0 and savegame1 present, n
            // reaches 2 and that name is used; nothing is created, so the name is not reserved.
            if (_stat(candidate, &info) == 0)
                continue;
            std::string result = candidate;
            const size_t lastDot = result.rfind('.');
            if (lastDot != std::string::npos)
                result.resize(lastDot);
            result += remembered;
            CopyPath(path, result.c_str());
            return true;
        }
        // The first source that converts the folder settles the result; when its numbers run out,
        // later sources are not tried.
        return false;
    }
    return false;
}
