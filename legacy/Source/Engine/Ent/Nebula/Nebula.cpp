/*
 * Gives a nebula its collision shape, its place in a named group and its save record, and runs the
 * group's damage and fade. Spawn builds the nebula, whose constructor joins the group, and
 * setRadius derives the collision sphere and box. On the group's side updateDamaging and
 * updateFading share one fade clock through FadeFactor, so the damage weakens as the picture does.
 * updateFading hands the level to the members and, once the time is past, empties the list and
 * kills them.
 */
#include "Source/Engine/Ent/Nebula/Nebula.h"

#include <algorithm>

#include "Source/Engine/Ent/Nebula/NebulaStatic.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"

// The record: the radius and group for the simulation; the fade's drawn level, the billboard and
// the colour are the view's; the modifier targets the simulation's again.
struct NebulaSaveAccess {
    static constexpr SaveData rows[6] = {
        SaveRow::Plain("m_radius", QV_SAVE_OFFSET(Nebula, m_radius), 4, 1, SDF_Determ),
        SaveRow::Pointer<NebulaGroup>("m_nebulaGroup", QV_SAVE_OFFSET(Nebula, m_nebulaGroup), 1, SDF_Determ),
        SaveRow::Plain("m_fading", QV_SAVE_OFFSET(Nebula, m_fading), 4, 1, SDF_None),
        SaveRow::Embedded<BillboardRender>("m_billboardRender", QV_SAVE_OFFSET(Nebula, m_billboardRender), 1,
                                           SDF_None),
        SaveRow::Plain("m_colour", QV_SAVE_OFFSET(Nebula, m_colour), 4, 4, SDF_None),
        SaveRow::Embedded<ModifierTargetCache>("m_modifierTargets", QV_SAVE_OFFSET(Nebula, m_modifierTargets), 1,
                                               SDF_Determ),
    };
};

namespace {

constexpr float kNebulaDegreesToRadians = 0.017453292f;
constexpr float kNebulaPi = 3.14159265358979f;

float NebulaDisplayUniform(int32_t stream, float low, float high)
{
    // Without the streams the low end comes back, so randomizeVisual then yields a spin of
    // -maxSpin and a phase of 0.
    if (randomStreams == nullptr)
        return low;
    return low + (high - low) * randomUnit(randomStreams->stream(stream).hashRandom());
}

// 1 while not fading; else how much of the fade is left, 0 to 1. A fade over no time has nothing
// left of it (never 0 / 0).
float FadeFactor(bool fading, float currentTime, float deathTime)
{
    if (!fading)
        return 1.0f;
    // Written as a negated test so that a NaN time counts as no time too.
    if (!(deathTime > 0.0f))
        return 0.0f;
    // With a deathTime of 4, a currentTime of 1 leaves 0.75; the clamp holds the result at 0 once
    // the clock has run past the end.
    return std::clamp(1.0f - currentTime / deathTime, 0.0f, 1.0f);
}

}  // namespace

float Nebula::radiusScale()
{
    const ITweak* tweak = ITweak::i();
    return tweak != nullptr ? tweak->Nebula.radiusScale : 0.8f;
}

Nebula::Nebula(const char* groupName, const char* staticName)
    : EntWithMesh(EntType::Nebula, staticName, true, nullptr), m_billboardRender(0.0f, 0.0f)
{
    // One cache slot per modifier effect of the type.
    const NebulaStatic* type = getNebulaStatic();
    m_modifierTargets.ensureSlots(type != nullptr ? static_cast<uint32_t>(type->modifierApplier.size()) : 0u);
    setRadius(1000.0f);
    setLocalFlag(LF_NotSelectable, true);
    m_nebulaGroup = NebulaGroupManager::instance()->findOrCreateGroup(groupName, this);
    const GameSettings* settings = GameSettings::Instance();
    const int32_t players = settings != nullptr ? static_cast<int32_t>(settings->getMaxPlayers()) : 0;
    for (int32_t player = 0; player < players; ++player)
        m_visibility.visualSpot(player);
}

// Leaves the radius, group and cache slots to the saved record; postRestore then rebuilds the
// shape.
Nebula::Nebula(SaveGameData* data) : EntWithMesh(EntType::Nebula, data), m_billboardRender(0.0f, 0.0f) {}

Nebula::~Nebula()
{
    if (m_nebulaGroup != nullptr)
        m_nebulaGroup->nebulae().remove(this);
}

bool Nebula::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<NebulaSaveAccess::rows>(data, *this, "Nebula", this, type) &&
           EntWithMesh::save(data, type);
}

bool Nebula::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "Nebula", this, NebulaSaveAccess::rows) && EntWithMesh::restore(data);
}

void Nebula::postRestore()
{
    EntWithMesh::postRestore();
    // Nebula's own rows hold m_radius but not the sphere or box, which setRadius works out again
    // with the current tuning.
    setRadius(m_radius);
}

const NebulaStatic* Nebula::getNebulaStatic() const { return dynamic_cast<const NebulaStatic*>(getStatic()); }

float Nebula::damageMultiplier() const
{
    const NebulaStatic* type = getNebulaStatic();
    return type != nullptr ? type->damageMultiplier : 1.0f;
}

