// Stand-ins for the element types and predicates that other subsystems sort and store in the
// compatible containers. They carry only what the containers rely on of the real types (which come
// with their own subsystems), plus counters that let a test see that every reference taken is
// dropped again.
#pragma once

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "src/Shared/Cross/Assist/StlExSmallVector.h"

namespace QvTest::Doubles {

// ---- Computer player: refinery and capture-target predicates -------------------------------------

struct EntID {
    unsigned id = 0;
    unsigned getID() const { return id; }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

class Ent {
public:
    explicit Ent(Vec3 position = {}) : mPosition(position) {}
    virtual ~Ent() = default;
    virtual Vec3 GetPosition() const { return mPosition; }

private:
    Vec3 mPosition;
};

class Ship : public Ent {
public:
    Ship(float maxSpeed, unsigned id) : mMaxSpeed(maxSpeed), mId{id} {}
    float getMaxSpeedWithFormation() const { return mMaxSpeed; }
    EntID getEntID() const { return mId; }

private:
    float mMaxSpeed;
    EntID mId;
};

class Squadron {
public:
    explicit Squadron(Ship* lead) : mLead(lead) {}
    Ship* GetLeadShip() const { return mLead; }

private:
    Ship* mLead;
};

class CpuController {
public:
    explicit CpuController(Squadron* squadron) : mSquadron(squadron) {}
    Squadron* GetSquadronPtr() const { return mSquadron; }

private:
    Squadron* mSquadron;
};

class RefinerySM : public CpuController {
public:
    using CpuController::CpuController;
};

// Faster lead ship first; equal speeds by the smaller ship id; a squadron without a lead ship last.
struct SortRefinerySMs {
    bool operator()(const RefinerySM* a, const RefinerySM* b) const
    {
        const Ship* shipA = a->GetSquadronPtr()->GetLeadShip();
        const Ship* shipB = b->GetSquadronPtr()->GetLeadShip();
        if (shipA == nullptr)
            return false;
        if (shipB == nullptr)
            return true;
        if (shipA->getMaxSpeedWithFormation() > shipB->getMaxSpeedWithFormation())
            return true;
        if (shipA->getMaxSpeedWithFormation() < shipB->getMaxSpeedWithFormation())
            return false;
        return shipA->getEntID().getID() < shipB->getEntID().getID();
    }
};

// Slower lead ship first, no tie-break; a squadron without a lead ship last.
struct SortRefineries {
    bool operator()(const Squadron* a, const Squadron* b) const
    {
        if (a->GetLeadShip() == nullptr)
            return false;
        if (b->GetLeadShip() == nullptr)
            return true;
        return a->GetLeadShip()->getMaxSpeedWithFormation() < b->GetLeadShip()->getMaxSpeedWithFormation();
    }
};

// Nearer to the carried reference point first.
struct SortCaptureTargets {
    float point[3];
    bool operator()(const Ent* a, const Ent* b) const { return Distance2(a) < Distance2(b); }
    float Distance2(const Ent* e) const
    {
        const Vec3 p = e->GetPosition();
        const float dx = p.x - point[0], dy = p.y - point[1], dz = p.z - point[2];
        return dx * dx + dy * dy + dz * dz;
    }
};

// ---- Render models: animation events and mode-change callbacks -----------------------------------

// Counts live payloads so a test sees that every temporary the sort makes is destroyed.
struct AnimEventData {
    struct Param {
        std::string name;
        float value = 0;
    };
    inline static int sLive = 0;

    AnimEventData() { ++sLive; }
    AnimEventData(const AnimEventData& o) : name(o.name), params(o.params), ints(o.ints) { ++sLive; }
    AnimEventData(AnimEventData&& o) noexcept
        : name(std::move(o.name)), params(std::move(o.params)), ints(std::move(o.ints))
    {
        ++sLive;
    }
    AnimEventData& operator=(const AnimEventData&) = default;
    AnimEventData& operator=(AnimEventData&&) noexcept = default;
    // Members go in reverse order: the integer vector, the parameter vector, then the name.
    ~AnimEventData() { --sLive; }

