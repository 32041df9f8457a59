/*
 * Runs a nebula from spawning or restoring to its death, along with the damage and fade its group
 * applies. Spawn and postRestore both finish in postCreateSetup, which starts the cloud's effect
 * and derives the collision volumes from m_radius. Linking two nebulae only marks a tendril as
 * wanted; the next update measures the distance, picks a definition and starts the effects. The
 * definitions are shared by the whole class and live as long as at least one nebula does. A fading
 * group sets a level on its nebulae, which each one hands to its effect in its own update, and
 * kills them when the time is up.
 */
#include "Source/Engine/Ent/Nebula/Nebula.h"

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <cstring>
#include <memory>
#include <strings.h>

#include "Source/Collision/BVH/Proxy.h"
#include "Source/Engine/Ent/Nebula/NebulaStatic.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Physics/RigidBody.h"
#include "Source/Engine/Modifiers/MultiplierContainer.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Visibility.h"
#include "Source/Engine/gameSettings.h"
#include "Source/FileIO/ByteStream.h"
#include "Source/FileIO/FilePath.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

constexpr int32_t kNebulaDisplayStream = 17;
constexpr float kNebulaPi = 3.14159265358979f;
// The longest part of a definitions line that is read.
constexpr size_t kTendrilLineMax = 1020;

float RadiusScale()
{
    const ITweak* tweak = ITweak::i();
    return tweak != nullptr ? tweak->Nebula.radiusScale : 0.8f;
}

float MaxSpinSpeed()
{
    const ITweak* tweak = ITweak::i();
    return tweak != nullptr ? tweak->DustCloud.maxSpinSpeed : 0.1f;
}

// Without random streams the low end comes back, so callers must accept it as a valid value: the
// spin in Spawn then becomes -MaxSpinSpeed() and the phase 0.
float NebulaDisplayUniform(float low, float high)
{
    if (randomStreams == nullptr)
        return low;
    return low + (high - low) * randomUnit(randomStreams->stream(kNebulaDisplayStream).hashRandom());
}


}  // namespace

// ---- Tendril definitions ----

std::vector<TendrilDefinition> parseTendrilDefinitions(const std::string& text)
{
    std::vector<TendrilDefinition> definitions;
    // The filter outlives the line that sets it: it is copied into each definition that follows
    // until another "@" line replaces it.
    std::string filter;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos)
            continue;
        // The cut also protects the key buffer below: what follows the kind character is at most
        // 1019 characters, which fits in 1024 with its terminator.
        line = line.substr(first, kTendrilLineMax);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        const char kind = line[0];
        const std::string rest = line.substr(1);
        if (kind == '@') {
            filter = rest;
        } else if (kind == '+') {
            TendrilDefinition definition;
            definition.effect = rest;
            definition.filter = filter;
            definitions.push_back(definition);
        } else if (kind == '&' && !definitions.empty()) {
            // Link and value lines belong to the latest "+" line; those ahead of the first one are
            // dropped.
            definitions.back().link = rest;
        } else if (kind == '-' && !definitions.empty()) {
            char key[1024] = {};
            float value = 0.0f;
            // The key ends at white space, so a blank is needed before the equals sign: "-mindist
            // = 5" is read, while "-mindist=5" is taken whole as a key, yields one field and is
            // skipped.
            if (std::sscanf(rest.c_str(), "%1023s = %f", key, &value) != 2)
                continue;
            TendrilDefinition& d = definitions.back();
            if (strcasecmp(key, "mindist") == 0)
                d.minDist = value;
            else if (strcasecmp(key, "maxdist") == 0)
                d.maxDist = value;
            else if (strcasecmp(key, "minscale") == 0)
                d.minScale = value;
            else if (strcasecmp(key, "maxscale") == 0)
                d.maxScale = value;
        }
    }
    return definitions;
}

