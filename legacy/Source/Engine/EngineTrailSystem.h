// A legacy ship's engine trails as far as the mesh object reaches them: made for their ship, which
// owns and deletes them. The trails per nozzle, their state, update and drawing come with the
// legacy engine trails. Game thread only.
#pragma once

class EntWithMesh;

// stand-in: qv_gamerender_prevel
class EngineTrailSystem {
public:
    explicit EngineTrailSystem(EntWithMesh* owner);
    ~EngineTrailSystem();
    EngineTrailSystem(const EngineTrailSystem&) = delete;
    EngineTrailSystem& operator=(const EngineTrailSystem&) = delete;

    EntWithMesh* getOwner() const { return m_owner; }
    // Once a drawn frame, to the render clock's time (first) over the frame's length; nothing yet.
    void update(float, float) {}

private:
    EntWithMesh* m_owner;
};
