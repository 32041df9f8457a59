// The MSVC directory search over the porting layer's sorted, case-insensitive listings.
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

#include "VRK3/Private/Emu/MSVC/VRK.MSVCStdLib.h"
#include "VRK3/Private/Emu/Win/VRK.WinFile.h"
#include "VRK3/Private/Emu/Win/VRK.WinPort.h"

namespace {

// 1904 to 1970 is 66 years with 17 leap days: 24107 days of 86400 seconds.
const uint32_t kMacEpochOffset = 2082844800u;  // seconds from 1904 to 1970

// A snapshot of one item, taken when the search opens; stepping through the search reads these
// records and not the disk.
struct FileEntry {
    uint32_t attrib = 0;
    uint32_t createTime = 0;  // Mac seconds since 1904
    uint32_t modifyTime = 0;
    uint32_t size = 0;
    std::string name;
};

// The state of one search. Its address is the handle value the caller gets, and `cursor` is the
// index of the next entry to hand out.
struct FileEntryListHeader {
    std::vector<FileEntry> entries;  // head to tail
    size_t cursor = 0;
    // Changes together with sSearches under the same lock, so it equals the size of that set.
    static int refCon;  // live search handles
};

int FileEntryListHeader::refCon = 0;

// Search handles alive, so that a stale or made-up handle value is refused, never dereferenced.
std::mutex sSearchMutex;
std::unordered_set<FileEntryListHeader*> sSearches;

FileEntryListHeader* FindSearch(intptr_t handle)
{
    auto* header = reinterpret_cast<FileEntryListHeader*>(handle);
    std::lock_guard<std::mutex> lock(sSearchMutex);
    return sSearches.count(header) != 0 ? header : nullptr;
}

// Takes only a registered header, because the count drops unconditionally. The address leaves the
// set before the memory is freed, so a lookup cannot return a deleted search.
void FreeSearch(FileEntryListHeader* header)
{
    {
        std::lock_guard<std::mutex> lock(sSearchMutex);
        sSearches.erase(header);
        --FileEntryListHeader::refCon;
    }
    delete header;
}

uint32_t MacSeconds(time_t unixSeconds) { return static_cast<uint32_t>(unixSeconds) + kMacEpochOffset; }

// The birth time where the file system keeps one, else the modification time.
time_t CreationTime(const std::string& path, const struct stat& st)
{
    struct statx sx;
    // Success alone is not enough: statx can succeed without a birth time, and only the returned
    // mask tells whether stx_btime was filled.
    if (statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME, &sx) == 0 && (sx.stx_mask & STATX_BTIME) != 0)
        return static_cast<time_t>(sx.stx_btime.tv_sec);
    return st.st_mtime;
}

// One item of a listing; false when its name cannot be given to the engine.
bool MakeEntry(const std::string& folder, const std::string& name, FileEntry& entry)
{
    // The size must be strictly below the array's, which leaves room for the terminator. An
    // overlong name is left out rather than cut, since a cut name could not be opened.
    if (name.empty() || name.size() >= sizeof(_finddata_t::name) ||
        !VRK::StrValid<char>(name.c_str(), name.size(), {VRK::UTF8, VRK::UTF32LE}))
        return false;
    const std::string path = folder.empty() ? name : folder.back() == '/' ? folder + name : folder + "/" + name;
    struct stat st;
    // stat follows links; when the target is missing, lstat describes the link itself, so a
    // dangling link is still listed.
    if (stat(path.c_str(), &st) != 0 && lstat(path.c_str(), &st) != 0)
        return false;
    entry.attrib = _A_ARCH;
    if (S_ISDIR(st.st_mode))
        entry.attrib |= _A_SUBDIR;
    if ((st.st_mode & S_IWUSR) == 0)
        entry.attrib |= _A_RDONLY;
    // Dot names count as hidden, the Unix convention; the "." and ".." entries of _findfirst
    // bypass this function and carry only _A_SUBDIR.
    if (name[0] == '.')
        entry.attrib |= _A_HIDDEN;
    entry.createTime = MacSeconds(CreationTime(path, st));
    entry.modifyTime = MacSeconds(st.st_mtime);
    entry.size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint32_t>(static_cast<uint64_t>(st.st_size));
    entry.name = name;
    return true;
}

// Lowers ASCII letters only, so the bytes of multi-byte UTF-8 characters pass unchanged.
uint8_t Lower(uint8_t c) { return c >= 'A' && c <= 'Z' ? static_cast<uint8_t>(c + 32) : c; }

}  // namespace

bool MatchName(const char* name, const char* pattern)
{
    // Matches names without a dot too: "readme" would fail the general rule below, which needs a
    // literal '.'.
    if (std::strcmp(pattern, "*.*") == 0)
        return true;
    const char* n = name;
    const char* p = pattern;
    while (*p != '\0') {
        if (*p == '*') {
            if (p[1] == '\0')
                return true;
            // Tries the rest of the pattern at each remaining position. For "a.txt" and "*.txt",
            // the try at 'a' fails and the one at ".txt" succeeds.
            for (const char* s = n;; ++s) {
                if (MatchName(s, p + 1))
                    return true;
                if (*s == '\0')
                    return false;
            }
        }
        if (*n == '\0')
            return false;  // '?' never matches the end of the name
        if (*p != '?' && static_cast<uint8_t>(*p) != Lower(static_cast<uint8_t>(*n)))
            return false;
        ++p;
        ++n;
        // The name ended first: it matches if a wildcard is left anywhere in the pattern. "readme"
        // matches "readme.*" and "ab" matches "ab?", but "ab" does not match "abc".
        if (*n == '\0' && *p != '\0')
            return std::strpbrk(p, "*?") != nullptr;
        if (*n == '\0')
            return true;
        if (*p == '\0')
            return false;
    }
    // Reached only when the pattern was empty on entry, as the loop otherwise returns.
    return *n == '\0';
}

