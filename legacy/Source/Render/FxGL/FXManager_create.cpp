// Type lookup in this edition: a name whose file is missing or broken shows the "badfx" effect
// under its own name from then on (its file is named once, by the loader); without "badfx" there
// is no type, and creation gives the invalid handle.
#include "Source/Render/FxGL/FXManager.h"
#include "Source/Render/FxGL/FXManagerData.h"

#include <string>

namespace {

const char* const kFallbackType = "badfx";

}  // namespace

FXManager::Type* FXManager::TypeGet(const char* name, bool precache)
{
    std::string lower;
    if (!TypeName(name, lower))
        return nullptr;
    if (Type* found = TypeFound(lower))
        return found;
    Type* type = Type::LoadFromFile(lower.c_str());
    if (type == nullptr) {
        type = Type::LoadFromFile(kFallbackType);
        if (type == nullptr)
            return nullptr;
        type->NameChange(lower.c_str());
    }
    TypeAdd(type);
    if (precache)
        type->Precache();
    return type;
}
