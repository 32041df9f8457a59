// The legacy effect pieces without a device: the shader binding's blend table and the state it sets
// through the recording renderer table, the texture loaders' wrap, filter and missing textures,
// the "badfx" fall-back for missing and broken type files and the invalid handle without it,
// combos starting their children, the squared segment distance and the culling counters.
#include <gtest/gtest.h>

#include "Source/Engine/SimVis/LodFX.h"
#include "Source/FileIO/FilePath.h"
#include "Source/Render/FxGL/FXCombo.h"
#include "Source/Render/FxGL/FXLoad.h"
#include "Source/Render/FxGL/FXRandom.h"
#include "Source/Render/FxGL/FXShader.h"
#include "Source/Render/FxGL/FXUtil.h"
#include "tests/Support/GL/RglKit.h"
#include "tests/legacy/Source/Render/FxGL/EffectKit.h"
#include "VRK3/Private/Emu/MSVC/VRK.MSVCRand.h"

namespace {

using FxKit::EffectFolder;
using FxKit::Prop;

// Blend numbers 1 to 4 have pairs of their own; 0, 5 and -1 lie outside that range and share 769
// and 768, so an unknown number gets a usable default instead of an error. The factors are
// compared as raw numbers, which pins the values as well as the names.
TEST(LegacyEffectBinding, BlendTypesGiveTheirFactors)
{
    struct Case {
        int blend;
        uint32_t source, destination;
    };
    const Case cases[] = {
        {1, 772, 773}, {2, 769, 769}, {3, 770, 768}, {4, 772, 769}, {0, 769, 768}, {5, 769, 768}, {-1, 769, 768},
    };
    for (const Case& c : cases) {
        const FXBlendFactors factors = FXBlendFor(c.blend);
        EXPECT_EQ(static_cast<uint32_t>(factors.source), c.source) << c.blend;
        EXPECT_EQ(static_cast<uint32_t>(factors.destination), c.destination) << c.blend;
    }
}

TEST(LegacyEffectBinding, EachApplicationSetsTheWholeStateThroughTheTable)
{
    RglKit::ResetAnswers();
    rndTable table = RglKit::MakeTable();
    // The table lives on this test's stack while m_gl is shared by the whole program, so the
    // pointer has to be cleared again before the test returns.
    FXGL::m_gl = &table;
    FXShader shader;
    shader.setBlend(srcalphaBlend, oneBlend);
    shader.setWrapMode(repeatWrap);
    shader.setFilterMode(linearFilter);
    FXShader::resetStats();
    // The cast gives the null pointer the type of a texture, which selects the untextured form of
    // apply. Applying twice with nothing changed in between shows that no state is skipped as
    // already set: the lists below hold the same calls twice over.
    shader.apply(static_cast<Texture*>(nullptr));
    shader.apply(static_cast<Texture*>(nullptr));
    EXPECT_EQ(FXShader::getNumApplies(), 2u);
    using Calls = std::vector<std::vector<double>>;
    EXPECT_EQ(RglKit::CallsOf("setCap"), (Calls{{8, 0}, {6, 1}, {8, 0}, {6, 1}})) << "untextured: unit 0 off";
    EXPECT_EQ(RglKit::CallsOf("setSrcBlend"), (Calls{{772}, {772}}));
    EXPECT_EQ(RglKit::CallsOf("setDestBlend"), (Calls{{769}, {769}}));
    EXPECT_EQ(RglKit::CallsOf("setTextureUnitMode"), (Calls{{0x501}, {0x501}}));
    EXPECT_EQ(RglKit::CallsOf("setTextureWrap"), (Calls{{0x700, 0x700, 0x700}, {0x700, 0x700, 0x700}}));
    EXPECT_EQ(RglKit::CallsOf("setTextureFilter"), (Calls{{0x601, 0x601}, {0x601, 0x601}}));
    EXPECT_EQ(RglKit::CallsOf("setTextureAnisotropy"), (Calls{{0}, {0}}));
    // The checks above are EXPECTs, which don't return on failure, so this line is reached even
    // when one of them fails and no later test finds a pointer to a dead table.
    FXGL::m_gl = nullptr;
}

TEST(LegacyEffectBinding, AMissingTextureGivesAnUntexturedBindingAndFalse)
{
    EffectFolder folder;
    struct Case {
        int blend;
        bool wrap;
        uint32_t wrapMode;
    };
    // A true wrap flag gives mode 0x700 and a false one 0x702. Blend 0 is among the cases to show
    // that the default pair reaches the binding too.
    const Case cases[] = {{1, true, 0x700}, {2, false, 0x702}, {3, false, 0x702}, {0, true, 0x700}};
    for (const Case& c : cases) {
        // The address 1 is only a marker and is not dereferenced. Starting from null could not
        // tell a loader that writes null from one that leaves the argument alone.
        Texture* texture = reinterpret_cast<Texture*>(1);
        FXShader* shader = nullptr;
        EXPECT_FALSE(FXLoadTexture("art/fx/nowhere.tga", c.blend, c.wrap, texture, shader));
        ASSERT_NE(shader, nullptr) << "a binding is made all the same";
        EXPECT_EQ(texture, nullptr);
        EXPECT_EQ(shader->texture(), nullptr);
        EXPECT_EQ(static_cast<uint32_t>(shader->wrapMode()), c.wrapMode);
        EXPECT_EQ(static_cast<uint32_t>(shader->filterMode()), 0x601u);
        EXPECT_EQ(shader->sourceFactor(), FXBlendFor(c.blend).source);
        EXPECT_EQ(shader->destinationFactor(), FXBlendFor(c.blend).destination);
        // The loader hands the binding to its caller even when it returns false, so the caller has
        // to delete it.
        delete shader;
    }
    Mesh* mesh = reinterpret_cast<Mesh*>(1);
    EXPECT_FALSE(FXLoadGeometry("data:art/fx/nowhere.pmx", mesh));
    EXPECT_EQ(mesh, nullptr);
}

class LegacyEffectTypes : public ::testing::Test, public FxKit::ManagerFixture {};

// Two failures lead to the same fall-back: "Missing" has no file at all, and "broken" has one that
// stops in the middle of its table.
TEST_F(LegacyEffectTypes, AMissingOrBrokenTypeShowsBadfxUnderItsOwnName)
{
    EffectFolder folder;
    folder.Effect("badfx", "STYLE_COMBO", "");
    folder.Write("broken", "fx = { style = ");
    for (const char* name : {"Missing", "broken"}) {
        const FXManager::Type* type = fx().TypeGet(name, true);
        ASSERT_NE(type, nullptr) << name;
        EXPECT_EQ(type->GetStyle(), FXManager::STYLE_Combo) << name;
        // The second lookup must give the same pointer, which shows that the fall-back type is
        // stored and not built again for every request.
        EXPECT_EQ(fx().TypeGet(name, true), type) << "kept under its own name";
        EXPECT_NE(fx().ObjectCreate(name, nullptr, 0), FXManager::InvalidHandle) << name;
    }
    EXPECT_EQ(fx().TypeGet("missing", true)->GetName(), "missing");
    // The empty name gives null although "badfx" is present, so the fall-back does not cover it.
    EXPECT_EQ(fx().TypeGet("", true), nullptr);
}

TEST(LegacyEffectData, TheShippedBadfxIsARingWithItsTexture)
{
    LegacyAliasFolder data("data", LEGACY_DATA_FOLDER);
    FXManager::Style style = FXManager::STYLE_None;
    FXPropertyPairs pairs;
    ASSERT_TRUE(FXLoad("badfx", style, pairs));
    EXPECT_EQ(style, FXManager::STYLE_Ring);
    std::string texture;
    for (const auto& pair : pairs)
        if (pair.first == "Texture")
            texture = pair.second.GetString();
    // The texture name stays empty if no property is called "Texture"; stopping here keeps that
    // case apart from a named file that doesn't exist.
    ASSERT_FALSE(texture.empty());
    EXPECT_TRUE(FilePath::FileExists(texture.c_str())) << texture;
}

// The folder holds no "badfx", so the fall-back itself can't be found. Both ways of creating an
// effect must then report the invalid handle and leave no half-made effect in the live count.
TEST_F(LegacyEffectTypes, WithoutBadfxCreationGivesTheInvalidHandle)
{
    EffectFolder folder;
    EXPECT_EQ(fx().TypeGet("missing", true), nullptr);
    EXPECT_EQ(fx().ObjectCreate("missing", nullptr, 0), FXManager::InvalidHandle);
    EXPECT_EQ(fx().ObjectCreateFarMode("missing", nullptr, 0), FXManager::InvalidHandle);
    EXPECT_EQ(fx().LiveCount(), 0u);
}

TEST_F(LegacyEffectTypes, CombosStartEveryNamedChild)
{
    EffectFolder folder;
    folder.Effect("badfx", "STYLE_COMBO", "");
    Define("spark", 0.0f, 1.0f);
    folder.Effect("pair", "STYLE_COMBO",
                  Prop("Fx1", "VARTYPE_STRING", "\"spark\"") + Prop("Fx2", "VARTYPE_STRING", "\"ghost\"") +
                      Prop("FX5", "VARTYPE_STRING", "\"spark\""));
    folder.Effect("empty", "STYLE_COMBO", "");
    struct Case {
        const char* combo;
        size_t children;
    };
    const Case cases[] = {{"pair", 3}, {"empty", 0}};
    for (const Case& c : cases) {
        const FXManager::Handle h = fx().ObjectCreate(c.combo, nullptr, 0);
        ASSERT_NE(h, FXManager::InvalidHandle) << c.combo;
        EXPECT_EQ(fx().ObjectChildren(h).size(), c.children) << c.combo;
        const auto* combo = dynamic_cast<const FXCombo::Obj*>(fx().ObjectGet(h));
        ASSERT_NE(combo, nullptr);
        // The combo's own count has to agree with the manager's list of children, which is kept
        // separately.
        EXPECT_EQ(static_cast<size_t>(combo->count), c.children) << c.combo;
    }
    // The missing name became a "badfx" effect under that name.
    const FXManager::Type* ghost = fx().TypeGet("ghost", false);
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->GetStyle(), FXManager::STYLE_Combo);
}

