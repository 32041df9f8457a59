// The batching itself: filing triangle groups by shader and textures, and drawing them pass by
// pass with each pass's state set once.
#include "Source/Render/Objects/MeshBatcher.h"

#include <cmath>

#include "Source/Mathlib/vector4.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/MeshInstance.h"
#include "legacy/Source/Render/Objects/StateBlock/StateBlockManager.h"
#include "legacy/Source/Render/Objects/StateBlock/StateCommandBlock.h"
#include "legacy/Source/Render/Objects/StateBlock/StateVariableInstance.h"

namespace {

// The call forms of the texture binds, which a texture bucket runs once with its own textures.
constexpr uint32_t kBindTexture = 25;
constexpr uint32_t kBindTextureUnit = 28;

// The call forms of the commands that set the bound texture's own filtering and wrapping: they
// belong to the texture, so they must wait until the bucket's texture is bound (run before it,
// they would change whatever texture an earlier draw left bound, such as the sky's stars').
constexpr uint32_t kTextureFilter = 6;
constexpr uint32_t kTextureWrap = 11;

bool SetsTextureParameters(const StateCommand* command)
{
    return command->id() == kTextureFilter || command->id() == kTextureWrap;
}

// Every command of the pass but the texture binds and the bound texture's parameters.
class NotTextureCmdFilter : public ExecuteFilter {
public:
    bool TestCommand(const StateCommand* command) override
    {
        return command->id() != kBindTexture && command->id() != kBindTextureUnit && !SetsTextureParameters(command);
    }
};

// The bound textures' parameters, each on the unit the pass selected for it: run once the
// bucket's textures are bound.
class TextureParametersFilter : public ExecuteFilter {
public:
    explicit TextureParametersFilter(const rndTable* table)
        : m_selectUnit(table != nullptr ? reinterpret_cast<StateFunc>(table->setTextureUnit) : nullptr)
    {
    }
    bool TestCommand(const StateCommand* command) override
    {
        return SetsTextureParameters(command) || (m_selectUnit != nullptr && command->func() == m_selectUnit);
    }

private:
    StateFunc m_selectUnit;
};

// Texture values, written only into the commands of the pass being drawn.
class AllowTexturesFilter : public ExecuteVarFilter {
public:
    explicit AllowTexturesFilter(const StateCommandBlock& pass) : m_pass(pass) {}
    bool TestVariable(const StateVariableInstanceVar& value) override { return value.type == StateVarTexture; }
    bool TestCommand(const StateCommand* command) override { return command->owner() == &m_pass; }

private:
    const StateCommandBlock& m_pass;
};

// Every other value, written only into the commands of the pass being drawn.
class NotTexturesFilter : public ExecuteVarFilter {
public:
    explicit NotTexturesFilter(const StateCommandBlock& pass) : m_pass(pass) {}
    bool TestVariable(const StateVariableInstanceVar& value) override { return value.type != StateVarTexture; }
    bool TestCommand(const StateCommand* command) override { return command->owner() == &m_pass; }

private:
    const StateCommandBlock& m_pass;
};

// The entry's own values when its instance draws it with this block: a table is laid out for its
// own block, so another block's values (an override's) are never written by position.
const StateVariableInstance* ValuesFor(const MeshBatcher::MeshBucket& entry, const CompoundStateBlock& block)
{
    if (entry.instance == nullptr || entry.instance->getBlock(int(entry.shaderIndex)) != &block)
        return nullptr;
    return entry.instance->getVariable(int(entry.shaderIndex));
}

}  // namespace

MeshBatcher::MeshBatcher() = default;

MeshBatcher::~MeshBatcher() = default;

bool MeshBatcher::AttachGL(rndTable* table)
{
    if (table == nullptr)
        return false;
    m_table = table;
    return true;
}

void MeshBatcher::StartBatch()
{
    for (ShaderBucket* shader : m_order) {
        for (TextureBucket* texture : shader->textures) {
            texture->normal.clear();
            texture->late.clear();
        }
        shader->textures.clear();
        shader->byChecksum.clear();
    }
    m_order.clear();
    m_byBlock.clear();
    m_meshes.reset();
    m_textures.reset();
    m_shaders.reset();
}

MeshBatcher::ShaderBucket* MeshBatcher::FindShaderBucket(const CompoundStateBlock* block)
{
    if (block == nullptr)
        return nullptr;
    const uint32_t key = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(block));
    // The compatible map looks up through its lower bound: the key's element, or end().
    const auto found = m_byBlock.lower_bound(key);
    const bool keyTaken = found != m_byBlock.end();
    if (keyTaken && found->second->block == block)
        return found->second;
    if (keyTaken) {
        for (ShaderBucket* bucket : m_order)
            if (bucket->block == block)
                return bucket;
    }
    ShaderBucket* bucket = m_shaders.take();
    bucket->block = const_cast<CompoundStateBlock*>(block);
    bucket->textures.clear();
    bucket->byChecksum.clear();
    if (!keyTaken)
        m_byBlock[key] = bucket;
    m_order.push_back(bucket);
    return bucket;
}

