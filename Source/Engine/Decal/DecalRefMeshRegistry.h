// The battle-scar reference meshes of every loaded model by registry name ("%s_%s_%s_crc%d": model
// name, parent joint, mesh name, CRC), through which saved scars find their mesh again. Does not
// own the meshes: each enters when it has loaded and leaves when it is destroyed. An entry of the
// application start-up list; game thread only.
#pragma once

#include <cstddef>
#include <map>
#include <string>

class DecalRefMesh;

class DecalRefMeshRegistry {
public:
    // False when it exists already / does not exist.
    static bool Startup();
    static bool Shutdown();
    static DecalRefMeshRegistry* Instance() { return s_instance; }

    static std::string GetRegistryName(const DecalRefMesh* mesh);
    // False (fatal report) when the name is taken.
    bool Register(const DecalRefMesh* mesh);
    void Unregister(const DecalRefMesh* mesh);
    // The mesh of that registry name, or null.
    const DecalRefMesh* Find(const std::string& registryName) const;
    size_t size() const { return m_meshes.size(); }

private:
    static DecalRefMeshRegistry* s_instance;
    std::map<std::string, const DecalRefMesh*> m_meshes;
};
