// Object addresses to 32-bit ids, for the save-game object registry while it writes or reads a
// save. A new generation (update) hides every earlier entry from lookup without clearing them; an
// address added again takes its entry back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class Address2UdwordMapper {
public:
    explicit Address2UdwordMapper(int capacity);

    // True for a new address; false when it was present (its value and generation are replaced).
    bool add(void* address, unsigned value);
    // Only entries of the current generation are found.
    bool lookup(void* address, unsigned* out) const;
    void update(int);
    unsigned size() const { return static_cast<unsigned>(m_entries.size()); }

private:
    struct Entry {
        void* address;
        uint32_t value;
        int32_t generation;
    };
    std::vector<Entry> m_entries;
    int32_t m_generation = 0;
};
