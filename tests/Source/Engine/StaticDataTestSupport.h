// Test support of the static-data suites: a data folder that the virtual file system serves as
// "data:" and that counts the files opened through it, model files written with the project's
// writer, and a fixture with the model cache, the scar registry, the identifiers and game settings.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/Decal/DecalRefMesh.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/StaticModelRegistry.h"
#include "Source/Engine/StaticObjLoader.h"
#include "Source/Engine/gameSettings.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/FileIO/RamStream.h"
#include "tests/Support/TestSupport.h"
#include "tools/pmxtool/PMXWriter.h"

namespace StaticDataTest {

// A disk folder behind "data:" whose opens are counted by path (upper-cased as the file system
// hands it over).
class CountingSource : public FilePath::Source {
public:
    explicit CountingSource(FilePathHD* disk) : m_disk(disk) {}
    ~CountingSource() override { delete m_disk; }

    bool ConvertFromAlias(char* out, const char* rest, StreamMode mode) override
    {
        return m_disk->ConvertFromAlias(out, rest, mode);
    }
    bool ConvertToAlias(char* out, const char* realPath) override { return m_disk->ConvertToAlias(out, realPath); }
    ByteStream* FileOpen(const char* rest, StreamMode mode) override
    {
        const std::string upper = Upper(rest);
        ++opens[upper];
        ByteStream* stream = m_disk->FileOpen(rest, mode);
        if (!synthesizeDefinitions)
            return stream;
        // Definitions run under their loader's name; a type without a definition file gets one that
        // loads its model (ships, missiles and subsystems) or sets nothing of its record.
        const size_t dot = upper.rfind('.');
        const std::string extension = dot != std::string::npos ? upper.substr(dot + 1) : "";
        const char* loader = LoaderOf(upper, extension);
        if (loader == nullptr)
            return stream;
        StandIn::record(loader);
        if (stream != nullptr)
            return stream;
        const size_t slash = upper.find_last_of("\\/");
        const std::string file = std::string(rest).substr(slash + 1, dot - slash - 1);
        std::string text;
        if (extension == "SHIP")
            text = "LoadModel(StartShipConfig())";
        else if (extension == "MISS")
            text = "LoadModel(StartMissileConfig())";
        else if (extension == "SUBS")
            text = "LoadModel(StartSubSystemConfig())";
        else
            text = "madeUpDefinition = 1";  // not empty: an empty definition is reported
        auto* ram = new RamStream();
        ram->Open(static_cast<uint32_t>(text.size()));
        ram->Write(text.data(), static_cast<uint32_t>(text.size()));
        ram->SetPos(0);
        return ram;
    }
    bool FileDel(const char* rest) override { return m_disk->FileDel(rest); }
    int FileType(const char* rest, StreamMode mode) override { return m_disk->FileType(rest, mode); }
    void FileList(const char* pattern, FilePath::NameList& names) override { m_disk->FileList(pattern, names); }

    static const char* LoaderOf(const std::string& upper, const std::string& extension)
    {
        if (extension == "SHIP")
            return "solLoadShip";
        if (extension == "MISS")
            return "solLoadMissile";
        if (extension == "SUBS")
            return "solLoadSubSystem";
        if (extension == "CLOUD")
            return "solLoadCloud";
        if (extension == "PEBBLE")
            return "solLoadPebble";
        if (extension == "WF")
            return "WeaponFireStatic::LoadWeaponFire";
        if (extension != "RESOURCE")
            return nullptr;
        if (upper.find("RESOURCE\\ASTEROID") != std::string::npos)
            return "solLoadAsteroid";
        if (upper.find("RESOURCE\\SALVAGE") != std::string::npos)
            return "solLoadSalvage";
        if (upper.find("RESOURCE\\DUSTCLOUD") != std::string::npos)
            return "solLoadDustCloud";
        return "solLoadNebula";
    }

    static std::string Upper(std::string text)
    {
        for (char& c : text)
            c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        return text;
    }