// The result points into the given vector, so it holds only until that vector is changed or
// cleared.
TendrilDefinition* chooseTendrilDefinition(std::vector<TendrilDefinition>& definitions, const std::string& nebulaName,
                                           float d, float& scale)
{
    TendrilDefinition* chosen = nullptr;
    TendrilDefinition* below = nullptr;
    TendrilDefinition* above = nullptr;
    for (TendrilDefinition& definition : definitions) {
        if (definition.filter.size() > 1 && definition.filter != nebulaName)
            continue;
        if (definition.minDist <= d && d <= definition.maxDist) {
            // The strict comparison leaves a tie with the earlier definition. As the winner's
            // count then grows, definitions with overlapping ranges take turns.
            if (chosen == nullptr || definition.uses < chosen->uses)
                chosen = &definition;
        } else if (definition.maxDist < d) {
            if (below == nullptr || definition.maxDist > below->maxDist)
                below = &definition;
        } else if (definition.minDist > d) {
            if (above == nullptr || definition.minDist < above->minDist)
                above = &definition;
        }
    }
    if (chosen != nullptr) {
        ++chosen->uses;
        const float span = chosen->maxDist - chosen->minDist;
        // The scale runs linearly over the range: with distances 100 to 300 and scales 1 to 2, d =
        // 150 gives 1 + 1 * 50 / 200 = 1.25. A range of zero width takes the smallest scale and
        // avoids the division by zero.
        scale = chosen->minScale +
                (span != 0.0f ? (chosen->maxScale - chosen->minScale) * (d - chosen->minDist) / span : 0.0f);
        return chosen;
    }
    // Between ranges the nearest longer definition starts small; past every range the one that
    // reaches furthest ends large.
    if (above != nullptr) {
        scale = above->minScale;
        return above;
    }
    if (below != nullptr) {
        scale = below->maxScale;
        return below;
    }
    return nullptr;
}

std::vector<TendrilDefinition> Nebula::s_tendrils;
bool Nebula::s_tendrilsLoaded = false;
uint32_t Nebula::s_living = 0;

std::vector<TendrilDefinition>& Nebula::tendrilDefinitions()
{
    if (!s_tendrilsLoaded) {
        // Set before the read, so a missing or short file is reported once and not opened again
        // for each tendril; the destructor of the last nebula clears it.
        s_tendrilsLoaded = true;
        s_tendrils.clear();
        std::unique_ptr<ByteStream> stream(FilePath::OpenStream(kTendrilFile, SM_Read));
        if (stream == nullptr) {
            dbTracefAux("Nebula: the tendril definitions %s cannot be read; no tendrils", kTendrilFile);
        } else {
            std::string text(stream->GetLen(), '\0');
            const uint32_t read = text.empty() ? 0 : stream->Read(text.data(), static_cast<uint32_t>(text.size()));
            // A partial text is not parsed, since its last definition could lack its values and
            // fall back to the defaults.
            if (read != text.size())
                dbTracefAux("Nebula: the tendril definitions %s are cut short; no tendrils", kTendrilFile);
            else
                s_tendrils = parseTendrilDefinitions(text);
        }
    }
    return s_tendrils;
}

// ---- Nebulae ----

struct NebulaSaveAccess {
    static const SaveData rows[6];
};

// The tendril link has no row here: save writes it behind the resource's data. The row count
// stands in the declaration too, so both change together.
constexpr SaveData NebulaSaveAccess::rows[6] = {
    SaveRow::Plain("m_radius", QV_SAVE_OFFSET(Nebula, m_radius), 4, 1, SDF_Determ),
    SaveRow::Pointer<NebulaGroup>("m_nebulaGroup", QV_SAVE_OFFSET(Nebula, m_nebulaGroup), 1, SDF_Determ),
    SaveRow::Plain("m_fading", QV_SAVE_OFFSET(Nebula, m_fading), 4, 1, SDF_None),
    SaveRow::Embedded<BillboardRender>("m_billboardRender", QV_SAVE_OFFSET(Nebula, m_billboardRender), 1, SDF_None),
    SaveRow::Plain("m_colour", QV_SAVE_OFFSET(Nebula, m_colour), 4, 4, SDF_None),
    SaveRow::Embedded<ModifierTargetCache>("m_modifierTargets", QV_SAVE_OFFSET(Nebula, m_modifierTargets), 1,
                                           SDF_Determ),
};


