#include "Source/Debug/DCDefault/DCDefault.h"
#include "Source/Platform/SharedLibraryTable.h"

namespace {

// The default debug console, handle 1.
const BuiltinLibrary kBuiltinRows[] = {
    {"DCDefault", DCDefault_GetProcAddress, DCDefault_LoadLibrary, DCDefault_FreeLibrary},
};

}  // namespace

const BuiltinLibrary* BuiltinLibraries(size_t& count)
{
    count = sizeof(kBuiltinRows) / sizeof(kBuiltinRows[0]);
    return kBuiltinRows;
}
