// A field of 500 asteroids and pebbles under three shaders (a lit rock of two passes, a pebble of
// one, a dust-streaked rock of two), over a state-block test environment: the scene drawn object
// by object through the direct proxy, and batched through the batching proxy and the mesh batcher.
// The batcher's test counts the renderer calls of one frame of each; its benchmark times them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Source/Camera/Camera.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Render/Objects/BasicMesh.h"
#include "Source/Render/Objects/BatchMeshRender.h"
#include "Source/Render/Objects/DirectMeshRender.h"
#include "Source/Render/Objects/MeshBatcher.h"
#include "Source/Render/Objects/MeshInstance.h"
#include "Source/Render/Objects/ParentMesh.h"
#include "legacy/Source/Render/Objects/StateBlock/StateBlockManager.h"
#include "legacy/Source/Render/Objects/StateBlock/StateCommandBlock.h"
#include "legacy/Source/Render/Objects/StateBlock/StateVariableInstance.h"

namespace BatchSceneKit {

// Passes as heavy as the edition's mesh shaders: the blend, depth and texture state of each pass,
// undone by its inverse.
inline const char* ShaderFile(const std::string& name)
{
    static const std::string passes =
        "simple rockBase (Texture $t) { depthWrite true depthFunc LEQUAL srcBlend ONE destBlend ONE "
        "alphaRef 0.5 lineWidth 1 texture $t }\n"
        "simple rockLight (Texture $t) { depthWrite false depthFunc LEQUAL srcBlend SRCALPHA "
        "destBlend ONE alphaRef 0.1 lineWidth 2 texture $t }\n"
        "simple pebbleBase (Texture $t) { depthWrite false depthFunc LESS srcBlend SRCALPHA "
        "destBlend INVSRCALPHA alphaRef 0.2 pointSize 2 texture $t }\n"
        "simple dustBase (Texture $t) { depthWrite true depthFunc LESS srcBlend ONE destBlend ONE "
        "alphaRef 0.3 pointSize 3 texture $t }\n";
    static std::string text;
    if (name == "rock")
        text = passes + "compound rock () { addPass rockBase addPass rockLight }\n";
    else if (name == "pebble")
        text = passes + "compound pebble () { addPass pebbleBase }\n";
    else
        text = passes + "compound dust () { addPass dustBase addPass rockLight }\n";
    return text.c_str();
}

inline const char* const kShaders[] = {"rock", "pebble", "dust"};

class Scene {
public:
    // Two meshes per shader (a large and a small one, each a group drawn from a display list) and
    // 500 objects spread over them, each with its own instance; the textures are `textures`, one
    // per shader.
    void build(const std::vector<Texture*>& textures, int objects = 500)
    {
        for (int s = 0; s < 3; ++s) {
            auto* parent = new ParentMesh;
            parent->addShader(SBT_Base,
                              new CompoundStateBlockInstance(StateBlockManager::i()->findCompoundStateBlock(kShaders[s])));
            m_parents.push_back(parent);
            for (int size = 0; size < 2; ++size) {
                auto mesh = std::make_unique<BasicMesh>();
                mesh->setNumGroups(1);
                mesh->setMaterial(0, 0);
                mesh->groups[0].displayList = 10 + s * 2 + size;
                m_meshes.push_back(std::move(mesh));
            }
        }
        for (int i = 0; i < objects; ++i) {
            // Asteroids and pebbles mixed in the order the world lists them.
            const int s = i % 3;
            MeshInstance* instance = MeshInstance::create();
            instance->attachMesh(m_parents[size_t(s)]);
            if (StateVariableInstance* values = instance->getVariable(0))
                values->setVariable(StateBlockManager::i()->getVariableKey("$t"), textures[size_t(s)]);
            m_instances.push_back(instance);
            Object object;
            object.mesh = m_meshes[size_t(s * 2 + (i / 3) % 2)].get();
            object.instance = instance;
            object.world = matrix4::ident;
            object.world.m[12] = float(i);
            m_objects.push_back(object);
        }
    }
    ~Scene()
    {
        for (MeshInstance* instance : m_instances)
            instance->release();
        for (ParentMesh* parent : m_parents)
            parent->release();
    }

    void drawDirect()
    {
        for (const Object& object : m_objects)
            m_direct.Render(object.mesh, object.world, object.instance, 0, 1.0f, m_colour, false);
    }
    void drawBatched()
    {
        MeshBatcher* batcher = MeshBatcher::Instance();
        batcher->StartBatch();
        for (const Object& object : m_objects)
            m_batch.Render(object.mesh, object.world, object.instance, 0, 1.0f, m_colour, false);
        batcher->Render(m_camera);
    }

private:
    struct Object {
        BasicMesh* mesh = nullptr;
        MeshInstance* instance = nullptr;
        matrix4 world;
    };
    std::vector<ParentMesh*> m_parents;
    std::vector<std::unique_ptr<BasicMesh>> m_meshes;
    std::vector<MeshInstance*> m_instances;
    std::vector<Object> m_objects;
    DirectMeshRender m_direct;
    BatchMeshRender m_batch;
    Camera m_camera;
    vector4 m_colour{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace BatchSceneKit
