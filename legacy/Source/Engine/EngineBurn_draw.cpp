// This edition's burns: the manager with its two textures and sprite batch, the pass over the
// objects drawn this frame, one ship's sparks and flare, and where a ship type keeps its burns
// (its trail record).
#include "Source/Engine/EngineBurn.h"

#include <algorithm>

#include "Source/Camera/Camera.h"
#include "Source/Engine/EngineTrail.h"
#include "Source/Engine/EngineTrailSystem.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/Graphics/TeamColour.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/Selection.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureProxy.h"
#include "Source/Render/Objects/TextureRegistry.h"

namespace {

// Null before startup() and again after shutdown(); i() returns it as it stands, so callers have
// to expect null.
EngineBurnManager* g_burns = nullptr;

// Smooth shading, depth testing, texturing on unit 0, blending.
constexpr BooleanCap kBurnCaps[] = {5, 1, 8, 6, kCapListEnd};
constexpr unsigned int kBurnSrcAlpha = 0x304;
constexpr unsigned int kBurnOne = 0x301;
constexpr uint32_t kSparkFormat = kVertexPosition | kVertexColour | kVertexUV0;
// The flare's format carries no vertex colour, so a flare takes the current colour set by
// gl.setVertexColour, while sparks bring their colour in each vertex.
constexpr uint32_t kFlareFormat = kVertexPosition | kVertexUV0;

FatVertex SpriteCorner(const vector3& p, const vector4& colour, float s, float t)
{
    // The braces zero every value first, so the slots not filled below hold 0 rather than stack
    // contents.
    FatVertex v{};
    v.values[kFatPosition] = p.x;
    v.values[kFatPosition + 1] = p.y;
    v.values[kFatPosition + 2] = p.z;
    v.values[kFatPosition + 3] = 1.0f;
    v.values[kFatColour] = colour.x;
    v.values[kFatColour + 1] = colour.y;
    v.values[kFatColour + 2] = colour.z;
    v.values[kFatColour + 3] = colour.w;
    v.values[kFatUV] = s;
    v.values[kFatUV + 1] = t;
    return v;
}

// Without a camera the view is the identity, so view space and world space are then the same.
const matrix4& ViewOf(const Camera* camera) { return camera != nullptr ? camera->getViewMatrix() : matrix4::ident; }

// The burn joint's place and orientation in the ship's model space (false without the joint).
bool BurnJoint(const EntWithMesh* ship, const std::string& name, vector3& position, matrix3& orientation)
{
    const HierarchyDynamic* hierarchy = ship->getHierarchy();
    const HierarchyStatic* tree = hierarchy != nullptr ? hierarchy->getStatic() : nullptr;
    // Position is asked for first and may already be written when the orientation fails, so use
    // the outputs only when the result is true.
    return tree != nullptr && tree->getJointPosition(name.c_str(), position) &&
           tree->getJointOrientation(name.c_str(), orientation);
}

// A team's trail colour as set, before the lightness the trails add.
vector4 TeamTrailColour(const TeamColour& colour) { return colour.getTrailColourAsSet(); }

}  // namespace

// The cast is unchecked: the pointer must be null or really point to an EngineTrailStatic. Null
// gives null.
EngineBurnStatic* engineBurnStaticOfModel(void* trailRecord)
{
    return trailRecord != nullptr ? static_cast<EngineTrailStatic*>(trailRecord)->getBurnStatic() : nullptr;
}

// Takes the ship type itself rather than its trail record, and finds the record through
// engineTrailStaticOf. Null gives null.
EngineBurnStatic* engineBurnStaticOfType(void* shipType)
{
    return shipType != nullptr ? engineTrailStaticOf(shipType)->getBurnStatic() : nullptr;
}

// Sprites -------------------------------------------------------------------------------------------

SpriteBatch::SpriteBatch(unsigned int capacity) : m_vertices(static_cast<size_t>(capacity) * 4), m_capacity(capacity)
{
}

