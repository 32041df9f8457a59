// The mesh batcher over compound blocks written by the tests and the drawing kit's recording
// renderer table: groups filed by shader and textures, the counters a frame's batch adds, the
// order passes and buckets are drawn in, the textures bound once per bucket, inactive passes, the
// override block, faded entries, a block without passes, batches started again on the same
// nodes, and the batching proxy.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Source/Camera/Camera.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Render/Objects/BasicMesh.h"
#include "Source/Render/Objects/BatchMeshRender.h"
#include "Source/Render/Objects/MeshBatcher.h"
#include "Source/Render/Objects/MeshInstance.h"
#include "Source/Render/Objects/ParentMesh.h"
#include "legacy/Source/Render/Objects/StateBlock/StateCommandBlock.h"
#include "legacy/Source/Render/Objects/StateBlock/StateVariableInstance.h"
#include "tests/legacy/Source/Render/Objects/BatchSceneKit.h"
#include "tests/legacy/Source/Render/Objects/StateBlock/StateBlockTestKit.h"

namespace {

using namespace StateBlockKit;

// Shaders that tell their passes apart by the line width they set; the first pass of "two" and
// "lit" binds a texture parameter; "filtered" binds one and sets its filtering. One compound block
// per file, as the manager finds them.
const char* const kPasses =
    "#define batchNearest 0x600\n"
    "simple a0 (Texture $t) { lineWidth 1 texture $t pointSize $size }\n"
    "simple a1 () { lineWidth 2 }\n"
    "simple light () { lineWidth 3 }\n"
    "simple f0 (Texture $t) { texture $t textureFilter batchNearest batchNearest }\n";
const char* const kCompounds[][2] = {
    {"two", "compound two () { addPass a0 addPass a1 }"},
    {"lit", "compound lit () { addPass a0 addPass light }"},
    {"other", "compound other () { addPass a1 }"},
    {"empty", "compound empty () { }"},
    {"filtered", "compound filtered () { addPass f0 }"},
};

std::string Text(const std::vector<double>& values)
{
    std::string out;
    for (double v : values)
        out += std::to_string(v) + ' ';
    return out;
}

class LegacyMeshBatcher : public StateBlockTest {
protected:
    void SetUp() override
    {
        StateBlockTest::SetUp();
        for (const auto& compound : kCompounds)
            Write(std::string(compound[0]) + ".st", std::string(kPasses) + compound[1] + "\n");
        Core::setTable(&gl);
        ASSERT_TRUE(MeshBatcher::Startup());
        ASSERT_FALSE(MeshBatcher::Startup()) << "one batcher at a time";
        batcher = MeshBatcher::Instance();
        ASSERT_NE(batcher, nullptr);
        EXPECT_FALSE(batcher->AttachGL(nullptr));
        ASSERT_TRUE(batcher->AttachGL(&gl));
        MeshBatcher::ClearStats();
        batcher->StartBatch();
    }
    void TearDown() override
    {
        for (MeshInstance* instance : instances)
            instance->release();
        for (ParentMesh* mesh : parents)
            mesh->release();
        meshes.clear();
        StateBlockManager::i()->clearOverrideBlock();
        MeshBatcher::Shutdown();
        EXPECT_EQ(MeshBatcher::Instance(), nullptr);
        Core::setTable(nullptr);
        StateBlockTest::TearDown();
    }

    CompoundStateBlock* Block(const char* name)
    {
        CompoundStateBlock* block = StateBlockManager::i()->findCompoundStateBlock(name);
        EXPECT_NE(block, nullptr) << name;
        return block;
    }

    // An instance whose materials are the named blocks, in order.
    MeshInstance* Instance(const std::vector<const char*>& shaders)
    {
        auto* parent = new ParentMesh;
        for (const char* name : shaders)
            parent->addShader(SBT_Base, name != nullptr ? new CompoundStateBlockInstance(Block(name)) : nullptr);
        parents.push_back(parent);
        MeshInstance* instance = MeshInstance::create();
        instance->attachMesh(parent);
        instances.push_back(instance);
        return instance;
    }

