// Reading the interface graphics' "LODs" lists in this edition: each level's mesh is read with its
// list. A missing list or a mesh that does not read is a fatal report; the graphic is left without
// levels (it draws nothing) and loading goes on. A 2D mesh's texture is laid on every level's mesh
// (one that does not load leaves that mesh without a texture).
#include <strings.h>

#include <string>
#include <utility>

#include "Source/Engine/UIGraphic_parts.h"
#include "Source/Render/Objects/BasicMesh.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// The longest mesh name a level keeps.
constexpr size_t kNameMax = 350;

void SetLevel(UIGraphicMesh::Level& level, const std::string& name, SimpleMesh* mesh)
{
    level.path = name;
    level.mesh = mesh;
    level.read = true;
}
// A 2D level is measured on its first draw.
void SetLevel(UIGraphic2D::Level& level, const std::string& name, SimpleMesh* mesh)
{
    level.name = name;
    level.mesh = mesh;
}

template <class Level>
void ReleaseAll(std::vector<Level>& levels)
{
    for (Level& level : levels)
        if (level.mesh != nullptr)
            level.mesh->release();
    levels.clear();
}

template <class Level>
void ReadList(LuaConfig& config, std::vector<Level>& levels, bool squared)
{
    if (config.GetType("LODs") != LuaConfig::LT_Table) {
        dbFatalfAux("UIGraphic::parseLODSimpleMeshes: table contains no LODs");
        return;
    }
    config.PushTable("LODs");
    for (int i = 1;; i += 2) {
        const std::string at = std::to_string(i), next = std::to_string(i + 1);
        float threshold = 0.0f;
        if (config.GetType(at.c_str()) != LuaConfig::LT_Number || !config.GetFloat(at.c_str(), threshold))
            break;
        std::string name;
        if (config.GetType(next.c_str()) == LuaConfig::LT_String)
            config.GetString(next.c_str(), name);
        if (name.size() > kNameMax)
            name.resize(kNameMax);
        SimpleMesh* mesh = nullptr;
        if (strcasecmp(name.c_str(), "nothing") == 0) {
            name.clear();
        } else {
            const std::string path = "data:" + name;
            mesh = SimpleMesh::loadSimpleMesh(path.c_str());
            if (mesh == nullptr) {
                dbFatalfAux("%s", path.c_str());
                ReleaseAll(levels);
                break;
            }
        }
        Level level;
        level.threshold = squared ? threshold * threshold : threshold;
        SetLevel(level, name, mesh);
        levels.push_back(level);
    }
    config.PopTable();
    // Ascending thresholds (a stable insertion keeps equal ones in file order).
    for (size_t i = 1; i < levels.size(); ++i)
        for (size_t j = i; j > 0 && levels[j].threshold < levels[j - 1].threshold; --j)
            std::swap(levels[j], levels[j - 1]);
}

}  // namespace

namespace uigraphic {

void ReadLevels(LuaConfig& config, std::vector<UIGraphic2D::Level>& levels) { ReadList(config, levels, false); }

void ReadLevels(LuaConfig& config, std::vector<UIGraphicMesh::Level>& levels) { ReadList(config, levels, true); }

void LayTexture(std::vector<UIGraphic2D::Level>& levels, const std::string& name)
{
    for (UIGraphic2D::Level& level : levels)
        if (level.mesh != nullptr)
            level.mesh->loadTexture(name.c_str());
}

}  // namespace uigraphic
