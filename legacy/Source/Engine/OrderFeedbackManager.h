// The legacy order feedback: for the squadrons of each recent order, a line in the 3D view from the
// squadron to its destination or target with a pulse running along it and a ring at its end, in
// colours chosen per command type ("data:UI\OrderFeedback.lua"), faded out after the time the
// player set; the feedback of selected or moused-over squadrons kept on as the tactical overlay
// asks, and the rally points of the player's carriers. Everything is drawn through the legacy
// renderer's table with the camera it is given. Display only, game thread only: nothing here feeds
// the simulation.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Engine/OrderFeedback.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"

class Camera;
class Command;
class Selection;
class Ship;
class Squadron;

class OrderFeedbackManager {
public:
    static constexpr uint32_t kCommandKinds = 22;
    static constexpr unsigned kMinFadeValue = 0;
    static constexpr unsigned kMaxFadeValue = 100;

    // The game start-up row: the instance made (its file read) and deleted; both true.
    static bool Initialize();
    static bool Finalize();
    static OrderFeedbackManager* i();
    // The tuning file the next instance reads (tests point it at their own).
    static const char* s_tuningPath;

    // After an order was sent for the ships: their squadrons are listed under this order only,
    // taken out of every older entry.
    void registerRecentlyOrderedShips(const Selection& ships);
    // The frame's feedback with the camera; `now` is the total task time in seconds. Each of the
    // local player's carriers marks its rally point there too, through its hold, in the same state.
    void render(const Camera* camera, float now);
    void displayCommand(const Camera* camera, const OrderFeedbackInfo& info, float alpha, float progress, float now);
    void drawFeedback(const Squadron* squadron, const vector3& from, const vector3& to, const matrix3& orientation,
                      const Camera* camera, float alpha, float progress, float now, const OrderFeedbackInfo& info,
                      bool ringAtStart);

    // 0 no feedback for recent orders, 1 to 99 seconds at full strength, 100 forever.
#include "Source/Engine/OrderFeedbackManager_common.inl"

    float pingScale() const { return m_pingScale; }
    float fullTime() const { return m_fullTime; }

    // The colour the planned mines are dotted with (the lay-mines line's head colour).
    static vector4 mineDotColour();

private:
    OrderFeedbackManager();
    ~OrderFeedbackManager() = default;
    void readTuning(const char* path);
    bool keptOn(const Squadron* squadron, uint32_t switches) const;

    std::vector<Entry> m_recent;
    unsigned m_fadeValue = 10;
    float m_pingScale = 20.0f;
    float m_fullTime = 3.0f;
    float m_fadeTime = 3.0f;
    float m_pingLifetime = 0.4f;
};