    std::string name;
    std::vector<Param> params;
    std::vector<int> ints;
};

struct AnimEventContainer {
    struct Event {
        float time = 0;  // the order
        AnimEventData data;
        bool operator<(const Event& o) const { return time < o.time; }
    };
};

struct AnimEventContext {
    struct ModeChange {
        int mode = 0;
    };
};

namespace Callback {

// A reference-counted callback object that releases itself when its count reaches zero.
template<class R, class A>
class Obj1wRetTarget {
public:
    virtual ~Obj1wRetTarget() = default;
    virtual R Call(A arg) = 0;
    virtual void Release() { delete this; }
    void AddRef() { ++mRefs; }
    void DropRef()
    {
        if (--mRefs == 0)
            Release();
    }
    int Refs() const { return mRefs; }

private:
    int mRefs = 0;
};

template<class R, class A>
class Obj1wRet {
public:
    using Target = Obj1wRetTarget<R, A>;
    Obj1wRet() = default;
    explicit Obj1wRet(Target* target) : mTarget(target)
    {
        if (mTarget)
            mTarget->AddRef();
    }
    Obj1wRet(const Obj1wRet& o) : Obj1wRet(o.mTarget) {}
    // Takes the new reference before dropping the old one, so self-assignment is harmless.
    Obj1wRet& operator=(const Obj1wRet& o)
    {
        Target* previous = mTarget;
        if (o.mTarget)
            o.mTarget->AddRef();
        mTarget = o.mTarget;
        if (previous)
            previous->DropRef();
        return *this;
    }
    ~Obj1wRet()
    {
        if (mTarget)
            mTarget->DropRef();
        mTarget = nullptr;
    }
    R operator()(A arg) const { return mTarget->Call(arg); }
    Target* Get() const { return mTarget; }

private:
    Target* mTarget = nullptr;
};

}  // namespace Callback

// ---- Game-world rendering: arcs with a small vector of segments -----------------------------------

struct ArcArray {
    struct ArcSegment {
        float from = 0, to = 0;
    };

    // A copy-only element (no move operations): the sort and the small vector copy it whole.
    struct Arc {
        // Set to n > 0 to make the n-th following copy construction throw.
        inline static int sThrowOnCopy = 0;
        inline static int sLive = 0;

        Arc() { ++sLive; }
        Arc(float key, int id) : key(key), id(id) { ++sLive; }
        Arc(const Arc& o) : key(o.key), id(o.id)
        {
            if (sThrowOnCopy > 0 && --sThrowOnCopy == 0)
                throw std::runtime_error("arc copy failed");
            if (this != &o)
                segments = o.segments;
            ++sLive;
        }
        Arc& operator=(const Arc& o)
        {
            key = o.key;
            id = o.id;
            if (this != &o)
                segments = o.segments;
            return *this;
        }
        ~Arc() { --sLive; }

        float key = 0;
        int id = 0;
        std::smallvector<ArcSegment, 4> segments;
    };
};

// ---- Sound: patch list order and patch handles ----------------------------------------------------

// A sound patch whose references the handles count.
struct Patch {
    int refs = 0;
};

class PatchID {
public:
    struct Info {
        std::string name;
        int priority = 0;
    };

    PatchID() = default;
    explicit PatchID(Patch* patch) { Set(patch); }
    PatchID(const PatchID& o) : PatchID() { *this = o; }
    PatchID& operator=(const PatchID& o)
    {
        Patch* previous = mPatch;
        Set(o.mPatch);
        if (previous)
            --previous->refs;
        return *this;
    }
    ~PatchID()
    {
        if (mPatch)
            --mPatch->refs;
        mPatch = nullptr;
    }
    Patch* Get() const { return mPatch; }

private:
    void Set(Patch* patch)
    {
        if (patch)
            ++patch->refs;
        mPatch = patch;
    }
    Patch* mPatch = nullptr;
};

struct PatchIDInfoLess {
    bool operator()(const PatchID::Info* a, const PatchID::Info* b) const
    {
        return std::strcmp(a->name.c_str(), b->name.c_str()) < 0;
    }
};

// ---- Campaigns: entries moved by assignment --------------------------------------------------------

struct CampaignEntry {
    char title[64] = {};
    char folder[260] = {};
    int order = 0;
    float progress = 0;
    std::string name;
    std::string description;

    CampaignEntry() = default;
    CampaignEntry(const CampaignEntry&) = default;
    CampaignEntry(CampaignEntry&&) = default;
    CampaignEntry& operator=(const CampaignEntry&) = default;
    // Copies the fixed-size texts and scalars, moves the strings (the source's are left empty).
    CampaignEntry& operator=(CampaignEntry&& o) noexcept
    {
        std::memcpy(title, o.title, sizeof title);
        std::memcpy(folder, o.folder, sizeof folder);
        order = o.order;
        progress = o.progress;
        name = std::move(o.name);
        description = std::move(o.description);
        o.name.clear();
        o.description.clear();
        return *this;
    }
};

}  // namespace QvTest::Doubles
