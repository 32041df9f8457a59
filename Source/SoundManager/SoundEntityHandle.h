// The handle by which other subsystems refer to a positional emitter of the sound manager: the
// pool entry, a tag that marks live entries and the entry's allocation count when the handle was
// issued, so that a handle kept past its emitter's removal is recognised as stale.
#pragma once

#include <cstdint>

class SoundEntityHandle {
public:
    // What a handle points at: an entry of the emitter pool.
    struct EntryBase {};

    SoundEntityHandle() = default;
    SoundEntityHandle(EntryBase* entry, uint16_t tag, uint16_t serial) : m_entry(entry), m_tag(tag), m_serial(serial) {}

    static const SoundEntityHandle Invalid;

    // Equality is by entry alone.
    friend bool operator==(const SoundEntityHandle& a, const SoundEntityHandle& b) { return a.m_entry == b.m_entry; }
    friend bool operator!=(const SoundEntityHandle& a, const SoundEntityHandle& b) { return a.m_entry != b.m_entry; }

    EntryBase* entry() const { return m_entry; }
    uint16_t tag() const { return m_tag; }
    uint16_t serial() const { return m_serial; }

private:
    EntryBase* m_entry = nullptr;
    uint16_t m_tag = 0;
    uint16_t m_serial = 0;
};
