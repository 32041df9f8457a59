#include "Source/Engine/FixedSizeObjAllocator.h"

#include <cstddef>

#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Memory/MemoryLib.h"

FixedSizeObjAllocatorBase::BlockSource FixedSizeObjAllocatorBase::s_blockSource =
    &FixedSizeObjAllocatorBase::DefaultBlockSource;

void* FixedSizeObjAllocatorBase::DefaultBlockSource(uint32_t bytes) { return MemPoolAlloc(MemPoolDefault(), bytes); }

FixedSizeObjAllocatorBase::FixedSizeObjAllocatorBase(const char* name, uint32_t slotSize, uint32_t slotsPerBlock)
    : m_name(name), m_slotSize(slotSize), m_slotsPerBlock(slotsPerBlock)
{
}

FixedSizeObjAllocatorBase::~FixedSizeObjAllocatorBase()
{
    for (void* block : m_blocks)
        MemPoolFree(MemPoolDefault(), block);
}

bool FixedSizeObjAllocatorBase::AddBlock()
{
    void* block = s_blockSource(m_slotSize * m_slotsPerBlock);
    if (block == nullptr) {
        dbFatalfAux("%s: no memory for a block of %u records", m_name, m_slotsPerBlock);
        return false;
    }
    m_blocks.push_back(block);
    m_free.reserve(m_free.size() + m_slotsPerBlock);
    auto* bytes = static_cast<uint8_t*>(block);
    // Stacked from the last slot down, so that a block is handed out from its start upward: objects
    // made one after another lie one after another, and a walk over them in creation order reads
    // memory forward.
    for (uint32_t i = m_slotsPerBlock; i-- > 0;)
        m_free.push_back(bytes + static_cast<size_t>(i) * m_slotSize);
    return true;
}

void* FixedSizeObjAllocatorBase::allocSlot()
{
    if (m_free.empty() && !AddBlock())
        return nullptr;
    void* slot = m_free.back();
    m_free.pop_back();
    ++m_inUse;
    return slot;
}

void FixedSizeObjAllocatorBase::freeSlot(void* slot)
{
    if (slot == nullptr)
        return;
    m_free.push_back(slot);
    --m_inUse;
}
