// The dialog's name check (SaveLoadDialogFiles.h).
#include "Source/Engine/Menus/SaveLoadDialogFiles.h"

#include <cstring>

namespace UI {

bool ValidateFilename(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return false;
    if (std::strpbrk(name, ":/*?\"\\<>|") != nullptr)
        return false;
    return std::strstr(name, "..\\") == nullptr;
}

}  // namespace UI
