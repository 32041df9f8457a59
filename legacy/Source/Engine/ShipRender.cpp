// The legacy ship's drawing members: its render sections (the light pass with dots and navigation
// lights, the mesh pass with its subsystems), the questions the ship pass batches by (shadow,
// transparency, direct drawing) and the shader variables set before the mesh is drawn. The view's
// (draw pass, game thread); nothing here feeds the simulation.
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "Source/Engine/Alliance.h"
#include "Source/Engine/DefenseFieldManager.h"
#include "Source/Engine/EngineTrailSystem.h"
#include "Source/Engine/Graphics/AutoLOD.h"
#include "Source/Engine/Graphics/ShaderVariables.h"
#include "Source/Engine/Graphics/TeamColour.h"
#include "Source/Engine/Graphics/TeamColourRegistry.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/NavLights.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/SimVis/EntVis.h"
#include "Source/Engine/SimVis/SimVis.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Subsystems/HardPointManager.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/Task.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameRender.h"
#include "Source/Mathlib/vector4.h"
#include "Source/Render/GL/gfxOptionsManager.h"
#include "Source/Render/Objects/MeshInstance.h"
#include "Source/Render/Objects/ParentMesh.h"
#include "Source/Render/Objects/ShadowManager.h"
#include "Source/Render/Objects/StateBlock/StateBlockManager.h"
#include "Source/Render/Objects/StateBlock/StateCommandBlock.h"
#include "Source/Render/Objects/StateBlock/StateVariableInstance.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// A ship's thrusters show their lit textures above this thrust.
constexpr float kThrusterOn = 0.01f;
// Below this detail-layer alpha a fading ship casts no shadow.
constexpr float kShadowAlphaMin = 0.001f;

bool IsThruster(const std::string& graphic)
{
    return graphic == shaderVariables()[SV_Thruster].name || graphic == shaderVariables()[SV_ThrusterLight].name ||
           graphic == shaderVariables()[SV_ThrusterAdditiveLight].name;
}

// The colour applied last, as one word: the handle mixed with the colour's own checksum (its base,
// stripe and badge), so that a changed registry entry is applied again.
uint32_t ColourStamp(uint32_t handle, const TeamColour& colour)
{
    const uint32_t h = colour.getChecksum() ^ (handle * 2654435761u);
    // Never the stamp of "nothing applied yet".
    return h == EntWithMesh::kNoColourApplied ? h + 1u : h;
}

// The badge a team colour without one is given.
constexpr const char* kDefaultBadge = "builtin:badges\\default.tga";

bool IsBadge(const CompoundStateBlockInstance& block)
{
    const CompoundStateBlock* shader = block.getBlock();
    if (shader == nullptr)
        return false;
    const std::string& graphic = shader->getName();
    return graphic == shaderVariables()[SV_Badge].name || graphic == shaderVariables()[SV_BadgeAdditiveLight].name;
}

// "$teambase" and "$teamstripe" into every block of the instance's three sets, and the badge
// texture into the badge blocks when the colour has one; the set in use is put back.
void ApplyTeamColour(MeshInstance& instance, const TeamColour& colour)
{
    const uint32_t base = shaderVariableKey(SV_TeamBase);
    const uint32_t stripe = shaderVariableKey(SV_TeamStripe);
    const uint32_t badge = shaderVariableKey(SV_BadgeVar);
    const Texture* badgeTexture = colour.getBadgeTexture();
    const int32_t current = instance.getCurrentList();
    for (int32_t level = 0; level < 3; ++level) {
        instance.setCurrentList(level);
        for (CompoundStateBlockInstance* block : instance.getShaders(level)) {
            StateVariableInstance* values = block != nullptr ? block->getValues() : nullptr;
            if (values == nullptr)
                continue;
            values->setVariable(base, colour.getTeamBaseColour());
            values->setVariable(stripe, colour.getTeamStripeColour());
            if (badgeTexture != nullptr && IsBadge(*block))
                values->setVariable(badge, badgeTexture);
        }
    }
    instance.setCurrentList(current);
}

// A colour without a badge: a copy with the default badge replaces it in the registry for the
// owner's player, and the ship goes on with the registry's colour. The colour's checksum then
// changes (or, when the badge cannot be found, stays), so this runs once a colour.
const TeamColour& WithDefaultBadge(Ship& ship, const TeamColour& colour)
{
    TeamColourRegistry* registry = TeamColourRegistry::Instance();
    const Player* owner = ship.getPlayerOwner();
    if (colour.hasBadgeTexture() || registry == nullptr || owner == nullptr)
        return colour;
    TeamColour badged(colour);
    badged.setBadgeTexture(kDefaultBadge);
    if (!registry->ModifyTeamColour(static_cast<uint32_t>(owner->getPlayerIndex()), badged))
        return colour;
    return ship.getTeamColour();
}

