// The first game's cinematic paths: six Kochanek-Bartels channels over one list of key times (three
// position values, then heading, pitch and bank), converted from that game's axes and unit of
// length into ours as they are sampled.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/NIS/MotionCamera.h"
#include "Source/Engine/NIS/MotionFollower.h"
#include "Source/Engine/NIS/MotionNode.h"
#include "Source/Engine/SplineCurve.h"

// The first-game INFO record.
struct NISQV1Header {
    uint32_t reserved0 = 0;
    float length = 0.0f;
    uint32_t reserved1 = 0;
    uint32_t objectPathCount = 0;
    uint32_t cameraCount = 0;
    uint32_t reserved2 = 0;
};

// Key times, shapes and the six channels, each keyCount long.
struct NISQV1Keys {
    uint32_t keyCount = 0;
    std::vector<float> times;
    std::vector<tcb> shape;
    std::vector<float> channels[6];
};

struct NISQV1CameraPath {
    uint32_t reserved0 = 0;
    uint32_t reserved1 = 0;
    NISQV1Keys keys;
};

struct NISQV1ObjectPath {
    static constexpr int32_t kCentreShipBit = 0x8000;
    std::string name;
    uint32_t instance = 0;
    uint32_t reserved0 = 0;
    uint32_t reserved1 = 0;
    int32_t type = 0;
    uint32_t reserved2 = 0;
    NISQV1Keys keys;
};

// Rotation of m (written row by row) about the unit axis a by theta.
void nisRotateAboutVector(float* m, const vector3* axis, float angle);
// Heading, pitch and bank to the first game's orientation.
void nisShipEulerToMatrix(matrix3* m, const vector3* angles);
// The first game's orientation re-expressed in our axes, for objects and for cameras.
void nisCoordinatesQV1ToQV2Object(matrix3* m);
void nisCoordinatesQV1ToQV2Camera(matrix3* m);
// Channel values 0, 1, 2 to our local position.
vector3 nisPositionQV1ToQV2(float a, float b, float c);

class MotionFollowerQV1 : public MotionFollowerBase {
public:
    MotionFollowerQV1() = default;

    void attachToMotionPath(NISQV1ObjectPath* record);
    NISQV1ObjectPath* getPath() const { return m_path; }
    void start() override;
    void evaluateCurves(float t, vector3& pos, matrix3& orient) override;
    void update(float t, const vector3& origin, const matrix3& originOrient) override;
    void setLeader(MotionLeader*) override {}
    void setType(EntType, const char*, unsigned) override {}
    MotionLeader* getLeader() override { return nullptr; }
    const MotionLeader* getLeader() const override { return nullptr; }
    const char* getName() const override { return m_followerName.c_str(); }
    unsigned getInstance() const override { return m_path ? m_path->instance : 0; }
    const char* getEntName() const override { return m_path ? m_path->name.c_str() : ""; }
    void setLastTranslationKeyframe(const vector3&) override {}
    void getLastTranslationKeyframe(vector3&) override {}
    int isCentreShip(const char* name, int instance) override;
    void setCentreShip() override;
    void draw3d(int n, const vector3& origin, const matrix3& originOrient) override;
    uint32_t sampleCount() const { return m_sampleCount; }

private:
    NISQV1ObjectPath* m_path = nullptr;
    splinecurve m_channels[6];
    std::string m_followerName;
    uint32_t m_sampleCount = 0;
    std::unique_ptr<vector4[]> m_samples;
};

class MotionCameraQV1 : public MotionCameraBase {
public:
    MotionCameraQV1();
    ~MotionCameraQV1() override;

    void setCameraPath(NISQV1CameraPath* record);
    void setTarget(MotionFollowerBase*) override {}
    void setEye(MotionFollowerBase*) override {}
    MotionFollowerBase* getTarget() override { return nullptr; }
    MotionFollowerBase* getEye() override { return nullptr; }
    void update(float t, const vector3& origin, const matrix3& originOrient) override { updateGeneric(t, origin, originOrient); }
    void updateGeneric(float t, const vector3& origin, const matrix3& originOrient);
    void renderTimeUpdate(float t, float dt, const vector3& origin, const matrix3& originOrient) override;
    void getEyeInterpolPosition(vector3& out) override;
    void getEyeInterpolCoordSys(matrix3& out) override;
    bool getTargetInterpolPosition(vector3& out) override;
    void getEyePosition(vector3& out) override { out = m_eyePosition; }
    void getEyeCoordSys(matrix3& out) override { out = m_eyeOrientation; }
    void draw3d(int n, const vector3& origin, const matrix3& originOrient) override;
    const vector3& getTargetPosition() const { return m_targetPosition; }
    Ent* eyeObject() const { return m_eyeObject; }

private:
    NISQV1CameraPath* m_path = nullptr;
    splinecurve m_channels[6];
    vector3 m_eyePosition;
    vector3 m_targetPosition;
    matrix3 m_eyeOrientation = matrix3::ident;
    uint32_t m_sampleCount = 0;
    std::unique_ptr<vector4[]> m_samples;
    Ent* m_eyeObject = nullptr;  // owned; not in the universe
};
