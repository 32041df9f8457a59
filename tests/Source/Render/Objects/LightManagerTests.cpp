// The light manager: handles issued from 2 on and refused once their light is gone, the slots
// filled by flag from the ranked active lights (kind first, then unattenuated before attenuated
// point lights, then brightness), lights out of reach or owned by the receiver left out; the
// lights of mesh files (LITE chunks) with their attenuation modes, found and removed by owner key;
// the light pool.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "Source/FileIO/IFF.h"
#include "Source/FileIO/RamStream.h"
#include "Source/Render/Objects/LightManager.h"
#include "tests/Support/TestProgram.h"
#include "tools/pmxtool/PMXWriter.h"

namespace {

// Brackets a test with startup and shutdown of the one manager, so light counts and handles are
// checked against a manager that starts empty.
class Lights : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(LightManager::startup()); }
    void TearDown() override { ASSERT_TRUE(LightManager::shutdown()); }

    // Builds a light by hand and gives it to the manager, where it stays; nothing here deletes it.
    static uint32_t Add(int32_t type, const vector3& position, const vector4& diffuse, float range = 0.0f)
    {
        auto* light = new Light;
        light->type = type;
        light->position = position;
        light->diffuse = diffuse;
        // A range of 0 leaves the light unattenuated, which the ranking test needs for one of its
        // point lights. A range of 100 gives a squared term of 100 / 100² = 0.01.
        if (range > 0.0f)
            light->setAttenConst(range);
        LightManager::i()->addLight(light);
        // Read after addLight, because a newly constructed light still has handle 0.
        return light->handle;
    }
    // Returns the ids that getLights wrote, in slot order, and checks the rest of the buffer on
    // the way.
    static std::vector<uint32_t> Slots(uint32_t flags, uint32_t count, const vector3& at, float radius,
                                       const void* owner = nullptr)
    {
        // Filled with 99 beforehand, so a slot that getLights leaves untouched fails the check for
        // 0 below.
        std::vector<LightHandle> handles(count, LightHandle(99));
        const uint32_t written = LightManager::i()->getLights(flags, handles.data(), count, at, radius, owner);
        std::vector<uint32_t> ids;
        for (uint32_t k = 0; k < written; ++k)
            ids.push_back(handles[k].id());
        // With 8 slots and 5 written, slots 5 to 7 must read 0.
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
    // The first number is not pinned down, just its lower bound; the second must follow it
    // directly.
    EXPECT_GE(first, 2u);
    EXPECT_EQ(second, first + 1);
    const Light* beacon = LightHandle(first).getLightPtr();
    ASSERT_NE(beacon, nullptr);
    EXPECT_EQ(beacon->diffuse, vector4(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_FALSE(beacon->attenuated);
    LightHandle found;
    // "Lamp" matches "Lamp_1" because the stored name's four characters alone are compared. A
    // light whose name begins a longer one can therefore be found in its place.
    ASSERT_TRUE(manager->findNamedLight("Lamp_1", found)) << "compared over the light name's length";
    EXPECT_EQ(found.id(), second);
    EXPECT_TRUE(manager->removeLight(first));
    EXPECT_FALSE(manager->removeLight(first));
    EXPECT_EQ(LightHandle(first).getLightPtr(), nullptr);
    EXPECT_EQ(LightHandle(0).getLightPtr(), nullptr);
    // Removing index 0 moves the last light there, so an index does not survive a removal while a
    // handle does.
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
    // The dimmer light is added first, so the order of adding cannot produce the expected order by
    // chance.
    const uint32_t dim = Add(Light::Directional, vector3(0, 0, 1), vector4(0.2f, 0.2f, 0.2f, 1));
    const uint32_t bright = Add(Light::Directional, vector3(0, 1, 0), vector4(1, 1, 1, 1));
    // At distance 50 it is within 100 + 10 of a receiver of radius 10; the next light, at 500, is
    // not.
    const uint32_t near = Add(Light::Point, vector3(50, 0, 0), vector4(1, 1, 1, 1), 100.0f);
    const uint32_t far = Add(Light::Point, vector3(500, 0, 0), vector4(1, 1, 1, 1), 100.0f);
    // Having no attenuation, it is in reach at distance 900, and it ranks before the near light
    // although its colour is a tenth as bright.
    const uint32_t open = Add(Light::Point, vector3(900, 0, 0), vector4(0.1f, 0.1f, 0.1f, 1));
    // One query and the ids it must give, in slot order; count is the size of the buffer offered.
    struct Case {
        uint32_t flags, count;
        float radius;
        std::vector<uint32_t> expected;
    };
    // In this scene bit 1 picks the brighter directional light, bit 2 the dimmer, bit 4 the
    // ambient one and bit 8 the point lights after them. A count of 4 ends the list before the
    // near light even though that is in reach.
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
    // The receiver sits at the origin, so a point light's distance is simply its x.
    for (const Case& c : cases)
        EXPECT_EQ(Slots(c.flags, c.count, vector3::zero, c.radius), c.expected) << c.flags << " " << c.count;
    // A light owned by the receiver is left out for it.
    int receiver = 0;
    // The owner is compared as an address, so a local int will do. The open light has no such
    // owner and stays in the result.
    LightHandle(near).getLightPtrForModification()->owner = &receiver;
    EXPECT_EQ(Slots(8, 8, vector3::zero, 10, &receiver), std::vector<uint32_t>{open});
    // Too few active lights: the missing slots count but stay empty.
    LightManager::i()->resetLights();
    Add(Light::Ambient, vector3::zero, vector4(1, 1, 1, 1));
    std::vector<LightHandle> handles(3);
    // The returned count is 1 although slot 0 holds no light, so a caller has to check the ids
    // below the count too.
    EXPECT_EQ(LightManager::i()->getLights(7, handles.data(), 3, vector3::zero, 1, nullptr), 1u);
    EXPECT_EQ(handles[0].id(), 0u) << "the second active light does not exist";
}

}  // namespace

namespace {

// Parses a file of one LITE chunk of these lights (cut to `keep` bytes of payload when given).
int ReadLights(const std::vector<PMXWrite::MeshLight>& lights, size_t keep = SIZE_MAX)
{
    PMXWrite::ChunkWriter body;
    PMXWrite::WriteLITE(body, lights);
    std::vector<uint8_t> bytes = body.finish();
    if (keep != SIZE_MAX) {
        // The 8 header bytes are kept on top of the payload. The size field is rewritten to match,
        // so the chunk itself is well formed and just its content ends early.
        bytes.resize(8 + keep);
        const uint32_t size = static_cast<uint32_t>(keep);
        // The size is stored high byte first: for 79 bytes of payload it reads 0, 0, 0, 79.
        bytes[4] = uint8_t(size >> 24), bytes[5] = uint8_t(size >> 16), bytes[6] = uint8_t(size >> 8), bytes[7] = uint8_t(size);
    }
    RamStream stream;
    stream.Attach(bytes.data(), static_cast<uint32_t>(bytes.size()), false, SM_Read);
    stream.SetStreamName("lights.pmx");
    IFF iff;
    iff.attach(&stream);
    // The handler gets no place to put its result; the lights go to the running manager, and the
    // tests look for them there.
    iff.addHandler(PMXWrite::Id("LITE"), IFF_CHUNK, &LightManager::handleLITE, nullptr, nullptr, 0);
    return iff.parse();
}

// Null when no light matches. It shares findNamedLight's comparison, so the names in one test must
// not begin one another.
const Light* Named(const char* name)
{
    LightHandle handle;
    return LightManager::i()->findNamedLight(name, handle) ? handle.getLightPtr() : nullptr;
}

}  // namespace

TEST_F(Lights, MeshLightsTakeTheirKindAndAttenuationMode)
{
    // Attenuation mode 0: the range of 50 is given but has no effect on the attenuated flag.
    PMXWrite::MeshLight none{"none", 1, vector3(1, 2, 3), vector3(0.5f, 0.25f, 1), vector3(0.1f, 0.2f, 0.3f), 0, 50};
    PMXWrite::MeshLight hundred{"hundred", 1, vector3(0, 0, 0), vector3(1, 1, 1), vector3(0, 0, 0), 1, 20};
    // Mode 7 is neither 0 nor 1: its constant term is 0 and its squared term is 256 / range².
    PMXWrite::MeshLight other{"other", 1, vector3(0, 0, 0), vector3(1, 1, 1), vector3(0, 0, 0), 7, 16};
    // Kind 2 holds a direction: (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8).
    PMXWrite::MeshLight key{"key", 2, vector3(0, 3, 4), vector3(1, 0.9f, 0.8f), vector3(1, 1, 1), 0, 0};
    PMXWrite::MeshLight zero{"zero", 2, vector3(0, 0, 0), vector3(1, 1, 1), vector3(0, 0, 0), 0, 0};
    // For kind 0 the colour goes to ambient alone, and the specular of (1, 1, 1) is dropped.
    PMXWrite::MeshLight fill{"fill", 0, vector3(0, 0, 0), vector3(0.2f, 0.3f, 0.4f), vector3(1, 1, 1), 0, 0};
    ASSERT_EQ(ReadLights({none, hundred, other, key, zero, fill}), 0);
    ASSERT_EQ(LightManager::i()->lightCount(), 6u);

    const Light* a = Named("none");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->ownerKey, LightManager::OwnerMesh);
    EXPECT_FALSE(a->attenuated);
    EXPECT_EQ(a->position, vector3(1, 2, 3));
    EXPECT_EQ(a->diffuse, vector4(0.5f, 0.25f, 1, 1));
    EXPECT_EQ(a->specular, vector4(0.1f, 0.2f, 0.3f, 1));
    EXPECT_EQ(a->ambient, vector4(0, 0, 0, 1));
    const Light* b = Named("hundred");
    EXPECT_TRUE(b->attenuated);
    EXPECT_EQ(b->range, 20.0f);
    EXPECT_EQ(b->atten[0], 1.0f);
    EXPECT_EQ(b->atten[1], 0.0f);
    EXPECT_FLOAT_EQ(b->atten[2], 0.25f) << "100 / 20^2";
    const Light* c = Named("other");
    EXPECT_EQ(c->atten[0], 0.0f);
    EXPECT_FLOAT_EQ(c->atten[2], 1.0f) << "256 / 16^2";
    const Light* d = Named("key");
    EXPECT_FLOAT_EQ(d->position.y, 0.6f) << "directions are normalised";
    EXPECT_FLOAT_EQ(d->position.z, 0.8f);
    EXPECT_EQ(Named("zero")->position, vector3(0, 0, 1)) << "a zero direction points along +z";
    const Light* e = Named("fill");
    EXPECT_EQ(e->ambient, vector4(0.2f, 0.3f, 0.4f, 1));
    EXPECT_EQ(e->diffuse, vector4(0, 0, 0, 1));
    EXPECT_EQ(e->specular, vector4(0, 0, 0, 1));
}