    // A mesh of one group per material given, each drawn from display list 100 + its index.
    BasicMesh* Mesh(const std::vector<uint32_t>& materials)
    {
        auto mesh = std::make_unique<BasicMesh>();
        mesh->setNumGroups(uint32_t(materials.size()));
        for (size_t i = 0; i < materials.size(); ++i) {
            mesh->setMaterial(uint32_t(i), materials[i]);
            mesh->groups[i].displayList = int32_t(100 + meshes.size() * 10 + i);
        }
        meshes.push_back(std::move(mesh));
        return meshes.back().get();
    }

    static void SetTexture(MeshInstance* instance, int material, Texture* texture)
    {
        StateVariableInstance* values = instance->getVariable(material);
        ASSERT_NE(values, nullptr);
        ASSERT_TRUE(values->setVariable(StateBlockManager::i()->getVariableKey("$t"), texture));
    }

    void Draw()
    {
        Calls().clear();
        batcher->Render(camera);
    }

    struct Stats {
        uint32_t shaders, passes, mats, trigroups, applies, avoided;
        bool operator==(const Stats& o) const
        {
            return shaders == o.shaders && passes == o.passes && mats == o.mats && trigroups == o.trigroups &&
                   applies == o.applies && avoided == o.avoided;
        }
    };
    Stats Counters() const
    {
        const uint32_t* s = batcher->GetStats();
        return {s[0], s[1], s[2], s[3], s[4], s[5]};
    }

    std::vector<double> Slot(const std::string& slot, size_t at = 0) const
    {
        const std::vector<std::vector<double>> calls = RglKit::CallsOf(slot);
        return at < calls.size() ? calls[at] : std::vector<double>{};
    }

