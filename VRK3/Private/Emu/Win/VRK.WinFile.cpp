#include "VRK3/Private/Emu/Win/VRK.WinFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "VRK3/Private/Android/FileSys/VRK.FileSysOverride.Android.h"

namespace {

// Windows' ERROR_NOT_SUPPORTED, which the emulation's headers do not define.
constexpr DWORD kErrorNotSupported = 50;

enum class ForkPermission { None, Read, Write, ReadWrite };

ForkPermission PermissionFor(DWORD access)
{
    switch (access) {
    case FILE_READ_DATA:
    case 0x80:
    case GENERIC_READ: return ForkPermission::Read;
    case FILE_WRITE_DATA:
    case 0x100:
    case GENERIC_WRITE: return ForkPermission::Write;
    case GENERIC_READ | GENERIC_WRITE: return ForkPermission::ReadWrite;
    default: return ForkPermission::None;
    }
}

int OpenFlags(ForkPermission permission)
{
    switch (permission) {
    case ForkPermission::Read: return O_RDONLY;
    case ForkPermission::Write: return O_WRONLY;
    default: return O_RDWR;
    }
}

int16_t StatusFromErrno(int error) { return error == ENOSPC || error == EDQUOT ? kFileDiskFull : kFileIOErr; }

DWORD WinErrorFromErrno(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
    case EEXIST:
    case EISDIR:
    case ETXTBSY: return ERROR_ACCESS_DENIED;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case ENOSPC:
    case EDQUOT: return ERROR_HANDLE_DISK_FULL;
    default: return ERROR_FILE_NOT_FOUND;
    }
}

// Reads `count` bytes at `position`; end of file before that is kFileEOF with what was read.
int16_t ReadAt(int fd, void* buffer, DWORD count, int64_t position, DWORD& actual)
{
    actual = 0;
    while (actual < count) {
        const ssize_t n = pread(fd, static_cast<char*>(buffer) + actual, count - actual, position + actual);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return StatusFromErrno(errno);
        }
        if (n == 0)
            return kFileEOF;
        actual += static_cast<DWORD>(n);
    }
    return kFileNoErr;
}

int16_t WriteAt(int fd, const void* buffer, DWORD count, int64_t position, DWORD& actual)
{
    actual = 0;
    while (actual < count) {
        const ssize_t n = pwrite(fd, static_cast<const char*>(buffer) + actual, count - actual, position + actual);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return StatusFromErrno(errno);
        }
        if (n == 0)
            return kFileIOErr;
        actual += static_cast<DWORD>(n);
    }
    return kFileNoErr;
}

// The file a HANDLE designates, held for the call; null (with ERROR_INVALID_HANDLE) for anything
// else.
FileHANDLE* FileOf(const HandleRef& ref)
{
    FileHANDLE* file = ref.As<FileHANDLE>(HandleKind::File);
    if (file == nullptr)
        SetLastError(ERROR_INVALID_HANDLE);
    return file;
}

int64_t OffsetOf(const OVERLAPPED* overlapped)
{
    return static_cast<int64_t>((uint64_t(overlapped->OffsetHigh) << 32) | overlapped->Offset);
}

void StoreOffset(OVERLAPPED* overlapped, int64_t position)
{
    overlapped->Offset = static_cast<DWORD>(uint64_t(position));
    overlapped->OffsetHigh = static_cast<DWORD>(uint64_t(position) >> 32);
}

// ---- overlapped requests ----

// One overlapped request. It begins with the completed-I/O record, so the owning thread's list
// can carry it.
struct MacPendingIO : MacIOCompletion {
    // The asynchronous fork-I/O block.
    int16_t result = kFileNoErr;
    int fork = -1;
    void* buffer = nullptr;
    DWORD requested = 0;
    DWORD actual = 0;
    int64_t position = 0;
    bool write = false;

    FileHANDLE* file = nullptr;
    OVERLAPPED* overlapped = nullptr;
    LPOVERLAPPED_COMPLETION_ROUTINE routine = nullptr;

    static void OverlappedCompletionProc(MacPendingIO* request);
    static void Deliver(MacIOCompletion* completion);
};

// Runs overlapped requests one after the other on a thread of its own, standing in for the
// platform's asynchronous fork calls.
class AsyncForkIO {
public:
    static AsyncForkIO& Instance()
    {
        static AsyncForkIO* sInstance = new AsyncForkIO;  // lives until the process ends
        return *sInstance;
    }

