// The NAVL chunks of a legacy model: the old plain layout and the versioned one (versions 1 to 3),
// read into the model's light list while its DTRM form is read; and the start-up row that hands
// these readers to the static data's loading.
#include <cstring>

#include "Source/Engine/NavLightManager.h"
#include "Source/Engine/NavLightStyleManager.h"
#include "Source/Engine/NavLights.h"
#include "Source/Engine/SimHooks/Drawing.h"
#include "Source/FileIO/IFF.h"
#include "Source/Render/GL/gfxOptionsManager.h"
#include "Source/Render/Objects/PMXRead.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// The smallest old record: two empty strings and eight floats.
constexpr uint32_t kOldRecordBytes = 4 + 4 + 4 * 4 + 4 + 4 * 4;

bool ExtraLightsAffordable()
{
    const gfxOptionsManager* options = gfxOptionsManager::instance();
    return options != nullptr && options->canHandleExtraLights();
}

// Reads `count` lights of the layout (0 old, else the version) into `out`; the reason it stopped
// otherwise.
const char* ReadLights(IFFChunk* chunk, uint32_t layout, std::vector<NavLightStatic::NavLight>& out)
{
    int32_t count = 0;
    if (!PMX::ReadI32(chunk, count) || count < 0)
        return "the light count is cut off or negative";
    const uint32_t least = kOldRecordBytes + (layout >= 1 ? 4 : 0) + (layout >= 2 ? 1 : 0) + (layout >= 3 ? 1 : 0);
    if (uint64_t(count) * least > PMX::BytesLeft(chunk))
        return "the light count is beyond the chunk";
    for (int32_t i = 0; i < count; ++i) {
        NavLightStatic::NavLight light;
        bool ok = ReadNavLightHead(chunk, light);
        light.visible = true;
        light.secondFlag = false;
        light.lightRadius = 0.0f;
        if (ok && layout >= 1)
            ok = PMX::ReadF32(chunk, light.lightRadius);
        uint8_t flag = 0;
        if (ok && layout >= 2) {
            ok = PMX::ReadBytes(chunk, &flag, 1);
            light.visible = flag != 0;
        }
        if (ok && layout >= 3) {
            ok = PMX::ReadBytes(chunk, &flag, 1);
            light.secondFlag = flag != 0;
        }
        if (!ok)
            return "a light record runs past the chunk";
        // An extra light is drawn everywhere but lights the scene only where the machine can afford it.
        if (light.secondFlag && !ExtraLightsAffordable())
            light.lightRadius = 0.0f;
        out.push_back(light);
    }
    return nullptr;
}

int ReadChunk(IFFChunk* chunk, void* user, uint32_t layout)
{
    auto* lights = static_cast<NavLightStatic*>(user);
    if (chunk == nullptr || lights == nullptr)
        return 0;
    std::vector<NavLightStatic::NavLight> read;
    if (const char* what = ReadLights(chunk, layout, read)) {
        dbWarningfAux(0, "Model '%s': bad 'NAVL' chunk: %s; its lights are left out.", PMX::StreamName(chunk), what);
        return 0;
    }
    NavLightStyleManager* styles = NavLightManager::i()->getStyleManager();
    for (NavLightStatic::NavLight& light : read) {
        light.style = styles->findStyle(light.styleName);
        lights->m_lights.push_back(light);
    }
    return 0;
}

void AddHandlers(IFF* iff, std::shared_ptr<NavLightStatic>& lights)
{
    if (lights == nullptr)
        lights = std::make_shared<NavLightStatic>();
    addNavLightChunkHandlers(iff, lights.get());
}

}  // namespace

int handle_NavLight_Chunk_Old(IFF*, IFFChunk* chunk, void* lights, void*) { return ReadChunk(chunk, lights, 0); }

int handle_NavLight_Chunk_New(IFF*, IFFChunk* chunk, void* lights, void*)
{
    if (chunk == nullptr)
        return 0;
    // A layout this reader does not know is left unread; the rest of the model still reads (a
    // non-zero answer would end the DTRM level and with it the model).
    if (chunk->version < 1 || chunk->version > 3) {
        dbWarningfAux(0, "Model '%s': 'NAVL' chunk of unknown version %u is left unread.", PMX::StreamName(chunk),
                      static_cast<unsigned>(chunk->version));
        return 0;
    }
    return ReadChunk(chunk, lights, chunk->version);
}

void addNavLightChunkHandlers(IFF* iff, NavLightStatic* lights)
{
    if (iff == nullptr || lights == nullptr)
        return;
    iff->addHandler(IFF_ID("NAVL"), IFF_CHUNK, handle_NavLight_Chunk_Old, lights, nullptr, 0);
    iff->addHandler(IFF_ID("NAVL"), IFF_NRML, handle_NavLight_Chunk_New, lights, nullptr, 0);
}

bool navLightsStartup()
{
    const bool made = NavLightManager::navLightStartup();
    SimHooks::drawing().addModelChunkHandlers = &AddHandlers;
    return made;
}

bool navLightsShutdown()
{
    SimHooks::drawing().addModelChunkHandlers = SimHooks::Drawing().addModelChunkHandlers;
    return NavLightManager::navLightShutdown();
}
