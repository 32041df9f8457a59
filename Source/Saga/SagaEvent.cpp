/*
 * Plays one scripted event as a row of blocks walked by a single index, m_current. An index equal
 * to the block count means idle or finished. Load builds the blocks, Play rewinds to the first,
 * and each Update runs and tests just the current one. Conditions pass their result through the
 * script global g_booltest.
 */
#include "Source/Saga/SagaEvent.h"

#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {
// Keys of this many characters or more end a walk.
constexpr uint32_t kKeyBuffer = 1024;
}  // namespace

bool SagaEvent::Load(LuaConfig* state, const char* name)
{
    m_name = name != nullptr ? name : "";
    m_blocks.clear();
    char key[kKeyBuffer] = "";
    LuaConfig::LuaType type = LuaConfig::LT_Nil;
    while (state->NextEntry(key, kKeyBuffer, &type)) {
        if (type != LuaConfig::LT_Table)
            continue;
        state->PushTable(key);
        auto block = std::make_unique<EventBlock>();
        block->Load(*state, m_name.c_str());
        state->PopTable();
        m_blocks.push_back(std::move(block));
    }
    // A loaded event rests at its end: with 3 blocks the index is 3, so it stays idle until Play.
    m_current = m_blocks.size();
    return true;
}

void SagaEvent::Play()
{
    for (const auto& block : m_blocks)
        block->started = false;
    m_current = 0;
}

bool SagaEvent::Update(LuaConfig& state)
{
    if (IsDone())
        return false;
    EventBlock& block = *m_blocks[m_current];
    block.Update(state);
    // The statements may have stopped this very event.
    if (!IsDone() && m_blocks[m_current].get() == &block && block.IsDone(state))
        ++m_current;
    return true;
}

void SagaEvent::EventBlock::Update(LuaConfig& state)
{
    if (started)
        return;
    started = true;
    for (const auto& entry : entries) {
        if (!entry->statement.empty())
            state.RunString(entry->statement.c_str(), false);
    }
}

bool SagaEvent::EventBlock::IsDone(LuaConfig& state)
{
    for (const auto& entry : entries) {
        if (entry->check.empty())
            continue;
        // A check that fails leaves g_booltest as it was: the previous value decides.
        state.RunString(entry->check.c_str(), false);
        // Starts true, so a value that GetBool cannot read does not hold the block.
        bool holds = true;
        if (state.GetBool("g_booltest", holds) && !holds)
            return false;
    }
    // A block without checks is done in the update that started it; the next block waits for the
    // next update.
    return true;
}
