/*
 * Carries out Windows-style file operations with POSIX calls. Functions that take a path first
 * pass it through NativePath, which finds the real spelling of each component on a case-sensitive
 * disk, so a path costs folder scans when its case differs. CreateFile returns a plain file
 * descriptor as the handle, which the read, write, seek, size and close calls use directly and
 * CloseHandle must release. FindFiles gathers a whole folder listing at once, so no search handle
 * stays open between calls.
 */
#include "Source/FileIO/FileCalls.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileCalls {

namespace {

bool Exists(const std::string& path)
{
    // lstat does not follow links, so a link whose target is gone still counts as an existing
    // component.
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

std::string Join(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    if (folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

// The entry of `folder` whose name equals `name` without regard to case; the first in byte
// order when several do.
bool FindCaseless(const std::string& folder, const std::string& name, std::string& found)
{
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr)
        return false;
    bool any = false;
    while (dirent* entry = readdir(dir)) {
        // readdir promises no order, so the smallest name seen so far is kept: for "readme",
        // "README" wins over "ReadMe" wherever each turns up.
        if (strcasecmp(entry->d_name, name.c_str()) == 0 && (!any || std::strcmp(entry->d_name, found.c_str()) < 0)) {
            found = entry->d_name;
            any = true;
        }
    }
    closedir(dir);
    return any;
}

bool HasWildcards(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

// Walks both strings once and, on a mismatch, returns to the latest '*' and lets it take one more
// character. For "a*c" and "abcbc", the star first takes "b" and 'c' matches, but the pattern ends
// too early; the star grows to "bcb" and the last 'c' completes the match. Earlier stars need no
// second try.
bool WildMatch(const char* pattern, const char* name)
{
    // '*' any run, '?' any one character, letters without regard to case.
    const char* starP = nullptr;
    const char* starN = nullptr;
    while (*name != '\0') {
        if (*pattern == '*') {
            starP = pattern++;
            starN = name;
        } else if (*pattern == '?' || std::toupper(uint8_t(*pattern)) == std::toupper(uint8_t(*name))) {
            ++pattern;
            ++name;
        } else if (starP != nullptr) {
            pattern = starP + 1;
            name = ++starN;
        } else {
            return false;
        }
    }
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(uint8_t(c)));
    return text;
}

// The name decides the hidden bit and the native path the others. stat follows links, so a link
// without a target gives kInvalidAttributes. A writable folder named ".cfg" gives 0x10 + 0x02 =
// 0x12; the normal bit appears only when no other is set.
uint32_t AttributesOf(const std::string& nativePath, const std::string& name)
{
    struct stat st;
    if (stat(nativePath.c_str(), &st) != 0)
        return kInvalidAttributes;
    uint32_t attrib = 0;
    if (S_ISDIR(st.st_mode))
        attrib |= kAttrDirectory;
    if (!name.empty() && name[0] == '.' && name != "." && name != "..")
        attrib |= kAttrHidden;
    if (access(nativePath.c_str(), W_OK) != 0)
        attrib |= kAttrReadOnly;
    return attrib != 0 ? attrib : kAttrNormal;
}

std::string LastComponent(const std::string& path)
{
    // "maps/town/" gives "town". The root "/" keeps its slash in the loop and ends as an empty
    // name, which AttributesOf allows for.
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    const size_t slash = trimmed.rfind('/');
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

}  // namespace

// Drops everything up to the first colon, then builds the result from the left, so each folder is
// searched under its already corrected parent. With "/data/Maps" on disk, "D:\DATA\maps\New.txt"
// becomes "/data/Maps/New.txt": two components are corrected, and the last, found nowhere, keeps
// its spelling. A null path gives an empty string.
std::string NativePath(const char* path)
{
    if (path == nullptr)
        return std::string();
    std::string text = path;
    const size_t colon = text.find(':');
    if (colon != std::string::npos)
        text.erase(0, colon + 1);
    std::replace(text.begin(), text.end(), '\\', '/');

    std::string out = !text.empty() && text[0] == '/' ? "/" : "";
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('/', pos);
        if (end == std::string::npos)
            end = text.size();
        const std::string part = text.substr(pos, end - pos);
        pos = end + 1;
        if (part.empty())
            continue;
        const std::string exact = Join(out, part);
        std::string found;
        if (part == "." || part == ".." || Exists(exact)) {
            out = exact;
        } else if (!HasWildcards(part) && FindCaseless(out, part, found)) {
            out = Join(out, found);
        } else {
            // Not there (yet): the rest is taken as written.
            out = exact;
            // Nothing below a missing folder can be looked up, so the remainder is appended
            // unchanged and pos is moved to the end to stop the loop. A wildcard component also
            // ends up here, which hands FindFiles its pattern intact.
            if (pos < text.size())
                out = Join(out, text.substr(pos));
            pos = text.size();
        }
    }
    // The loop drops separators, so a closing one is put back. FindFiles relies on it: "maps/"
    // must leave an empty last component there and not look for an entry called "maps".
    if (!text.empty() && text.back() == '/' && (out.empty() || out.back() != '/'))
        out += '/';
    return out;
}

NativeHandle CreateFile(const char* path, uint32_t access, uint32_t disposition)
{
    if (path == nullptr || path[0] == '\0')
        return kInvalidHandle;
    int flags = O_CLOEXEC;
    if ((access & kGenericRead) && (access & kGenericWrite))
        flags |= O_RDWR;
    else if (access & kGenericWrite)
        flags |= O_WRONLY;
    else
        flags |= O_RDONLY;
    if (disposition == kCreateAlways)
        flags |= O_CREAT | O_TRUNC;
    else if (disposition == kOpenAlways)
        flags |= O_CREAT;
    const std::string native = NativePath(path);
    const int fd = open(native.c_str(), flags, 0666);
    if (fd < 0)
        return kInvalidHandle;
    struct stat st;
    // open accepts a folder for reading, while CreateFileA with ordinary flags refuses one, so the
    // descriptor is checked and closed again.
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        close(fd);
        return kInvalidHandle;
    }
    return fd;
}

bool ReadFile(NativeHandle handle, void* data, uint32_t len, uint32_t* moved)
{
    uint32_t total = 0;
    while (total < len) {
        // read may return fewer bytes than asked for, so the loop goes on until len is reached or
        // a 0 marks the end of the file. Reading 100 bytes from a file with 30 left succeeds with
        // 30 moved.
        const ssize_t got = read(static_cast<int>(handle), static_cast<char*>(data) + total, len - total);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            *moved = total;
            return false;
        }
        if (got == 0)
            break;
        total += static_cast<uint32_t>(got);
    }
    *moved = total;
    return true;
}