TEST(LegacyEffectUtilities, EffectsDrawFromAGeneratorOfTheirOwn)
{
    // The same algorithm and range as the run-time generator the scripts read, but its own state:
    // drawing effects leaves the scripts' sequence as it was.
    srand_wincompatible(7);
    const int scriptFirst = rand_wincompatible();
    // Reading scriptFirst moved the scripts' generator on by one, so it is seeded again. The next
    // number it gives equals scriptFirst only if the five effect draws in between left it alone.
    srand_wincompatible(7);
    FXRandomSeed(7);
    std::vector<float> effects;
    for (int i = 0; i < 5; ++i)
        effects.push_back(FXRandomUnit());
    EXPECT_EQ(rand_wincompatible(), scriptFirst) << "the scripts' generator did not move";
    // The check above drew a number, so the sequence has to start over before it is compared with
    // the stored effect values.
    srand_wincompatible(7);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(effects[static_cast<size_t>(i)], static_cast<float>(rand_wincompatible() / 32767.0)) << i;
    // Both ends are allowed: a draw of 0 gives 0.0 and one of 32767 gives exactly 1.0, so users of
    // the unit value can't count on it staying below one.
    for (float u : effects) {
        EXPECT_GE(u, 0.0f);
        EXPECT_LE(u, 1.0f);
    }
}