// Leaves the volumes and the effect unset, because the position and radius are not known yet;
// postCreateSetup has to follow once they are.
Nebula::Nebula(const char* groupName, const char* typeName, bool canBeToppedUp)
    : Resource(EntType::Nebula, typeName, canBeToppedUp)
{
    ++s_living;
    const NebulaStatic* type = getNebulaStatic();
    // One slot for each entry of the type's modifier applier, which is handed this cache in
    // applyMultipliersAndAbilities.
    m_modifierTargets.resize(type != nullptr ? static_cast<uint32_t>(type->modifierApplier.size()) : 0);
    if (groupName != nullptr)
        m_nebulaGroup = NebulaGroupManager::instance()->findOrCreateGroup(groupName, this);
    setLocalFlag(LF_NotSelectable, true);
    if (m_rigidBody != nullptr)
        m_rigidBody->m_simulationEnabled = false;
    const GameSettings* settings = GameSettings::Instance();
    const uint32_t players = settings != nullptr ? settings->getMaxPlayers() : 0;
    for (uint32_t player = 0; player < players; ++player)
        getVisibility().visualSpot(player);
}

// Counts itself like the other constructor, so that the destructor's decrement balances; the
// members are filled by restore and postRestore.
Nebula::Nebula(SaveGameData* data) : Resource(EntType::Nebula, data) { ++s_living; }

Nebula::~Nebula()
{
    // The effects of a tendril belong to the nebula it starts from, so the previous one has to end
    // them when its far end goes. Length -2 means no tendril and none wanted, unlike -1, which
    // asks update for one.
    if (m_tendrilPrevious != nullptr && m_tendrilPrevious->m_tendrilNext == this) {
        m_tendrilPrevious->endTendrilEffects();
        m_tendrilPrevious->m_tendrilNext = nullptr;
        m_tendrilPrevious->m_tendrilLength = -2.0f;
    }
    if (m_tendrilNext != nullptr && m_tendrilNext->m_tendrilPrevious == this)
        m_tendrilNext->m_tendrilPrevious = nullptr;
    endTendrilEffects();
    if (m_effect != 0)
        SimHooks::effects().environmentEnd(m_effect);
    // With the last nebula the definitions go too, and their use counts with them; the next
    // tendril reads the file afresh.
    if (--s_living == 0) {
        s_tendrils.clear();
        s_tendrilsLoaded = false;
    }
}

// Null when the type is missing or of another class; the callers each have a fallback for that.
const NebulaStatic* Nebula::getNebulaStatic() const { return dynamic_cast<const NebulaStatic*>(getStatic()); }

float Nebula::damageMultiplier() const
{
    const NebulaStatic* type = getNebulaStatic();
    return type != nullptr ? type->damageMultiplier : 1.0f;
}

bool Nebula::latchShip(Ship* ship) { return harvesterLatch(ship); }

// Keeps two spheres. The bounding sphere covers the mesh even when it is off centre: a mesh centre
// 2 away with radius 3 and a nebula radius of 10 give (2 + 3) * 10 = 50. The area sphere ignores
// the mesh and is 10 * 0.8 = 8 when no tweak data exists.
void Nebula::setRadius(float radius)
{
    m_radius = radius;
    const EntStatic* type = getStatic();
    // The bounding sphere is the simulation's (collisions find the ships inside): it follows the
    // mesh, never whether this machine draws the object with an effect, so drawn and undrawn peers
    // agree.
    if (type != nullptr && type->model != nullptr)
        boundingSphere.Radius = (type->model->boundingSphere.Center.length() + type->model->boundingSphere.Radius) * radius;
    else
        boundingSphere.Radius = radius * RadiusScale();
    m_areaSphere = Collision::Sphere(getPosition(), radius * RadiusScale());
    UpdateCollisionProxies();
}

