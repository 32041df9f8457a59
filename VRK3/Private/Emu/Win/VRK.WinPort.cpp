#include "VRK3/Private/Emu/Win/VRK.WinPort.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "Compat/CoreFoundation/CFBundle.h"
#include "Compat/CoreFoundation/CFPropertyList.h"
#include "VRK3/Private/VRK.File.h"
#include "VRK3/Private/VRK.Util.h"

wchar_t* VRK_WinWToNativeWStrNullTerm(wchar_t* dst, int size, const char16_t* src)
{
    if (size <= 0)
        return dst;
    return VRK::StrCopy(dst, static_cast<size_t>(size), src, {VRK::UTF16LE, VRK::UTF32LE});
}

char16_t* VRK_NativeWToWinWStrNullTerm(char16_t* dst, int size, const wchar_t* src)
{
    if (size <= 0)
        return dst;
    return VRK::StrCopy(dst, static_cast<size_t>(size), src, {VRK::UTF32LE, VRK::UTF16LE});
}

void MacSecondsToTimet(uint32_t seconds, int32_t* out)
{
    if (out != nullptr)
        *out = static_cast<int32_t>(seconds - 2082844800u);
}

namespace VRK {

std::unique_ptr<CF::Dictionary> Win32ResDictIn(const std::string& resources, const char* type)
{
    if (type == nullptr || resources.empty())
        return nullptr;
    const std::string file = resources + "/Win32 Resource Overrides.plist";
    struct stat st;
    if (stat(file.c_str(), &st) != 0)
        return nullptr;
    CF::Dictionary all;
    std::string error;
    if (!CF::Dictionary::ReadFile(file, all, error)) {
        std::fprintf(stderr, "resource overrides: %s\n", error.c_str());
        return nullptr;
    }
    auto dict = std::make_unique<CF::Dictionary>();
    if (!all.SubDictionary(type, *dict))
        return nullptr;
    return dict;
}

int Win32ResFileNameIn(const std::string& resources, const char* type, int number, char* buf, int size)
{
    if (type == nullptr || buf == nullptr)
        return kResParamErr;
    const std::unique_ptr<CF::Dictionary> dict = Win32ResDictIn(resources, type);
    if (dict == nullptr)
        return kResFileNotFound;
    char key[16];
    std::snprintf(key, sizeof(key), "%d", number);
    if (dict->TypeOf(key) != CF::PlistType::String)
        return kResFileNotFound;
    const std::string name = dict->String(key);
    if (size <= 0 || name.size() + 1 > static_cast<size_t>(size))
        return kResFileNotFound;
    std::memcpy(buf, name.c_str(), name.size() + 1);
    return kResNoErr;
}

int Win32ResCursorPathIn(const std::string& resources, const char* name, char* path)
{
    if (name == nullptr || name[0] == '\0')
        return kResParamErr;
    if (path == nullptr || resources.empty())
        return kResFileNotFound;
    std::string found;
    if (!ConfinedPath(resources + "/Cursors", name, found))
        return kResFileNotFound;
    struct stat st;
    if (stat(found.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return kResFileNotFound;
    if (found.size() >= kMaxPathBuffer)
        return kResFileNotFound;
    std::memcpy(path, found.c_str(), found.size() + 1);
    return kResNoErr;
}

}  // namespace VRK

std::unique_ptr<CF::Dictionary> Win32Res_CopyDictForResourceType(const char* type)
{
    return VRK::Win32ResDictIn(CF::Bundle::Main().ResourcesPath(), type);
}

int Win32Res_GetFileNameForResourceNum(const char* type, int number, char* buf, int size)
{
    return VRK::Win32ResFileNameIn(CF::Bundle::Main().ResourcesPath(), type, number, buf, size);
}

int Win32Res_GetCursorPath(const char* name, char* path)
{
    return VRK::Win32ResCursorPathIn(CF::Bundle::Main().ResourcesPath(), name, path);
}
