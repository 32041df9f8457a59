// Type lookup: what a name makes. Each edition has its own: this one loads a type on demand (never
// while the worker runs) and refuses a missing one.
#include "Source/Render/FxGL/FXManager.h"
#include "Source/Render/FxGL/FXManagerData.h"

#include <string>

#include "Source/Platform/CmdLine.h"
#include "src/Shared/Cross/Debug/Debug.h"

FXManager::Type* FXManager::TypeGet(const char* name, bool precache)
{
    std::string lower;
    if (!TypeName(name, lower))
        return nullptr;
    if (Type* found = TypeFound(lower))
        return found;
    Type* type = nullptr;
    if (m->busy) {
        dbTracefAux("Unsafe FX Load! %s\n", name);
    } else {
        type = Type::LoadFromFile(lower.c_str());
        if (type != nullptr) {
            TypeAdd(type);
            if (precache)
                type->Precache();
        }
    }
    if (type == nullptr && CmdLine::Exist("debug"))
        dbTracefAux("FX type (%s) not found - returning NULL.", name);
    return type;
}
