// The legacy program's libraries: row 1 "GL" (the legacy renderer's, registered by it) and row 2
// "DCDefault" (the default debug console).
#include "Source/Debug/DCDefault/DCDefault.h"
#include "Source/Platform/SharedLibraryGL.h"
#include "Source/Platform/SharedLibraryTable.h"

namespace {

SharedLibraryGLFunctions sGL;

void* GLGetProcAddress(const char* name) { return sGL.getProcAddress != nullptr ? sGL.getProcAddress(name) : nullptr; }
void GLLoad()
{
    if (sGL.load != nullptr)
        sGL.load();
}
void GLFree()
{
    if (sGL.free != nullptr)
        sGL.free();
}

const BuiltinLibrary kBuiltinRows[] = {
    {"GL", GLGetProcAddress, GLLoad, GLFree},
    {"DCDefault", DCDefault_GetProcAddress, DCDefault_LoadLibrary, DCDefault_FreeLibrary},
};

}  // namespace

void SharedLibraryRegisterGL(const SharedLibraryGLFunctions& functions) { sGL = functions; }

const BuiltinLibrary* BuiltinLibraries(size_t& count)
{
    count = sizeof(kBuiltinRows) / sizeof(kBuiltinRows[0]);
    return kBuiltinRows;
}
