// libFuzzer target: the legacy model reader over any bytes as a model file (the drawable mesh's
// form QVMD and the joints' form DTRM), without a device: the parent mesh with its shader lists,
// multi-level, greeble, progressive and obsolete meshes, then the joints hung with its meshes, a
// progressive mesh's detail steps and a drawing walk. It must end and never crash; reports are
// silenced.
#include <cstdint>
#include <cstdio>
#include <memory>

#include "Source/Engine/MeshRenderProxy.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/FileIO/IFF.h"
#include "Source/FileIO/RamStream.h"
#include "Source/Render/Objects/MeshLoader.h"
#include "Source/Render/Objects/ParentMesh.h"
#include "Source/Render/Objects/VaryMesh.h"
#include "VRK3/Public/Emu/Win/VRK.WinDef.h"
#include "src/Shared/Cross/Debug/Debug.h"

int WinMain(HINSTANCE, HINSTANCE, char*, int) { return 0; }

namespace {

class CountingProxy : public MeshRenderProxy {
public:
    void Render(SubMesh* mesh, const matrix4&, const MeshInstance*, uint32_t, float, const vector4&, bool) override
    {
        handed += mesh != nullptr ? 1 : 0;
    }
    int handed = 0;
};

int ReadJoints(IFF* iff, IFFChunk*, void* joints, void*)
{
    iff->addHandler(IFF_ID("HIER"), IFF_FORM,
                    [](IFF*, IFFChunk* chunk, void* into, void*) {
                        return static_cast<HierarchyStatic*>(into)->import(chunk) ? 0 : -1;
                    },
                    joints, nullptr, 0);
    return iff->parse();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        dbSilentErrors(true);
        std::freopen("/dev/null", "w", stdout);
        return true;
    }();
    (void)ready;
    if (size > (1u << 20))
        return 0;
    RamStream stream;
    stream.Attach(const_cast<uint8_t*>(data), static_cast<uint32_t>(size), false, SM_Read);
    stream.SetStreamName("fuzz.pmx");
    IFF iff;
    iff.attach(&stream);
    Mesh* mesh = nullptr;
    std::string warnings;
    HierarchyStatic joints;
    MeshLoader::addIFFParseHandlers(&iff, &mesh, &warnings);
    iff.addHandler(IFF_ID("DTRM"), IFF_FORM, ReadJoints, &joints, nullptr, 0);
    iff.parse();
    auto* parent = static_cast<ParentMesh*>(mesh);
    if (parent == nullptr)
        return 0;
    joints.setParentMesh(parent);
    for (int i = 0; i < parent->numSubMesh(); ++i)
        if (auto* vary = dynamic_cast<VaryMesh*>(parent->getSubMesh(i)))
            for (float detail : {0.0f, 0.37f, 1.0f, 0.5f})
                vary->adjustDetail(detail, 2);
    CountingProxy proxy;
    for (uint32_t lod = 0; lod < 3; ++lod)
        joints.render(nullptr, matrix4::ident, proxy, nullptr, lod, 1.0f, 1.0f, vector4(1, 1, 1, 1), 3);
    float radius = 0.0f;
    vector3 centre;
    parent->getBoundingSphere(&radius, &centre);
    parent->release();
    return 0;
}
