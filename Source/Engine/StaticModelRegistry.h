// The model cache: object types that use the same model file share the data read from it. The
// registry records which model keys have been loaded and keeps, by key, the shared model data of
// the static records (EntStatic::Model, EntWithMeshStatic::Model) and the ship-hold data. Keys
// compare byte by byte (case matters).
//
// A process-wide singleton between Startup and Shutdown (the game start-up entry
// "StaticModelReg"). Shared model data lives while any record or the registry holds it; dropping a
// key only drops the registry's share. Game thread only.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "Source/Engine/EntStatic.h"

class ShipHoldStatic;

// Name -> shared data; the registry owns what it is given.
template <class T>
class StaticModelSharedComponentRegistry {
public:
    // Wraps the object in a new shared pointer, replacing (and releasing) an earlier entry.
    std::shared_ptr<T> Register(const char* name, T* object)
    {
        std::shared_ptr<T>& entry = m_entries[name];
        entry.reset(object);
        return entry;
    }
    std::shared_ptr<T> Find(const char* name) const
    {
        const auto it = m_entries.find(name);
        return it != m_entries.end() ? it->second : std::shared_ptr<T>();
    }
    void Unregister(const char* name) { m_entries.erase(name); }

private:
    std::map<std::string, std::shared_ptr<T>> m_entries;
};

// Name -> plain pointer, not owned.
template <class T>
class StaticModelComponentRegistry {
public:
    void Register(const char* name, T* object) { m_entries[name] = object; }
    T* Find(const char* name) const
    {
        const auto it = m_entries.find(name);
        return it != m_entries.end() ? it->second : nullptr;
    }
    void Unregister(const char* name) { m_entries.erase(name); }

private:
    std::map<std::string, T*> m_entries;
};

class StaticModelRegistry {
public:
    static bool Startup();
    static bool Shutdown();
    static StaticModelRegistry* Instance() { return s_instance; }

    void Register(const char* name) { m_registered.insert(name); }
    bool IsRegistered(const char* name) const { return m_registered.count(name) != 0; }
    std::shared_ptr<EntStatic::Model> EntStatic_Register(const char* name, EntStatic::Model* model)
    {
        return m_models.Register(name, model);
    }
    std::shared_ptr<EntStatic::Model> EntStatic_Find(const char* name) const { return m_models.Find(name); }
    std::shared_ptr<EntWithMeshStatic::Model> EntWithMeshStatic_Register(const char* name, EntWithMeshStatic::Model* model)
    {
        return m_meshModels.Register(name, model);
    }
    std::shared_ptr<EntWithMeshStatic::Model> EntWithMeshStatic_Find(const char* name) const
    {
        return m_meshModels.Find(name);
    }
    void ShipHoldStatic_Register(const char* name, ShipHoldStatic* hold) { m_holds.Register(name, hold); }
    ShipHoldStatic* ShipHoldStatic_Find(const char* name) const { return m_holds.Find(name); }
    void ShipHoldStatic_Unregister(const char* name) { m_holds.Unregister(name); }
    // Drops the name from every registry.
    void UnregisterAll(const char* name);

private:
    static StaticModelRegistry* s_instance;
    std::set<std::string> m_registered;
    StaticModelSharedComponentRegistry<EntStatic::Model> m_models;
    StaticModelSharedComponentRegistry<EntWithMeshStatic::Model> m_meshModels;
    StaticModelComponentRegistry<ShipHoldStatic> m_holds;
};
