// A loaded sound patch. Stand-in: every non-empty name loads; the sound issue completes it.
#pragma once

#include <cstdint>

// stand-in: qv_soundmanager
class PatchID {
public:
    PatchID() = default;
    explicit PatchID(uint32_t id) : m_id(id) {}

    // Resolves a patch by name; ID_Invalid when the name is unknown or loading failed.
    bool Load(const char* name);
    uint32_t id() const { return m_id; }
    // A speech patch (stand-in: one whose name holds "speech").
    bool isSpeech() const { return m_speech; }

    static const PatchID ID_Invalid;

    friend bool operator==(const PatchID& a, const PatchID& b) { return a.m_id == b.m_id; }
    friend bool operator!=(const PatchID& a, const PatchID& b) { return a.m_id != b.m_id; }

private:
    uint32_t m_id = 0;
    bool m_speech = false;
};
