// Type lookup and object creation: the two steps that decide what a name makes. Each edition has
// its own: this one loads a type on demand (never while the worker runs) and refuses a missing one.
#include "Source/Render/FxGL/FXManager.h"
#include "Source/Render/FxGL/FXManagerData.h"

#include <cctype>
#include <cstring>

#include "Source/Platform/CmdLine.h"
#include "Source/Render/FxGL/FXRecordStyle.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

constexpr size_t kTypeNameLimit = 1024;

void LowerTypeName(const char* name, char (&out)[kTypeNameLimit])
{
    size_t i = 0;
    for (; name[i] != '\0' && i + 1 < kTypeNameLimit; ++i)
        out[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
    out[i] = '\0';
}

}  // namespace

FXManager::Type* FXManager::TypeGet(const char* name, bool precache)
{
    if (name == nullptr || name[0] == '\0')
        return nullptr;
    if (std::strlen(name) >= kTypeNameLimit) {
        dbWarningfAux(0, "FX type name of %zu characters refused", std::strlen(name));
        return nullptr;
    }
    char lower[kTypeNameLimit];
    LowerTypeName(name, lower);
    auto found = m->types.lower_bound(lower);
    if (found != m->types.end())
        return found->second.get();
    Type* type = nullptr;
    if (m->busy) {
        dbTracefAux("Unsafe FX Load! %s\n", name);
    } else {
        type = Type::LoadFromFile(lower);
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

FXManager::Handle FXManager::ObjectCreateInternal(const Type* type, const Dynamics* dynamics, const Handle& parent,
                                                  float age, bool farMode, int n)
{
    if (m->maxLightPriority < 0 && type->GetStyle() == STYLE_Light)
        return InvalidHandle;
    const Handle handle = m->memory.Alloc();
    if (!handle.isValid())
        return InvalidHandle;
    FXCache entry;
    entry.handle = handle;
    if (dynamics != nullptr)
        entry.dynamics.reset(dynamics->Clone());
    entry.accumulated = age > 0.0f ? age : 0.0f;
    entry.flags = FXCache::kForceUpdate | FXCache::kVisible | FXCache::kInView;
    if (type->IsVisible() && !type->NeverDistanceCulled())
        entry.flags |= FXCache::kScreenFade;
    if (!type->IsVisible())
        entry.flags |= FXCache::kNeverDrawn;
    if (farMode)
        entry.flags |= FXCache::kFarMode;
    m->table.push_back(std::move(entry));
    m->live = static_cast<unsigned>(m->table.size());
    FXMemory::Header* header = FXMemory::HeaderOf(handle);
    header->index = m->live - 1;
    header->sortKey = 0.0f;
    header->children.clear();
    type->CreateObject(FXMemory::ObjectRoom(handle), handle, parent, n);
    if (parent != InvalidHandle && m->memory.HandleInUse(parent))
        FXMemory::HeaderOf(parent)->children.push_back(handle);
    m_lastCreated = handle;
    ++m->created[type->GetName()];
    FXRecordStyle::NoteCreated(type, farMode);
    return handle;
}