TEST(LegacyEffectUtilities, SquaredDistanceToASegment)
{
    struct Case {
        vector3 p, a, b;
        float expected;
    };
    // In the third case the nearest point is the end (1, 0, 0), the difference is (2, 4, 0), and 4
    // + 16 = 20. In the fourth both ends coincide, so a projection would divide by a squared
    // length of zero; the start is used instead and gives 4 + 4 = 8.
    const Case cases[] = {
        {vector3(0, 3, 0), vector3(-1, 0, 0), vector3(1, 0, 0), 9.0f},   // beside the middle
        {vector3(-4, 0, 0), vector3(-1, 0, 0), vector3(1, 0, 0), 9.0f},  // before the start
        {vector3(3, 4, 0), vector3(-1, 0, 0), vector3(1, 0, 0), 20.0f},  // past the end
        {vector3(1, 2, 2), vector3(1, 0, 0), vector3(1, 0, 0), 8.0f},    // no length: to the start
        {vector3(0.5f, 0, 2), vector3(0, 0, 0), vector3(1, 0, 0), 4.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(DistanceToLineSegmentSqr(c.p, c.a, c.b), c.expected) << c.p.x << " " << c.p.y;
}

TEST(LegacyEffectUtilities, CullingCountersByIndex)
{
    EXPECT_EQ(CullFX::GetStat(0), 0.0f) << "no service, no counts";
    ASSERT_TRUE(CullFX::Startup());
    CullFX* cull = CullFX::Instance();
    // The three counters get different values, so an index that reads the wrong one shows up.
    // Indices from 3 upwards give 0.
    cull->m_passed = 4.0f;
    cull->m_culled = 2.0f;
    cull->m_missing = 1.0f;
    EXPECT_EQ(CullFX::GetStat(0), 4.0f);
    EXPECT_EQ(CullFX::GetStat(1), 2.0f);
    EXPECT_EQ(CullFX::GetStat(2), 1.0f);
    EXPECT_EQ(CullFX::GetStat(3), 0.0f);
    EXPECT_EQ(CullFX::GetStat(1000), 0.0f);
    // The service is shared, and the first check of this test needs it to be absent, so it must
    // not outlive the test.
    CullFX::Shutdown();
}

}  // namespace
