// The decals' shared vertex array, cut into blocks of one size handed out from a stack.
#include "Source/Engine/Decal/DecalManager.h"

#include "Source/Render/Objects/Mesh.h"
#include "Source/Render/Objects/VertexArray.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// Whether this run traced an exhausted pool already: the trace is made once, however many decals
// fail after it.
bool& ExhaustionTraced()
{
    static bool traced = false;
    return traced;
}

}  // namespace

VertexPool::~VertexPool() { Release(); }

void VertexPool::Release()
{
    if (m_array != nullptr)
        m_array->release();
    m_array = nullptr;
    m_uploaded = false;
}

// A pool set up before the renderer's table exists keeps its client copy until the first write
// or draw that finds the table.
bool VertexPool::Upload()
{
    if (!m_uploaded && m_array != nullptr && Core::m_gl != nullptr)
        m_uploaded = m_array->optimize(true);
    return m_uploaded;
}

void VertexPool::Initialize(int blockSize, int numBlocks, unsigned int vertexFormat)
{
    Release();
    m_blockSize = blockSize > 0 ? blockSize : 0;
    m_numBlocks = numBlocks > 0 && m_blockSize > 0 ? numBlocks : 0;
    m_free.clear();
    if (m_numBlocks == 0)
        return;
    const unsigned int vertices = unsigned(m_blockSize) * unsigned(m_numBlocks);
    m_array = VertexArray::create();
    m_array->setUsage(VertexArray::DynamicDraw);
    m_array->own(vertices, new FatVertex[vertices](), vertexFormat);
    m_uploaded = m_array->optimize(true);
    // The top of the stack is handed out first: offset 0 goes on last.
    m_free.reserve(size_t(m_numBlocks));
    for (int block = m_numBlocks - 1; block >= 0; --block)
        m_free.push_back(block * m_blockSize);
}

int VertexPool::NewBlock()
{
    if (m_free.empty()) {
        if (!ExhaustionTraced()) {
            ExhaustionTraced() = true;
            dbTracefAux("VertexPool exhausted; numFreeBlocks = %d", getNumFreeBlocks());
        }
        return InvalidHandle;
    }
    const int offset = m_free.back();
    m_free.pop_back();
    return offset;
}

void VertexPool::DelBlock(int offset)
{
    if (offset == InvalidHandle)
        return;
    m_free.push_back(offset);
}

void VertexPool::WriteBlock(int offset, const FatVertex* vertices)
{
    if (offset == InvalidHandle || !Upload())
        return;
    m_array->writeVertexRange(offset, m_blockSize, vertices);
}

bool VertexPool::Apply(unsigned int vertexFormat)
{
    return Upload() && m_array->apply(vertexFormat);
}

void VertexPool::Unapply()
{
    if (m_array != nullptr)
        m_array->unapply();
}

bool VertexPool::exhaustionTraced() { return ExhaustionTraced(); }

void VertexPool::resetExhaustionTrace() { ExhaustionTraced() = false; }
