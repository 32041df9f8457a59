// The legacy program's URL splitter, beside the shared system utilities.
#include "Source/Platform/PlatImpl.h"
#include "VRK3/Public/Emu/Win/VRK.WinINet.h"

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
