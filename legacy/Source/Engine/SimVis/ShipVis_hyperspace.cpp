/*
 * Keeps one hyperspace window per ship id and drives its gate effect through FXManager. The
 * simulation's start hook reaches forShip, which finds or makes the window, and startHyperspaceFX
 * then creates the gate and plays the sound; the stop hook destroys the gate but keeps the window.
 * The map's entries also hold the owner's EntID, so a window left under a reused id is not taken
 * for the new ship's. ShipVis has no destructor of its own, so stopHyperspaceFX must run before a
 * window is dropped.
 */
#include "Source/Engine/SimVis/ShipVis.h"

#include <cstdio>
#include <map>
#include <memory>

#include "Source/Engine/Ent.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/SimHooks/Interface.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector3.h"
#include "Source/SoundManager/SoundManager.h"

namespace {

constexpr const char* kDefaultWindowGate = "hyperspace_gate";

// The map key is a bare id, which another ship may take over later; owner tells whether the entry
// still belongs to the ship asking.
struct KeptWindow {
    EntID owner;
    std::unique_ptr<ShipVis> window;
};

// By ship id: looked up, and walked only to drop the windows of ships that are gone.
std::map<uint32_t, KeptWindow>& KeptWindows()
{
    static std::map<uint32_t, KeptWindow> windows;
    return windows;
}

void DropGoneWindows()
{
    for (auto it = KeptWindows().begin(); it != KeptWindows().end();) {
        if (it->second.owner.getEntPtr() == nullptr) {
            it->second.window->stopHyperspaceFX();
            // erase returns the next entry, so the iterator is advanced only in the other branch.
            it = KeptWindows().erase(it);
        } else {
            ++it;
        }
    }
}

void WindowOnJumpStart(Ent* ship, float x, float y, float lead, const char* visual, const char* audio)
{
    if (ship == nullptr)
        return;
    // The simulation names no effect with an empty name: the default gate.
    const char* effect = visual != nullptr && visual[0] != '\0' ? visual : nullptr;
    // The hook's x, y and lead arrive as the gate's scale, height and length, in that order.
    ShipVis::forShip(ship).startHyperspaceFX(ship->getPosition(), ship->getCoordSys(), x, y, lead, effect, audio);
}

// Looks the window up with of, not forShip, so a stop for a ship that never jumped makes no entry.
void WindowOnJumpEnd(Ent* ship)
{
    if (ShipVis* window = ShipVis::of(ship))
        window->stopHyperspaceFX();
}

}  // namespace

ShipVis* ShipVis::of(const Ent* ship)
{
    if (ship == nullptr)
        return nullptr;
    const auto found = KeptWindows().find(ship->getID());
    // Finding the id is not enough: the entry must also resolve to this very object, or the caller
    // would get the window of an earlier ship.
    if (found == KeptWindows().end() || found->second.owner.getEntPtr() != ship)
        return nullptr;
    return found->second.window.get();
}

// The ship must not be null, as it is used unchecked. The reference holds until the window is
// dropped, by clear or by a later call here once the ship has gone.
ShipVis& ShipVis::forShip(const Ent* ship)
{
    DropGoneWindows();
    // A new id gets an entry with a null window, which the test below fills in. An entry whose
    // owner is another object has its gate stopped and its window replaced.
    KeptWindow& kept = KeptWindows()[ship->getID()];
    if (kept.window == nullptr || kept.owner.getEntPtr() != ship) {
        if (kept.window != nullptr)
            kept.window->stopHyperspaceFX();
        kept.owner = ship->getEntID();
        kept.window = std::make_unique<ShipVis>();
    }
    return *kept.window;
}

matrix4 ShipVis::frameOf(const matrix3& orientation, const vector3& position)
{
    matrix4 out = matrix4::ident;
    for (int row = 0; row < 3; ++row) {
        out.PutVector3InRow(row, orientation.GetRow(row));
        // The last column is written out in full, so the result is a plain rotation and
        // translation with 0, 0, 0, 1 there.
        out(row, 3) = 0.0f;
    }
    out.PutVector3InRow(3, position);
    out(3, 3) = 1.0f;
    return out;
}