// Only the centres follow the position here; the sphere radii change in setRadius alone. The box
// is built from the area sphere with unrotated axes, so the nebula's roll does not affect it.
void Nebula::UpdateBoundingVolumes()
{
    const vector3 position = getPosition();
    boundingSphere.Center = position;
    m_areaSphere.Center = position;
    const float r = m_areaSphere.Radius;
    orientedBox.Center = position;
    orientedBox.Axes = matrix3::ident;
    orientedBox.Extents = vector3(r, r, r);
    orientedBox.ComputeAABB(box);
}

void Nebula::UpdateCollisionProxies()
{
    // The broad phase holds the area sphere's box as it is: the cloud is never swept along a
    // step, so a restored game holds the same box as the saved one.
    UpdateBoundingVolumes();
    if (collisionProxy != nullptr)
        collisionProxy->Update(box);
}

void Nebula::postCreateSetup()
{
    // A non-zero handle means the effect is already running, so a repeated call only refreshes the
    // volumes.
    if (m_effect == 0) {
        const std::string name = std::string("res_") + getEntName();
        m_effect = SimHooks::effects().environment(this, name.c_str(), NebulaDisplayUniform(0.75f, 1.25f), 0.0f);
    }
    setRadius(m_radius);
}

Nebula* Nebula::Spawn(const char* groupName, const char* typeName, const vector3& position, const vector4& colour,
                      float rollDegrees, float radius, int32_t resourcePercentage, bool canBeToppedUp)
{
    // Recorded ahead of the type check, so a spawn that is refused for an unknown type is recorded
    // as well.
    recordCloudSpawn("Nebula::Spawn", groupName, typeName, position, vector3::zero, colour, rollDegrees, radius,
                     resourcePercentage, canBeToppedUp, false);
    if (typeName == nullptr || staticGet(EntType::Nebula, typeName, false) == nullptr)
        return nullptr;
    auto* nebula = new Nebula(groupName, typeName, canBeToppedUp);
    // Undoes the constructor's flag, which makes a nebula unselectable by default.
    if (resourcePercentage > 0)
        nebula->setLocalFlag(LF_NotSelectable, false);
    // Degrees become radians with the sign turned: 90 gives about -1.571. The billboard and the
    // transform share this one value so that they agree.
    const float roll = -rollDegrees * kNebulaPi / 180.0f;
    nebula->m_billboardRender.m_rotation = roll;
    matrix3 orientation;
    orientation.MakeRotateZ(roll);
    nebula->setTransform(position, orientation);
    nebula->getInterpolData().resetTransform(position, orientation);
    // Stored directly, since setRadius runs through postCreateSetup at the end, when the position
    // is in place.
    nebula->m_radius = radius;
    nebula->m_colour = colour;
    nebula->m_billboardRender.m_spin = NebulaDisplayUniform(-1.0f, 1.0f) * MaxSpinSpeed();
    nebula->m_billboardRender.m_phase = NebulaDisplayUniform(0.0f, 2.0f * kNebulaPi);
    if (universe != nullptr)
        universe->addAwakeEnt(nebula);
    const ResourceStatic* record = nebula->getResourceStatic();
    // Multiplied in 64 bits and divided last, so only the final fraction is cut off: 33 percent of
    // 1010 is 33330 / 100 = 333.
    const int64_t whole =
        static_cast<int64_t>(resourcePercentage) * (record != nullptr ? record->resourceValue : 0) / 100;
    nebula->setResourceValue(QV2_Fixed<10>(static_cast<int32_t>(whole)));
    nebula->postCreateSetup();
    return nebula;
}


