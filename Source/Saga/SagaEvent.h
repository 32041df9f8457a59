// One scripted event of a mission script: a named list of blocks read from the script's global
// table "Events", each block a set of statements run once when the block starts and of conditions
// that must all hold before the next block starts. The event system (SagaEventSystem.h) owns the
// events and plays them. Game thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class LuaConfig;

class SagaEvent {
public:
    class EventBlock {
    public:
        struct EventEntry {
            // Lua source run once when the block starts.
            std::string statement;
            // Empty for none, else "g_booltest=(" + the condition + ")".
            std::string check;
        };

        // Reads the block from the current table of `state` (the block's table): each entry whose
        // value is a table is one statement entry, its element 1 the statement and element 2 the
        // condition. An element that is missing, not text or of 256 characters or more reads as
        // empty and is traced with the event's name.
        void Load(LuaConfig& state, const char* eventName);
        // Runs the statements when the block has not started since the event was played.
        void Update(LuaConfig& state);
        // Whether no condition holds the block: a condition holds it only while it yields the
        // number 0. Later conditions are not run once one holds.
        bool IsDone(LuaConfig& state);

        std::vector<std::unique_ptr<EventEntry>> entries;
        bool started = false;
    };

    // Reads the event's blocks from the current table of `state` (the event's table).
    bool Load(LuaConfig* state, const char* name);
    // From the first block, every block's started flag cleared.
    void Play();
    void Stop() { m_current = m_blocks.size(); }
    bool IsDone() const { return m_current >= m_blocks.size(); }
    // One step: false when the event is done; else runs and tests the current block (moving on
    // when it is done) and answers true.
    bool Update(LuaConfig& state);

    const std::string& getName() const { return m_name; }
    size_t blockCount() const { return m_blocks.size(); }
    // The current block's index; the block count when the event is not playing.
    size_t currentIndex() const { return m_current; }
    EventBlock* block(size_t index) const { return index < m_blocks.size() ? m_blocks[index].get() : nullptr; }
    // A restored position (an index past the end stops the event).
    void setCurrentIndex(size_t index) { m_current = index < m_blocks.size() ? index : m_blocks.size(); }

private:
    std::string m_name;
    std::vector<std::unique_ptr<EventBlock>> m_blocks;
    size_t m_current = 0;
};
