// The legacy scene lights without a device: which lights reach a point, their order, how the
// chosen ones are set on the renderer's hardware lights (a recording table), the handles asked for
// by flags; the light effects' properties and the light they move; the lighting detail option.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Source/Engine/EntID.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Graphics/AutoLODOption.h"
#include "Source/Engine/NavLights.h"
#include "Source/Engine/Physics/PhysicsEngine.h"
#include "Source/Engine/Universe.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Render/FxGL/FXLight.h"
#include "Source/Render/FxGL/FXManager.h"
#include "Source/Render/Objects/LightManager.h"
#include "VRK3/Public/Emu/MSVC/Override/algorithm"
#include "tests/Support/GL/RglKit.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace {

using Calls = std::vector<std::vector<double>>;

// Fixture in which every test starts its own light manager and recording table and shuts the
// manager down afterwards, so no light carries over. Tests reach lights through handle ids and the
// singleton.
class SceneLights : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, so no test runs against a manager
        // that did not start.
        ASSERT_TRUE(LightManager::startup());
        RglKit::ResetAnswers();
        table = RglKit::MakeTable();
    }
    void TearDown() override { LightManager::shutdown(); }

    static LightManager& lights() { return *LightManager::i(); }
    // A light of the kind, added to the manager; its handle id.
    static uint32_t Add(int32_t type, const vector4& diffuse, bool attenuated = false, float range = 0.0f,
                        const vector3& position = vector3(0.0f, 0.0f, 0.0f))
    {
        // The tests never delete this light. After addLight they reach it through its handle,
        // which is read only once the light has been added.
        auto* light = new Light;
        light->type = type;
        light->diffuse = diffuse;
        light->position = position;
        // The range counts only for attenuated lights; for the others the argument is dropped. For
        // range r the third coefficient becomes 100 / (r * r), so range 10 gives 1.
        if (attenuated)
            light->setAttenConst(range);
        lights().addLight(light);
        return light->handle;
    }
    static vector4 Grey(float y) { return vector4(y, y, y, 1.0f); }
    // The scene's fixed lights: the ambient (its colour 0.2, 0.3, 0.4) and two directional key lights.
    static void FixedLights()
    {
        const uint32_t ambient = Add(Light::Ambient, Grey(0.0f));
        // Add fills only the diffuse colour, but an ambient light is set from its ambient field,
        // so that is written through the handle afterwards.
        LightHandle(ambient).getLightPtrForModification()->ambient = vector4(0.2f, 0.3f, 0.4f, 1.0f);
        // A directional light's position field holds its direction, sent later with w 0. Grey 0.9
        // against 0.4 makes this one the first key light in the sorted list.
        Add(Light::Directional, Grey(0.9f), false, 0.0f, vector3(0.0f, 1.0f, 0.0f));
        Add(Light::Directional, Grey(0.4f), false, 0.0f, vector3(1.0f, 0.0f, 0.0f));
    }
    // Copies the ids out, so a result stays valid after the next query refills the manager's
    // shared list.
    static std::vector<uint32_t> Ids(const std::vector<LightHandle>& handles)
    {
        std::vector<uint32_t> ids;
        for (const LightHandle& h : handles)
            ids.push_back(h.id());
        return ids;
    }
    std::vector<uint32_t> ActiveAt(const vector3& point) const { return Ids(lights().findActiveLights(point, 0.0f)); }

    rndTable table;
};

// ---- Reach and order --------------------------------------------------------------------------------

