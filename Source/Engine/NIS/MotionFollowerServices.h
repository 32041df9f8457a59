// What both editions' cinematic followers do alike with the objects and effects they hold: the
// point they make for a point type (or in place of an object that cannot be made), the static data
// they load ahead, an engine-trail system held at full thrust, the velocity handed to the trails,
// and the four effect slots.
#pragma once

#include <string>

#include "Source/Engine/EntType.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Render/FxGL/FXManager.h"

class Ent;
class MotionLeader;
class MotionNode;
class Player;
class Resource;

// The player whose cinematic this is: the first human seat in player order, on which every peer
// of a game agrees (the local player differs from peer to peer, and the ships followers make are
// simulation objects); in a single-player game the local player. Without any human seat (a game of
// computer players only), the local player.
Player* nisCinematicPlayer();
// A follower's step at t: its curves evaluated, then, when its object lives, where the object was
// (`from`) and where the local transform puts it (`pos`, `orient`); null without a live object.
Ent* nisFollowerStep(MotionNode& follower, const MotionLeader* leader, float t, const vector3& origin,
                     const matrix3& originOrient, vector3& from, vector3& pos, matrix3& orient);
// A camera's vertical field of view in degrees, from its aperture and focal length.
float nisVerticalFOV(float aperture, float focal);
// Where a follower's local transform puts its object: in the frame of its leader's point when it
// has one, else in the cinematic's origin frame.
void nisFollowerPlace(const MotionLeader* leader, const vector3& translation, const matrix3& orientation,
                      const vector3& origin, const matrix3& originOrient, vector3& pos, matrix3& orient);
// The object a follower of that type stands for: a ship of the cinematic's player, a point, an
// asteroid or salvage awake in the universe (worth 100 when `valuedResources`), a pebble, or what
// `other` makes of any other type (none when null); for anything else, or a creation that failed,
// a point named "badNISFollower" (a fatal report, and null, if even that fails).
Ent* nisCreateObject(EntType type, const std::string& name, bool valuedResources,
                     Ent* (*other)(EntType type, const std::string& name));
// A cinematic point of that name at the origin, outside the universe.
Ent* nisCreatePoint(const char* name);
// The lead ship of a one-ship squadron "NIS_Squad" of the type for the owner: a cinematic ship,
// roused, passive, its controller's steering off and its run let go; null when it cannot be made.
Ent* nisCreateShip(const std::string& type, Player* owner);
// An asteroid or salvage of the type, a cinematic object not yet in the universe; null when it
// cannot be made.
Resource* nisCreateResource(EntType kind, const std::string& type);
// A pebble of the type, a cinematic object awake in the universe; null when it cannot be made.
Ent* nisCreatePebble(const std::string& type);
// Loads the type's static data ahead for ships, points, asteroids, salvage, dust clouds, pebbles
// and clouds.
void nisPrecache(EntType type, const std::string& name);
// A ship's engine trails stop reading its thrust and burn at full strength.
void nisHoldTrailThrust(Ent* ent);
// After a step that moved a ship from `from` to `to` at t > 0: its velocity over the simulation
// period, kept in `velocity` and handed to its engine trails.
void nisShipVelocity(Ent* ent, float t, const vector3& from, const vector3& to, vector3& velocity);

// The follower's drawn place and frame refreshed from its object's last step.
void nisRefreshInterpolation(Ent* ent);

// A camera's follower taken as its eye or target: the follower becomes a point of that name. A
// null follower changes nothing.
template <class Follower>
void nisCameraPoint(Follower*& slot, Follower* follower, const char* name)
{
    if (!follower) return;
    slot = follower;
    follower->setType(EntType::Volume, name, 0);
}
// The frame a camera's eye looks with: toward the target's object when there is a target (down +z
// when they coincide), else the eye object's own; `drawn`: from the render-interpolated places.
// Nothing without an eye.
void nisEyeFrame(const MotionNode* eye, const MotionNode* target, bool drawn, matrix3& out);

// Four effect slots: adding first frees the slots of ended effects, then takes the first free
// one; with all four held the handle is not kept.
constexpr int kNISEffectSlots = 4;
void nisAddEffect(FXManager::Handle (&slots)[kNISEffectSlots], const FXManager::Handle& handle);
void nisStopEffects(const FXManager::Handle (&slots)[kNISEffectSlots]);
void nisDestroyEffects(const FXManager::Handle (&slots)[kNISEffectSlots]);
