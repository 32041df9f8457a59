// Order feedback shows, in the 3D view, where the player's squadrons were told to go: a line from
// each squadron to its target with a pulse running along it, a circle at the target, the legs of a
// waypoint path and the planned mine positions. Lines of a fresh order grow from the squadron
// during a short ping, stay for the time the player chose, then fade; the overlay's switches can
// keep them on for all, selected or moused-over squadrons. Colours, pulse and visibility are set
// per command kind in "data:UI\OrderFeedback.lua". Display only, game thread only: nothing here
// feeds the simulation (a squadron's last feedback frame is display state).
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"
#include "Source/Engine/OrderFeedback.h"
#include "Source/Render/GL/gfxHeap.h"

class Selection;
class Squadron;

// Starting it also installs what the squadrons tell the interface through (their order feedback
// built from a command, their overlay's screen rectangle, drawing and view counter); finishing
// takes the hooks away again.
class OrderFeedbackManager {
public:
    static constexpr uint32_t kCommandKinds = 25;
    static constexpr unsigned kMinFadeValue = 0;
    static constexpr unsigned kMaxFadeValue = 100;

    // The game start-up row: the instance made (its file read) and released; both true.
    static bool Initialize();
    static bool Finalize();
    // The instance; null outside a game.
    static OrderFeedbackManager* i();
    // The tuning file the next instance reads (tests point it at their own).
    static const char* s_tuningPath;

    // After an order was sent for the ships: their squadrons are listed under this order only,
    // taken out of any older entry. Nothing outside a game.
    static void registerRecentlyOrderedShips(const Selection& ships);
    // Registrations made, and the ships of the last one (also outside a game: what the order
    // functions told the feedback).
    static uint32_t s_registrations;
    static uint32_t s_lastRegistered;
    // Draws the frame's feedback; `now` is the total elapsed task time in seconds.
    void render(float now);
    void displayCommand(const OrderFeedbackInfo& info, float alpha, float ping, float now);
    void drawFeedback(const Squadron* squadron, const vector3& from, const vector3& to, const matrix3& orientation,
                      float alpha, float ping, float now, const OrderFeedbackInfo& info, bool fromIsWaypoint);

    // The player's persistence: 0 no lines for recent orders, 1 to 99 seconds at full strength,
    // 100 forever.
#include "Source/Engine/OrderFeedbackManager_common.inl"
    // Stores the switch the order-feedback key toggles; the previous value.
    static bool orderFeedbackSetPersistantRender(bool on);

    // The seconds a line stays at full strength for a fade value.
    static float holdTime(unsigned fadeValue);
    // A recent line's strength `age` seconds after its order: 1 while held, then falling to 0 over
    // `fadeTime` seconds (never below 0).
    static float fadeAlpha(float age, unsigned fadeValue, float fadeTime);
    // One vertex of a line strip: how far along the line (from its start) and its colour.
    struct StripVertex {
        float along;
        vector4 colour;
    };
    // The strip of a line of length `length`: tail colour at the start, head colour at the end, and
    // the pulse segment at its place at time `now`, blending in over a quarter of its length behind
    // and an eighth ahead. Colours' alphas are multiplied by `alpha`.
    static void pulseStrip(float length, float now, const OrderFeedbackValue& value, float alpha,
                           std::vector<StripVertex>& out);


    // What one frame drew, kept while `recordLines` is set (the tests' and the demo's view of it).
    struct DrawnLine {
        uint32_t squadron;
        vector3 from, to;
        float alpha, ping;
        bool circle;
        bool fromIsWaypoint;
        std::vector<StripVertex> strip;
    };
    bool recordLines = false;
    std::vector<DrawnLine> drawnLines;
    // Squadrons whose feedback was displayed this frame, in order.
    std::vector<uint32_t> displayedSquadrons;
    std::vector<vector3> drawnMineDots;

private:
    OrderFeedbackManager();
    ~OrderFeedbackManager();
    void readTuning(const char* path);
    void registerShips(const Selection& ships);
    // Whether the overlay's switches keep the squadron's feedback on.
    static bool keptOn(const Squadron* squadron);

    // The instance and the values by command kind (InGameUIModules.cpp, with the access to them).
    static OrderFeedbackManager* s_instance;
    static OrderFeedbackValue s_values[kCommandKinds];

    std::vector<Entry> m_recent;
    unsigned m_fadeValue = 10;
    float m_pingScale = 20.0f;
    float m_fullTime = 3.0f;
    float m_fadeTime = 3.0f;
    float m_pingLifetime = 0.4f;
    uint32_t m_frame = 0;
    std::vector<StripVertex> m_strip;
    dynHandle m_surface = kInvalidHandle;
};