void SpriteBatch::batchSprite(const vector3& centre, const vector4& colour, float size)
{
    // The test adds to m_used instead of subtracting from m_capacity, so a capacity of 0 can't
    // wrap round to a huge number. With a capacity of 20 the nineteenth sprite is taken (18 + 1 <
    // 20) and the twentieth dropped (19 + 1 = 20).
    if (m_used + 1 >= m_capacity)
        return;
    // The size is the full edge length: a size of 4 puts the corners 2 units either side of the
    // centre. The offsets run along view-space x and y, which is what makes the square face the
    // camera.
    const float h = size * 0.5f;
    FatVertex* v = &m_vertices[static_cast<size_t>(m_used) * 4];
    v[0] = SpriteCorner(vector3(centre.x + h, centre.y + h, centre.z), colour, 0.0f, 0.0f);
    v[1] = SpriteCorner(vector3(centre.x + h, centre.y - h, centre.z), colour, 1.0f, 0.0f);
    v[2] = SpriteCorner(vector3(centre.x - h, centre.y - h, centre.z), colour, 1.0f, 1.0f);
    v[3] = SpriteCorner(vector3(centre.x - h, centre.y + h, centre.z), colour, 0.0f, 1.0f);
    ++m_used;
}

void EngineBurn::renderSparks(const Camera* camera, const EngineBurnInfo* burn, SpriteBatch* batch,
                              const matrix4& model, float sizeScale, float alphaScale, const vector4& colour)
{
    // The batch is shared by all burns, so what the last call left in it has to go before this
    // burn's sparks are added.
    batch->clear();
    // Vectors multiply from the left here, so the model matrix acts first and the view second;
    // swapping them would misplace the sparks.
    const matrix4 modelView = model * ViewOf(camera);
    for (const EngineBurnSpark& spark : burn->sparks) {
        if (spark.size == 0.0f)
            continue;
        // A spark fades and shrinks as its phase rises. With phase 0.25, size 8 and both scales 1,
        // its alpha is 0.75 of the colour's and its edge is 0.75 x 8 + 2 = 8. At phase 1 the edge
        // is still 2, but the alpha is 0.
        vector4 c = colour;
        c.w = (1.0f - spark.phase) * alphaScale * colour.w;
        batch->batchSprite(spark.position * modelView, c, ((1.0f - spark.phase) * spark.size + 2.0f) * sizeScale);
    }
    if (batch->count() > 0)
        gl.renderPrimitive(quadPrim, static_cast<int>(batch->count() * 4), batch->vertices(), kSparkFormat);
}

// The manager ---------------------------------------------------------------------------------------

bool EngineBurnManager::startup()
{
    // A second start-up leaves the existing manager and its textures alone and reports false.
    if (g_burns != nullptr)
        return false;
    g_burns = new EngineBurnManager;
    return true;
}

bool EngineBurnManager::shutdown()
{
    // Deleting null does nothing, so shutdown() may be called without a start-up or twice.
    // Clearing the pointer lets startup() make a new manager.
    delete g_burns;
    g_burns = nullptr;
    return true;
}

EngineBurnManager* EngineBurnManager::i() { return g_burns; }

EngineBurnManager::EngineBurnManager()
    : m_sparkTexture(TextureRegistry::find("data:effect/trails/sparktexMono.tga", true, true, false, "def")),
      m_flareTexture(TextureRegistry::find("data:effect/trails/flare.tga", true, true, false, "def"))
{
}

EngineBurnManager::~EngineBurnManager()
{
    // Either texture may be null; the draw code checks for that too and then skips the bind.
    if (m_sparkTexture != nullptr)
        m_sparkTexture->release();
    if (m_flareTexture != nullptr)
        m_flareTexture->release();
}

