// The glow data both editions share: the mesh's GLOW forms and the ship script's setEngineGlow.
#include "Source/Engine/EngineGlow.h"

#include <memory>
#include <utility>

#include "Source/Engine/ScriptCore.h"
#include "Source/Engine/ScriptGlobals.h"
#include "Source/FileIO/IFF.h"
#include "Source/Render/Objects/BasicMesh.h"
#include "Source/Render/Objects/PMXRead.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// The binding a GLOW form is filling, and whether its INFO chunk read whole.
struct GlowReading {
    // Owns the binding until the form is accepted, so a form that is left out frees its binding
    // and any mesh already attached to it.
    std::unique_ptr<EngineGlowBinding> binding = std::make_unique<EngineGlowBinding>();
    bool infoRead = false;
    // Kept apart from infoRead so that the warning can tell a cut-off chunk from a missing one. It
    // also wins if another INFO chunk in the form was read whole.
    bool infoBad = false;
};

// Reads a name, the joint and the level of detail, in that order. The name is read just to get
// past it. A failure is noted in the GlowReading for handle_EngineGlow_Chunk to report, not in the
// return value. The level's range is tested there too.
int HandleInfo(IFF*, IFFChunk* chunk, void* user, void*)
{
    auto* reading = static_cast<GlowReading*>(user);
    std::string name;
    int32_t lod = 0;
    if (!PMX::ReadString(chunk, name, PMX::BytesLeft(chunk)) ||
        !PMX::ReadString(chunk, reading->binding->jointName, PMX::BytesLeft(chunk)) || !PMX::ReadI32(chunk, lod)) {
        reading->infoBad = true;
        return 0;
    }
    reading->binding->lod = lod;
    reading->infoRead = true;
    return 0;
}

// Attaches a mesh to the binding if one can be read. Each failure returns 0 and leaves the binding
// as it was, so the glow itself can still be accepted.
int HandleMesh(IFF* iff, IFFChunk* chunk, void* user, void*)
{
    auto* reading = static_cast<GlowReading*>(user);
    int32_t unused = 0;
    // The number is not used, but it stands before the mesh data and has to be read so that the
    // loader starts in the right place.
    if (!PMX::ReadI32(chunk, unused))
        return 0;
    // A mesh of a layout the reader does not know leaves the glow without one, reported as a
    // warning: a failure of the mesh reader itself would fail the whole type's model.
    if (!BasicMesh::readsVersion(chunk->version)) {
        dbWarningfAux(0, "Mesh file '%s': the 'GLOW' form's mesh has the unknown version %u; the glow has no mesh.",
                      PMX::StreamName(chunk), static_cast<unsigned>(chunk->version));
        return 0;
    }
    BasicMesh* mesh = BasicMesh::create();
    if (mesh->load(iff, chunk, nullptr, nullptr) != 0) {
        mesh->release();
        return 0;
    }
    mesh->optimize();
    // If a form holds several meshes, the last one that loads is kept. The earlier one is released
    // after the new one has loaded, so a failed load does not cost the glow its mesh.
    if (reading->binding->mesh != nullptr)
        reading->binding->mesh->release();
    reading->binding->mesh = mesh;
    return 0;
}

}  // namespace

// The binding holds one reference to its mesh, and a glow may have none.
EngineGlowBinding::~EngineGlowBinding()
{
    if (mesh != nullptr)
        mesh->release();
}

EngineGlowStatic::~EngineGlowStatic()
{
    for (std::vector<EngineGlowBinding*>& level : m_bindings)
        for (EngineGlowBinding* binding : level)
            delete binding;
}

