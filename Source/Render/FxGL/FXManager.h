// The effects manager, least form: it hands out effect handles, keeps what it is told about each
// effect (transform, scale, length, visibility ...) and records creations, stops and removals, so
// that callers and tests see which effects would play where. It draws nothing; the effects issue
// replaces it (and gives the effects their own target).
//
// Handles carry a slot and a serial: the invalid handle is {0, 0}; a slot reused for a new effect
// gets a new serial, so a stale handle finds nothing. Every call on an invalid or dead handle does
// nothing. Types are known when defined (DefineType); creating an unknown type gives the invalid
// handle. Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector3.h"

// stand-in: qv_effects
class FXManager {
public:
    struct Handle {
        uint32_t object = 0;  // slot + 1; 0 is none
        uint32_t serial = 0;
        bool isValid() const { return object != 0; }
        friend bool operator==(const Handle& a, const Handle& b) { return a.object == b.object && a.serial == b.serial; }
        friend bool operator!=(const Handle& a, const Handle& b) { return !(a == b); }
    };
    static const Handle InvalidHandle;

    // Particle dynamics a creator may pass; not used here.
    struct Dynamics {};

    class Type {
    public:
        Type(const std::string& name, float maximumDuration) : m_name(name), m_maximumDuration(maximumDuration) {}
        const std::string& GetName() const { return m_name; }
        // The longest an effect of the type lasts, in seconds (0: until stopped).
        float GetMaximumDuration() const { return m_maximumDuration; }

    private:
        std::string m_name;
        float m_maximumDuration;
    };

    // What the manager keeps of one effect.
    struct Object {
        std::string type;
        uint32_t serial = 0;
        bool alive = false;
        bool farMode = false;
        bool visible = true;
        float age = 0.0f;
        float duration = 0.0f;
        float scale = 1.0f;
        float height = 1.0f;
        float length = 1.0f;
        float rate = 1.0f;
        float fadeT = 0.0f;
        matrix4 transform = matrix4::ident;
        vector3 offset;
        vector3 velocity;
        uint32_t transformsSet = 0;
    };

    // The process-wide manager (always there).
    static FXManager* Instance();

    // Loads the named type ahead of use: reported (the least form has nothing to load).
    static void TypePrecache(const char* name);
    // Makes a type known, with its longest duration (names without regard to case).
    void DefineType(const char* name, float maximumDuration);
    // The type of that name, or null.
    const Type* TypeGet(const char* name, bool load) const;

    Handle ObjectCreate(const char* name, const Dynamics* dynamics, int flags);
    Handle ObjectCreateFarMode(const char* name, const Dynamics* dynamics, int flags);
    void ObjectSetTransform(const Handle& handle, const matrix4& transform);
    void DeferObjectTransform(const Handle& handle, const matrix4& transform);
    void ObjectSetScale(const Handle& handle, float scale);
    void ObjectSetHeight(const Handle& handle, float height);
    void ObjectSetLength(const Handle& handle, float length);
    void ObjectSetOffset(const Handle& handle, const vector3& offset);
    void ObjectSetRate(const Handle& handle, float rate);
    void ObjectSetVisible(const Handle& handle, bool visible);
    void ObjectSetFadeT(const Handle& handle, float fadeT);
    void ObjectSetFarMode(const Handle& handle, bool farMode);
    void ObjectSetVelocity(const Handle& handle, const vector3& velocity);
    bool ObjectGetOffset(const Handle& handle, vector3& offset) const;
    // True for the invalid handle, a stale one or an effect that has ended.
    bool ObjectIsDead(const Handle& handle) const;
    // Ends the effect at once.
    void ObjectDestroy(const Handle& handle);
    // Lets the effect end on its own: with nothing drawn it ends at once.
    void ObjectStop(const Handle& handle);

    // Ages every live effect; those past their type's duration end.
    void advance(float seconds);
    // The live effect of a handle, or null.
    const Object* find(const Handle& handle) const;
    // The handle of the last effect made (the invalid handle after a reset).
    Handle lastCreated() const { return m_lastCreated; }
    size_t liveCount() const;
    // "create NAME", "create-far NAME", "refuse NAME", "stop NAME", "destroy NAME", in order.
    const std::vector<std::string>& log() const { return m_log; }
    void clearLog() { m_log.clear(); }
    // Forgets every effect, type and record.
    void reset();

private:
    Handle create(const char* name, bool farMode);
    Object* live(const Handle& handle);
    const Object* live(const Handle& handle) const;
    void end(Object& object, const char* how);

    std::vector<Type> m_types;
    std::vector<Object> m_objects;
    std::vector<uint32_t> m_free;
    std::vector<std::string> m_log;
    uint32_t m_nextSerial = 1;
    Handle m_lastCreated;
};