bool WriteFile(NativeHandle handle, const void* data, uint32_t len, uint32_t* moved)
{
    uint32_t total = 0;
    while (total < len) {
        const ssize_t put = write(static_cast<int>(handle), static_cast<const char*>(data) + total, len - total);
        if (put < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes counts as a failure, otherwise the loop could repeat without
        // progress; the bytes already written are still reported.
        if (put <= 0) {
            *moved = total;
            return false;
        }
        total += static_cast<uint32_t>(put);
    }
    *moved = total;
    return true;
}

int64_t SetFilePointer(NativeHandle handle, int64_t distance, int method)
{
    const int whence = method == kFileBegin ? SEEK_SET : method == kFileCurrent ? SEEK_CUR : SEEK_END;
    const off_t result = lseek(static_cast<int>(handle), distance, whence);
    return result < 0 ? -1 : static_cast<int64_t>(result);
}

int64_t GetFileSize(NativeHandle handle)
{
    struct stat st;
    return fstat(static_cast<int>(handle), &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
}

bool CloseHandle(NativeHandle handle) { return close(static_cast<int>(handle)) == 0; }

uint32_t GetFileAttributes(const char* path)
{
    if (path == nullptr || path[0] == '\0')
        return kInvalidAttributes;
    const std::string native = NativePath(path);
    return AttributesOf(native, LastComponent(native));
}

bool FindFiles(const char* pattern, std::vector<FindData>& entries)
{
    entries.clear();
    if (pattern == nullptr || pattern[0] == '\0')
        return false;
    const std::string native = NativePath(pattern);
    const size_t slash = native.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : native.substr(0, slash + 1);
    std::string wanted = slash == std::string::npos ? native : native.substr(slash + 1);
    // On Windows "*.*" means every entry, but WildMatch would demand a dot and pass over a name
    // such as "README".
    if (wanted == "*.*")
        wanted = "*";
    if (wanted.empty())
        return false;

    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr)
        return false;
    const bool wild = HasWildcards(wanted);
    // Every machine lists a folder in the same order: by upper-case name (then by name).
    std::map<std::pair<std::string, std::string>, FindData> sorted;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if ((name == "." || name == "..") && !wild)
            continue;
        if (!WildMatch(wanted.c_str(), name.c_str()))
            continue;
        FindData data;
        data.name = name;
        data.attrib = AttributesOf(Join(folder, name), name);
        // The entry may be a link without a target, or have vanished since readdir returned it.
        if (data.attrib == kInvalidAttributes)
            continue;
        // The name itself is the second half of the key, so "a.txt" and "A.TXT" are both kept,
        // with "A.TXT" first; the upper-case name alone would drop one of them.
        sorted.emplace(std::make_pair(Upper(name), name), std::move(data));
    }
    closedir(dir);
    for (auto& entry : sorted)
        entries.push_back(std::move(entry.second));
    return !entries.empty();
}