// The relation of the ship's owner to the player at the screen, as the dots show it.
enum class Relation { Friendly, Allied, Enemy };

Relation RelationOf(const Ship& ship)
{
    const Player* owner = ship.getPlayerOwner();
    const Player* local = universe != nullptr ? universe->getCurrentPlayer() : nullptr;
    if (owner != nullptr && local != nullptr && owner == local)
        return Relation::Friendly;
    if (owner != nullptr && local != nullptr && Alliance::isAllied(owner->getPlayerIndex(), local->getPlayerIndex()))
        return Relation::Allied;
    return Relation::Enemy;
}

const vector4& DotColour(const Ship& ship)
{
    switch (RelationOf(ship)) {
    case Relation::Friendly: return SensorsManager::DotInfo::friendlyPixelColour;
    case Relation::Allied: return SensorsManager::DotInfo::alliedPixelColour;
    default: return SensorsManager::DotInfo::enemyPixelColour;
    }
}

// A far ship's dot is as large as its relation's dots, whatever its type.
float DotSize(const Ship& ship)
{
    switch (RelationOf(ship)) {
    case Relation::Friendly: return SensorsManager::DotInfo::friendlyPixelSize;
    case Relation::Allied: return SensorsManager::DotInfo::alliedPixelSize;
    default: return SensorsManager::DotInfo::enemyPixelSize;
    }
}

// The power of navigation lights through a hyperspace window: up over the first tenth of the
// jump in, down over the last tenth of the jump out.
float HyperspaceLightPower(const Squadron* squadron)
{
    if (squadron == nullptr)
        return 0.0f;
    const float p = squadron->getHyperspaceProgress();
    if (squadron->isHyperspaceEntering())
        return p < 0.1f ? 10.0f * p : 0.0f;
    return p > 0.9f ? 10.0f * (p - 0.9f) : 0.0f;
}

RenderModelVis* VisualOf(const Ent* ent) { return ent != nullptr ? SimVis::visualOf(ent->getID()) : nullptr; }

// The additive highlight of a far object in the sensors view: the object's highlight colour (its
// relation's full-health overlay colour) at the highlight's alpha.
vector4 HighlightColour(const Ship& ship, float alpha)
{
    vector4 colour = ship.getHighlightColour();
    colour.w = alpha;
    return colour;
}

// How strongly the sensors view highlights the ship: from its type's nearest highlight distance
// on, growing to the full highlight at its farthest; 0 outside the sensors view.
float HighlightAlpha(const Ship& ship)
{
    const EntStatic* type = ship.getStatic();
    const float d = ship.getDistanceToCamera();
    if (type == nullptr || !SensorsManager::isEnabled() || !(d > type->SMHighlightDistMin))
        return 0.0f;
    float alpha = smGetHighlightMaxAlpha();
    if (d < type->SMHighlightDistMax)
        alpha *= (d - type->SMHighlightDistMin) / (type->SMHighlightDistMax - type->SMHighlightDistMin);
    return alpha;
}

// The ships whose visuals carry the highlight this code gave them, so that it goes again once
// the ship is no longer highlighted (a visual keeps its additive colour until it is switched off).
std::set<uint32_t>& HighlightedShips()
{
    static std::set<uint32_t> ids;
    return ids;
}

void Highlight(RenderModelVis* visual, bool on, const vector4& colour)
{
    if (visual != nullptr)
        visual->setAdditiveColour(colour, on);
}

// The view's alpha given to the ship's and its subsystems' visuals, and the sensors view's
// highlight to both while it applies.
void SetVisualViewAlpha(Ship& ship, float alpha)
{
    RenderModelVis* visual = VisualOf(&ship);
    if (visual != nullptr)
        visual->setBaseAlpha(alpha);
    const float highlight = HighlightAlpha(ship);
    const bool lit = highlight > 0.0f;
    const bool wasLit = HighlightedShips().count(ship.getID()) != 0;
    const vector4 colour = HighlightColour(ship, highlight);
    if (lit || wasLit)
        Highlight(visual, lit, colour);
    static std::vector<SubSystem*> subsystems;
    ship.getHardPointManager().getSubSystems(subsystems);
    for (SubSystem* subSystem : subsystems) {
        RenderModelVis* part = VisualOf(subSystem);
        if (part == nullptr)
            continue;
        part->setBaseAlpha(alpha);
        if (lit || wasLit)
            Highlight(part, lit, colour);
    }
    if (lit)
        HighlightedShips().insert(ship.getID());
    else
        HighlightedShips().erase(ship.getID());
}