    void Start(MacPendingIO* request)
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mQueue.push_back(request);
            if (!mStarted) {
                mStarted = true;
                std::thread([this] { Run(); }).detach();
            }
        }
        mCondition.notify_one();
    }

private:
    void Run()
    {
        for (;;) {
            MacPendingIO* request = nullptr;
            {
                std::unique_lock<std::mutex> lock(mMutex);
                mCondition.wait(lock, [this] { return !mQueue.empty(); });
                request = mQueue.front();
                mQueue.pop_front();
            }
            if (request->write)
                request->result = WriteAt(request->fork, request->buffer, request->requested, request->position,
                                          request->actual);
            else
                request->result = ReadAt(request->fork, request->buffer, request->requested, request->position,
                                         request->actual);
            MacPendingIO::OverlappedCompletionProc(request);
        }
    }

    std::mutex mMutex;
    std::condition_variable mCondition;
    std::deque<MacPendingIO*> mQueue;
    bool mStarted = false;
};

void MacPendingIO::OverlappedCompletionProc(MacPendingIO* request)
{
    if (request->result == kFileEOF && request->actual > 0)
        request->result = kFileNoErr;
    OVERLAPPED* overlapped = request->overlapped;
    if (request->routine != nullptr) {
        overlapped->Internal = static_cast<uint16_t>(request->result);
        request->thread->SignalCompletedIO(request);
        return;
    }
    // Nobody collects a request without a routine: its result stays in the OVERLAPPED (bytes
    // transferred in InternalHigh, as on Windows) and the request is freed here.
    overlapped->InternalHigh = request->actual;
    std::atomic_thread_fence(std::memory_order_release);
    overlapped->Internal = static_cast<uint16_t>(request->result);
    const HANDLE event = overlapped->hEvent;
    request->file->MacUnhold();
    delete request;
    if (event != nullptr)
        SetEvent(event);
}

void MacPendingIO::Deliver(MacIOCompletion* completion)
{
    auto* request = static_cast<MacPendingIO*>(completion);
    request->routine(MacFileErrorToWinError(request->result), request->actual, request->overlapped);
    request->overlapped->InternalHigh = 0;
    request->file->MacUnhold();
    delete request;
}

BOOL StartOverlapped(HANDLE handle, void* buffer, DWORD count, LPOVERLAPPED overlapped,
                     LPOVERLAPPED_COMPLETION_ROUTINE routine, bool write)
{
    const HandleRef ref(handle);
    FileHANDLE* file = FileOf(ref);
    if (file == nullptr)
        return FALSE;
    if (overlapped == nullptr || (file->mFlags & FILE_FLAG_OVERLAPPED) == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    ThreadHANDLE* thread = nullptr;
    if (routine != nullptr) {
        // Routines run in an alertable sleep of the thread that started the request, which must
        // be one of the emulated threads.
        thread = VRK::GetCallingThreadHANDLE();
        if (thread == nullptr) {
            SetLastError(kErrorNotSupported);
            return FALSE;
        }
    }
    auto* request = new MacPendingIO;
    request->deliver = &MacPendingIO::Deliver;
    request->fork = file->mFork;
    request->buffer = buffer;
    request->requested = count;
    request->position = OffsetOf(overlapped);
    request->write = write;
    request->file = file;
    request->overlapped = overlapped;
    request->routine = routine;
    file->MacHold();  // the file stays open until the request is done
    overlapped->InternalHigh = reinterpret_cast<ULONG_PTR>(request);
    overlapped->Internal = STATUS_PENDING;
    if (routine != nullptr) {
        thread->AddPendingIO(request);
        AsyncForkIO::Instance().Start(request);
        return TRUE;
    }
    if (overlapped->hEvent != nullptr)
        ResetEvent(overlapped->hEvent);
    AsyncForkIO::Instance().Start(request);
    SetLastError(ERROR_IO_PENDING);
    return FALSE;
}

}  // namespace

FileHANDLE::FileHANDLE(int fork, const FSRef& ref, DWORD access, DWORD flags)
    : mFork(fork), mFileRef(ref), mAccess(access), mFlags(flags)
{
}

FileHANDLE::~FileHANDLE()
{
    if (mFork >= 0)
        close(mFork);
}