// Works in hue, lightness and saturation so that only the saturation changes. With a limit of 0.6,
// a team colour of saturation 0.9 comes down to 0.6 and one of 0.4 stays. Alpha remains 1, as the
// conversion back writes only x, y and z.
vector4 EngineBurnManager::burnColour(EntWithMesh* ship)
{
    vector4 colour(1.0f, 1.0f, 1.0f, 1.0f);
    if (ship->getPlayerOwner() == nullptr)
        return colour;
    const vector4 trail = TeamTrailColour(ship->getTeamColour());
    float h = 0.0f;
    float l = 0.0f;
    float s = 0.0f;
    HLSConversion::RGBToHLS(trail.x, trail.y, trail.z, h, l, s);
    // Without a tuning the limit of 1 leaves the saturation as it is. The limit must not be below
    // 0, since std::clamp needs its upper bound to be no smaller than its lower one.
    const float limit = ITweak::i() != nullptr ? ITweak::i()->EngineTrailInfo.BurnSaturationLimit : 1.0f;
    s = std::clamp(s, 0.0f, limit);
    HLSConversion::HLSToRGB(h, l, s, colour.x, colour.y, colour.z);
    return colour;
}

void EngineBurnManager::drawAllEngineBurns(const Camera* camera, float dt, Selection& objects)
{
    if (!m_enabled || objects.count() == 0)
        return;
    CapChanges changed{};
    gl.ensureCaps(kBurnCaps, &changed);
    gl.setMatrixMode(modelviewMatrix);
    // Sparks and flares are moved to view space on the CPU, so the modelview matrix must be the
    // identity or the view would be applied twice.
    gl.setIdentity();
    // Read before the pass sets its own factors, so that the caller's blending can be put back at
    // the end.
    const unsigned int srcBlend = gl.getSrcBlend();
    const unsigned int destBlend = gl.getDestBlend();
    gl.setSrcBlend(kBurnSrcAlpha);
    gl.setDestBlend(kBurnOne);
    gl.setDepthWrite(false);
    if (m_sparkTexture != nullptr)
        m_sparkTexture->bind(0);
    for (uint32_t n = 0; n < objects.count(); ++n) {
        Ent* ent = objects[n];
        EntWithMesh* object = ent != nullptr ? ent->getEntMeshPtr() : nullptr;
        // Burns hang on the mesh's joints; an object kept from being drawn at all shows none.
        const HierarchyDynamic* hierarchy = object != nullptr ? object->getHierarchy() : nullptr;
        if (hierarchy != nullptr && hierarchy->getStatic() != nullptr && (object->getLocalFlags() & Ent::LF_Hidden) == 0)
            drawShipEngineBurns(camera, dt, object);
    }
    // Replaces the identity with the camera's view, which is what later world-space drawing
    // multiplies onto.
    gl.setMatrix(ViewOf(camera));
    gl.setSrcBlend(srcBlend);
    gl.setDestBlend(destBlend);
    gl.setDepthWrite(true);
    gl.restoreCaps(&changed);
}

