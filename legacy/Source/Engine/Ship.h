// The legacy ship as far as the fog of war's spotting reaches it: its visual and sensor ranges,
// how well it sees through cloaks, whether it hides from sensors, how it distorts them, and the
// radius of a sensor ping it sends. Its flight, holds, subsystems, weapons, abilities, drawing and
// save come with the legacy ships. Game thread only.
#pragma once

#include <vector>

#include "Source/Engine/EntID.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/Player.h"

class BuildQueue;

// stand-in: qv_ships_prevel
class Ship : public EntWithMesh {
public:
    Ship(const char* name, Player* owner) : EntWithMesh(EntType::Ship, name, true, owner) {}
    explicit Ship(SaveGameData* data) : EntWithMesh(EntType::Ship, data) {}
    const char* saveToken() const override { return "Ship"; }

    // The ranges the ship sees and senses with.
    struct Senses {
        float visual = 0.0f;
        float primarySensors = 0.0f;
        float secondarySensors = 0.0f;
        float cloakDetection = 0.0f;
        // 0 while no ping is going out.
        float pingRadius = 0.0f;
        // Of the ship as an object sensed: hidden from every sensor, and the factor on the range
        // others sense it at.
        bool sensorsHidden = false;
        float sensorDistortion = 1.0f;
    };
    void setSenses(const Senses& senses) { m_senses = senses; }
    float getVisualRange() const { return m_senses.visual; }
    float getPrimarySensorsRange() const { return m_senses.primarySensors; }
    float getSecondarySensorsRange() const { return m_senses.secondarySensors; }
    float getMaxSensorRange() const
    {
        return m_senses.primarySensors > m_senses.secondarySensors ? m_senses.primarySensors
                                                                   : m_senses.secondarySensors;
    }
    float getCloakDetectionLevel() const { return m_senses.cloakDetection; }
    float getActivePingRadius() const { return m_senses.pingRadius; }
    bool isSensorsHidden() const { return m_senses.sensorsHidden; }
    float getSensorDistortionMultiplier() const { return m_senses.sensorDistortion; }

    // The ship's type (its static data), or none.
    const EntStatic* getStatic() const { return m_static; }

    // The ships attacking this one, each once (ignored: one without an owner, of the own or an
    // allied owner); purging keeps the enemies of the owner only.
    void addAttacker(Ship* attacker)
    {
        Player* owner = getPlayerOwner();
        Player* other = attacker != nullptr ? attacker->getPlayerOwner() : nullptr;
        if (other == nullptr || other == owner || (owner != nullptr && owner->isAlliedWith(other)))
            return;
        for (const EntID& id : m_shipsAttacking) {
            if (id.getEntPtr() == attacker)
                return;
        }
        m_shipsAttacking.push_back(attacker->getEntID());
    }
    void purgeFriendliesFromAttackingList()
    {
        Player* owner = getPlayerOwner();
        std::vector<EntID> kept;
        for (const EntID& id : m_shipsAttacking) {
            Ent* ent = id.getEntPtr();
            auto* mesh = ent != nullptr ? ent->getEntMeshPtr() : nullptr;
            Player* other = mesh != nullptr ? mesh->getPlayerOwner() : nullptr;
            if (other != nullptr && other != owner && (owner == nullptr || !owner->isAlliedWith(other)))
                kept.push_back(id);
        }
        m_shipsAttacking.swap(kept);
    }
    const std::vector<EntID>& getShipsAttacking() const { return m_shipsAttacking; }
    // The ship's build queue, or none for a ship that does not build (not owned yet: the
    // production gives it).
    BuildQueue* getBuildQueue() const { return m_buildQueue; }
    void setBuildQueue(BuildQueue* queue) { m_buildQueue = queue; }

private:
    Senses m_senses;
    std::vector<EntID> m_shipsAttacking;
    BuildQueue* m_buildQueue = nullptr;
};