int Access(const char* path, int mode)
{
    // Bit 4 asks for reading and bit 2 for writing; with neither set, only existence is tested.
    int how = F_OK;
    if (mode & 4)
        how |= R_OK;
    if (mode & 2)
        how |= W_OK;
    return access(NativePath(path).c_str(), how) == 0 ? 0 : -1;
}

int MakeDir(const char* path) { return mkdir(NativePath(path).c_str(), 0777) == 0 ? 0 : -1; }

int Unlink(const char* path)
{
    const std::string native = NativePath(path);
    struct stat st;
    // lstat looks at the link itself, so a link to a folder is removed like a file, while a real
    // folder is refused.
    if (lstat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        errno = EACCES;  // removing a folder as a file is denied
        return -1;
    }
    return unlink(native.c_str()) == 0 ? 0 : -1;
}

int Stat(const char* path, time_t* modified)
{
    struct stat st;
    if (stat(NativePath(path).c_str(), &st) != 0)
        return -1;
    if (modified != nullptr)
        *modified = st.st_mtime;
    return 0;
}

int Chmod(const char* path, int mode) { return chmod(NativePath(path).c_str(), static_cast<mode_t>(mode)); }

std::string GetCwd()
{
    char buffer[4096];
    // A folder path that does not fit the buffer makes getcwd fail, which gives an empty string.
    if (getcwd(buffer, sizeof buffer) == nullptr)
        return std::string();
    std::string cwd = buffer;
    std::replace(cwd.begin(), cwd.end(), '/', '\\');
    return cwd;
}

FILE* OpenFile(const char* path, const char* mode)
{
    if (path == nullptr || mode == nullptr)
        return nullptr;
    FILE* file = std::fopen(NativePath(path).c_str(), mode);
    if (file == nullptr)
        return nullptr;
    struct stat st;
    // fopen can succeed on a folder in a read mode, so the opened file is checked here as well.
    if (fstat(fileno(file), &st) != 0 || S_ISDIR(st.st_mode)) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}

}  // namespace FileCalls