// The ship's two render alphas at its camera distance, by the pass's level-of-detail tuning.
void Alphas(const Ship& ship, float& meshAlpha, float& detailAlpha)
{
    AutoLOD::Pass().GetRenderAlphas(ship, ship.getDistanceToCamera(), meshAlpha, detailAlpha);
}

}  // namespace

bool shipMeshHasAlphaShader(const EntWithMesh& ent)
{
    const MeshInstance* instance = ent.getMeshInstance();
    const ParentMesh* mesh = instance != nullptr ? dynamic_cast<const ParentMesh*>(instance->getMesh()) : nullptr;
    return mesh != nullptr && mesh->hasAlphaShader();
}

void Ship::render(const Camera*)
{
    // Ships draw through their render sections. A caller of this slot is reported once, and
    // nothing is drawn.
    static bool reported = false;
    if (!reported) {
        reported = true;
        dbFatalfAux("should never call ship::render");
    }
}

void Ship::renderSection(const Camera* camera, RenderStyle style, MeshRenderProxy& proxy, bool hyperspacing,
                         int flags)
{
    if (style == RS_Nothing)
        return;
    if (renderHelper(camera, style == RS_Light))
        return;
    const uint32_t stamp = m_lastRenderedFrame;
    renderStart(camera, proxy);
    // Only the light pass keeps the new stamp: the mesh passes come later in the same frame.
    if (style != RS_Light)
        m_lastRenderedFrame = stamp;
    if (style == RS_Mesh)
        adjustShader();
    if (g_renderShips) {
        currentLOD = AutoLOD::GetLOD(*this, getDistanceToCamera(), currentLOD);
        float meshAlpha = 1.0f;
        float detailAlpha = 0.0f;
        Alphas(*this, meshAlpha, detailAlpha);
        if (style == RS_Mesh) {
            const vector4 none(0.0f, 0.0f, 0.0f, 0.0f);
            renderMesh(camera, proxy, currentLOD, meshAlpha, detailAlpha, none, flags);
            static std::vector<SubSystem*> subsystems;
            getHardPointManager().getSubSystems(subsystems);
            const int32_t level = meshInstance != nullptr ? meshInstance->getCurrentList() : 0;
            for (SubSystem* subSystem : subsystems) {
                const SubSystemStatic* type = subSystem != nullptr ? subSystem->getSubSystemStatic() : nullptr;
                if (type == nullptr || !type->visible)
                    continue;
                if (MeshInstance* instance = subSystem->getMeshInstance())
                    instance->setCurrentList(level);
                subSystem->render(camera, m_rootTransform, proxy, 0, meshAlpha, detailAlpha, none, flags);
            }
        }
    }
    if (style == RS_Light) {
        const float distortion = Interpolator::m_bPaused ? 0.0f : Interpolator::m_timeDistortion;
        const float dt = taskDeltaTimeElapsed() * distortion * Interpolator::m_realTimeDistortion;
        if (m_navLights != nullptr)
            m_navLights->update(dt, true);
        if (hyperspacing) {
            const float power = HyperspaceLightPower(getSquadron());
            if (m_navLights != nullptr)
                m_navLights->setPower(power);
            static std::vector<SubSystem*> lit;
            getHardPointManager().getSubSystems(lit);
            for (SubSystem* subSystem : lit)
                if (subSystem != nullptr && subSystem->getNavLights() != nullptr)
                    subSystem->getNavLights()->setPower(power);
        }
    }
    renderEnd(camera, proxy);
}

bool Ship::renderHelper(const Camera* camera, bool lightPass)
{
    // The field's effect follows the ship whether or not the hull is drawn this pass.
    if (m_defenseFieldManager != nullptr)
        m_defenseFieldManager->displayField();
    float alpha = 1.0f;
    const int32_t view = checkMeshInView(camera, &alpha);
    if (lightPass) {
        if (view < MIV_Dot)
            return true;
        if (view == MIV_Dot) {
            renderDot(camera, DotColour(*this), DotSize(*this));
            return true;
        }
    } else if (view != MIV_Mesh) {
        return true;
    }
    SetVisualViewAlpha(*this, alpha);
    return false;
}

