// The light manager: handles issued from 2 on and refused once their light is gone, the slots
// filled by flag from the ranked active lights (kind first, then unattenuated before attenuated
// point lights, then brightness), lights out of reach or owned by the receiver left out.
#include <gtest/gtest.h>

#include <vector>

#include "Source/Render/Objects/LightManager.h"

namespace {

class Lights : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(LightManager::startup()); }
    void TearDown() override { ASSERT_TRUE(LightManager::shutdown()); }

    static uint32_t Add(int32_t type, const vector3& position, const vector4& diffuse, float range = 0.0f)
    {
        auto* light = new Light;
        light->type = type;
        light->position = position;
        light->diffuse = diffuse;
        if (range > 0.0f)
            light->setAttenConst(range);
        LightManager::i()->addLight(light);
        return light->handle;
    }
    static std::vector<uint32_t> Slots(uint32_t flags, uint32_t count, const vector3& at, float radius,
                                       const void* owner = nullptr)
    {
        std::vector<LightHandle> handles(count, LightHandle(99));
        const uint32_t written = LightManager::i()->getLights(flags, handles.data(), count, at, radius, owner);
        std::vector<uint32_t> ids;
        for (uint32_t k = 0; k < written; ++k)
            ids.push_back(handles[k].id());
        for (uint32_t k = written; k < count; ++k)
            EXPECT_EQ(handles[k].id(), 0u) << "slot " << k << " cleared";
        return ids;
    }
};

TEST_F(Lights, HandlesStayValidUntilTheirLightIsRemoved)
{
    LightManager* manager = LightManager::i();
    EXPECT_FALSE(LightManager::startup()) << "exists";
    const uint32_t first = manager->createPointLight("Beacon");
    const uint32_t second = manager->createPointLight("Lamp");
    EXPECT_GE(first, 2u);
    EXPECT_EQ(second, first + 1);
    const Light* beacon = LightHandle(first).getLightPtr();
    ASSERT_NE(beacon, nullptr);
    EXPECT_EQ(beacon->diffuse, vector4(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_FALSE(beacon->attenuated);
    LightHandle found;
    ASSERT_TRUE(manager->findNamedLight("Lamp_1", found)) << "compared over the light name's length";
    EXPECT_EQ(found.id(), second);
    EXPECT_TRUE(manager->removeLight(first));
    EXPECT_FALSE(manager->removeLight(first));
    EXPECT_EQ(LightHandle(first).getLightPtr(), nullptr);
    EXPECT_EQ(LightHandle(0).getLightPtr(), nullptr);
    ASSERT_TRUE(manager->findIndexedLight(0, found)) << "the last light fills the place";
    EXPECT_EQ(found.id(), second);
    EXPECT_FALSE(manager->findIndexedLight(1, found));
    Light* lamp = LightHandle(second).getLightPtrForModification();
    lamp->setAttenConst(20.0f);
    EXPECT_FLOAT_EQ(lamp->atten[2], 0.25f) << "100 / 20²";
}

TEST_F(Lights, SlotsFollowTheRankingAndTheFlags)
{
    // One ambient light, two directional lights (the second brighter), two attenuated point
    // lights of range 100 at distances 50 and 500, an unattenuated point light.
    const uint32_t ambient = Add(Light::Ambient, vector3::zero, vector4(0.1f, 0.1f, 0.1f, 1));
    const uint32_t dim = Add(Light::Directional, vector3(0, 0, 1), vector4(0.2f, 0.2f, 0.2f, 1));
    const uint32_t bright = Add(Light::Directional, vector3(0, 1, 0), vector4(1, 1, 1, 1));
    const uint32_t near = Add(Light::Point, vector3(50, 0, 0), vector4(1, 1, 1, 1), 100.0f);
    const uint32_t far = Add(Light::Point, vector3(500, 0, 0), vector4(1, 1, 1, 1), 100.0f);
    const uint32_t open = Add(Light::Point, vector3(900, 0, 0), vector4(0.1f, 0.1f, 0.1f, 1));
    struct Case {
        uint32_t flags, count;
        float radius;
        std::vector<uint32_t> expected;
    };
    const Case cases[] = {
        {4, 8, 10, {ambient}},
        {1, 8, 10, {bright}},
        {2, 8, 10, {dim}},
        {1 | 2 | 4, 8, 10, {bright, dim, ambient}},
        // From the fourth on: the unattenuated point light before the attenuated one.
        {15, 8, 10, {bright, dim, ambient, open, near}},
        {15, 4, 10, {bright, dim, ambient, open}},
        {8, 8, 10, {open, near}},
        // The far light is reached by a sphere of radius 400 (500 ≤ 100 + 400), not of 399.
        {15, 8, 400, {bright, dim, ambient, open, near, far}},
        {15, 8, 399, {bright, dim, ambient, open, near}},
        {0, 8, 10, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Slots(c.flags, c.count, vector3::zero, c.radius), c.expected) << c.flags << " " << c.count;
    // A light owned by the receiver is left out for it.
    int receiver = 0;
    LightHandle(near).getLightPtrForModification()->owner = &receiver;
    EXPECT_EQ(Slots(8, 8, vector3::zero, 10, &receiver), std::vector<uint32_t>{open});
    // Too few active lights: the missing slots count but stay empty.
    LightManager::i()->resetLights();
    Add(Light::Ambient, vector3::zero, vector4(1, 1, 1, 1));
    std::vector<LightHandle> handles(3);
    EXPECT_EQ(LightManager::i()->getLights(7, handles.data(), 3, vector3::zero, 1, nullptr), 1u);
    EXPECT_EQ(handles[0].id(), 0u) << "the second active light does not exist";
}

}  // namespace