    std::map<std::string, int> opens;
    bool synthesizeDefinitions = true;

private:
    FilePathHD* m_disk;
};

class DataFolder {
public:
    DataFolder()
    {
        std::string windows = m_dir.Path();
        for (char& c : windows)
            c = c == '/' ? '\\' : c;
        m_source = new CountingSource(FilePathHD::Create(windows.c_str(), SM_Read));
        FilePath::AddAlias("data", "static data tests", 100, m_source, false);
    }
    ~DataFolder() { FilePath::RemoveAlias("data", "static data tests"); }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    // `relative` with '/' separators below the folder.
    std::string Path(const std::string& relative) const { return m_dir.Path() + "/" + relative; }
    void Write(const std::string& relative, const std::string& content) const
    {
        QvTest::WriteFile(Path(relative), content);
    }
    void Write(const std::string& relative, const std::vector<uint8_t>& bytes) const
    {
        Write(relative, std::string(bytes.begin(), bytes.end()));
    }
    void WriteModel(const std::string& relative, const PMXWrite::Model& model) const
    {
        Write(relative, PMXWrite::WriteModel(model));
    }
    // Missing definition files are made up (see CountingSource) unless this is off.
    void SynthesizeDefinitions(bool on) { m_source->synthesizeDefinitions = on; }
    // A definition of the type that stops with a script error, where its loader looks for it.
    void WriteFailingDefinition(EntType kind, const std::string& name) const
    {
        std::string path = kind == EntType::WeaponFire ? "Scripts/WeaponFire/" + name + "/" + name + ".wf"
                                                       : solDefinitionPath(kind, name).substr(5);
        std::replace(path.begin(), path.end(), '\\', '/');
        Write(path, "error('this definition fails')\n");
    }
    // Opens of a file, by its path below the folder with '\' separators, any case.
    int Opens(const std::string& relative) const
    {
        const auto it = m_source->opens.find(CountingSource::Upper(relative));
        return it != m_source->opens.end() ? it->second : 0;
    }

private:
    QvTest::TempDir m_dir;
    CountingSource* m_source;  // owned by the file system while the alias lives
};

// A model with the joints given (each hanging on the one named), a one-triangle sub-mesh on the
// root, and a KDOP box.
inline PMXWrite::Model JointModel(const std::vector<std::pair<std::string, std::string>>& joints,
                                  const vector3& low = vector3(-10, -10, -10), const vector3& high = vector3(10, 10, 10))
{
    PMXWrite::Model model;
    model.surfaces.push_back({"hull", "ship"});
    PMXWrite::TriangleGroup group;
    group.positions = {vector3(0, 0, 0), vector3(1, 0, 0), vector3(0, 1, 0)};
    group.indices = {0, 1, 2};
    PMXWrite::SubMesh mesh;
    mesh.name = "Hull";
    mesh.parent = joints.empty() ? "" : joints[0].first;
    mesh.levels.push_back(PMXWrite::Level{{group}});
    model.meshes.push_back(mesh);
    for (const auto& joint : joints)
        model.joints.push_back(PMXWrite::Joint{joint.first, joint.second, vector3::zero, vector3::zero, vector3::zero});
    model.kdop = PMXWrite::Box{low, high};
    return model;
}

// The model cache, the scar registry, the identifiers and a game's settings; the records, the
// stand-ins' failing definitions and the cache go with the test.
class Fixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Qv2Identify::Initialize();
        m_ownsDecals = DecalRefMeshRegistry::Startup();
        StaticModelRegistry::Startup();
        GameSettings::Create(1);
    }
    void TearDown() override
    {
        staticClose();
        StaticModelRegistry::Shutdown();
        if (m_ownsDecals)
            DecalRefMeshRegistry::Shutdown();
        Qv2Identify::Shutdown();
        GameSettings::Shutdown();
    }
    static void SetRules(uint32_t symbol, const std::string& paths)
    {
        GameSettings::Instance()->setRules("rules", symbol, paths);
    }

    DataFolder m_data;
    bool m_ownsDecals = false;
};

}  // namespace StaticDataTest
