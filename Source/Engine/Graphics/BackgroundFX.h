// Effects that hang at infinity in fixed directions (a distant explosion on the sky): each frame
// the camera's extra update places them at three quarters of the far clip distance along their
// direction from the camera, so they never come closer as the camera moves. Created in far mode,
// so they stay visible in the sensors view. An effect's id is its slot index + 1 (0: none); slots
// are reused once their effect has ended. Game start-up module "BackgroundFX"; game thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Engine/CameraCommand.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Render/FxGL/FXManager.h"

class Camera;

class BackgroundFX {
public:
    struct Entry {
        FXManager::Handle handle;
        vector3 direction;
        matrix3 orientation = matrix3::ident;
        bool active = false;
    };

    // False when it exists already.
    static bool Startup();
    // Deletes it and its list (the effects are not stopped); true.
    static bool Shutdown();
    static BackgroundFX* Instance();
    // The camera hook through which the effects follow the camera.
    CameraCommandExtUpdate* GetUpdater();

    // The new id, or 0 when the effect manager gives no effect.
    unsigned AddFX(const char* name, const vector3& direction, const matrix3& orientation, float scale);
    void StopFX(unsigned id);
    void DestroyFX(unsigned id);
    // Places the live effects for the camera (clears the slots whose effects ended).
    virtual void Update(const Camera& camera);
    // The same from the camera's eye and far clip distance: each live effect at three quarters of
    // that distance from the eye along its direction.
    void Place(const vector3& eye, float farClip);
    virtual ~BackgroundFX() = default;

    const std::vector<Entry>& entries() const { return m_entries; }

private:
    class Updater : public CameraCommandExtUpdate {
    public:
        explicit Updater(BackgroundFX* owner) : m_owner(owner) {}
        void Update(const Camera& camera) override
        {
            if (m_owner != nullptr)
                m_owner->Update(camera);
        }

    private:
        BackgroundFX* m_owner;
    };

    // Stops or destroys the effect of a live id (0, an id beyond the list or of an inactive slot:
    // nothing) and frees its slot.
    void endFX(unsigned id, void (FXManager::*end)(const FXManager::Handle&));

    std::vector<Entry> m_entries;
    Updater m_updater{this};
};