    MeshBatcher* batcher = nullptr;
    Camera camera;
    std::vector<std::unique_ptr<BasicMesh>> meshes;
    std::vector<ParentMesh*> parents;
    std::vector<MeshInstance*> instances;
    const matrix4 identity = matrix4::ident;
};

TEST_F(LegacyMeshBatcher, GroupsAreFiledByShaderThenByTextures)
{
    Texture* stone = Blank("DATA:STONE", 7);
    Texture* sand = Blank("DATA:SAND", 8);
    struct Case {
        const char* name;
        bool secondSameTextures;
        uint32_t textureBuckets;
    };
    const Case cases[] = {{"same textures share a bucket", true, 1}, {"other textures get their own", false, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        batcher->StartBatch();
        MeshBatcher::ClearStats();
        MeshInstance* one = Instance({"two"});
        MeshInstance* two = Instance({"two"});
        SetTexture(one, 0, stone);
        SetTexture(two, 0, c.secondSameTextures ? stone : sand);
        EXPECT_EQ(batcher->SubmitMesh(Mesh({0}), one, identity, 1.0f, false), 1u);
        EXPECT_EQ(batcher->SubmitMesh(Mesh({0}), two, identity, 1.0f, false), 1u);
        ASSERT_EQ(batcher->shaderBuckets().size(), 1u);
        EXPECT_EQ(batcher->shaderBuckets()[0]->block, Block("two"));
        EXPECT_EQ(batcher->shaderBuckets()[0]->textures.size(), c.textureBuckets);
        Draw();
        // Two passes: a mat per texture bucket per pass, every group once per pass.
        EXPECT_EQ(Counters(), (Stats{1, 2, 2 * c.textureBuckets, 4, 4, 0}));
        // The first pass binds the textures once per bucket and never through its own run.
        EXPECT_EQ(RglKit::CallsOf("bindTexture").size(), c.textureBuckets);
    }
    stone->release();
    sand->release();
}

TEST_F(LegacyMeshBatcher, AGroupSubmittedTwiceIsAppliedOncePerPass)
{
    MeshInstance* instance = Instance({"two"});
    BasicMesh* mesh = Mesh({0});
    batcher->SubmitMesh(mesh, instance, identity, 1.0f, false);
    batcher->SubmitMesh(mesh, instance, identity, 1.0f, false);
    Draw();
    EXPECT_EQ(Counters(), (Stats{1, 2, 2, 4, 2, 2}));
    // Each pass draws the list twice under its own matrix and unapplies the group once.
    EXPECT_EQ(RglKit::CallsOf("callList").size(), 4u);
    EXPECT_EQ(RglKit::CallsOf("pushMatrix").size(), 4u);
    EXPECT_EQ(RglKit::CallsOf("popMatrix").size(), 4u);
}

TEST_F(LegacyMeshBatcher, PassesRunInOrderAroundTheirBucketsAndBucketsInTheOrderMade)
{
    // "other" first seen, then "two": drawn in that order whatever their addresses.
    MeshInstance* instance = Instance({"other", "two"});
    batcher->SubmitMesh(Mesh({1, 0}), instance, identity, 1.0f, false);
    ASSERT_EQ(batcher->shaderBuckets().size(), 2u);
    EXPECT_EQ(batcher->shaderBuckets()[0]->block, Block("two"));
    EXPECT_EQ(batcher->shaderBuckets()[1]->block, Block("other"));
    Draw();
    std::vector<double> widths;
    for (const std::vector<double>& call : RglKit::CallsOf("setLineWidth"))
        widths.push_back(call[0]);
    // two: a0, its inverse, a1, its inverse; other: a1, its inverse (inverses restore width 1).
    ASSERT_GE(widths.size(), 3u);
    EXPECT_EQ(widths[0], 1.0);
    std::vector<double> set;
    for (double w : widths)
        if (w != 1.0)
            set.push_back(w);
    EXPECT_EQ(set, (std::vector<double>{2.0, 2.0})) << Text(widths);
    EXPECT_EQ(Counters(), (Stats{2, 3, 3, 3, 3, 0}));
    // Each group's transform is multiplied inside its own push and pop.
    size_t pushes = 0, pops = 0;
    for (const Call& call : Calls()) {
        if (call.slot == "pushMatrix")
            ++pushes;
        if (call.slot == "callList") {
            EXPECT_EQ(pushes, pops + 1) << "drawn inside its matrix";
        }
        if (call.slot == "popMatrix")
            ++pops;
    }
    EXPECT_EQ(pushes, 3u);
}

TEST_F(LegacyMeshBatcher, PerObjectValuesRunForEachEntryButNotTheTextures)
{
    MeshInstance* one = Instance({"two"});
    MeshInstance* two = Instance({"two"});
    const float small = 2.0f, large = 5.0f;
    ASSERT_TRUE(one->getVariable(0)->setVariable("$size", &small));
    ASSERT_TRUE(two->getVariable(0)->setVariable("$size", &large));
    batcher->SubmitMesh(Mesh({0}), one, identity, 1.0f, false);
    batcher->SubmitMesh(Mesh({0}), two, identity, 1.0f, false);
    Draw();
    // Only the first pass has the point size: its own run, each entry's value in turn, then its
    // inverse; the second pass writes nothing of either entry.
    std::vector<double> sizes;
    for (const std::vector<double>& call : RglKit::CallsOf("setPointSize"))
        sizes.push_back(call[0]);
    ASSERT_EQ(sizes.size(), 4u) << Text(sizes);
    EXPECT_EQ(sizes[1], 2.0);
    EXPECT_EQ(sizes[2], 5.0);
}

TEST_F(LegacyMeshBatcher, APassFiltersEachBucketsOwnTextureAndNoOtherBoundBefore)
{
    // A texture an earlier draw left bound (the sky's stars, say) must keep its filtering: the
    // pass's filter goes to each bucket's texture once it is bound.
    Texture* stone = Blank("DATA:STONE", 7);
    Texture* sand = Blank("DATA:SAND", 8);
    MeshInstance* one = Instance({"filtered"});
    MeshInstance* two = Instance({"filtered"});
    SetTexture(one, 0, stone);
    SetTexture(two, 0, sand);
    batcher->SubmitMesh(Mesh({0}), one, identity, 1.0f, false);
    batcher->SubmitMesh(Mesh({0}), two, identity, 1.0f, false);
    gl.bindTexture(3);
    Draw();
    double bound = 3.0;
    std::vector<double> filtered;
    for (const Call& call : Calls()) {
        if (call.slot == "bindTexture" && !call.args.empty())
            bound = call.args[0];
        // The pass's own filter (the inverse puts back linear filtering).
        if (call.slot == "setTextureFilter" && !call.args.empty() && call.args[0] == double(nearestFilter))
            filtered.push_back(bound);
    }
    EXPECT_EQ(filtered, (std::vector<double>{7.0, 8.0})) << Text(filtered);
    stone->release();
    sand->release();
}

TEST_F(LegacyMeshBatcher, AnInactivePassSkipsTheEntryForThatPassOnly)
{
    MeshInstance* instance = Instance({"two"});
    ASSERT_TRUE(instance->activateBlock(0, "a1", false));
    ASSERT_TRUE(instance->isBlockActive(0, 0));
    ASSERT_FALSE(instance->isBlockActive(0, 1));
    MeshInstance* full = Instance({"two"});
    batcher->SubmitMesh(Mesh({0}), instance, identity, 1.0f, false);
    batcher->SubmitMesh(Mesh({0}), full, identity, 1.0f, false);
    Draw();
    // Pass 0 draws both, pass 1 only the full one.
    EXPECT_EQ(Counters(), (Stats{1, 2, 2, 3, 3, 0}));
}

TEST_F(LegacyMeshBatcher, UnderAnOverrideEveryGroupGoesToItsBucketWithoutTextures)
{
    Texture* stone = Blank("DATA:STONE", 7);
    MeshInstance* instance = Instance({"two", "other"});
    SetTexture(instance, 0, stone);
    StateBlockManager::i()->setOverrideBlock(Block("lit"));
    batcher->SubmitMesh(Mesh({0, 1}), instance, identity, 1.0f, false);
    StateBlockManager::i()->clearOverrideBlock();
    ASSERT_EQ(batcher->shaderBuckets().size(), 1u);
    EXPECT_EQ(batcher->shaderBuckets()[0]->block, Block("lit"));
    ASSERT_EQ(batcher->shaderBuckets()[0]->textures.size(), 1u);
    EXPECT_EQ(batcher->shaderBuckets()[0]->textures[0]->checksum, 0u);
    EXPECT_EQ(batcher->shaderBuckets()[0]->textures[0]->normal.size(), 2u);
    Draw();
    EXPECT_TRUE(RglKit::CallsOf("bindTexture").empty()) << "the instance's own texture is not the override's";
    // Each entry keeps its own shader's active passes: "other" has no second one.
    EXPECT_EQ(Counters(), (Stats{1, 2, 2, 3, 3, 0}));
    stone->release();
}

TEST_F(LegacyMeshBatcher, AFadedEntryTakesItsAlphaByPassName)
{
    struct Case {
        const char* block;
        float fade;
        // The alpha each pass sets, or a negative value where the pass leaves the colour alone.
        double first, second;
    };
    const double lit = 1.0 - std::pow(0.5, 5.2);
    const Case cases[] = {
        {"lit", 0.5f, 0.5, lit},
        {"two", 0.5f, 0.5, 0.5},
        {"lit", 1.0f, -1.0, -1.0},
        {"lit", 2.0f, -1.0, -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.block) + " at " + std::to_string(c.fade));
        batcher->StartBatch();
        batcher->SubmitMesh(Mesh({0}), Instance({c.block}), identity, c.fade, false);
        Draw();
        // Per pass: the faded colour (when faded), then the saved colour put back.
        const std::vector<std::vector<double>> colours = RglKit::CallsOf("setVertexColour");
        const size_t perPass = c.first < 0 ? 1 : 2;
        ASSERT_EQ(colours.size(), 2 * perPass);
        if (c.first >= 0) {
            EXPECT_EQ(colours[0][0], 1.0);
            EXPECT_NEAR(colours[0][3], c.first, 1e-6);
            EXPECT_NEAR(colours[2][3], c.second, 1e-6);
            EXPECT_EQ(colours[1], (std::vector<double>{0, 0, 0, 0})) << "the saved colour put back";
        }
    }
    EXPECT_NEAR(lit, 0.973, 0.001);
}

TEST_F(LegacyMeshBatcher, ABlockWithoutPassesDrawsNothing)
{
    batcher->SubmitMesh(Mesh({0, 0}), Instance({"empty"}), identity, 1.0f, false);
    Draw();
    EXPECT_EQ(Counters(), (Stats{1, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(RglKit::CallsOf("callList").empty());
    EXPECT_TRUE(RglKit::CallsOf("pushMatrix").empty());
}

TEST_F(LegacyMeshBatcher, GroupsWithoutAShaderAreNotFiled)
{
    MeshInstance* instance = Instance({"two", nullptr});
    EXPECT_EQ(batcher->SubmitMesh(Mesh({1, 5, 0}), instance, identity, 1.0f, false), 3u);
    EXPECT_EQ(batcher->SubmitMesh(Mesh({0}), nullptr, identity, 1.0f, false), 1u);
    EXPECT_EQ(batcher->SubmitMesh(nullptr, instance, identity, 1.0f, false), 0u);
    ASSERT_EQ(batcher->shaderBuckets().size(), 1u);
    ASSERT_EQ(batcher->shaderBuckets()[0]->textures.size(), 1u);
    EXPECT_EQ(batcher->shaderBuckets()[0]->textures[0]->normal.size(), 1u);
    EXPECT_EQ(batcher->FindTextureBucket(nullptr, 3), nullptr);
    EXPECT_EQ(batcher->FindShaderBucket(nullptr), nullptr);
}

TEST_F(LegacyMeshBatcher, LateEntriesDrawAfterTheNormalOnesOfTheirBucket)
{
    MeshInstance* instance = Instance({"other"});
    BasicMesh* late = Mesh({0});
    BasicMesh* normal = Mesh({0});
    batcher->SubmitMesh(late, instance, identity, 1.0f, true);
    batcher->SubmitMesh(normal, instance, identity, 1.0f, false);
    Draw();
    const std::vector<std::vector<double>> lists = RglKit::CallsOf("callList");
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0][0], normal->groups[0].displayList);
    EXPECT_EQ(lists[1][0], late->groups[0].displayList);
}

// The entries of one bucket are drawn in the order they were submitted (their creation order),
// never by where their nodes happen to lie, so the drawing order is the same from run to run.
TEST_F(LegacyMeshBatcher, EntriesOfABucketDrawInTheOrderTheyWereSubmitted)
{
    MeshInstance* instance = Instance({"other"});
    BasicMesh* a = Mesh({0});
    BasicMesh* b = Mesh({0});
    BasicMesh* c = Mesh({0});
    const struct {
        const char* what;
        std::vector<BasicMesh*> submitted;
    } rows[] = {{"as made", {a, b, c}}, {"reversed", {c, b, a}}, {"mixed", {b, c, a}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        batcher->StartBatch();
        for (BasicMesh* mesh : row.submitted)
            batcher->SubmitMesh(mesh, instance, identity, 1.0f, false);
        ASSERT_EQ(batcher->shaderBuckets().size(), 1u);
        ASSERT_EQ(batcher->shaderBuckets()[0]->textures.size(), 1u);
        std::vector<BasicMesh*> filed;
        for (const MeshBatcher::MeshBucket* entry : batcher->shaderBuckets()[0]->textures[0]->normal)
            filed.push_back(entry->mesh);
        EXPECT_EQ(filed, row.submitted);
        Draw();
        std::vector<double> drawn, expected;
        for (const std::vector<double>& call : RglKit::CallsOf("callList"))
            drawn.push_back(call[0]);
        for (BasicMesh* mesh : row.submitted)
            expected.push_back(mesh->groups[0].displayList);
        EXPECT_EQ(drawn, expected);
    }
}

TEST_F(LegacyMeshBatcher, AStartedBatchIsEmptyAndReusesItsNodesWhileTheCountersStay)
{
    MeshInstance* instance = Instance({"two", "other"});
    BasicMesh* mesh = Mesh({0, 1});
    batcher->SubmitMesh(mesh, instance, identity, 1.0f, false);
    const std::vector<MeshBatcher::ShaderBucket*> first = batcher->shaderBuckets();
    Draw();
    const Stats once = Counters();
    batcher->StartBatch();
    EXPECT_TRUE(batcher->shaderBuckets().empty());
    Draw();
    EXPECT_EQ(Counters(), once) << "an empty batch draws nothing and StartBatch clears no counter";
    batcher->SubmitMesh(mesh, instance, identity, 1.0f, false);
    EXPECT_EQ(batcher->shaderBuckets(), first) << "the same nodes, taken again in the same order";
    // Submitting after Render without a new batch draws everything again.
    Draw();
    Draw();
    EXPECT_EQ(Counters().shaders, once.shaders * 3);
    MeshBatcher::ClearStats();
    EXPECT_EQ(Counters(), (Stats{0, 0, 0, 0, 0, 0}));
}

TEST_F(LegacyMeshBatcher, PoolsGrowByBlocksAndRewind)
{
    MeshBatcher::NodePool<int, 4> pool;
    std::vector<int*> taken;
    for (int i = 0; i < 9; ++i)
        taken.push_back(pool.take());
    EXPECT_EQ(pool.blocks(), 3u);
    EXPECT_EQ(pool.inUse(), 9u);
    pool.reset();
    EXPECT_EQ(pool.inUse(), 0u);
    EXPECT_EQ(pool.most(), 9u);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(pool.take(), taken[size_t(i)]) << i;
    EXPECT_EQ(pool.blocks(), 3u) << "nothing allocated the second time";
}

TEST_F(LegacyMeshBatcher, WithoutATableNothingIsDrawn)
{
    MeshBatcher::Shutdown();
    ASSERT_TRUE(MeshBatcher::Startup());
    batcher = MeshBatcher::Instance();
    EXPECT_EQ(batcher->table(), nullptr);
    batcher->SubmitMesh(Mesh({0}), Instance({"two"}), identity, 1.0f, false);
    Draw();
    EXPECT_EQ(Counters(), (Stats{0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(Calls().empty());
}

TEST_F(LegacyMeshBatcher, TheBatchingProxySubmitsBasicMeshesWithTheirAlphaAndLateFlag)
{
    MeshInstance* instance = Instance({"lit"});
    BatchMeshRender proxy;
    BasicMesh* mesh = Mesh({0});
    matrix4 placed = matrix4::ident;
    placed.m[12] = 4.0f;
    proxy.Render(mesh, placed, instance, 3, 0.5f, vector4(1.0f, 0.0f, 0.0f, 1.0f), true);
    SubMesh plain;
    proxy.Render(&plain, placed, instance, 0, 1.0f, vector4(), false);
    ASSERT_EQ(batcher->shaderBuckets().size(), 1u);
    const MeshBatcher::TextureBucket& bucket = *batcher->shaderBuckets()[0]->textures[0];
    EXPECT_TRUE(bucket.normal.empty());
    ASSERT_EQ(bucket.late.size(), 1u);
    EXPECT_EQ(bucket.late[0]->fade, 0.5f);
    EXPECT_EQ(bucket.late[0]->transform.m[12], 4.0f);
    EXPECT_EQ(bucket.late[0]->mesh, mesh);
}

TEST_F(LegacyMeshBatcher, AFieldOfFiveHundredObjectsTakesAThirdOfTheCallsBatched)
{
    for (const char* shader : BatchSceneKit::kShaders)
        Write(std::string(shader) + ".st", BatchSceneKit::ShaderFile(shader));
    std::vector<Texture*> textures = {Blank("DATA:ROCK", 11), Blank("DATA:PEBBLE", 12),
                                      Blank("DATA:DUST", 13)};
    {
        BatchSceneKit::Scene scene;
        scene.build(textures);
        Calls().clear();
        scene.drawDirect();
        const size_t direct = Calls().size();
        Calls().clear();
        MeshBatcher::ClearStats();
        scene.drawBatched();
        const size_t batched = Calls().size();
        RecordProperty("direct_calls", int(direct));
        RecordProperty("batched_calls", int(batched));
        EXPECT_GE(direct, 3 * batched) << direct << " calls drawn directly, " << batched << " batched";
        // Every object drawn in each of its shader's passes either way.
        EXPECT_EQ(RglKit::CallsOf("callList").size(), size_t(167 * 2 + 167 + 166 * 2));
        EXPECT_EQ(Counters().shaders, 3u);
        EXPECT_EQ(Counters().mats, 5u);
    }
    for (Texture* texture : textures)
        texture->release();
}

}  // namespace
