#include "Source/Engine/WeaponStatic.h"

#include <map>
#include <memory>

namespace {

// By name, ordered, so that a walk over the records never depends on hashing.
std::map<std::string, std::unique_ptr<WeaponStatic>>& Records()
{
    static std::map<std::string, std::unique_ptr<WeaponStatic>> records;
    return records;
}

}  // namespace

WeaponStatic* WeaponStatic::Create(const std::string& name)
{
    std::unique_ptr<WeaponStatic>& slot = Records()[name];
    if (slot == nullptr)
        slot.reset(new WeaponStatic(name));
    return slot.get();
}

WeaponStatic* WeaponStatic::Find(const std::string& name)
{
    const auto it = Records().find(name);
    return it != Records().end() ? it->second.get() : nullptr;
}

void WeaponStatic::Clear() { Records().clear(); }