// The two handlers fill the local GlowReading while parse runs, so it must outlive that call, and
// the checks have to come after it. INFO and BMSH may come in either order, as nothing is decided
// until both have had their turn.
int EngineGlowManager::handle_EngineGlow_Chunk(IFF* iff, IFFChunk* chunk, void* user1, void*)
{
    GlowReading reading;
    iff->addHandler(IFF_ID("INFO"), IFF_NRML, &HandleInfo, &reading, nullptr, 0);
    iff->addHandler(IFF_ID("BMSH"), IFF_NRML, &HandleMesh, &reading, nullptr, 0);
    const int result = iff->parse();
    if (reading.infoBad || !reading.infoRead) {
        dbWarningfAux(0, "Mesh file '%s': bad 'GLOW' form: its INFO chunk is %s; the glow is left out.",
                      PMX::StreamName(chunk), reading.infoBad ? "cut off" : "missing");
        return 0;
    }
    const int lod = reading.binding->lod;
    EngineGlowStatic* glows = engineGlowStaticOfModel(user1);
    // There is one list for each level of detail from 0 to 3. With another level, say 4, or
    // without a glow list on the model, the binding is not released to anyone and is freed on
    // return.
    if (glows != nullptr && lod >= 0 && lod <= 3)
        glows->m_bindings[lod].push_back(reading.binding.release());
    return result;
}

// Stores the values and then puts the two pairs in order, so callers may pass them either way
// round. Flicker limits of 1.2 and 0.8 end up as 0.8 and 1.2.
void EngineGlowManager::setGlow(EngineGlowStatic& glow, float maxTranslation, float flickerMin, float flickerMax,
                                float flickerFrequency, float blurStart, float blurFullOn, float maxBlur,
                                const vector4& colour)
{
    glow.m_maxTranslation = maxTranslation;
    glow.m_flickerMin = flickerMin;
    glow.m_flickerMax = flickerMax;
    glow.m_flickerFrequency = flickerFrequency;
    glow.m_blurStartDistance = blurStart;
    glow.m_blurFullOnDistance = blurFullOn;
    glow.m_maxBlur = maxBlur;
    glow.m_glowColour = colour;
    if (glow.m_flickerMin > glow.m_flickerMax)
        std::swap(glow.m_flickerMin, glow.m_flickerMax);
    // The blur starts at the larger distance and is full at the smaller one: 100 and 500 are
    // stored as a start of 500 and a full distance of 100.
    if (glow.m_blurStartDistance < glow.m_blurFullOnDistance)
        std::swap(glow.m_blurStartDistance, glow.m_blurFullOnDistance);
}

// Takes the ship type, seven numbers and a colour. A wrong first argument ends the call; for the
// others, each bad value is reported and replaced by 0, and the remaining ones are still read.
int EngineGlowManager::setEngineGlowStatic(lua_State*)
{
    if (!sctIsClass(1)) {
        dbFatalfAux("setEngineGlow: Invalid type for first arguement");
        return 0;
    }
    static const char* const kMessages[] = {
        "setEngineGlow: Invalid type for second arguement - maxTranslation",
        "setEngineGlow: Invalid type for third arguement - flickerMin",
        "setEngineGlow: Invalid type for fourth arguement - flickerMax",
        "setEngineGlow: Invalid type for fourth arguement - flickerFrequency",
        "setEngineGlow: Invalid type for fifth arguement - blurStartDistance",
        "setEngineGlow: Invalid type for sixth arguement - blurFullOnDistance",
        "setEngineGlow: Invalid type for seventh arguement - maxBlur",
    };
    float numbers[7];
    // Script argument i + 2 goes to numbers[i] and has its message in kMessages[i], so the three
    // must keep the same order. The setGlow call below relies on it as well.
    for (int i = 0; i < 7; ++i) {
        if (!sctIsReal32(i + 2))
            dbFatalfAux("%s", kMessages[i]);
        numbers[i] = sctIsReal32(i + 2) ? sctGetReal32(i + 2) : 0.0f;
    }
    float rgba[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (!sctIsColour(9))
        dbFatalfAux("setEngineGlow: Invalid type for eighth arguement - glowColour");
    else
        sctGetColour(9, rgba);
    // Looked up after the arguments are checked, so mistakes in a script are reported even for a
    // type that has no glow list.
    EngineGlowStatic* glows = engineGlowStaticOfType(sctGetClass(1));
    if (glows == nullptr)
        return 0;
    setGlow(*glows, numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5],
            numbers[6], vector4(rgba[0], rgba[1], rgba[2], rgba[3]));
    return 0;
}

