// What the GL suites that draw model files share: the render objects and lights started for a
// test's life, and a model read from the model tool's bytes (its mesh, its joint tree and the
// battle-scar reference meshes of its SCAR chunks, hung on their joints).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/Decal/DecalRefMesh.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/FileIO/IFF.h"
#include "Source/FileIO/RamStream.h"
#include "Source/Render/Objects/LightManager.h"
#include "Source/Render/Objects/MeshLoader.h"
#include "Source/Render/Objects/ParentMesh.h"
#include "tools/pmxtool/PMXWriter.h"

namespace ModelKit {

// The render objects and the lights started for the test's life.
struct Started {
    Started()
    {
        Core::startup();
        LightManager::startup();
    }
    ~Started()
    {
        LightManager::shutdown();
        Core::shutdown();
    }
};

// A model read from the tool's bytes. `result` is the parse's (0 when it read).
struct Model {
    std::vector<uint8_t> bytes;
    std::unique_ptr<ParentMesh> mesh;
    HierarchyStatic tree;
    int result = -1;

    explicit Model(const std::vector<uint8_t>& file, const char* name = "model.pmx") : bytes(file)
    {
        RamStream stream;
        stream.Attach(bytes.data(), static_cast<uint32_t>(bytes.size()), false, SM_Read);
        stream.SetStreamName(name);
        IFF iff;
        iff.attach(&stream);
        Mesh* read = nullptr;
        std::string errors;
        MeshLoader::addIFFParseHandlers(&iff, &read, &errors);
        iff.addHandler(PMXWrite::Id("DTRM"), IFF_FORM, [](IFF* reader, IFFChunk*, void* tree, void*) {
            reader->addHandler(PMXWrite::Id("HIER"), IFF_FORM, [](IFF*, IFFChunk* chunk, void* t, void*) {
                static_cast<HierarchyStatic*>(t)->import(chunk);
                return 0;
            }, tree, nullptr, 0);
            reader->addHandler(PMXWrite::Id("SCAR"), IFF_NRML, [](IFF* r, IFFChunk* chunk, void* t, void*) {
                auto* scar = new DecalRefMesh;
                const int loaded = scar->load(r, chunk, const_cast<char*>("model"), nullptr);
                HierarchyJoint* joint = static_cast<HierarchyStatic*>(t)->getJoint(scar->getParentName());
                if (loaded != 0 || joint == nullptr) {
                    delete scar;
                    return 1;
                }
                joint->addDecalRefMesh(scar);
                return 0;
            }, tree, nullptr, 0);
            return reader->parse();
        }, &tree, nullptr, 0);
        result = iff.parse();
        MeshLoader::clearIFFParseHandlers();
        mesh.reset(static_cast<ParentMesh*>(read));
        if (mesh != nullptr)
            tree.setParentMesh(mesh.get());
    }
};

}  // namespace ModelKit
