// Type lookup and object creation in this edition: a name whose file is missing or broken shows
// the "badfx" effect under its own name from then on (its file is named once, by the loader), and
// creation refuses only when even that is missing, when the pool is spent, or for light effects
// while no light may be used.
#include "Source/Render/FxGL/FXManager.h"
#include "Source/Render/FxGL/FXManagerData.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "Source/Render/FxGL/FXRecordStyle.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

constexpr size_t kTypeNameLimit = 1024;
const char* const kFallbackType = "badfx";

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
    Type* type = Type::LoadFromFile(lower);
    if (type == nullptr) {
        type = Type::LoadFromFile(kFallbackType);
        if (type == nullptr)
            return nullptr;
        type->NameChange(lower);
    }
    TypeAdd(type);
    if (precache)
        type->Precache();
    return type;
}

FXManager::Handle FXManager::ObjectCreateInternal(const Type* type, const Dynamics* dynamics, const Handle& parent,
                                                  float age, bool farMode, int n)
{
    if (type == nullptr)
        return InvalidHandle;
    if (m->maxLightPriority < 0 && type->GetStyle() == STYLE_Light)
        return InvalidHandle;
    const Handle handle = m->memory.Alloc();
    if (!handle.isValid())
        return InvalidHandle;
    FXCache entry;
    entry.handle = handle;
    if (dynamics != nullptr)
        entry.dynamics.reset(dynamics->Clone());
    entry.accumulated = std::max(age, 0.0f);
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
    m->stats.live = m->live;
    m->stats.liveMax = std::max(m->stats.liveMax, m->stats.live);
    return handle;
}
