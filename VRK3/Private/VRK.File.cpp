#include "VRK3/Private/VRK.File.h"

#include <dirent.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <set>

#include "Compat/CoreFoundation/CFBundle.h"
#include "VRK3/Private/Emu/MSVC/VRK.MSVCStdLib.h"
#include "VRK3/Private/VRK.App.h"

namespace {

constexpr uint32_t FourCC(const char (&code)[5])
{
    return (uint32_t(uint8_t(code[0])) << 24) | (uint32_t(uint8_t(code[1])) << 16) | (uint32_t(uint8_t(code[2])) << 8) |
           uint32_t(uint8_t(code[3]));
}

// The special-folder tokens of engine paths, all in the per-user domain.
struct MacShortcut {
    const char* token;
    const wchar_t* wideToken;
    int16_t domain;
    uint32_t folderType;
};

const int16_t kUserDomain = -32763;

const MacShortcut sMacShortcuts[] = {
    {"{kDocumentsFolderType}", L"{kDocumentsFolderType}", kUserDomain, FourCC("asup")},
    {"{kApplicationSupportFolderType}", L"{kApplicationSupportFolderType}", kUserDomain, FourCC("asup")},
    {"{kPreferencesFolderType}", L"{kPreferencesFolderType}", kUserDomain, FourCC("pref")},
    {"{kTemporaryFolderType}", L"{kTemporaryFolderType}", kUserDomain, FourCC("temp")},
    {"{kSharedUserDataFolderType}", L"{kSharedUserDataFolderType}", kUserDomain, FourCC("sdat")},
    {"{kCachedDataFolderType}", L"{kCachedDataFolderType}", kUserDomain, FourCC("cach")},
    {"{kLogsFolderType}", L"{kLogsFolderType}", kUserDomain, FourCC("logs")},
    {nullptr, nullptr, 0, 0},
};

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// mkdir -p without any conversion (the folder service's own folders).
bool MakeFolders(const std::string& path)
{
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '/')
            continue;
        const std::string prefix = path.substr(0, i);
        if (mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST)
            return false;
    }
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The per-user folder of a folder type, created when missing. The XDG locations stand in for
// the Mac folders: data for Application Support (and the shared user data), config for
// Preferences, cache for Caches, state for Logs, TMPDIR for temporary items.
bool FindFolder(uint32_t folderType, std::string& out)
{
    switch (folderType) {
    case FourCC("asup"):
    case FourCC("sdat"): out = CF::FolderPath(CF::Folder::ApplicationSupport); break;
    case FourCC("pref"): out = CF::FolderPath(CF::Folder::Preferences); break;
    case FourCC("cach"): out = CF::FolderPath(CF::Folder::Caches); break;
    case FourCC("logs"): out = CF::FolderPath(CF::Folder::Logs); break;
    case FourCC("temp"):
        out = CF::TemporaryDirectory();
        while (out.size() > 1 && out.back() == '/')
            out.pop_back();
        break;
    default: return false;
    }
    return MakeFolders(out);
}

// The mount point of the volume named `name` (the last component of a mount point), or empty.
std::string VolumeMountPoint(const std::string& name)
{
    if (name.empty())
        return std::string();
    std::ifstream mounts("/proc/self/mounts");
    std::string device, mountPoint, rest;
    while (mounts >> device >> mountPoint && std::getline(mounts, rest)) {
        if (mountPoint == "/")
            continue;
        const std::string last = mountPoint.substr(mountPoint.rfind('/') + 1);
        if (last == name)
            return mountPoint;
    }
    return std::string();
}

// ---- resolution without regard to case ----

uint8_t Upper(uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 32) : c; }

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (Upper(static_cast<uint8_t>(a[i])) != Upper(static_cast<uint8_t>(b[i])))
            return false;
    }
    return true;
}

bool Exists(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

bool ReadFolder(const std::string& folder, std::vector<std::string>& names)
{
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr)
        return false;
    std::set<std::string, bool (*)(const std::string&, const std::string&)> sorted(VRK::NameLess);
    while (const dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        sorted.insert(entry->d_name);
    }
    closedir(dir);
    names.assign(sorted.begin(), sorted.end());
    return true;
}