// The type's effects act on the ship alone, from the origin, fully active.
void Nebula::applyMultipliersAndAbilities(Ship* ship)
{
    const NebulaStatic* type = getNebulaStatic();
    if (type == nullptr || type->modifierApplier.empty() || ship == nullptr)
        return;
    type->modifierApplier.applyModifierEffects(ship, vector3::zero, 1.0f, &m_modifierTargets);
}

void Nebula::setRadius(float radius)
{
    m_radius = radius;
    // With a scale of 0.8, a radius of 1000 collides as a sphere of 800.
    boundingSphere.Radius = radius * radiusScale();
    UpdateCollisionProxies();
}

void Nebula::UpdateCollisionProxies()
{
    boundingSphere.Center = getPosition();
    const float r = boundingSphere.Radius;
    // The box is rebuilt before the base call, so that call meets the new bounds: centre x 100 and
    // radius 800 span -700 to 900.
    box = Collision::AABB(boundingSphere.Center - vector3(r, r, r), boundingSphere.Center + vector3(r, r, r));
    Ent::UpdateCollisionProxies();
}

void Nebula::randomizeVisual()
{
    const ITweak* tweak = ITweak::i();
    const float maxSpin = tweak != nullptr ? tweak->DustCloud.maxSpinSpeed : 0.1f;
    m_billboardRender.m_spin = NebulaDisplayUniform(kDisplayStream, -1.0f, 1.0f) * maxSpin;
    m_billboardRender.m_phase = NebulaDisplayUniform(kDisplayStream, 0.0f, 2.0f * kNebulaPi);
}

Nebula* Nebula::Spawn(const char* groupName, const char* staticName, const vector3& position, const vector4& colour,
                      float rotationDegrees, float radius)
{
    // Checked before anything is built, since the constructor would already put the nebula in its
    // group.
    if (staticName == nullptr || staticGet(EntType::Nebula, staticName, false) == nullptr)
        return nullptr;
    auto* nebula = new Nebula(groupName, staticName);
    // One negated angle serves both the billboard and the transform, so they turn together: 90
    // degrees becomes about -1.571.
    const float r = -rotationDegrees * kNebulaDegreesToRadians;
    nebula->m_billboardRender.m_rotation = r;
    matrix3 orientation;
    orientation.MakeRotateXYZ(0.0f, 0.0f, r);
    nebula->setTransform(position, orientation);
    // The radius follows the transform because the collision shape takes its centre from the
    // position.
    nebula->setRadius(radius);
    nebula->m_colour = colour;
    nebula->randomizeVisual();
    if (universe != nullptr)
        universe->addAwakeEnt(nebula);
    return nebula;
}

// ---- The radiation damage and the fade ----

void NebulaGroup::updateDamaging(float dt)
{
    if (m_nebulas.count() == 0 || universe == nullptr)
        return;
    const float a = FadeFactor(m_fading, m_currentTime, m_deathTime);
    Nebula* lead = first();
    // The first nebula speaks for the whole group; a multiplier of 0 turns the damage off.
    if (lead == nullptr || lead->damageMultiplier() == 0.0f)
        return;
    const float multiplier = lead->damageMultiplier();
    for (const auto& entry : m_squadronsInside) {
        Squadron* squadron = universe->findSquadron(entry.first);
        if (squadron == nullptr)
            continue;
        for (Ship* ship : squadron->getShips()) {
            if (ship == nullptr || ship->isDead())
                continue;
            const ShipStatic* type = ship->getShipStatic();
            const float rate = type != nullptr ? type->nebulaDamageTime : 0.0f;
            // With a sensitivity of 1, a rate of 10, a dt of 1, half the fade left and a
            // multiplier of 2, the ship takes 10.
            const float damage = ship->getMultiplier(NEBULASENSITIVITY) * (rate * dt * a) * multiplier;
            ship->takeDamage(damage, nullptr, 0, Ent::RD_Damage);
        }
    }
}

void NebulaGroup::updateFading(float dt)
{
    if (!m_fading)
        return;
    m_currentTime += dt;
    // At exactly deathTime the level is 0 but the nebulae live on; death comes with the next step.
    // With a deathTime of 2 and steps of 1 the levels are 0.5 and 0, and the third step kills.
    if (m_currentTime <= m_deathTime) {
        const float level = FadeFactor(m_fading, m_currentTime, m_deathTime);
        for (uint32_t i = 0; i < m_nebulas.count(); ++i) {
            if (m_nebulas[i] != nullptr && m_nebulas[i]->getEntType() == EntType::Nebula)
                static_cast<Nebula*>(m_nebulas[i])->setFading(level);
        }
        return;
    }
    // The list is emptied first: a nebula that dies leaves its group's list on its own.
    Selection dying = m_nebulas;
    m_nebulas.clear();
    for (uint32_t i = 0; i < dying.count(); ++i) {
        Ent* ent = dying[i];
        if (ent == nullptr || ent->getEntType() != EntType::Nebula)
            continue;
        auto* nebula = static_cast<Nebula*>(ent);
        // Told to forget the group before it dies, as the group's own list is already empty and
        // only the copy is being walked.
        nebula->forgetGroup(this);
        nebula->makeDead(Ent::RD_None, 0);
    }
}