TEST_F(SceneLights, ALightReachesAPointByItsKindAttenuationAndRange)
{
    // Each case puts one light at the origin, so the length of the point vector is the distance
    // tested.
    struct Case {
        const char* name;
        int32_t type;
        bool attenuated;
        float range;
        vector3 point;
        bool reaches;
    };
    // The limit is inclusive: distance 100 is reached at range 100, 100.5 is not, and (60, 60, 0)
    // is about 84.9 away. Range 0 is an exception, reaching nothing even at distance 0. Ambient
    // lights skip the test altogether, and attenuated directional lights do not.
    const Case cases[] = {
        {"ambient, attenuated with range 0", Light::Ambient, true, 0.0f, vector3(5000.0f, 0.0f, 0.0f), true},
        {"unattenuated point far away", Light::Point, false, 0.0f, vector3(1e6f, 0.0f, 0.0f), true},
        {"unattenuated directional", Light::Directional, false, 0.0f, vector3(0.0f, 1e6f, 0.0f), true},
        {"attenuated range 0 at its own place", Light::Point, true, 0.0f, vector3(0.0f, 0.0f, 0.0f), false},
        {"attenuated inside its range", Light::Point, true, 100.0f, vector3(60.0f, 60.0f, 0.0f), true},
        {"attenuated exactly at its range", Light::Point, true, 100.0f, vector3(0.0f, 0.0f, 100.0f), true},
        {"attenuated just outside its range", Light::Point, true, 100.0f, vector3(0.0f, 0.0f, 100.5f), false},
        {"attenuated directional outside its range", Light::Directional, true, 10.0f, vector3(20.0f, 0.0f, 0.0f),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the reset, lights of earlier cases would still be in the manager and show up in
        // this case's list.
        lights().resetLights();
        const uint32_t id = Add(c.type, Grey(1.0f), c.attenuated, c.range);
        EXPECT_EQ(ActiveAt(c.point), c.reaches ? std::vector<uint32_t>{id} : std::vector<uint32_t>{});
    }
}

// The active list is made with room for 100 handles; a query of more lights grows it, and the
// next query reuses what it grew to.
TEST_F(SceneLights, TheActiveListIsReservedForAHundredHandlesAndReusedByEveryQuery)
{
    // The scene is still empty here, so this capacity comes from the reservation and not from
    // growth.
    EXPECT_EQ(lights().findActiveLights(vector3(0.0f, 0.0f, 0.0f), 0.0f).capacity(), 100u);
    for (int i = 0; i < 150; ++i)
        Add(Light::Point, Grey(0.5f));
    const std::vector<LightHandle>& grown = lights().findActiveLights(vector3(0.0f, 0.0f, 0.0f), 0.0f);
    ASSERT_EQ(grown.size(), 150u);
    // The address is kept because the query returns a reference to a list the manager reuses. The
    // later query holds one handle but must show the same address, which fails if the list is
    // rebuilt or gives its memory back.
    const LightHandle* storage = grown.data();
    lights().resetLights();
    Add(Light::Point, Grey(0.5f));
    const std::vector<LightHandle>& again = lights().findActiveLights(vector3(0.0f, 0.0f, 0.0f), 0.0f);
    EXPECT_EQ(again.size(), 1u);
    EXPECT_EQ(again.data(), storage);
}

// Kind is compared before brightness, so the black Other and ambient lights still lead, and a key
// light of 0.1 stands ahead of the green point light at 0.587. Brightness only settles the order
// within a kind.
TEST_F(SceneLights, TheActiveListGoesByKindThenUnattenuatedPointLightsByBrightness)
{
    // Added in a scrambled order; brightness weighs red 0.299, green 0.587 and blue 0.114.
    const uint32_t dimAttenuated = Add(Light::Point, Grey(1.0f), true, 1000.0f);
    const uint32_t red = Add(Light::Point, vector4(1.0f, 0.0f, 0.0f, 1.0f));
    const uint32_t key = Add(Light::Directional, Grey(0.1f));
    const uint32_t blue = Add(Light::Point, vector4(0.0f, 0.0f, 1.0f, 1.0f));
    const uint32_t ambient = Add(Light::Ambient, Grey(0.0f));
    const uint32_t other = Add(Light::Other, Grey(0.0f));
    const uint32_t brightAttenuated = Add(Light::Point, Grey(0.2f), true, 1000.0f);
    const uint32_t green = Add(Light::Point, vector4(0.0f, 1.0f, 0.0f, 1.0f));
    const uint32_t brightKey = Add(Light::Directional, Grey(0.8f));
    // The attenuated point lights come after every unattenuated one, whatever their colours, in
    // the order they were added (a short list is sorted by insertion, which keeps equal ones).
    EXPECT_EQ(ActiveAt(vector3(0.0f, 0.0f, 0.0f)),
              (std::vector<uint32_t>{other, ambient, brightKey, key, green, red, blue, dimAttenuated,
                                     brightAttenuated}));

    // Asks the comparator directly, in both directions where it matters. Equal lights must give
    // false both ways, since a sort needs a strict weak ordering and may misbehave if a and b each
    // claim to come first.
    struct Pair {
        const char* name;
        uint32_t a, b;
        bool before;
    };
    const Pair pairs[] = {{"priority 1000 over 100", other, ambient, true},
                          {"100 over 10", ambient, brightKey, true},
                          {"10 over 1", key, green, true},
                          {"1 not over 10", green, key, false},
                          {"an attenuated point light never first", brightAttenuated, blue, false},
                          {"an attenuated one goes after an unattenuated one", blue, dimAttenuated, true},
                          {"two attenuated ones are equal", dimAttenuated, brightAttenuated, false},
                          {"two attenuated ones are equal the other way", brightAttenuated, dimAttenuated, false},
                          {"brighter key first", brightKey, key, true},
                          {"the alpha does not weigh", red, blue, true}};
    // The comparator gets only handles and looks the lights up by id, so the lights must still be
    // in the manager when it runs.
    for (const Pair& p : pairs)
        EXPECT_EQ(lightOrderFunc(LightHandle(p.a), LightHandle(p.b)), p.before) << p.name;
}

TEST_F(SceneLights, EqualLightsKeepTheOrderOfTheEnginesSort)
{
    FixedLights();
    // Forty point lights of one brightness: more than the sort's insertion run, so partitioning
    // moves equal ones; the list must be the order the engine's sort gives, not any other sort's.
    // Three brightnesses in turn; the alpha does not weigh.
    std::vector<LightHandle> added;
    // Only red varies, giving brightnesses of about 0.440, 0.470 and 0.500 for n % 3 = 0, 1 and 2.
    // That makes groups of 14, 13 and 13 equal lights, with alternating alphas inside each group.
    for (int n = 0; n < 40; ++n)
        added.emplace_back(Add(Light::Point, vector4(Grey(0.3f + 0.1f * static_cast<float>(n % 3)).x, 0.5f, 0.5f,
                                                     n % 2 == 0 ? 1.0f : 0.25f)));
    std::vector<LightHandle> all;
    // Collects the handles in the manager's own index order. An unstable sort's result depends on
    // its input order, so the expected list must start from the same sequence. All 43 lights are
    // unattenuated, so none is missing from the active list.
    for (uint32_t n = 0; n < lights().numLights(); ++n) {
        LightHandle h;
        ASSERT_TRUE(lights().findIndexedLight(n, h));
        all.push_back(h);
    }
    std::vector<LightHandle> expected = all;
    VRK::StdLib::Sort::sort(expected.begin(), expected.end(), lightOrderFunc);
    const std::vector<uint32_t> active = ActiveAt(vector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(active, Ids(expected));
    // Equal ones do not keep the order they were added in, so the case shows the sort's own order.
    std::vector<LightHandle> stable = all;
    // Guards the check above: if a stable sort gave the same list, the comparison could not tell
    // the engine's sort from another one.
    std::stable_sort(stable.begin(), stable.end(), lightOrderFunc);
    EXPECT_NE(active, Ids(stable));
}

// ---- Set-up on the renderer ---------------------------------------------------------------------------

// The renderer calls of one set-up, by slot, for the light slots.
struct Upload {
    // Each row holds one call's arguments as doubles. The slot comes first, then for the property
    // calls the property number, then the values; the scene ambient has no slot and holds just its
    // colour.
    Calls setLight, position, property, attenuation, ambient;
};
// Reads the log without clearing it, so it can be called repeatedly. A test must clear
// RglKit::Calls() before the set-up it wants to look at.
Upload Recorded()
{
    return {RglKit::CallsOf("setLight"), RglKit::CallsOf("setLightPosition"), RglKit::CallsOf("setLightProperty"),
            RglKit::CallsOf("setLightPropertyf"), RglKit::CallsOf("setSceneAmbient")};
}

// Bit 1 picks the first key light, 2 the second, 4 the ambient and 8 the point lights. The ambient
// counts in the result but takes no hardware slot, so flags 7 return 3 while only slots 0 and 1
// are switched on.
TEST_F(SceneLights, TheFlagsChooseWhichLightsAreSetOnWhichHardwareLights)
{
    struct Case {
        const char* name;
        int pointLights;
        uint32_t flags, maxLights, maxPoints;
        uint32_t result;
        Calls setLight;
        Calls ambient;
    };
    // Every set-up begins by switching all slots off through slot -1, so this row leads each
    // expected list, even when nothing is chosen.
    const Calls reset = {{-1, 0}};
    const std::vector<double> dark = {0, 0, 0, 1};
    const std::vector<double> sceneAmbient = {0.2, 0.3, 0.4, 1};
    // The scene ambient is first set to black and then, if the ambient light is chosen, to its
    // colour. The values are float literals because the vectors are compared exactly, and 0.2f
    // widened to double differs from the double 0.2.
    auto ambientAfter = [&](bool set) {
        Calls calls = {dark};
        if (set)
            calls.push_back({0.2f, 0.3f, 0.4f, 1});
        return calls;
    };
    (void)sceneAmbient;
    // The key lights claim room first and the ambient keeps one place ahead of the point lights. A
    // limit of 2 leaves only the keys; a limit of 4 gives two keys, one point light and the
    // ambient. The result 8 is two keys, five point lights and the ambient, so the slots run from
    // 0 to 6.
    const Case cases[] = {
        {"flags 7, three lights", 0, 7, 3, 0, 3, {{-1, 0}, {0, 1}, {1, 1}}, ambientAfter(true)},
        {"flags 7, three of twenty", 20, 7, 3, 0, 3, {{-1, 0}, {0, 1}, {1, 1}}, ambientAfter(true)},
        {"flags 15, nine with six point lights, twenty point lights", 20, 15, 9, 6, 8,
         {{-1, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}}, ambientAfter(true)},
        {"flags 15, no point light around", 0, 15, 9, 6, 3, {{-1, 0}, {0, 1}, {1, 1}}, ambientAfter(true)},
        {"flags 15, two point lights", 2, 15, 9, 6, 5, {{-1, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}}, ambientAfter(true)},
        {"flags 0", 20, 0, 9, 6, 0, reset, ambientAfter(false)},
        {"at most 0 lights", 20, 15, 0, 6, 0, reset, ambientAfter(false)},
        {"point lights only, at most 0 of them", 20, 8, 9, 0, 0, reset, ambientAfter(false)},
        {"point lights only", 20, 8, 9, 6, 5, {{-1, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}, ambientAfter(false)},
        {"the second key light alone", 0, 2, 3, 0, 1, {{-1, 0}, {0, 1}}, ambientAfter(false)},
        {"ambient alone", 0, 4, 3, 0, 1, reset, ambientAfter(true)},
        {"at most two: the key lights", 20, 15, 2, 6, 2, {{-1, 0}, {0, 1}, {1, 1}}, ambientAfter(false)},
        {"at most four: one point light, then the ambient", 20, 15, 4, 6, 4, {{-1, 0}, {0, 1}, {1, 1}, {2, 1}},
         ambientAfter(true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lights().resetLights();
        FixedLights();
        for (int n = 0; n < c.pointLights; ++n)
            Add(Light::Point, Grey(0.01f * static_cast<float>(n + 1)));
        // Cleared after the lights are added and just before the set-up, so the log holds this
        // case's calls alone.
        RglKit::Calls().clear();
        EXPECT_EQ(lights().executeLights(table, c.flags, c.maxLights, c.maxPoints, vector3(0.0f, 0.0f, 0.0f)),
                  c.result);
        EXPECT_EQ(lights().lightCount(), c.result) << "the count the program managers read";
        const Upload u = Recorded();
        EXPECT_EQ(u.setLight, c.setLight);
        EXPECT_EQ(u.ambient, c.ambient);
    }
}

TEST_F(SceneLights, KeyLightsThenTheBrightestPointLightsAreSetWithTheirOwnValues)
{
    FixedLights();
    // Twenty point lights: the brightest five are unattenuated n = 15 ... 19 (brightness 0.15 ...
    // 0.19 apart from n = 3, attenuated and much brighter, which goes after them all).
    std::vector<uint32_t> ids;
    // Each light's x equals its n, so the recorded positions tell which light went to which slot.
    // The range of 500 only matters for n = 3, which is active at the origin but sorts last.
    for (int n = 0; n < 20; ++n) {
        const bool attenuated = n == 3;
        ids.push_back(Add(Light::Point, attenuated ? Grey(1.0f) : Grey(0.01f * static_cast<float>(n)), attenuated,
                          500.0f, vector3(static_cast<float>(n), 0.0f, 0.0f)));
    }
    RglKit::Calls().clear();
    // Eight is two key lights, five point lights and the ambient. The seven that take slots make
    // three colour calls and three coefficient calls each, hence the 21 rows of both kinds below.
    ASSERT_EQ(lights().executeLights(table, 15, 9, 6, vector3(0.0f, 0.0f, 0.0f)), 8u);
    const Upload u = Recorded();
    // Directional lights go with w 0, point lights with w 1, brightest first.
    const Calls positions = {{0, 0, 1, 0, 0}, {1, 1, 0, 0, 0}, {2, 19, 0, 0, 1}, {3, 18, 0, 0, 1},
                             {4, 17, 0, 0, 1}, {5, 16, 0, 0, 1}, {6, 15, 0, 0, 1}};
    EXPECT_EQ(u.position, positions);
    // Diffuse (2), ambient (1), specular (3) for each; unattenuated: 1, 0, 0.
    ASSERT_EQ(u.property.size(), 21u);
    EXPECT_EQ(u.property[0], (std::vector<double>{0, 2, 0.9f, 0.9f, 0.9f, 1}));
    EXPECT_EQ(u.property[1], (std::vector<double>{0, 1, 0, 0, 0, 1}));
    EXPECT_EQ(u.property[2], (std::vector<double>{0, 3, 0, 0, 0, 1}));
    // With three colour rows per slot, row 6 is the first one of slot 2: the diffuse colour of
    // light 19, 0.01 * 19 = 0.19.
    EXPECT_EQ(u.property[6], (std::vector<double>{2, 2, 0.19f, 0.19f, 0.19f, 1}));
    ASSERT_EQ(u.attenuation.size(), 21u);
    for (size_t n = 0; n < 7; ++n) {
        const double index = static_cast<double>(n);
        EXPECT_EQ(u.attenuation[3 * n], (std::vector<double>{index, 1, 1}));
        EXPECT_EQ(u.attenuation[3 * n + 1], (std::vector<double>{index, 2, 0}));
        EXPECT_EQ(u.attenuation[3 * n + 2], (std::vector<double>{index, 3, 0}));
    }
    // The array follows the order of setting: keys at 0 and 1, point lights from 2 to 6, the
    // ambient at 7. getLights orders its output differently, with the ambient right after the
    // keys.
    const LightHandle* set = lights().lastSetLights();
    EXPECT_EQ(set[2].id(), ids[19]);
    EXPECT_EQ(set[6].id(), ids[15]);
    EXPECT_EQ(set[7].id(), lights().findActiveLights(vector3(0.0f, 0.0f, 0.0f), 0.0f)[0].id()) << "the ambient last";

    // Flags 0 turn everything off again and forget them.
    RglKit::Calls().clear();
    EXPECT_EQ(lights().executeLights(table, 0, 9, 6, vector3(0.0f, 0.0f, 0.0f)), 0u);
    EXPECT_EQ(Recorded().setLight, (Calls{{-1, 0}}));
    EXPECT_EQ(Recorded().ambient, (Calls{{0, 0, 0, 1}}));
    EXPECT_EQ(lights().lightCount(), 0u);
    // Id 0 stands for no light. Turning everything off must clear the remembered handles as well
    // as the count, or readers would still see the last set-up.
    EXPECT_EQ(lights().lastSetLights()[0].id(), 0u);
}

// Calls execute on the light itself with a chosen slot, leaving selection aside. The whole log is
// compared, so both the order of the calls and the absence of others are checked.
TEST_F(SceneLights, AnAttenuatedLightIsSetWithItsCoefficients)
{
    auto* light = new Light;
    light->type = Light::Point;
    light->position = vector3(1.0f, 2.0f, 3.0f);
    light->diffuse = vector4(0.5f, 0.25f, 1.0f, 1.0f);
    light->ambient = vector4(0.1f, 0.1f, 0.1f, 1.0f);
    light->specular = vector4(0.3f, 0.3f, 0.3f, 1.0f);
    // Range 10 gives the coefficients 1, 0 and 100 / (10 * 10) = 1, which are the last three
    // expected calls.
    light->setAttenConst(10.0f);
    lights().addLight(light);
    RglKit::Calls().clear();
    light->execute(&table, 5);
    EXPECT_EQ(RglKit::Calls(),
              (std::vector<RglKit::Call>{{"setLight", {5, 1}},
                                         {"setLightPosition", {5, 1, 2, 3, 1}},
                                         {"setLightProperty", {5, 2, 0.5, 0.25, 1, 1}},
                                         {"setLightProperty", {5, 1, 0.1f, 0.1f, 0.1f, 1}},
                                         {"setLightProperty", {5, 3, 0.3f, 0.3f, 0.3f, 1}},
                                         {"setLightPropertyf", {5, 1, 1}},
                                         {"setLightPropertyf", {5, 2, 0}},
                                         {"setLightPropertyf", {5, 3, 1}}}));
    // An ambient light only sets the scene ambient; any other light never stands for it.
    auto* ambient = new Light;
    ambient->type = Light::Ambient;
    ambient->ambient = vector4(0.2f, 0.2f, 0.2f, 1.0f);
    lights().addLight(ambient);
    RglKit::Calls().clear();
    // The slot number 2 is ignored for an ambient light. The two calls after it, with slot -1 and
    // with a null table, must do nothing, so a single call is left in the log.
    ambient->execute(&table, 2);
    light->execute(&table, -1);
    light->execute(nullptr, 0);
    EXPECT_EQ(RglKit::Calls(), (std::vector<RglKit::Call>{{"setSceneAmbient", {0.2f, 0.2f, 0.2f, 1}}}));
}

// The ambient and the two keys are taken from the first three places of the sorted list, so a
// shorter list yields nothing. This holds for flags 15 with two point lights too, where the point
// light bit is set.
TEST_F(SceneLights, WithFewerThanThreeActiveLightsTheKeyAndAmbientFlagsTakeNothing)
{
    struct Case {
        const char* name;
        std::vector<int32_t> kinds;
    };
    const Case cases[] = {{"none", {}},
                          {"the ambient alone", {Light::Ambient}},
                          {"the ambient and one key light", {Light::Ambient, Light::Directional}},
                          {"two point lights", {Light::Point, Light::Point}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lights().resetLights();
        for (int32_t kind : c.kinds)
            Add(kind, Grey(0.5f));
        for (uint32_t flags : {1u, 2u, 4u, 7u, 15u}) {
            RglKit::Calls().clear();
            EXPECT_EQ(lights().executeLights(table, flags, 9, 6, vector3(0.0f, 0.0f, 0.0f)), 0u) << flags;
            EXPECT_EQ(Recorded().setLight, (Calls{{-1, 0}})) << flags;
            EXPECT_EQ(Recorded().ambient, (Calls{{0, 0, 0, 1}})) << flags;
            LightHandle out[8];
            // getLights must agree with executeLights on short lists, returning 0 and leaving no
            // handle in the first place.
            EXPECT_EQ(lights().getLights(flags, out, 8, vector3(0.0f, 0.0f, 0.0f)), 0u) << flags;
            EXPECT_EQ(out[0].id(), 0u);
        }
    }
}

TEST_F(SceneLights, GetLightsHandsOutTheChosenHandlesInOrder)
{
    FixedLights();
    std::vector<uint32_t> points;
    // Brightness falls from 0.9 to 0.45 as n rises, so the order of adding is also the order of
    // choice and points[0] is taken first.
    for (int n = 0; n < 10; ++n)
        points.push_back(Add(Light::Point, Grey(0.9f - 0.05f * static_cast<float>(n))));
    const std::vector<uint32_t> active = ActiveAt(vector3(0.0f, 0.0f, 0.0f));
    // The sort fixes these places: the ambient's kind outranks the keys, and the key of 0.9 comes
    // before the one of 0.4.
    const uint32_t ambient = active[0], key1 = active[1], key2 = active[2];
    struct Case {
        const char* name;
        uint32_t flags, count;
        std::vector<uint32_t> out;
    };
    const Case cases[] = {
        {"flags 0", 0, 4, {0, 0, 0, 0}},
        {"count 0", 15, 0, {}},
        {"keys and ambient", 7, 4, {key1, key2, ambient, 0}},
        {"everything, at most 8", 15, 10,
         {key1, key2, ambient, points[0], points[1], points[2], points[3], points[4], 0, 0}},
        {"point lights alone", 8, 3, {points[0], points[1], points[2]}},
        {"the ambient alone", 4, 2, {ambient, 0}},
        {"the count cuts", 15, 2, {key1, key2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled with 999 so that untouched places show up. The expected zeros demand that
        // getLights clears every place it does not fill, up to count.
        std::vector<LightHandle> out(c.count, LightHandle(999));
        // An empty vector's data() need not be null, so null is passed explicitly for count 0.
        const uint32_t n = lights().getLights(c.flags, out.empty() ? nullptr : out.data(), c.count,
                                              vector3(0.0f, 0.0f, 0.0f));
        EXPECT_EQ(Ids(out), c.out);
        uint32_t written = 0;
        // The expected return value is the number of non-zero ids: {key1, key2, ambient, 0} gives
        // 3.
        for (uint32_t id : c.out)
            written += id != 0 ? 1u : 0u;
        EXPECT_EQ(n, written);
    }
    LightHandle one(999);
    EXPECT_EQ(lights().getLights(15, nullptr, 4, vector3(0.0f, 0.0f, 0.0f)), 0u);
    EXPECT_EQ(lights().getLights(15, &one, 0, vector3(0.0f, 0.0f, 0.0f)), 0u);
    EXPECT_EQ(one.id(), 999u) << "count 0 writes nothing";
}

// ---- Light effects ---------------------------------------------------------------------------------

class LightEffects : public SceneLights {
protected:
    void SetUp() override
    {
        // The light manager must be up first, since light effects create their lights in it.
        SceneLights::SetUp();
        // Clears away any effects manager that already exists, so each test begins without types
        // or objects from elsewhere.
        FXManager::Shutdown();
        FXManager::Initialize();
        // Allows priorities 0 and 1 alike, so tests that are not about the lighting detail always
        // get their light.
        FXManager::Instance()->SetMaxLightPriority(1);
    }
    void TearDown() override
    {
        // Reverse of the set-up: an effect removes its light when it is destroyed, so the effects
        // go while the light manager still exists.
        FXManager::Shutdown();
        SceneLights::TearDown();
    }
    static FXManager& fx() { return *FXManager::Instance(); }
    // The type is registered with the manager and no test deletes it. The returned pointer lets a
    // test change its fields before creating objects from it.
    static FXLight::Type* Define(const char* name)
    {
        auto* type = new FXLight::Type(name);
        fx().TypeAdd(type);
        return type;
    }
    // Gives null if the object is not a light effect, so callers check the result or the handle
    // first. The const is cast away because the tests drive Update themselves.
    static FXLight::Obj* Obj(const FXManager::Handle& h)
    {
        return const_cast<FXLight::Obj*>(dynamic_cast<const FXLight::Obj*>(fx().ObjectGet(h)));
    }
};

TEST_F(LightEffects, TheTypeRegistersSixPropertiesInOrder)
{
    const FXLight::Type* type = Define("lamp");
    std::list<FXManager::Type::Property> listed;
    type->PropertyList(listed);
    std::vector<std::string> names, descriptions;
    for (const FXManager::Type::Property& p : listed) {
        names.push_back(p.name);
        descriptions.push_back(p.description);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Radius", "Colour", "Offset", "Loop", "Duration", "Priority"}));
    EXPECT_EQ(descriptions, (std::vector<std::string>{"", "", "", "", "", "0 is high priority, 1 is low priority"}));
    // The property system keeps values within their bounds: one outside is refused, the type keeps
    // its own.
    FXLight::Type* lamp = Define("bounded");
    // The rows build on one another: once 12.5 is taken it stays the expected duration of the
    // later rows, whose own values concern the priority. The first two rows expect the starting
    // values, 5 and 0.
    struct Case {
        const char* name;
        bool isFloat;
        double value;
        bool taken;
        float duration;
        int priority;
    };
    const Case cases[] = {{"duration above 500", true, 1000.0, false, 5.0f, 0},
                          {"duration below 0.1", true, 0.05, false, 5.0f, 0},
                          {"duration within", true, 12.5, true, 12.5f, 0},
                          {"priority 7", false, 7, false, 12.5f, 0},
                          {"priority -1", false, -1, false, 12.5f, 0},
                          {"priority 1", false, 1, true, 12.5f, 1}};
    VarMulti value;
    for (const Case& c : cases) {
        if (c.isFloat)
            value.SetFloat(static_cast<float>(c.value));
        else
            value.SetInt(static_cast<int32_t>(c.value));
        EXPECT_EQ(lamp->PropertySet(c.isFloat ? "Duration" : "Priority", value), c.taken) << c.name;
        EXPECT_FLOAT_EQ(lamp->duration, c.duration) << c.name;
        EXPECT_EQ(lamp->priority, c.priority) << c.name;
    }
    // A name that is not registered is refused by the return value, whatever the value passed with
    // it.
    value.SetFloat(25.0f);
    EXPECT_FALSE(lamp->PropertySet("Hz", value)) << "no flicker in this edition";
}

TEST_F(LightEffects, TheUpdateMovesColoursAndRangesItsLightAndEndsItWithTheEffect)
{
    FXLight::Type* type = Define("flash");
    // Curve times run from 0 to 1 over the duration, so one Update of 1 second lands at 0.5. The
    // radius there is 200, doubled to 400 by the scale, and the colour is midway at (0.5, 0.5,
    // 0.5, 0.75).
    type->duration = 2.0f;
    type->radius = {{0.0f, 100.0f}, {1.0f, 300.0f}};
    type->colour = {{0.0f, vector4(1.0f, 0.5f, 0.0f, 1.0f)}, {1.0f, vector4(0.0f, 0.5f, 1.0f, 0.5f)}};
    type->offset = {{0.0f, vector3(0.0f, 10.0f, 0.0f)}, {1.0f, vector3(0.0f, 10.0f, 0.0f)}};
    const FXManager::Handle h = fx().ObjectCreate("flash", nullptr, 2);
    // Turned a quarter about z and placed at (1000, 0, 0): the offset's y becomes -x.
    matrix4 m = matrix4::ident;
    // Elements 0 to 2 are where the x axis goes and 4 to 6 where y goes, with the translation from
    // 12 on. The offset (0, 10, 0) becomes (-10, 0, 0), so the light stands at x = 990; the scale
    // of 2 does not stretch the offset.
    m.m[0] = 0.0f;
    m.m[1] = 1.0f;
    m.m[4] = -1.0f;
    m.m[5] = 0.0f;
    m.m[12] = 1000.0f;
    fx().ObjectSetTransform(h, m);
    fx().ObjectSetScale(h, 2.0f);
    FXLight::Obj* obj = Obj(h);
    ASSERT_NE(obj, nullptr);
    ASSERT_NE(obj->light, LightManager::InvalidHandle);
    EXPECT_FALSE(obj->Update(1.0f));
    const Light* light = LightHandle(obj->light).getLightPtr();
    ASSERT_NE(light, nullptr);
    EXPECT_NEAR(light->position.x, 990.0f, 1e-3f);
    EXPECT_NEAR(light->position.y, 0.0f, 1e-3f);
    EXPECT_NEAR(light->diffuse.x, 0.5f, 1e-6f);
    EXPECT_NEAR(light->diffuse.z, 0.5f, 1e-6f);
    EXPECT_NEAR(light->diffuse.w, 0.75f, 1e-6f) << "the colour's own alpha, no flicker";
    EXPECT_TRUE(light->attenuated);
    EXPECT_NEAR(light->range, 400.0f, 1e-3f) << "the radius at half time, times the scale";
    EXPECT_NEAR(light->atten[2], 100.0f / (400.0f * 400.0f), 1e-9f);
    EXPECT_NEAR(obj->GetCollisionRadius(), 800.0f, 1e-3f) << "radius times the scale";
    // The light reaches points within that range only.
    EXPECT_EQ(lights().findActiveLights(vector3(990.0f, 399.0f, 0.0f), 0.0f).size(), 1u);
    // Measured from the light at (990, 0, 0), the two points lie 399 and 401 away, either side of
    // the range of 400.
    EXPECT_EQ(lights().findActiveLights(vector3(990.0f, 401.0f, 0.0f), 0.0f).size(), 0u);
    EXPECT_TRUE(obj->Update(1.0f)) << "an age reaching the duration ends it";
    // Destroying the effect must take its light out of the manager too, or the light would go on
    // shining with nothing to move it.
    fx().ObjectDestroy(h);
    EXPECT_EQ(lights().numLights(), 0u);
}

TEST_F(LightEffects, ALoopingLightWrapsAndAStoppedOneEnds)
{
    FXLight::Type* type = Define("glow");
    type->loop = true;
    type->duration = 1.0f;
    const FXManager::Handle h = fx().ObjectCreate("glow", nullptr, 2);
    FXLight::Obj* obj = Obj(h);
    ASSERT_NE(obj, nullptr);
    // One step may pass several whole loops: 2.5 seconds with a duration of 1 leaves an age of
    // 0.5, and the effect goes on.
    EXPECT_FALSE(obj->Update(2.5f));
    EXPECT_NEAR(obj->age, 0.5f, 1e-6f);
    fx().ObjectStop(h);
    // The age would only be 0.6 of a duration of 1, so it is the stop that ends the effect and not
    // its age.
    EXPECT_TRUE(obj->Update(0.1f)) << "a stopped looping light ends at once";
}

TEST_F(LightEffects, TheLightingDetailDecidesWhichLightEffectsMayExist)
{
    Define("high")->priority = 0;
    Define("low")->priority = 1;
    // Outside a game the effects' rights stay; navigation lights cast point lights at level 3 only.
    fx().SetMaxLightPriority(1);
    // Without a universe the option leaves the effects' limit alone, so it stays at 1 even at
    // levels 0 and 1, which would lower it during a game.
    for (int level : {0, 1, 2, 3}) {
        LightOption::SetLOD(level);
        EXPECT_EQ(NavLights::PointLightEnabled(), level == 3) << level;
        EXPECT_EQ(fx().GetMaxLightPriority(), 1) << level;
    }
    struct Case {
        int level;
        int maximum;
        bool high, low;
    };
    // An effect gets a light only if its priority does not exceed the maximum. Level 1 gives 0, so
    // only "high" is lit; levels 2 and 3 give 1 and light both. Level 0 gives -1, and so does 4,
    // which lies past the last level.
    const Case cases[] = {{0, -1, false, false}, {1, 0, true, false}, {2, 1, true, true}, {3, 1, true, true},
                          {4, -1, false, false}};
    // A game runs while its universe exists.
    EntID::Initialize();
    // Setting the global pointer is what makes the option treat a game as running, so it has to be
    // in place before SetLOD is called below.
    universe = SimKit::newUniverse();
    ASSERT_NE(universe, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        lights().resetLights();
        LightOption::SetLOD(c.level);
        EXPECT_EQ(fx().GetMaxLightPriority(), c.maximum);
        const FXManager::Handle high = fx().ObjectCreate("high", nullptr, 2);
        const FXManager::Handle low = fx().ObjectCreate("low", nullptr, 2);
        EXPECT_EQ(high.isValid(), c.maximum >= 0) << "level 0 refuses light effects";
        // The handle is tested before Obj is dereferenced, because a refused effect has no object.
        // An effect that exists without a light counts as unlit as well.
        EXPECT_EQ(high.isValid() && Obj(high)->light != LightManager::InvalidHandle, c.high);
        EXPECT_EQ(low.isValid() && Obj(low)->light != LightManager::InvalidHandle, c.low);
        // Removes this level's effects before the next level is set, so each row judges only
        // effects created under its own limit.
        fx().ObjectDestroyAll();
    }
    delete universe;
    // The pointer is cleared as well as deleted, since code that asks whether a game is running
    // looks at it, SetLOD below included.
    universe = nullptr;
    staticClose();
    PhysicsEngine::shutdown();
    EntID::Shutdown();
    // The level is set through static calls and outlives the fixture, so it is left at 3. With the
    // universe gone, this no longer touches the effects' limit.
    LightOption::SetLOD(3);
}

}  // namespace
