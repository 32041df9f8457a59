/*
 * Keeps a trail's frames in a doubly linked chain of blocks, each filled from its last slot down
 * to its first, so rising indices and older links both lead back in time. New frames enter at the
 * head block and old ones leave at the tail block, which is freed once its used range is empty.
 * The iterators and walks follow the same two indices, m_firstUsed and m_lastUsed, and cross to
 * the neighbouring block at either end. Changes to the list must keep those indices, the links,
 * the list's count and the process-wide total in step.
 */
#include "Source/Engine/EngineTrailFrameList.h"

namespace {

unsigned long g_totalFrames = 0;

}  // namespace

unsigned long EngineTrailFrameList::getTotalNumber() { return g_totalFrames; }

EngineTrailFrame* EngineTrailFrameList::newHead()
{
    // The head block still has room below its newest frame: with m_firstUsed at 12 the new frame
    // gets slot 11.
    if (m_head != nullptr && m_head->m_firstUsed > 0) {
        ++m_count;
        ++g_totalFrames;
        return &m_head->m_frames[--m_head->m_firstUsed];
    }
    EngineTrailFrameBlock* block = new EngineTrailFrameBlock;
    // The block's operator new is noexcept, so an exhausted pool shows up as null instead of an
    // exception. Nothing has been linked or counted yet.
    if (block == nullptr)
        return nullptr;
    block->m_older = m_head;
    if (m_head != nullptr)
        m_head->m_newer = block;
    // The first block of an empty list is head and tail at once.
    if (m_tail == nullptr)
        m_tail = block;
    m_head = block;
    ++m_count;
    ++g_totalFrames;
    // A new block starts at its last slot, leaving the lower ones for the newer frames to come.
    return &block->m_frames[EngineTrailFrameBlock::kFrames - 1];
}

EngineTrailFrame* EngineTrailFrameList::getHead()
{
    if (m_head == nullptr || m_head->m_firstUsed > m_head->m_lastUsed)
        return nullptr;
    return &m_head->m_frames[m_head->m_firstUsed];
}

// The cast is sound because the other overload changes nothing.
const EngineTrailFrame* EngineTrailFrameList::getHead() const
{
    return const_cast<EngineTrailFrameList*>(this)->getHead();
}

void EngineTrailFrameList::popTail()
{
    if (m_tail == nullptr)
        return;
    --m_count;
    --g_totalFrames;
    // The freed slot is not used again while the block lives, since newHead moves towards lower
    // slots only.
    --m_tail->m_lastUsed;
    if (m_tail->m_lastUsed >= m_tail->m_firstUsed)
        return;
    EngineTrailFrameBlock* emptied = m_tail;
    m_tail = emptied->m_newer;
    // Either the next newer block becomes the end of the chain, or the list is now empty and the
    // head must go as well.
    if (m_tail != nullptr)
        m_tail->m_older = nullptr;
    else
        m_head = nullptr;
    // Iterations standing in the freed block end rather than read it.
    if (m_forward.block == emptied)
        m_forward.block = nullptr;
    if (m_reverse.block == emptied)
        m_reverse.block = nullptr;
    delete emptied;
}

void EngineTrailFrameList::clear()
{
    EngineTrailFrameBlock* block = m_head;
    while (block != nullptr) {
        // The link has to be read before the block holding it is deleted.
        EngineTrailFrameBlock* older = block->m_older;
        delete block;
        block = older;
    }
    // Takes this list's share off the total, so it must come before m_count is zeroed.
    g_totalFrames -= static_cast<unsigned long>(m_count);
    m_head = m_tail = nullptr;
    m_count = 0;
    m_forward = Position{};
    m_reverse = Position{};
}

EngineTrailFrame* EngineTrailFrameList::iteratorBegin()
{
    if (m_head == nullptr || m_head->m_firstUsed > m_head->m_lastUsed) {
        m_forward = Position{};
        return nullptr;
    }
    m_forward = Position{m_head, m_head->m_firstUsed};
    return &m_head->m_frames[m_forward.index];
}

EngineTrailFrame* EngineTrailFrameList::iteratorNext()
{
    EngineTrailFrameBlock* block = m_forward.block;
    if (block == nullptr)
        return nullptr;
    // Past the block's oldest frame the walk goes on at the newest frame of the older block. At
    // the end the stored block is null, so further calls keep returning null.
    if (++m_forward.index > block->m_lastUsed) {
        block = block->m_older;
        m_forward.block = block;
        if (block == nullptr)
            return nullptr;
        m_forward.index = block->m_firstUsed;
    }
    return &block->m_frames[m_forward.index];
}

EngineTrailFrame* EngineTrailFrameList::riteratorBegin()
{
    if (m_tail == nullptr || m_tail->m_firstUsed > m_tail->m_lastUsed) {
        m_reverse = Position{};
        return nullptr;
    }
    m_reverse = Position{m_tail, m_tail->m_lastUsed};
    return &m_tail->m_frames[m_reverse.index];
}

EngineTrailFrame* EngineTrailFrameList::riteratorNext()
{
    EngineTrailFrameBlock* block = m_reverse.block;
    if (block == nullptr)
        return nullptr;
    // Mirror of iteratorNext: falling indices lead to newer frames, then to the newer block's
    // oldest one.
    if (--m_reverse.index < block->m_firstUsed) {
        block = block->m_newer;
        m_reverse.block = block;
        if (block == nullptr)
            return nullptr;
        m_reverse.index = block->m_lastUsed;
    }
    return &block->m_frames[m_reverse.index];
}

EngineTrailFrame* EngineTrailFrameList::riteratorNextStep(unsigned long n)
{
    EngineTrailFrameBlock* block = m_reverse.block;
    if (block == nullptr)
        return nullptr;
    // The index is signed so that it can fall below zero: from slot 2 a step of 5 gives -3, and
    // the walk lands on the newer block's m_lastUsed, not three frames further on.
    m_reverse.index -= static_cast<int>(n);
    if (m_reverse.index < block->m_firstUsed) {
        block = block->m_newer;
        m_reverse.block = block;
        if (block == nullptr || block->m_firstUsed > block->m_lastUsed) {
            m_reverse.block = nullptr;
            return nullptr;
        }
        m_reverse.index = block->m_lastUsed;
    }
    return &block->m_frames[m_reverse.index];
}

// The position lives in the caller's Walk, so several walks can run side by side. popTail and
// clear do not reset it as they do the list's own iterators, so no frames may be removed during a
// walk.
const EngineTrailFrame* EngineTrailFrameList::walkBegin(Walk& walk) const
{
    if (m_head == nullptr || m_head->m_firstUsed > m_head->m_lastUsed) {
        walk = Walk{};
        return nullptr;
    }
    walk = Walk{m_head, m_head->m_firstUsed};
    return &m_head->m_frames[walk.index];
}

const EngineTrailFrame* EngineTrailFrameList::walkNext(Walk& walk) const
{
    const EngineTrailFrameBlock* block = walk.block;
    if (block == nullptr)
        return nullptr;
    if (++walk.index > block->m_lastUsed) {
        block = block->m_older;
        walk.block = block;
        if (block == nullptr)
            return nullptr;
        walk.index = block->m_firstUsed;
    }
    return &block->m_frames[walk.index];
}
