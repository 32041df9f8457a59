// A loaded cinematic: its version and clock, the curves, paths, leaders, followers and cameras of
// its motion file, the first game's records, and the ordered events of its event file.
//
// Playing it (starting and stopping followers, the tick and the camera it supplies) comes with the
// cinematic manager; what is here is what loading fills and what the nodes read.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/NIS/MotionNode.h"
#include "Source/Engine/NIS/MotionQV1.h"

class NURBSCurve;
class NISTransitionIn;
class NISTransitionOut;

struct NISEvent {
    float time = 0.0f;
    std::string code;
    MotionFollowerBase* follower = nullptr;  // none: stored as -1 in saves
};

class NIS {
public:
    enum Version : uint32_t { kNative = 0x100, kQV1 = 0x200, kNativeQV1 = 0x400 };

    NIS();
    ~NIS();
    NIS(const NIS&) = delete;
    NIS& operator=(const NIS&) = delete;

    // Reads "data:<name>.nis" and "data:<name>.script"; true only when both load.
    bool load(const char* name);
    // After both files: a native file with the leader "QV1" becomes 0x400, and in first-game
    // cinematics the events that call "centreShip()" mark their followers.
    void doPostLoad();

    void setVersion(uint32_t version) { m_version = version; }
    uint32_t getVersion() const { return m_version; }
    bool isQV1() const { return m_version == kQV1 || m_version == kNativeQV1; }
    void setFramesPerSecond(float fps) { m_fps = fps; }
    float getFramesPerSecond() const { return m_fps; }
    void setStartEnd(int32_t start, int32_t end);
    int32_t getStartFrame() const { return m_startFrame; }
    int32_t getEndFrame() const { return m_endFrame; }
    // Seconds: (end - start + 1) / frames per second.
    float getLength() const { return m_length; }

    // The adders take ownership; a name already filed keeps its first object (false) and the later
    // one is destroyed.
    bool addCurve3D(const std::string& name, std::unique_ptr<NURBSCurve> curve);
    NURBSCurve* getCurve3D(const std::string& name) const;
    bool addMotionPath(const std::string& name, std::unique_ptr<MotionPath> path);
    MotionPath* getMotionPath(const std::string& name) const;
    bool addMotionLeader(const std::string& name, std::unique_ptr<MotionLeader> leader);
    MotionLeader* getMotionLeader(const std::string& name) const;
    bool addMotionFollower(const std::string& name, std::unique_ptr<MotionFollowerBase> follower);
    MotionFollowerBase* getMotionFollower(const std::string& name) const;
    // The first follower in table order whose name equals `name` regardless of case.
    MotionFollowerBase* findMotionFollowerNoCase(const std::string& name) const;
    bool addMotionCamera(const std::string& name, std::unique_ptr<MotionCameraBase> camera);
    MotionCameraBase* getMotionCamera(const std::string& name) const;
    // The first follower in table order whose object has that name (regardless of case) and
    // instance (-1: any); false when none.
    bool findEntId(const char* name, int instance, MotionFollowerBase** out) const;

    const std::map<std::string, std::unique_ptr<MotionLeader>>& leaders() const { return m_leaders; }
    const std::map<std::string, std::unique_ptr<MotionFollowerBase>>& followers() const { return m_followers; }
    const std::map<std::string, std::unique_ptr<MotionCameraBase>>& cameras() const { return m_cameras; }
    const std::map<std::string, std::unique_ptr<MotionPath>>& paths() const { return m_paths; }
    const std::map<std::string, std::unique_ptr<NURBSCurve>>& curves3D() const { return m_curves3D; }

    // Events stay sorted by time; equal times keep the order they were added in.
    void addEvent(float time, MotionFollowerBase* follower, const std::string& code);
    const std::vector<NISEvent>& events() const { return m_events; }

    NISQV1Header& qv1Header() { return m_qv1Header; }
    const NISQV1Header& qv1Header() const { return m_qv1Header; }
    NISQV1CameraPath* addQV1CameraPath(std::unique_ptr<NISQV1CameraPath> record);
    NISQV1ObjectPath* addQV1ObjectPath(std::unique_ptr<NISQV1ObjectPath> record);
    size_t qv1ObjectPathCount() const { return m_qv1Objects.size(); }
    size_t qv1CameraPathCount() const { return m_qv1Cameras.size(); }

    NISTransitionIn& transitionIn() { return *m_transitionIn; }
    NISTransitionOut& transitionOut() { return *m_transitionOut; }

    // The cinematic's origin, through which followers without a leader are placed.
    const vector3& getOrigin() const { return m_origin; }
    const matrix3& getOriginOrient() const { return m_originOrient; }
    void setOrigin(const vector3& origin, const matrix3& orient)
    {
        m_origin = origin;
        m_originOrient = orient;
    }

private:
    uint32_t m_version = 0;
    float m_fps = 30.0f;
    int32_t m_startFrame = 0;
    int32_t m_endFrame = 0;
    float m_length = 0.0f;
    vector3 m_origin;
    matrix3 m_originOrient = matrix3::ident;
    // Declared before the nodes that point into them, so that they outlive them.
    std::map<std::string, std::unique_ptr<NURBSCurve>> m_curves3D;
    std::map<std::string, std::unique_ptr<MotionPath>> m_paths;
    std::vector<std::unique_ptr<NISQV1CameraPath>> m_qv1Cameras;
    std::vector<std::unique_ptr<NISQV1ObjectPath>> m_qv1Objects;
    NISQV1Header m_qv1Header;
    std::map<std::string, std::unique_ptr<MotionLeader>> m_leaders;
    std::map<std::string, std::unique_ptr<MotionFollowerBase>> m_followers;
    std::map<std::string, std::unique_ptr<MotionCameraBase>> m_cameras;
    std::vector<NISEvent> m_events;
    std::unique_ptr<NISTransitionIn> m_transitionIn;
    std::unique_ptr<NISTransitionOut> m_transitionOut;
};
