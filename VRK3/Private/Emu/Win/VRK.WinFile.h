// Windows file calls, and the narrow/wide argument adaptor of the Windows calls.
#pragma once

#include <string>

#include "VRK3/Private/VRK.Util.h"

namespace VRK {
namespace Internal {

// A converted copy of a narrow or wide argument that remembers a null pointer.
template <typename T>
struct ToStr {
    std::basic_string<T> str;
    bool isNull = true;

    template <typename S>
    ToStr(const S* s, StrConv conv) : isNull(s == nullptr)
    {
        if (s != nullptr)
            StrCopy(str, s, conv);
    }
    // UTF-8 to the native wide form, or back.
    template <typename S>
    explicit ToStr(const S* s) : ToStr(s, sizeof(T) == 1 ? kWideToUTF8 : kUTF8ToWide)
    {
    }

    // The text, or null when the argument was null.
    const T* c_str() const { return isNull ? nullptr : str.c_str(); }
    operator const T*() const { return c_str(); }
};

}  // namespace Internal
}  // namespace VRK

// ---- Windows file calls ----

#include <cstdint>

#include "VRK3/Private/Emu/Win/VRK.HANDLE.h"
#include "VRK3/Private/Emu/Win/VRK.WinThread.h"
#include "VRK3/Private/VRK.File.h"
#include "VRK3/Public/Emu/Win/VRK.WinFileAPI.h"

// Platform status values of the file calls.
enum : int16_t {
    kFileNoErr = 0,
    kFileDiskFull = -34,
    kFileIOErr = -36,
    kFileEOF = -39,
};

// An open file: an emulated kernel handle over a POSIX descriptor (the "fork"). Never signalled;
// waits on it return at once.
class FileHANDLE : public HANDLE_Mac {
public:
    FileHANDLE(int fork, const FSRef& ref, DWORD access, DWORD flags);
    ~FileHANDLE() override;
    HandleKind MacKind() const override { return HandleKind::File; }

    int mFork;          // the open descriptor
    FSRef mFileRef;     // the file it was opened on
    DWORD mAccess;      // dwDesiredAccess of CreateFileA
    int64_t mPosition = 0;
    DWORD mFlags;       // dwFlagsAndAttributes of CreateFileA (FILE_FLAG_OVERLAPPED is read)
};

// CreateFileA's work on a converted POSIX path.
HANDLE CreateFile_core(const char* posixPath, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                       DWORD disposition, DWORD flags, HANDLE templateFile);
DWORD GetFileAttributes_core(const FSRef* ref);
DWORD MacFileErrorToWinError(int16_t status);
// The Windows wildcard rule; `pattern` is in lower case, the name's letters A-Z are lowered.
bool MatchName(const char* name, const char* pattern);