void Nebula::applyMultipliersAndAbilities(Ship* ship)
{
    const NebulaStatic* type = getNebulaStatic();
    if (type == nullptr || type->modifierApplier.empty() || ship == nullptr)
        return;
    type->modifierApplier.applyModifierEffects(ship, vector3::zero, 1.0f, &m_modifierTargets);
}

// ---- Tendrils (display only) ----

void Nebula::endTendrilEffects()
{
    // Zero marks an unused handle, and clearing each one makes a second call harmless, for
    // instance from the destructor after the tendril was already dropped.
    for (uint32_t& handle : m_tendrilEffects) {
        if (handle != 0)
            SimHooks::effects().environmentEnd(handle);
        handle = 0;
    }
}

void Nebula::setTendrilNext(Nebula* next)
{
    // Setting the same target again must not restart effects that are already running.
    if (next == m_tendrilNext)
        return;
    if (m_tendrilNext != nullptr) {
        m_tendrilNext->m_tendrilPrevious = nullptr;
        endTendrilEffects();
    }
    m_tendrilNext = next;
    if (next != nullptr) {
        next->m_tendrilPrevious = this;
        // Asks for the tendril without making it: createTendril runs in the next update and
        // measures between the positions held then. During a restore this also spares the effect
        // calls while objects are still being read.
        m_tendrilLength = -1.0f;
    }
}

void Nebula::createTendril()
{
    // Replaces the -1 request first, so that a missing neighbour or definition is not tried again
    // on each update.
    m_tendrilLength = 0.0f;
    if (m_tendrilNext == nullptr)
        return;
    const float d = (m_tendrilNext->getPosition() - getPosition()).length();
    m_tendrilLength = d;
    float scale = 1.0f;
    const TendrilDefinition* definition = chooseTendrilDefinition(tendrilDefinitions(), getEntName(), d, scale);
    if (definition == nullptr)
        return;
    SimHooks::effects().tendril(this, m_tendrilNext, definition->effect.c_str(), definition->link.c_str(), scale,
                                     d, NebulaDisplayUniform(0.25f, 1.25f), m_tendrilEffects);
}

bool Nebula::update(float dt)
{
    // The exact comparison works because -1 is assigned as a literal and a measured length is zero
    // or more.
    if (m_tendrilLength == -1.0f)
        createTendril();
    // m_lastFade starts at -1, outside the 0 to 1 that a fading group sets, so the first update
    // passes such a level on. After that the effect is called only on a change.
    if (m_fading != m_lastFade) {
        m_lastFade = m_fading;
        if (m_effect != 0)
            SimHooks::effects().environmentFade(m_effect, m_fading);
    }
    return Resource::update(dt);
}

// ---- Saving ----

bool Nebula::save(SaveGameData* data, SaveType type)
{
    // The order is the format: the rows, then the resource, then the optional tendril block.
    // restore reads in the same order, so a change to one needs the same change in the other.
    if (!SaveTable::saveOf<NebulaSaveAccess::rows>(data, *this, "Nebula", this, type) || !Resource::save(data, type))
        return false;
    if (m_tendrilNext == nullptr)
        return true;
    SaveStream* s = data->getStream();
    s->write("TEND", 4, true);
    s->Write(static_cast<uint32_t>(1));
    return data->writeSaveObjPtr("Nebula:tendrilNext", m_tendrilNext);
}

