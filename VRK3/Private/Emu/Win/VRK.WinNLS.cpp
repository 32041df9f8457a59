// The Windows code-page calls over the porting layer's conversions.
#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>

#include "VRK3/Public/Emu/Win/VRK.WinFileAPI.h"
#include "VRK3/Private/VRK.Util.h"

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR src, int srcLength, LPWSTR dst, int dstLength)
{
    if (src == nullptr || srcLength == 0 || dstLength < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A negative length converts the terminator too.
    const size_t length = srcLength < 0 ? std::strlen(src) + 1 : static_cast<size_t>(srcLength);
    const VRK::StrEnc enc = VRK::WinCodePageToStrEnc(static_cast<int>(codePage));
    if ((flags & MB_ERR_INVALID_CHARS) != 0 && !VRK::StrValid<char>(src, length, {enc, VRK::UTF32LE}))
        return 0;
    std::wstring wide;
    VRK::StrCopy(wide, src, length, {enc, VRK::UTF32LE});
    const size_t n = wide.size();
    if (dstLength == 0)
        return static_cast<int>(n);
    if (dst == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::wmemcpy(dst, wide.data(), std::min(n, static_cast<size_t>(dstLength)));
    if (static_cast<size_t>(dstLength) < n) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    return static_cast<int>(n);
}

int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR src, int srcLength, LPSTR dst, int dstLength, LPCSTR,
                        LPBOOL usedDefault)
{
    if (src == nullptr || srcLength == 0 || dstLength < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const size_t length = srcLength < 0 ? std::wcslen(src) + 1 : static_cast<size_t>(srcLength);
    if ((flags & WC_ERR_INVALID_CHARS) != 0 && !VRK::StrValid<wchar_t>(src, length, {VRK::UTF32LE, VRK::UTF32LE}))
        return 0;
    std::string narrow;
    VRK::StrCopy(narrow, src, length, {VRK::UTF32LE, VRK::WinCodePageToStrEnc(static_cast<int>(codePage))});
    const size_t n = narrow.size();
    if (dstLength == 0)
        return static_cast<int>(n);
    if (dst == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::memcpy(dst, narrow.data(), std::min(n, static_cast<size_t>(dstLength)));
    if (static_cast<size_t>(dstLength) < n) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    if (usedDefault != nullptr)
        *usedDefault = FALSE;
    return static_cast<int>(n);
}

UINT GetACP() { return static_cast<UINT>(VRK::StrEncToWinCodePage(VRK::WinA)); }
