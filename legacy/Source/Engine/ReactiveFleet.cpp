#include "Source/Engine/ReactiveFleet.h"

#include "Source/Engine/Ent/Resource/ResourceStatic.h"
#include "Source/Engine/EntStatic.h"

namespace {

constexpr float kDegreesToRadians = 0.017453292f;

ReactiveFleet* s_instance = nullptr;

}  // namespace

bool ReactiveFleet::initialise()
{
    delete s_instance;
    s_instance = new ReactiveFleet();
    return true;
}

bool ReactiveFleet::shutdown()
{
    delete s_instance;
    s_instance = nullptr;
    return true;
}

ReactiveFleet* ReactiveFleet::instance() { return s_instance; }

void ReactiveFleet::addReactiveFleetSlot(const char* group, int32_t player, bool despawn, const vector3& position,
                                         float rx, float ry, float rz, const char* types)
{
    if (s_instance == nullptr)
        return;
    auto slot = std::make_unique<ReactiveFleetSlot>();
    slot->groupName = group != nullptr ? group : "";
    slot->despawn = despawn;
    slot->position = position;
    slot->orientation.MakeRotateXYZ(rx * kDegreesToRadians, ry * kDegreesToRadians, rz * kDegreesToRadians);
    slot->player = player;
    slot->types = types != nullptr ? types : "";
    s_instance->m_slots.push_back(std::move(slot));
}

void ReactiveFleet::addReactiveFleetResourceSlot(const char* asteroidType, const vector3& position, float rx, float ry,
                                                 float rz)
{
    if (s_instance == nullptr)
        return;
    auto slot = std::make_unique<ReactiveFleetResourceSlot>();
    slot->position = position;
    slot->orientation.MakeRotateXYZ(rx, ry, rz);
    slot->asteroidType =
        dynamic_cast<const ResourceStatic*>(staticGet(EntType::Asteroid, asteroidType != nullptr ? asteroidType : "", false));
    s_instance->m_resourceSlots.push_back(std::move(slot));
}
