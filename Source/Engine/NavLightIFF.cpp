// The NAVL chunk of a mesh file: the type's navigation lights.
#include <cstring>

#include "src/Shared/Cross/Debug/Debug.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntStaticLoad.h"
#include "Source/Engine/NavLightManager.h"
#include "Source/Engine/NavLightStyleManager.h"
#include "Source/Engine/NavLights.h"
#include "Source/FileIO/IFF.h"
#include "Source/Render/Objects/PMXRead.h"

namespace {

// The smallest record: two empty strings, nine floats and the flags.
constexpr uint32_t kMinRecordBytes = 4 + 4 + 4 * 4 + 4 + 4 * 4 + 4 + 2;

}  // namespace

int handle_NavLight_Chunk_New(IFF*, IFFChunk* chunk, void* user1, void* user2)
{
    auto* model = static_cast<EntWithMeshStatic::Model*>(user1);
    // A layout it does not know adds no light; the parse goes on, since a non-zero result would end
    // the mesh file's level and drop every chunk after this one.
    if (chunk == nullptr || (chunk->version != 3 && chunk->version != 4))
        return 0;
    if (model == nullptr)
        return 0;
    if (model->navLights == nullptr)
        model->navLights = new NavLightStatic;
    const auto* env = static_cast<const EntStatic::LoadingEnv*>(user2);
    // Only ships and missiles keep the point lights of the older layout.
    const bool keepsRadius = env == nullptr || env->type == EntType::Ship || env->type == EntType::Missile;
    const bool v3 = chunk->version == 3;
    int32_t count = 0;
    const char* what = nullptr;
    std::vector<NavLightStatic::NavLight> read;
    if (!PMX::ReadI32(chunk, count) || count < 0)
        what = "the light count is cut off or negative";
    else if (uint64_t(count) * kMinRecordBytes > PMX::BytesLeft(chunk))
        what = "the light count is beyond the chunk";
    for (int32_t i = 0; what == nullptr && i < count; ++i) {
        NavLightStatic::NavLight light;
        bool ok = ReadNavLightHead(chunk, light) && PMX::ReadF32(chunk, light.lightRadius);
        if (ok && v3) {
            uint8_t flags[2];
            ok = PMX::ReadBytes(chunk, flags, 2);
            light.visible = ok && flags[0] != 0;
            light.secondFlag = ok && flags[1] != 0;
        } else if (ok) {
            uint16_t flags = 0;
            ok = PMX::ReadU16(chunk, flags);
            light.visible = (flags & 1) != 0;
            light.secondFlag = (flags & 2) != 0;
        }
        if (!ok) {
            what = "a light record is cut off";
            break;
        }
        if (v3 && light.lightRadius > 0.0f && !keepsRadius)
            light.lightRadius = 0.0f;
        read.push_back(light);
    }
    if (what != nullptr) {
        dbWarningfAux(0, "Mesh file '%s': bad 'NAVL' chunk: %s; the type has no navigation lights.",
                      PMX::StreamName(chunk), what);
        return 0;
    }
    NavLightStyleManager* styles = NavLightManager::i()->getStyleManager();
    for (NavLightStatic::NavLight& light : read) {
        light.style = styles->findStyle(light.styleName);
        model->navLights->m_lights.push_back(light);
    }
    return 0;
}