// Folder listings by identity (device and inode, so a change of working folder cannot confuse
// them), checked against the folder's change times on every use. A listing is only a hint: a
// name found in it is checked on disk, and a name not found makes the folder be read afresh.
class FolderCache {
public:
    // The names in `folder` that equal `name` without regard to case, in listing order.
    std::vector<std::string> Matches(const std::string& folder, const std::string& name)
    {
        std::vector<std::string> found;
        struct stat st;
        if (stat(folder.empty() ? "." : folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return found;
        for (int attempt = 0; attempt < 2; ++attempt) {
            std::vector<std::string> names;
            if (!Listing(folder, st, attempt == 1, names))
                return found;
            found.clear();
            bool stale = false;
            for (const std::string& candidate : names) {
                if (!SameIgnoringCase(candidate, name))
                    continue;
                if (!Exists(Join(folder, candidate)))
                    stale = true;
                else
                    found.push_back(candidate);
            }
            if (!found.empty() && !stale)
                break;
        }
        return found;
    }

    void Forget(const std::string& folder)
    {
        struct stat st;
        if (stat(folder.empty() ? "." : folder.c_str(), &st) != 0)
            return;
        std::lock_guard<std::mutex> lock(mMutex);
        mEntries.erase({st.st_dev, st.st_ino});
    }

    static std::string Join(const std::string& folder, const std::string& name)
    {
        if (folder.empty())
            return name;
        return folder.back() == '/' ? folder + name : folder + "/" + name;
    }

private:
    struct Entry {
        timespec mtime;
        timespec ctime;
        std::vector<std::string> names;
    };

    static bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

    bool Listing(const std::string& folder, const struct stat& st, bool fresh, std::vector<std::string>& names)
    {
        const std::pair<dev_t, ino_t> key{st.st_dev, st.st_ino};
        if (!fresh) {
            std::lock_guard<std::mutex> lock(mMutex);
            const auto it = mEntries.find(key);
            if (it != mEntries.end() && SameTime(it->second.mtime, st.st_mtim) && SameTime(it->second.ctime, st.st_ctim)) {
                names = it->second.names;
                return true;
            }
        }
        if (!ReadFolder(folder, names))
            return false;
        std::lock_guard<std::mutex> lock(mMutex);
        if (mEntries.size() >= kMaxEntries)
            mEntries.clear();
        mEntries[key] = Entry{st.st_mtim, st.st_ctim, names};
        return true;
    }

    static constexpr size_t kMaxEntries = 512;
    std::mutex mMutex;
    std::map<std::pair<dev_t, ino_t>, Entry> mEntries;
};

FolderCache& Cache()
{
    static FolderCache sCache;
    return sCache;
}

std::vector<std::string> SplitComponents(const std::string& path, size_t from)
{
    std::vector<std::string> parts;
    size_t start = from;
    for (;;) {
        const size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return parts;
}

// Appends one component; the first one goes right after the root ("" or "/").
std::string JoinPart(const std::string& base, const std::string& name, bool first)
{
    if (first && (base.empty() || base == "/"))
        return base + name;
    return base + "/" + name;
}

std::string JoinRest(std::string base, const std::vector<std::string>& parts, size_t from)
{
    for (size_t i = from; i < parts.size(); ++i)
        base = JoinPart(base, parts[i], i == 0);
    return base;
}

// Resolves parts[i..] below `base` (already resolved). True when the whole path exists; `out`
// receives the best result either way. `budget` bounds the search among ambiguous names.
bool Walk(const std::string& base, const std::vector<std::string>& parts, size_t i, std::string& out, int& budget)
{
    if (i == parts.size()) {
        out = base;
        return true;
    }
    const std::string& part = parts[i];
    auto join = [&](const std::string& name) { return JoinPart(base, name, i == 0); };
    if (part.empty() || part == "." || part == "..")
        return Walk(join(part), parts, i + 1, out, budget);

    std::vector<std::string> candidates;
    if (Exists(join(part)))
        candidates.push_back(part);
    if (--budget >= 0) {
        for (const std::string& name : Cache().Matches(base, part)) {
            if (name != part)
                candidates.push_back(name);
        }
    }
    if (candidates.empty()) {
        out = JoinRest(base, parts, i);
        return false;
    }
    std::string first;
    for (size_t c = 0; c < candidates.size(); ++c) {
        std::string result;
        if (Walk(join(candidates[c]), parts, i + 1, result, budget)) {
            out = result;
            return true;
        }
        if (c == 0)
            first = result;
    }
    out = first;
    return false;
}

}  // namespace

namespace VRK {

bool NameLess(const std::string& a, const std::string& b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const uint8_t ua = Upper(static_cast<uint8_t>(a[i]));
        const uint8_t ub = Upper(static_cast<uint8_t>(b[i]));
        if (ua != ub)
            return ua < ub;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

bool ListFolder(const std::string& folder, std::vector<std::string>& names) { return ReadFolder(folder, names); }

void ForgetCachedFolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        Cache().Forget(std::string());
    else
        Cache().Forget(slash == 0 ? std::string("/") : path.substr(0, slash));
}

std::string ConvertDOSPath(const char* src, bool* unresolvedToken)
{
    if (unresolvedToken != nullptr)
        *unresolvedToken = false;
    if (src == nullptr)
        return std::string();
    std::string out;
    const char* rest = src;
    if (src[0] == '{') {
        bool resolved = false;
        // A volume or resource folder that cannot be found leaves the token in place (a relative
        // name that does not exist) rather than letting the rest of the path start at the root.
        if (StartsWith(src, "{kMacVolumeName}")) {
            const char* name = src + std::strlen("{kMacVolumeName}");
            const char* end = name;
            while (*end != '\0' && *end != '/' && *end != '\\')
                ++end;
            const std::string mountPoint = VolumeMountPoint(std::string(name, end));
            if (!mountPoint.empty()) {
                out = mountPoint + "/";
                rest = end;
                resolved = true;
            }
        } else if (StartsWith(src, "{kMacAppResources}")) {
            const std::string resources = CF::Bundle::Main().ResourcesPath();
            if (!resources.empty()) {
                out = resources;
                rest = src + std::strlen("{kMacAppResources}");
                resolved = true;
            }
        } else {
            bool known = false;
            for (const MacShortcut* entry = sMacShortcuts; entry->token != nullptr; ++entry) {
                const size_t length = std::strlen(entry->token);
                if (_strnicmp(entry->token, src, static_cast<int>(length)) != 0)
                    continue;
                known = true;
                std::string folder;
                if (FindFolder(entry->folderType, folder)) {
                    out = folder + "/" + VRK_AppBase::InternalInst().AppPathName();
                    rest = src + length;
                    resolved = true;
                }
                break;
            }
            // An unknown token is an ordinary (relative) name.
            if (!known)
                resolved = true;
        }
        if (!resolved && unresolvedToken != nullptr)
            *unresolvedToken = true;
    }
    const char* colon = std::strchr(rest, ':');
    for (const char* p = colon != nullptr ? colon + 1 : rest; *p != '\0'; ++p)
        out += *p == '\\' ? '/' : *p;
    return out;
}

std::string ResolvePathCase(const std::string& path)
{
    if (path.empty() || Exists(path))
        return path;
    const bool absolute = path[0] == '/';
    const std::vector<std::string> parts = SplitComponents(path, absolute ? 1 : 0);
    std::string out;
    int budget = 256;
    Walk(absolute ? "/" : "", parts, 0, out, budget);
    return out;
}

bool DOSPathToNative(const char* src, std::string& out, bool keepUnresolvedTokens)
{
    // A special folder that cannot be had fails the call: the token left in the path would
    // otherwise name a folder of that name under the working folder, and files meant for the
    // user's folders would be written there.
    bool unresolvedToken = false;
    const std::string converted = ConvertDOSPath(src, &unresolvedToken);
    if (unresolvedToken && !keepUnresolvedTokens) {
        out.clear();
        errno = ENOENT;
        return false;
    }
    out = ResolvePathCase(converted);
    if (out.size() >= kMaxPathBuffer) {
        out.clear();
        errno = ENAMETOOLONG;
        return false;
    }
    return true;
}

bool ConfinedPath(const std::string& folder, const std::string& relative, std::string& out)
{
    out.clear();
    if (relative.empty() || relative[0] == '/' || relative[0] == '\\' || relative[0] == '{' ||
        relative.find(':') != std::string::npos)
        return false;
    std::string normalised = relative;
    for (char& c : normalised) {
        if (c == '\\')
            c = '/';
    }
    std::vector<std::string> kept;
    for (const std::string& part : SplitComponents(normalised, 0)) {
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            if (kept.empty())
                return false;
            kept.pop_back();
            continue;
        }
        kept.push_back(part);
    }
    if (kept.empty())
        return false;
    std::string joined = folder;
    for (const std::string& part : kept)
        joined = FolderCache::Join(joined, part);
    out = ResolvePathCase(joined);
    return out.size() < kMaxPathBuffer;
}

}  // namespace VRK

void DOS2MacPath(const char* src, char* dst)
{
    if (src == nullptr || dst == nullptr || src == dst)
        return;
    // The converter itself reports nothing: an unresolved token stays in the text.
    std::string converted;
    if (!VRK::DOSPathToNative(src, converted, true)) {
        dst[0] = '\0';
        return;
    }
    std::memcpy(dst, converted.c_str(), converted.size() + 1);
}

void DOS2POSIXPath(const char* src, unsigned char* dst) { DOS2MacPath(src, reinterpret_cast<char*>(dst)); }

void POSIX2DOSPath(const unsigned char* src, char* dst)
{
    if (src == nullptr || dst == nullptr)
        return;
    size_t i = 0;
    for (; src[i] != '\0'; ++i)
        dst[i] = src[i] == '/' ? '\\' : static_cast<char>(src[i]);
    dst[i] = '\0';
}

int MacPath2FSRef(const char* path, FSRef* ref, unsigned char* isDirectory)
{
    const std::string text = path != nullptr ? path : "";
    struct stat st;
    if (text.empty() || stat(text.c_str(), &st) != 0) {
        if (errno == ENOTDIR)
            return kFSDirNotFound;
        // A missing item whose folder exists is "file not found"; a missing folder on the way is
        // "directory not found".
        const size_t slash = text.rfind('/');
        const std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : text.substr(0, slash);
        struct stat pst;
        if (!text.empty() && (stat(parent.c_str(), &pst) != 0 || !S_ISDIR(pst.st_mode)))
            return kFSDirNotFound;
        return kFSFileNotFound;
    }
    if (ref != nullptr)
        ref->path = text;
    if (isDirectory != nullptr)
        *isDirectory = S_ISDIR(st.st_mode) ? 1 : 0;
    return kFSNoErr;
}

int DOSPath2FSRef(const char* path, FSRef* ref, unsigned char* isDirectory)
{
    std::string converted;
    if (!VRK::DOSPathToNative(path, converted))
        return kFSFileNotFound;
    return MacPath2FSRef(converted.c_str(), ref, isDirectory);
}

// The path is a POSIX path already (CreateDirectoryA converts first): it is resolved without
// regard to case but not converted again, so names holding ':' or '\\' stay intact.
bool MacCreateDirectories(const char* path)
{
    if (path == nullptr)
        return false;
    if (std::strlen(path) >= VRK::kMaxPathBuffer) {
        errno = ENAMETOOLONG;
        return false;
    }
    std::string buffer = path;
    if (buffer.empty() || buffer == "/")
        return true;
    auto makeOne = [](const std::string& folder) {
        const std::string resolved = VRK::ResolvePathCase(folder);
        if (mkdir(resolved.c_str(), 0777) == 0) {
            VRK::ForgetCachedFolderOf(resolved);
            return true;
        }
        if (errno != EEXIST)
            return false;
        // Something exists there: only a folder will do.
        struct stat st;
        if (stat(resolved.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            return true;
        errno = EEXIST;
        return false;
    };
    if (makeOne(buffer))
        return true;
    if (errno != ENOENT)
        return false;  // EEXIST here: a file stands where the folder should be
    if (buffer.back() == '/')
        buffer.pop_back();
    if (buffer.find('/', 1) == std::string::npos)
        return false;
    for (size_t i = 1; i <= buffer.size(); ++i) {
        if (i < buffer.size() && buffer[i] != '/')
            continue;
        if (!makeOne(buffer.substr(0, i)))
            return false;
    }
    return true;
}

namespace VRK {

namespace {

// Every item reported (contents before their folder) is removed as nftw names it: those are real
// paths, never converted, so a name holding ':' cannot make the removal hit another file.
int DeleteDirNftwCB(const char* path, const struct stat*, int, struct FTW*)
{
    std::remove(path);
    return 0;
}

bool IsFolder(const char* path)
{
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

bool VRK_CreateDir(const char* path) { return MacCreateDirectories(path); }

bool VRK_DeleteDir(const char* path)
{
    if (path == nullptr || !IsFolder(path))
        return true;
    // FTW_MOUNT: a file system mounted inside the tree is never entered.
    nftw(path, DeleteDirNftwCB, 128, FTW_PHYS | FTW_DEPTH | FTW_MOUNT);
    return !IsFolder(path);
}

}  // namespace VRK
