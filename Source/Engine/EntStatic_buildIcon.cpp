// The file of a type's build icon, the one for the window's width, as both editions name it.
#include <string>

#include "Source/Engine/EntStatic.h"
#include "Source/FileIO/FilePath.h"
#include "Source/Platform/WindowManage.h"

bool staticGetBuildIconFilename(EntType type, const std::string& name, char* out)
{
    const WindowInterface* window = WindowInterface::i();
    const int width = window != nullptr ? const_cast<WindowInterface*>(window)->getWidth() : 0;
    const std::string path = std::string("data:") + EntTypePath[toIndex(type)] + "\\" + name + "\\buildIcon" +
                             (width < 1024 ? "_800" : "_1024") + ".tga";
    if (path.size() <= kPathMax && FilePath::FileExists(path.c_str())) {
        path.copy(out, path.size());
        out[path.size()] = '\0';
        return true;
    }
    out[0] = '\0';
    return false;
}
