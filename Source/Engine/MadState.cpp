#include "Source/Engine/MadState.h"

#include <memory>

#include "Source/Engine/StandIn.h"
#include "Source/FileIO/ByteStream.h"
#include "Source/FileIO/FilePath.h"

MadStateStatic::MadStateStatic(const char* path, RenderModel*)
{
    StandIn::record("MadStateStatic");
    std::unique_ptr<ByteStream> stream(FilePath::OpenStream(path, SM_Read));
}
