#include <sys/stat.h>

#include "Source/Platform/PlatImpl.h"
#include "VRK3/Private/Emu/MSVC/VRK.MSVCStdLib.h"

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