void Ship::adjustShader()
{
    float meshAlpha = 1.0f;
    float detailAlpha = 0.0f;
    Alphas(*this, meshAlpha, detailAlpha);
    vector4 shadow = ShadowManager::m_instance != nullptr ? ShadowManager::m_instance->colour()
                                                            : vector4(0.0f, 0.0f, 0.0f, 1.0f);
    shadow.w = detailAlpha;
    if (meshInstance != nullptr) {
        const float s = m_engineTrails != nullptr ? m_engineTrails->getThrust() : 0.0f;
        const bool on = s > kThrusterOn;
        const vector4 weight(s, s, s, s);
        for (CompoundStateBlockInstance* block : meshInstance->getShaders(meshInstance->getCurrentList())) {
            StateVariableInstance* values = block != nullptr ? block->getValues() : nullptr;
            if (values == nullptr)
                continue;
            values->setVariable(shaderVariableKey(SV_ShadowColour), shadow);
            if (block->getBlock() == nullptr || !IsThruster(block->getBlock()->getName()))
                continue;
            const Texture* diffuse = nullptr;
            const Texture* glow = nullptr;
            values->getVariable(shaderVariableKey(on ? SV_DiffuseOn : SV_DiffuseOff), diffuse);
            values->getVariable(shaderVariableKey(on ? SV_GlowOn : SV_GlowOff), glow);
            values->setVariable(shaderVariableKey(SV_Diffuse0), diffuse);
            values->setVariable(shaderVariableKey(SV_Glow0), glow);
            values->setVariable(shaderVariableKey(SV_Weight), weight);
        }
    }
    vector4 fog(0.0f, 0.0f, 0.0f, 0.0f);
    computeFogColour(fog);
    resetShaderVars(fog);
}

void Ship::resetShaderVars(const vector4& v)
{
    const TeamColour* colour = &getTeamColour();
    uint32_t stamp = ColourStamp(getTeamColourHandle(), *colour);
    if (m_appliedTeamColour != stamp) {
        colour = &WithDefaultBadge(*this, *colour);
        stamp = ColourStamp(getTeamColourHandle(), *colour);
        if (meshInstance != nullptr) {
            ApplyTeamColour(*meshInstance, *colour);
            m_appliedTeamColour = stamp;
        }
    }
    if (meshInstance != nullptr)
        meshInstance->updateCacheVariable(0, &v);
    // One list for every call: the pass draws ship after ship.
    static std::vector<SubSystem*> subsystems;
    getHardPointManager().getSubSystems(subsystems);
    for (SubSystem* subSystem : subsystems) {
        MeshInstance* instance = subSystem != nullptr ? subSystem->getMeshInstance() : nullptr;
        if (instance == nullptr)
            continue;
        if (subSystem->appliedTeamColour() != stamp) {
            ApplyTeamColour(*instance, *colour);
            subSystem->setAppliedTeamColour(stamp);
        }
        instance->updateCacheVariable(0, &v);
    }
}

int32_t Ship::shouldDrawShadow(const Camera* camera) const
{
    if (currentLOD != 0)
        return 0;
    float meshAlpha = 1.0f;
    float detailAlpha = 0.0f;
    Alphas(*this, meshAlpha, detailAlpha);
    if (detailAlpha < kShadowAlphaMin)
        return 0;
    if (checkMeshInView(camera, nullptr) != MIV_Mesh)
        return 0;
    if (m_static == nullptr || !m_static->canHaveShadows)
        return 0;
    const gfxOptionsManager* options = gfxOptionsManager::instance();
    if (options == nullptr || options->numShadows == 0)
        return 0;
    const StateBlockManager* blocks = StateBlockManager::i();
    return blocks != nullptr && blocks->singlePassShadows() ? 2 : 1;
}

bool Ship::isPartiallyTransparent() const
{
    float meshAlpha = 1.0f;
    float detailAlpha = 0.0f;
    Alphas(*this, meshAlpha, detailAlpha);
    if (detailAlpha > 0.0f && detailAlpha < meshAlpha)
        return true;
    return shipMeshHasAlphaShader(*this);
}

// A subsystem built into the hull glowing with an additive colour is drawn on its own.
bool Ship::needsDirectRendering() const
{
    static std::vector<SubSystem*> subsystems;
    getHardPointManager().getSubSystems(subsystems);
    for (const SubSystem* subSystem : subsystems) {
        const SubSystemStatic* type = subSystem != nullptr ? subSystem->getSubSystemStatic() : nullptr;
        if (type == nullptr || !type->innate)
            continue;
        const RenderModelVis* visual = VisualOf(subSystem);
        if (visual != nullptr && visual->hasAdditiveColour())
            return true;
    }
    return false;
}