// Collects all matches up front, registers the search, then delivers the first through _findnext.
// A returned handle must go to _findclose; on -1 nothing is left to close.
intptr_t _findfirst(const char* spec, _finddata_t* info)
{
    if (info == nullptr || spec == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    std::string converted;
    if (!VRK::DOSPathToNative(spec, converted)) {
        SetLastError(errno == ENAMETOOLONG ? ERROR_FILENAME_EXCED_RANGE : ERROR_PATH_NOT_FOUND);
        return -1;
    }
    if (converted.empty() || converted.back() == '/') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    auto* header = new FileEntryListHeader;
    if (converted.find_first_of("*?") == std::string::npos) {
        // One item, under its name as stored on disk.
        FSRef ref;
        const int status = MacPath2FSRef(converted.c_str(), &ref, nullptr);
        if (status != kFSNoErr) {
            delete header;
            SetLastError(status == kFSDirNotFound ? ERROR_PATH_NOT_FOUND : ERROR_FILE_NOT_FOUND);
            return -1;
        }
        // The folder keeps its slash: "a/b" splits into "a/" and "b", and a bare "b" gets an empty
        // folder. If MakeEntry refuses the item, the list stays empty and _findnext below reports
        // the failure.
        const size_t slash = converted.rfind('/');
        FileEntry entry;
        if (MakeEntry(slash == std::string::npos ? std::string() : converted.substr(0, slash + 1),
                      slash == std::string::npos ? converted : converted.substr(slash + 1), entry))
            header->entries.push_back(std::move(entry));
    } else {
        const size_t slash = converted.rfind('/');
        std::string pattern = slash == std::string::npos ? converted : converted.substr(slash + 1);
        const std::string folder = slash == std::string::npos ? std::string("./") : converted.substr(0, slash + 1);
        struct stat st;
        std::vector<std::string> names;
        if (pattern.size() > 511 || stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
            !VRK::ListFolder(folder, names)) {
            delete header;
            SetLastError(pattern.size() > 511 ? ERROR_INVALID_PARAMETER : ERROR_PATH_NOT_FOUND);
            return -1;
        }
        // MatchName lowers only the name, so an upper-case letter left in the pattern would never
        // match.
        _strlwr(pattern.data());
        // The dot entries come first, and only for these two patterns; "*.*" does not list them.
        // Their times and size stay 0.
        if (pattern == "*" || pattern == "?") {
            for (const char* dots : {".", ".."}) {
                FileEntry entry;
                entry.attrib = _A_SUBDIR;
                entry.name = dots;
                header->entries.push_back(entry);
            }
        }
        for (const std::string& name : names) {
            FileEntry entry;
            if (MatchName(name.c_str(), pattern.c_str()) && MakeEntry(folder, name, entry))
                header->entries.push_back(std::move(entry));
        }
    }
    {
        // Registration has to precede _findnext, which looks the handle up in the set. The lock
        // must also end with this block, since that lookup takes the same non-recursive mutex.
        std::lock_guard<std::mutex> lock(sSearchMutex);
        sSearches.insert(header);
        ++FileEntryListHeader::refCon;
    }
    const intptr_t handle = reinterpret_cast<intptr_t>(header);
    // info was checked above, so a failure here means an empty list; the caller sees the last
    // error _findnext set.
    if (_findnext(handle, info) != 0) {
        FreeSearch(header);
        return -1;
    }
    return handle;
}

int _findnext(intptr_t handle, _finddata_t* info)
{
    FileEntryListHeader* header = handle == 0 || handle == -1 ? nullptr : FindSearch(handle);
    if (header == nullptr || info == nullptr) {
        SetLastError(info == nullptr ? ERROR_INVALID_PARAMETER : ERROR_FILE_NOT_FOUND);
        return -1;
    }
    // The cursor stays at the end, so further calls fail the same way until the search is closed.
    if (header->cursor >= header->entries.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return -1;
    }
    const FileEntry& entry = header->entries[header->cursor++];
    std::memset(info, 0, sizeof(*info));
    info->attrib = entry.attrib;
    MacSecondsToTimet(entry.createTime, &info->time_create);
    // No access time is kept; the modification time stands in for it.
    MacSecondsToTimet(entry.modifyTime, &info->time_access);
    MacSecondsToTimet(entry.modifyTime, &info->time_write);
    info->size = entry.size;
    std::memcpy(info->name, entry.name.c_str(), std::min(entry.name.size() + 1, sizeof(info->name)));
    info->name[sizeof(info->name) - 1] = '\0';
    SetLastError(NO_ERROR);
    return 0;
}

// Ends the search and frees its entries. An unknown handle gives -1 and leaves the last error
// alone.
int _findclose(intptr_t handle)
{
    FileEntryListHeader* header = handle == 0 || handle == -1 ? nullptr : FindSearch(handle);
    if (header == nullptr)
        return -1;
    FreeSearch(header);
    return 0;
}