TEST_F(Lights, MeshLightsAreFoundAndRemovedByTheirOwnerKey)
{
    LightManager* manager = LightManager::i();
    // One named light is made before the mesh lights and one after, so the owner key has to
    // decide, not the place in the list.
    const uint32_t named = manager->createPointLight("script");
    ASSERT_EQ(ReadLights({{"m1", 1, {}, {1, 1, 1}, {}, 0, 0}, {"m2", 1, {}, {1, 1, 1}, {}, 0, 0}}), 0);
    const uint32_t later = manager->createPointLight("late");
    uint32_t handles[4] = {0, 0, 0, 0};
    // The return value may exceed the capacity of 1; handles[1] shows that nothing is written past
    // it.
    EXPECT_EQ(manager->queryLITEs(handles, 1, LightManager::OwnerMesh), 2u) << "counts all, writes the first";
    EXPECT_EQ(handles[0], Named("m1")->handle);
    EXPECT_EQ(handles[1], 0u);
    EXPECT_EQ(manager->queryLITEs(handles, 4, LightManager::OwnerNamed), 2u);
    EXPECT_EQ(handles[0], named);
    EXPECT_EQ(handles[1], later);
    manager->removeLITEs();
    EXPECT_EQ(manager->lightCount(), 2u);
    // With capacity 0 a null buffer is accepted, which makes the call a plain count.
    EXPECT_EQ(manager->queryLITEs(nullptr, 0, LightManager::OwnerMesh), 0u);
    EXPECT_NE(LightHandle(named).getLightPtr(), nullptr);
    EXPECT_NE(LightHandle(later).getLightPtr(), nullptr);
}

