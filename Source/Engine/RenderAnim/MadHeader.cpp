#include "Source/Engine/RenderAnim/MadHeader.h"

#include "Source/Engine/StandIn.h"
#include "Source/FileIO/FilePath.h"

MadHeader* MadHeader::import(const char* path, HierarchyStatic*)
{
    StandIn::record("MadHeader::import");
    if (path == nullptr || !FilePath::FileExists(path))
        return nullptr;
    return new MadHeader[1];
}

MadAnimation* MadHeader::findAnimationByName(const char*) const { return nullptr; }