size_t ShipVis::count() { return KeptWindows().size(); }

void ShipVis::clear()
{
    for (auto& entry : KeptWindows())
        entry.second.window->stopHyperspaceFX();
    KeptWindows().clear();
}

void ShipVis::installHooks()
{
    SimHooks::effects().hyperspaceStart = &WindowOnJumpStart;
    SimHooks::effects().hyperspaceStop = &WindowOnJumpEnd;
}

void ShipVis::uninstallHooks()
{
    // A default-made Effects holds the neutral hooks. Only the two hyperspace hooks are put back;
    // the others stay as they are set.
    const SimHooks::Effects neutral;
    SimHooks::effects().hyperspaceStart = neutral.hyperspaceStart;
    SimHooks::effects().hyperspaceStop = neutral.hyperspaceStop;
}

bool ShipVis::startHyperspaceFX(const vector3& position, const matrix3& orientation, float scale, float height,
                                float length, const char* effect, const char* sound)
{
    bool started = false;
    if (FXManager* fx = FXManager::Instance()) {
        m_gate = fx->ObjectCreate(effect != nullptr ? effect : kDefaultWindowGate, nullptr, 2);
        // Frame, size and offset are set only on a gate that was really made, and only then is the
        // result true.
        if (m_gate.isValid()) {
            fx->ObjectSetTransform(m_gate, frameOf(orientation, position));
            setHyperspaceFXSize(scale, height, length);
            fx->ObjectSetOffset(m_gate, vector3(0.0f, 0.0f, 1.0f));
            started = true;
        }
    }
    // The gate's sound plays whether or not the gate could be made.
    if (sound != nullptr && sound[0] != '\0') {
        if (SoundManager* sounds = SoundManager::i()) {
            char path[512];
            // "gate_open" becomes "data:sound/sfx/gate_open". snprintf cuts a longer path at 511
            // characters and still ends it with a null.
            std::snprintf(path, sizeof(path), "%s%s", "data:sound/sfx/", sound);
            PatchID patch;
            patch.Load(path);
            m_soundChannel = sounds->PlayPatch(patch, position, -1, -1, true);
        }
    }
    return started;
}

// out is to be used only when this returns true; without a manager it is left untouched.
bool ShipVis::getHyperspaceFXTransform(matrix4& out) const
{
    const FXManager* fx = FXManager::Instance();
    return fx != nullptr && fx->ObjectGetTransform(m_gate, out);
}

void ShipVis::setHyperspaceFXTransform(const matrix4& transform)
{
    if (FXManager* fx = FXManager::Instance())
        fx->ObjectSetTransform(m_gate, transform);
}

void ShipVis::setHyperspaceFXSize(float scale, float height, float length)
{
    if (FXManager* fx = FXManager::Instance()) {
        fx->ObjectSetScale(m_gate, scale);
        fx->ObjectSetHeight(m_gate, height);
        fx->ObjectSetLength(m_gate, length);
    }
}

bool ShipVis::getHyperspaceFXOffset(vector3& out) const
{
    const FXManager* fx = FXManager::Instance();
    return fx != nullptr && fx->ObjectGetOffset(m_gate, out);
}

bool ShipVis::isHyperspaceEffectAlive() const
{
    const FXManager* fx = FXManager::Instance();
    // A valid handle alone does not prove a live gate, because an effect can end while its handle
    // is still kept here.
    return fx != nullptr && m_gate.isValid() && !fx->ObjectIsDead(m_gate);
}

// The handle is reset even without a manager, so a second call finds nothing to destroy, and the
// code that drops windows can call this without asking whether a gate is running.
void ShipVis::stopHyperspaceFX()
{
    if (FXManager* fx = FXManager::Instance(); fx != nullptr && m_gate.isValid())
        fx->ObjectDestroy(m_gate);
    m_gate = FXManager::InvalidHandle;
}
