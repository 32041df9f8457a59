// The broad-phase proxies an object of each kind has, and their making and deleting: both editions'
// objects enter the collision span (and ships and resources the avoidance span) by this one table.
#include "Source/Collision/BVH/Span.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/Universe.h"

// Nulling both pointers makes a second call harmless, and lets CreateCollisionProxies delete
// whatever they hold.
void Ent::DestroyCollisionProxies()
{
    delete collisionProxy;
    collisionProxy = nullptr;
    delete avoidanceProxy;
    avoidanceProxy = nullptr;
}

void Ent::CreateCollisionProxies()
{
    // The universe owns the spans that make proxies, so without it there is nothing to enter.
    if (universe == nullptr)
        return;
    // One row of the table: which spans a type enters, with its category bit, mask and group
    // there.
    struct Kind {
        bool avoidance;
        uint32_t avoidCategory, avoidMask;
        bool collision;
        uint32_t category, mask;
        int32_t group;
    };
    // Types not listed below keep this row, and with both flags false they get no proxy.
    Kind kind{false, 0, 0, false, 0, 0, 0};
    switch (m_entType) {
    // Mask 0x27 is 1 + 2 + 4 + 0x20: ships, missiles, asteroids or salvage, and nebulae, by the
    // categories in this table.
    case EntType::Ship: kind = {true, 1, 5, true, 1, 0x27, 0}; break;
    case EntType::Asteroid:
    case EntType::Salvage: kind = {true, 4, 1, true, 4, 1, 0}; break;
    case EntType::DustCloud: kind = {false, 0, 0, true, 0x10, 1, 1}; break;
    case EntType::Missile: kind = {false, 0, 0, true, 2, 0x49, 0}; break;
    case EntType::SubSystem: kind = {false, 0, 0, true, 8, 2, 0}; break;
    case EntType::Nebula: kind = {false, 0, 0, true, 0x20, 1, 1}; break;
    case EntType::DefenseField: kind = {false, 0, 0, true, 0x40, 2, 1}; break;
    default: break;
    }
    if (kind.avoidance) {
        // An earlier proxy is deleted first, so calling this twice does not leak one.
        delete avoidanceProxy;
        avoidanceProxy = universe->getAvoidanceSpan()->CreateProxy(box, this);
        avoidanceProxy->SetTypeBits(kind.avoidCategory);
        avoidanceProxy->SetCollideWith(kind.avoidMask);
        avoidanceProxy->SetGroup(0);
    }
    if (kind.collision) {
        delete collisionProxy;
        collisionProxy = universe->getCollisionSpan()->CreateProxy(box, this);
        collisionProxy->SetTypeBits(kind.category);
        collisionProxy->SetCollideWith(kind.mask);
        collisionProxy->SetGroup(kind.group);
    }
}