DWORD MacFileErrorToWinError(int16_t status)
{
    switch (status) {
    case kFileNoErr: return NO_ERROR;
    case kFileDiskFull: return ERROR_HANDLE_DISK_FULL;
    case kFileEOF: return ERROR_HANDLE_EOF;
    default: return ERROR_GEN_FAILURE;
    }
}

HANDLE CreateFileA(LPCSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security, DWORD disposition,
                   DWORD flags, HANDLE templateFile)
{
    if (path == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::string converted;
    if (!VRK::DOSPathToNative(path, converted)) {
        SetLastError(errno == ENAMETOOLONG ? ERROR_FILENAME_EXCED_RANGE : ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    return CreateFile_core(converted.c_str(), access, share, security, disposition, flags, templateFile);
}

HANDLE CreateFile_core(const char* posixPath, DWORD access, DWORD, LPSECURITY_ATTRIBUTES, DWORD disposition,
                       DWORD flags, HANDLE)
{
    const ForkPermission permission = PermissionFor(access);
    if (permission == ForkPermission::None) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    if (posixPath == nullptr || std::strlen(posixPath) >= VRK::kMaxPathBuffer) {
        SetLastError(posixPath == nullptr ? ERROR_INVALID_PARAMETER : ERROR_FILENAME_EXCED_RANGE);
        return INVALID_HANDLE_VALUE;
    }
    const std::string path = posixPath;
    FSRef ref;
    unsigned char isDirectory = 0;
    const bool exists = MacPath2FSRef(path.c_str(), &ref, &isDirectory) == kFSNoErr && !isDirectory;
    int fd = -1;
    if (exists) {
        if (disposition == CREATE_NEW) {
            SetLastError(ERROR_FILE_EXISTS);
            return INVALID_HANDLE_VALUE;
        }
    } else {
        const size_t slash = path.rfind('/');
        const std::string parent = slash == std::string::npos ? "." : path.substr(0, slash + 1);
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        struct stat st;
        if (stat(parent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            SetLastError(ERROR_PATH_NOT_FOUND);
            return INVALID_HANDLE_VALUE;
        }
        if (disposition != CREATE_NEW && disposition != CREATE_ALWAYS && disposition != OPEN_ALWAYS) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return INVALID_HANDLE_VALUE;
        }
        // The name must be UTF-8 and at most 255 UTF-16 units.
        std::u16string utf16;
        VRK::StrCopy(utf16, name.c_str(), {VRK::UTF8, VRK::UTF16LE});
        if (name.empty() || !VRK::StrValid<char>(name.c_str(), name.size(), {VRK::UTF8, VRK::UTF16LE}) ||
            utf16.size() > 255) {
            SetLastError(name.empty() ? ERROR_FILE_NOT_FOUND : ERROR_INVALID_PARAMETER);
            return INVALID_HANDLE_VALUE;
        }
        fd = open(path.c_str(), OpenFlags(permission) | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd < 0) {
            SetLastError(WinErrorFromErrno(errno));
            return INVALID_HANDLE_VALUE;
        }
        VRK::ForgetCachedFolderOf(path);
        ref.path = path;
    }
    if (fd < 0) {
        // Never wait on a FIFO or a device: open without blocking, then insist on a plain file.
        fd = open(path.c_str(), OpenFlags(permission) | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        struct stat st;
        if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            const DWORD error = fd < 0 ? WinErrorFromErrno(errno) : ERROR_ACCESS_DENIED;
            if (fd >= 0)
                close(fd);
            SetLastError(error);
            return INVALID_HANDLE_VALUE;
        }
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    }
    if ((disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING) && ftruncate(fd, 0) != 0) {
        const DWORD error = WinErrorFromErrno(errno);
        close(fd);
        SetLastError(error == ERROR_FILE_NOT_FOUND ? ERROR_ACCESS_DENIED : error);
        return INVALID_HANDLE_VALUE;
    }
    SetLastError(NO_ERROR);
    return (new FileHANDLE(fd, ref, access, flags))->MacHandle();
}

BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD count, LPDWORD bytesRead, LPOVERLAPPED overlapped)
{
    if (bytesRead != nullptr)
        *bytesRead = 0;
    if (handle == nullptr)
        return FALSE;
    const HandleRef ref(handle);
    FileHANDLE* file = FileOf(ref);
    if (file == nullptr)
        return FALSE;
    if ((file->mFlags & FILE_FLAG_OVERLAPPED) != 0)
        return ReadFileEx(handle, buffer, count, overlapped, nullptr);
    if (buffer == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (overlapped != nullptr)
        file->mPosition = OffsetOf(overlapped);
    DWORD actual = 0;
    const int16_t status = ReadAt(file->mFork, buffer, count, file->mPosition, actual);
    file->mPosition += actual;
    if (bytesRead != nullptr)
        *bytesRead = actual;
    if (overlapped != nullptr)
        StoreOffset(overlapped, file->mPosition);
    if (status == kFileNoErr || status == kFileEOF)
        return TRUE;
    SetLastError(MacFileErrorToWinError(status));
    return FALSE;
}

BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD count, LPDWORD bytesWritten, LPOVERLAPPED overlapped)
{
    if (bytesWritten != nullptr)
        *bytesWritten = 0;
    if (handle == nullptr)
        return FALSE;
    const HandleRef ref(handle);
    FileHANDLE* file = FileOf(ref);
    if (file == nullptr)
        return FALSE;
    if ((file->mFlags & FILE_FLAG_OVERLAPPED) != 0)
        return WriteFileEx(handle, buffer, count, overlapped, nullptr);
    if (buffer == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (overlapped != nullptr) {
        if (overlapped->Offset == 0xFFFFFFFFu && overlapped->OffsetHigh == 0xFFFFFFFFu) {
            struct stat st;
            if (fstat(file->mFork, &st) != 0)
                return FALSE;
            file->mPosition = st.st_size;
        } else {
            file->mPosition = OffsetOf(overlapped);
        }
    }
    DWORD actual = 0;
    const int16_t status = WriteAt(file->mFork, buffer, count, file->mPosition, actual);
    file->mPosition += actual;
    if (bytesWritten != nullptr)
        *bytesWritten = actual;
    if (overlapped != nullptr)
        StoreOffset(overlapped, file->mPosition);
    if (status == kFileNoErr)
        return TRUE;
    SetLastError(MacFileErrorToWinError(status));
    return FALSE;
}

BOOL ReadFileEx(HANDLE file, LPVOID buffer, DWORD count, LPOVERLAPPED overlapped,
                LPOVERLAPPED_COMPLETION_ROUTINE routine)
{
    if (file == nullptr)
        return FALSE;
    return StartOverlapped(file, buffer, count, overlapped, routine, false);
}

BOOL WriteFileEx(HANDLE file, LPCVOID buffer, DWORD count, LPOVERLAPPED overlapped,
                 LPOVERLAPPED_COMPLETION_ROUTINE routine)
{
    if (file == nullptr)
        return FALSE;
    return StartOverlapped(file, const_cast<void*>(buffer), count, overlapped, routine, true);
}

DWORD SetFilePointer(HANDLE handle, LONG distanceLow, LONG* distanceHigh, DWORD method)
{
    if (handle == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    const HandleRef ref(handle);
    FileHANDLE* file = FileOf(ref);
    if (file == nullptr)
        return INVALID_SET_FILE_POINTER;
    const int64_t distance =
        distanceHigh != nullptr
            ? static_cast<int64_t>((uint64_t(static_cast<uint32_t>(*distanceHigh)) << 32) | static_cast<uint32_t>(distanceLow))
            : static_cast<int64_t>(distanceLow);
    int64_t position = file->mPosition;
    switch (method) {
    case FILE_BEGIN: position = distance; break;
    case FILE_CURRENT: position = file->mPosition + distance; break;
    case FILE_END: {
        struct stat st;
        const int64_t size = fstat(file->mFork, &st) == 0 ? st.st_size : 0;
        position = size + distance;
        break;
    }
    default: break;
    }
    if (position < 0) {
        SetLastError(ERROR_NEGATIVE_SEEK);
        return INVALID_SET_FILE_POINTER;
    }
    file->mPosition = position;
    if (distanceHigh != nullptr)
        *distanceHigh = static_cast<LONG>(static_cast<uint64_t>(position) >> 32);
    SetLastError(NO_ERROR);
    return static_cast<DWORD>(static_cast<uint64_t>(position));
}

DWORD GetFileSize(HANDLE handle, LPDWORD sizeHigh)
{
    const HandleRef ref(handle);
    FileHANDLE* file = ref.As<FileHANDLE>(HandleKind::File);
    struct stat st;
    if (file == nullptr || fstat(file->mFork, &st) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_FILE_SIZE;
    }
    SetLastError(NO_ERROR);
    const uint64_t size = static_cast<uint64_t>(st.st_size);
    if (sizeHigh != nullptr)
        *sizeHigh = static_cast<DWORD>(size >> 32);
    return static_cast<DWORD>(size);
}

BOOL DeleteFileA(LPCSTR path)
{
    FSRef ref;
    unsigned char isDirectory = 0;
    if (path == nullptr || DOSPath2FSRef(path, &ref, &isDirectory) != kFSNoErr || isDirectory) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    if (VRK::FsApi::unlink(path) != 0) {
        SetLastError(errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    return TRUE;
}

BOOL MoveFileA(LPCSTR from, LPCSTR to)
{
    std::string source;
    std::string target;
    if (from == nullptr || to == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!VRK::DOSPathToNative(from, source) || !VRK::DOSPathToNative(to, target)) {
        SetLastError(errno == ENAMETOOLONG ? ERROR_FILENAME_EXCED_RANGE : ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    struct stat sourceStat;
    if (lstat(source.c_str(), &sourceStat) != 0) {
        SetLastError(MacPath2FSRef(source.c_str(), nullptr, nullptr) == kFSDirNotFound ? ERROR_PATH_NOT_FOUND
                                                                                         : ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    struct stat targetStat;
    if (lstat(target.c_str(), &targetStat) == 0) {
        if (targetStat.st_dev != sourceStat.st_dev || targetStat.st_ino != sourceStat.st_ino) {
            SetLastError(ERROR_ALREADY_EXISTS);
            return FALSE;
        }
        // The same item under another letter case: rename it to the name as written.
        const std::string written = VRK::ConvertDOSPath(to);
        const size_t slash = written.rfind('/');
        const std::string name = slash == std::string::npos ? written : written.substr(slash + 1);
        const size_t targetSlash = target.rfind('/');
        target = targetSlash == std::string::npos ? name : target.substr(0, targetSlash + 1) + name;
    }
    if (std::rename(source.c_str(), target.c_str()) != 0) {
        SetLastError(errno == EXDEV ? ERROR_NOT_SAME_DEVICE
                     : errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND
                                                           : WinErrorFromErrno(errno));
        return FALSE;
    }
    VRK::ForgetCachedFolderOf(source);
    VRK::ForgetCachedFolderOf(target);
    return TRUE;
}

DWORD GetFileAttributes_core(const FSRef* ref)
{
    struct stat st;
    if (ref == nullptr || stat(ref->path.c_str(), &st) != 0) {
        SetLastError(ERROR_GEN_FAILURE);
        return INVALID_FILE_ATTRIBUTES;
    }
    DWORD attributes = 0;
    // Stand-ins for the Mac flags: a file its owner may not write is locked, a dot file invisible.
    if ((st.st_mode & S_IWUSR) == 0)
        attributes |= FILE_ATTRIBUTE_READONLY;
    if (S_ISDIR(st.st_mode))
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    const size_t slash = ref->path.rfind('/');
    const std::string name = slash == std::string::npos ? ref->path : ref->path.substr(slash + 1);
    if (name.size() > 1 && name[0] == '.' && name != "..")
        attributes |= FILE_ATTRIBUTE_HIDDEN;
    return attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL;
}

DWORD GetFileAttributesA(LPCSTR path)
{
    FSRef ref;
    if (path == nullptr || DOSPath2FSRef(path, &ref, nullptr) != kFSNoErr) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_FILE_ATTRIBUTES;
    }
    return GetFileAttributes_core(&ref);
}

BOOL CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES)
{
    if (path == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string converted;
    if (!VRK::DOSPathToNative(path, converted)) {
        SetLastError(errno == ENAMETOOLONG ? ERROR_FILENAME_EXCED_RANGE : ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    struct stat st;
    if (stat(converted.c_str(), &st) == 0) {
        // A folder, or a file where the folder should be: either way there is no new folder.
        SetLastError(ERROR_ALREADY_EXISTS);
        return FALSE;
    }
    if (!MacCreateDirectories(converted.c_str())) {
        SetLastError(WinErrorFromErrno(errno) == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : WinErrorFromErrno(errno));
        return FALSE;
    }
    return TRUE;
}