TEST_F(Lights, ACutShortLightChunkEndsTheReadKeepingTheLightsBefore)
{
    const QvTest::FatalReportsExpected fatalReportsAreTheSubject;
    const PMXWrite::MeshLight light{"abc", 1, {}, {1, 1, 1}, {}, 0, 0};
    // Count, then one light of 4 + 3 + 4 + 36 + 8 bytes; the second is cut in its position.
    EXPECT_NE(ReadLights({light, light}, 4 + 55 + 20), 0);
    // The first light fills 4 + 55 bytes. The 20 left cover 11 bytes of the second up to its
    // position and 9 of that position's 12, so it is not added.
    EXPECT_EQ(LightManager::i()->lightCount(), 1u);
    // After the count, 6 bytes hold the name's length and 2 of its 10 characters. The light
    // counted below is still the one from the first read.
    EXPECT_NE(ReadLights({{std::string(10, 'n'), 1, {}, {}, {}, 0, 0}}, 4 + 6), 0) << "a name past the chunk";
    EXPECT_EQ(LightManager::i()->lightCount(), 1u);
}

TEST(LightPool, FreedSlotsComeBackLastInFirstOutInBlocksOf32)
{
    std::vector<Light*> lights;
    // Earlier tests may already have grown the pool, so growth is measured from here.
    const size_t before = Light::poolCapacity();
    for (int i = 0; i < 33; ++i)
        lights.push_back(new Light);
    EXPECT_GE(Light::poolCapacity(), before + 32);
    EXPECT_EQ(Light::poolCapacity() % 32, 0u);
    Light* third = lights[2];
    Light* fifth = lights[4];
    // Freed in the order third, fifth, so the two allocations below must return fifth, then third.
    delete third;
    delete fifth;
    Light* again = new Light;
    EXPECT_EQ(again, fifth) << "the most recently freed first";
    EXPECT_EQ(again->handle, 0u) << "constructed afresh";
    Light* next = new Light;
    EXPECT_EQ(next, third);
    // Both pointers go back to their old places, so the loop at the end deletes each light once.
    lights[2] = next;
    lights[4] = again;
    std::set<Light*> distinct(lights.begin(), lights.end());
    EXPECT_EQ(distinct.size(), lights.size());
    for (Light* light : lights)
        delete light;
}