MeshBatcher::TextureBucket* MeshBatcher::FindTextureBucket(ShaderBucket* bucket, unsigned long checksum)
{
    if (bucket == nullptr)
        return nullptr;
    const uint32_t key = static_cast<uint32_t>(checksum);
    const auto found = bucket->byChecksum.lower_bound(key);
    if (found != bucket->byChecksum.end())
        return found->second;
    TextureBucket* texture = m_textures.take();
    texture->checksum = key;
    texture->normal.clear();
    texture->late.clear();
    bucket->byChecksum[key] = texture;
    bucket->textures.push_back(texture);
    return texture;
}

void MeshBatcher::BucketMesh(MeshBucket* entry, CompoundStateBlock* block, unsigned long checksum, bool late)
{
    TextureBucket* texture = FindTextureBucket(FindShaderBucket(block), checksum);
    // A group without a shader has nothing to draw it with.
    if (texture == nullptr || entry == nullptr)
        return;
    (late ? texture->late : texture->normal).push_back(entry);
}

uint32_t MeshBatcher::SubmitMesh(BasicMesh* mesh, const MeshInstance* instance, const matrix4& transform, float fade,
                                 bool late)
{
    if (mesh == nullptr)
        return 0;
    StateBlockManager* manager = StateBlockManager::i();
    CompoundStateBlock* override = manager != nullptr ? manager->getOverrideBlock() : nullptr;
    const uint32_t count = mesh->getNumTriGroups();
    for (uint32_t i = 0; i < count; ++i) {
        BasicMesh::TriGroup& group = mesh->getTriGroup(i);
        const uint32_t k = group.material;
        if (override == nullptr && instance == nullptr)
            continue;
        MeshBucket* entry = m_meshes.take();
        entry->group = &group;
        entry->mesh = mesh;
        entry->shaderIndex = k;
        entry->instance = instance;
        entry->transform = transform;
        entry->fade = fade;
        if (override != nullptr) {
            BucketMesh(entry, override, 0, late);
            continue;
        }
        const StateVariableInstance* values = instance->getVariable(int(k));
        BucketMesh(entry, instance->getBlock(int(k)), values != nullptr ? values->getTextureCRC() : 0, late);
    }
    return count;
}

void MeshBatcher::Render(const Camera&)
{
    if (m_table == nullptr)
        return;
    for (ShaderBucket* bucket : m_order)
        RenderShaderBucket(*bucket);
}

void MeshBatcher::RenderShaderBucket(ShaderBucket& bucket)
{
    CompoundStateBlock& block = *bucket.block;
    ++stats[Shaders];
    NotTextureCmdFilter noBinds;
    const int passes = block.getNumBlocks();
    for (int j = 0; j < passes; ++j) {
        std::shared_ptr<StateCommandBlock> pass = block.getBlock(j);
        if (pass == nullptr)
            continue;
        pass->execute(&noBinds);
        ++stats[Passes];
        for (TextureBucket* texture : bucket.textures)
            if (!texture->normal.empty() || !texture->late.empty())
                RenderTextureBucket(*texture, block, *pass, j);
        if (std::shared_ptr<StateCommandBlock> inverse = block.getInvBlock(j))
            inverse->execute();
    }
}

void MeshBatcher::RenderTextureBucket(TextureBucket& bucket, CompoundStateBlock& block, StateCommandBlock& pass,
                                      int index)
{
    ++stats[Mats];
    // Every entry of the bucket has these textures, so the first one binds them for all.
    const MeshBucket* first = !bucket.normal.empty() ? bucket.normal.front() : bucket.late.front();
    const StateVariableInstance* textures = ValuesFor(*first, block);
    if (textures != nullptr && !block.variables().empty()) {
        AllowTexturesFilter onlyTextures(pass);
        block.executeVariables(*textures, &onlyTextures);
    }
    TextureParametersFilter parameters(m_table);
    pass.execute(&parameters);
    RenderList(bucket.normal, block, pass, index);
    RenderList(bucket.late, block, pass, index);
}

void MeshBatcher::RenderList(const std::vector<MeshBucket*>& list, CompoundStateBlock& block, StateCommandBlock& pass,
                             int index)
{
    const bool lightPass = pass.getName() == "light";
    const bool hasParameters = !block.variables().empty();
    NotTexturesFilter noTextures(pass);
    BasicMesh::TriGroup* current = nullptr;
    for (MeshBucket* entry : list) {
        if (entry->instance != nullptr && !entry->instance->isBlockActive(int(entry->shaderIndex), uint32_t(index)))
            continue;
        ++stats[TriGroups];
        const vector4 saved = m_table->getVertexColour();
        if (entry->fade < 1.0f) {
            // The light pass adds the lit colour over the faded base: it fades far later.
            const float alpha = lightPass ? 1.0f - std::pow(1.0f - entry->fade, 5.2f) : entry->fade;
            m_table->setVertexColour(vector4(1.0f, 1.0f, 1.0f, alpha));
        }
        if (hasParameters)
            if (const StateVariableInstance* values = ValuesFor(*entry, block))
                block.executeVariables(*values, &noTextures);
        if (entry->group == current) {
            ++stats[AppliesAvoided];
        } else {
            if (current != nullptr)
                current->unapply();
            entry->group->apply();
            current = entry->group;
            ++stats[Applies];
        }
        m_table->pushMatrix();
        m_table->multMatrix(entry->transform);
        entry->group->doRenderSimple();
        m_table->popMatrix();
        m_table->setVertexColour(saved);
    }
    if (current != nullptr)
        current->unapply();
}
