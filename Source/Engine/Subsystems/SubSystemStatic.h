// The static data of a subsystem type. So far: the record with its name-hash identifier and Create
// as the registry calls it; the subsystem issue adds the type's own data and its .subs script.
#pragma once

#include <string>

#include "Source/Engine/EntStatic.h"

class SubSystemStatic : public EntWithMeshStatic {
public:
    explicit SubSystemStatic(const std::string& name);
    ~SubSystemStatic() override;

    // A new record, or `existing` refilled; null when its definition fails (a refilled record then
    // stays as it was).
    static SubSystemStatic* Create(const std::string& name, SubSystemStatic* existing);
    // Runs the type's .subs script into the record being loaded.
    static bool Load(SubSystemStatic* record, const std::string& name);
};
