// A list of 64-bit session player ids in insertion order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class PlayersList {
public:
    PlayersList() = default;
    explicit PlayersList(uint64_t id) : m_ids{id} {}
    // The ids in their order, duplicates kept.
    explicit PlayersList(const std::vector<uint64_t>& ids) : m_ids(ids) {}

    // Appends unless present.
    void add(uint64_t id);
    bool contains(uint64_t id) const;
    size_t size() const { return m_ids.size(); }
    bool empty() const { return m_ids.empty(); }
    void clear() { m_ids.clear(); }
    // Throws std::out_of_range outside the list.
    uint64_t operator[](int index) const;
    // Same size, and every id of the other list is in this one (order does not count).
    bool operator==(const PlayersList& other) const;
    bool operator!=(const PlayersList& other) const { return !(*this == other); }
    const std::vector<uint64_t>& ids() const { return m_ids; }
    // "PList { " each id modulo 1000000 and " ", then "}".
    std::string ToString() const;

private:
    std::vector<uint64_t> m_ids;
};