void EngineBurnManager::drawShipEngineBurns(const Camera* camera, float dt, EntWithMesh* ship)
{
    EngineTrailSystem* system = ship->getEngineTrails();
    const EngineTrailStatic* type = system != nullptr ? system->getTrailStatic() : nullptr;
    const float thrust = system != nullptr ? system->getThrust() : 0.0f;
    // A null system also gives a null type, so the first test keeps the later ones from following
    // a null pointer.
    if (type == nullptr || !system->isRunning() || thrust < 0.001f || type->getBurnStatic()->count() == 0)
        return;
    const vector4 colour = burnColour(ship);
    // The value is held as an offset from normal size: 0 means scale 1, and 0.5 means scale 1.5.
    const float scale = ship->getCurrentDscl() + 1.0f;
    const vector3 at = ship->getPosition();
    const matrix3 coordSys = ship->getCoordSys();
    // The burns' level of detail is the ship's distance from the camera, against each burn's
    // spark and flare reach.
    const vector3 eye = camera != nullptr ? camera->getPosition() : vector3();
    // Measured once from the ship's own position, so all its burns are judged by the same distance
    // wherever their joints sit.
    const float distance = (at - eye).length();
    vector3 facingAxis;
    if (camera != nullptr)
        camera->getNormalVector(facingAxis);
    for (unsigned int b = 0; b < type->getBurnStatic()->count(); ++b) {
        EngineBurnInfo& burn = *type->getBurnStatic()->get(b);
        // Sparks and flare have separate reaches. With reaches of 500 and 2000, a ship at 800
        // shows the flare alone. The flare also needs a path, because its position is taken from
        // the first one.
        const bool sparks = distance <= burn.sparkFadeDistance;
        const bool flare = !burn.paths.empty() && distance <= burn.flareFadeDistance;
        if (!sparks && !flare)
            continue;
        vector3 joint;
        matrix3 orientation = matrix3::ident;
        if (!BurnJoint(ship, burn.jointName, joint, orientation))
            continue;
        // The scale is applied while the joint is still in model space; the ship's orientation and
        // position follow, so the ship's position itself is not scaled.
        joint = joint * scale;
        const vector3 world = joint * coordSys + at;
        matrix4 model(orientation.m[0], orientation.m[1], orientation.m[2], 0.0f, orientation.m[3], orientation.m[4],
                      orientation.m[5], 0.0f, orientation.m[6], orientation.m[7], orientation.m[8], 0.0f, world.x,
                      world.y, world.z, 1.0f);
        // The burn data belongs to the ship type, so ships of one type share the same sparks. The
        // once-per-render-time rule in update() keeps a second ship from moving them again in the
        // same frame.
        EngineBurn::update(dt, burn);
        if (sparks) {
            // Bound again for each burn, because the flare of the burn before may have left its
            // own texture on unit 0.
            if (m_sparkTexture != nullptr)
                m_sparkTexture->bind(0);
            // Each call draws every spark of the burn: a burn of n paths adds its sparks n times.
            for (size_t path = 0; path < burn.paths.size(); ++path)
                EngineBurn::renderSparks(camera, &burn, &m_batch, model, scale, thrust, colour);
        }
        if (flare) {
            // Starting from the path's first point gives the position a value before getPosition()
            // is asked to work it out.
            vector3 local = burn.paths.front()->points.empty() ? vector3() : burn.paths.front()->points.front();
            burn.paths.front()->getPosition(burn.flarePosition, local);
            const vector3 centre = local * model * ViewOf(camera);
            const vector3 forward(orientation.m[6], orientation.m[7], orientation.m[8]);
            const float facing = forward.x * facingAxis.x + forward.y * facingAxis.y + forward.z * facingAxis.z;
            const float least = burn.flareParameter;
            // The alpha runs from full thrust when the two axes are opposed (facing -1) down to
            // flareParameter x thrust when they agree (facing 1). With a parameter of 0.2 and
            // facing 0 it is 0.8 x 0.5 + 0.2 = 0.6 of the thrust.
            const float alpha = ((1.0f - least) * (1.0f - facing) * 0.5f + least) * thrust;
            // Drawn anew for each flare on each frame, which makes it flicker. With r at 0.5 and
            // flicker limits of 0.8 and 1.2, the size factor is 0.5 x 0.4 + 0.8 = 1.
            const float r = randomUnit(engineTrailStream().hashRandom());
            const float size = scale * burn.flareSize * (r * (burn.flickerMax - burn.flickerMin) + burn.flickerMin);
            const float h = size * 0.5f;
            if (m_flareTexture != nullptr)
                m_flareTexture->bind(0);
            gl.setVertexColour(vector4(colour.x, colour.y, colour.z, alpha));
            // Only fills the corners' colour slots; kFlareFormat leaves colour out, so the tint
            // comes from the call above.
            const vector4 none(0.0f, 0.0f, 0.0f, 0.0f);
            const FatVertex quad[4] = {SpriteCorner(vector3(centre.x + h, centre.y + h, centre.z), none, 0.0f, 0.0f),
                                       SpriteCorner(vector3(centre.x + h, centre.y - h, centre.z), none, 1.0f, 0.0f),
                                       SpriteCorner(vector3(centre.x - h, centre.y - h, centre.z), none, 1.0f, 1.0f),
                                       SpriteCorner(vector3(centre.x - h, centre.y + h, centre.z), none, 0.0f, 1.0f)};
            gl.renderPrimitive(quadPrim, 4, quad, kFlareFormat);
        }
    }
}