// The tendril block is optional, so its token is peeked at first; if it is something else, the
// bytes stay in the stream for whoever reads next.
bool Nebula::restore(SaveGameData* data)
{
    if (!data->readChunksOf(*this, "Nebula", this, NebulaSaveAccess::rows) || !Resource::restore(data))
        return false;
    SaveStream* s = data->getStream();
    char peek[16] = {};
    s->Peek(peek, 4);
    if (std::memcmp(peek, "TEND", 4) != 0)
        return true;
    char token[4];
    s->read(token, 4);
    uint32_t count = 0;
    if (!s->Read(count))
        return false;
    // save writes a count of 1, but the loop takes any number, with the last nebula read becoming
    // the link. The overrun test stops a damaged count from running on past the end of the data.
    for (uint32_t i = 0; i < count && !s->overran(); ++i) {
        SaveObject* object = nullptr;
        if (!data->readSaveObjPtr("Nebula:tendrilNext", object))
            return false;
        if (auto* next = dynamic_cast<Nebula*>(object))
            setTendrilNext(next);
    }
    return !s->overran();
}

void Nebula::postRestore(SaveGameData* data)
{
    Resource::postRestore(data);
    const NebulaStatic* type = getNebulaStatic();
    // The type may define more modifiers than the saved cache had slots for, so the cache is
    // brought up to the type's present size.
    if (type != nullptr)
        m_modifierTargets.ensureSlots(static_cast<uint32_t>(type->modifierApplier.size()));
    postCreateSetup();
}

// ---- The radiation damage and the fade ----

void NebulaGroup::updateDamaging(float dt)
{
    Nebula* lead = first();
    if (lead != nullptr && lead->damageMultiplier() != 0.0f && universe != nullptr) {
        // The damage sinks in step with the fade: 4 seconds into a 10 second fade a is 0.6. A fade
        // of zero length gives 0 and avoids the division.
        const float a =
            m_fading ? std::clamp(m_deathTime != 0.0f ? 1.0f - m_currentTime / m_deathTime : 0.0f, 0.0f, 1.0f) : 1.0f;
        // Squadrons are kept by id and looked up on each call, so one that no longer exists is
        // skipped. Only the lead ship of a squadron takes the damage.
        for (const auto& entry : m_squadronsInside) {
            Squadron* squadron = universe->findSquadron(entry.first);
            Ship* ship = squadron != nullptr ? squadron->getLeadShip() : nullptr;
            if (ship == nullptr)
                continue;
            const auto* type = dynamic_cast<const ShipStatic*>(ship->getStatic());
            const float rate = type != nullptr ? type->nebulaDamageTime : 0.0f;
            // The rate counts per second, so it is scaled by dt: 20 * 0.1 * 0.6 with both
            // multipliers at 1 gives 1.2 for this step.
            const float damage = rate * dt * a * ship->getMultiplier(NEBULASENSITIVITY) * lead->damageMultiplier();
            ship->takeDamage(damage, nullptr, 0, Ent::RD_Damage, false);
        }
    }
}

// With a fade time of 2 and steps of 0.5 the levels are 0.75, 0.5, 0.25 and 0. The comparison
// includes the end time, so the nebulae are set to 0 first and die on the step after.
void NebulaGroup::updateFading(float dt)
{
    if (m_fading) {
        m_currentTime += dt;
        if (m_currentTime <= m_deathTime) {
            const float level = std::clamp(m_deathTime != 0.0f ? 1.0f - m_currentTime / m_deathTime : 0.0f, 0.0f, 1.0f);
            for (uint32_t i = 0; i < m_nebulas.count(); ++i) {
                // The selection holds plain entities, so the type test must come before the static
                // cast.
                if (m_nebulas[i] != nullptr && m_nebulas[i]->getEntType() == EntType::Nebula)
                    static_cast<Nebula*>(m_nebulas[i])->setFading(level);
            }
        } else {
            for (uint32_t i = 0; i < m_nebulas.count(); ++i) {
                Ent* ent = m_nebulas[i];
                if (ent == nullptr || ent->getEntType() != EntType::Nebula)
                    continue;
                auto* nebula = static_cast<Nebula*>(ent);
                nebula->makeDead(Ent::RD_None, 0, nullptr);
                // Drops the nebula's tie to this group before the list is cleared, so that neither
                // side refers to the other afterwards.
                nebula->forgetGroup(this);
            }
            m_nebulas.clear();
        }
    }
}
