// The legacy ship as far as the fog of war's spotting reaches it: its visual and sensor ranges,
// how well it sees through cloaks, whether it hides from sensors, how it distorts them, and the
// radius of a sensor ping it sends. Its flight, holds, subsystems, weapons, abilities, drawing and
// save come with the legacy ships. Game thread only.
#pragma once

#include "Source/Engine/EntWithMesh.h"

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

private:
    Senses m_senses;
};
