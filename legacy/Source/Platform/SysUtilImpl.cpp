// The system utilities of the legacy program: the shared ones and the URL splitter.
#include <sys/stat.h>

#include "Source/Platform/PlatImpl.h"
#include "VRK3/Private/Emu/MSVC/VRK.MSVCStdLib.h"
#include "VRK3/Public/Emu/Win/VRK.WinINet.h"

SysUtilImpl* SysUtilImpl::s_instance = nullptr;

SysUtilInterface* SysUtilInterface::i() { return SysUtilImpl::i(); }

bool SysUtilImpl::startup()
{
    if (s_instance == nullptr) {
        s_instance = new SysUtilImpl;
        if (NamedInterface::i() != nullptr)
            NamedInterface::i()->interfaceRegister("SysUtil", s_instance);
    }
    return true;
}

bool SysUtilImpl::shutdown()
{
    if (NamedInterface::i() != nullptr)
        NamedInterface::i()->interfaceUnregister("SysUtil");
    delete s_instance;
    s_instance = nullptr;
    return true;
}

void SysUtilImpl::shutdownMessagePost(int) { PostQuitMessage(0); }

int64_t SysUtilImpl::getFileTimeStamp(const char* path) const
{
    struct stat info;
    return path != nullptr && _stat(path, &info) == 0 ? int64_t(info.st_mtime) : 0;
}

bool SysUtilImpl::getExeFilename(char* buffer, uint32_t size) const
{
    return GetModuleFileNameA(nullptr, buffer, size) > 0;
}

// The host name and path come back as pointers into the URL with their lengths (the component
// sizes asked for are 1, not buffers).
bool SysUtilImpl::internetCrackURL(const char* url, std::string& host, std::string& path) const
{
    if (url == nullptr)
        return false;
    URL_COMPONENTSA components{};
    components.dwStructSize = sizeof(components);
    components.dwHostNameLength = 1;
    components.dwUrlPathLength = 1;
    if (!InternetCrackUrlA(url, 0, 0, &components))
        return false;
    if (components.lpszHostName != nullptr)
        host.assign(components.lpszHostName, components.dwHostNameLength);
    if (components.lpszUrlPath != nullptr)
        path.assign(components.lpszUrlPath, components.dwUrlPathLength);
    return true;
}
