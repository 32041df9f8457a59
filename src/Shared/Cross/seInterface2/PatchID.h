// Handles of the sound engine's shared patch and sample records, copied by value across the game.
//
// Lifetime: the engine owns every record. A handle holds one reference on its record; copying and
// assignment take a reference on the new record and drop one on the old, destroying a handle drops
// its reference. Dropping never frees: only seInterface::Flush frees records whose count is 0, and
// seInterface::Reload remakes a patch record's object in place, so a patch handle outlives both.
// Counts are atomic: the channels copy and drop handles on the fade timer's thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

class PatchBase;
class SampleBase;

class PatchID {
public:
    struct Info {
        std::string name;
        PatchBase* patch = nullptr;
        std::atomic<int32_t> count{0};
        // Set when the engine shut down while handles still held the record: the engine's list
        // is gone, so the last handle frees it.
        std::atomic<bool> orphaned{false};
    };

    PatchID() = default;
    // A new record for the name holding the object, with this handle's reference.
    PatchID(const char* name, PatchBase* patch);
    explicit PatchID(Info* info);
    PatchID(const PatchID& o);
    PatchID& operator=(const PatchID& o);
    ~PatchID();

    // Finds or loads the patch through the engine; false (and the invalid handle) when there is
    // no engine or the game makes no patch of that name.
    bool Load(const char* name);
    const char* GetFileName() const;
    bool isValid() const { return m_info != nullptr && m_info->patch != nullptr; }
    PatchBase* get() const { return m_info != nullptr ? m_info->patch : nullptr; }
    PatchBase* operator->() const { return m_info->patch; }
    Info* info() const { return m_info; }
    // A speech patch: one whose name lies under the speech folder "Data:Sound/Speech".
    bool isSpeech() const;

    static const PatchID ID_Invalid;

    friend bool operator==(const PatchID& a, const PatchID& b) { return a.m_info == b.m_info; }
    friend bool operator!=(const PatchID& a, const PatchID& b) { return a.m_info != b.m_info; }

private:
    Info* m_info = nullptr;
};

class SampleID {
public:
    struct Info {
        SampleBase* sample = nullptr;
        std::atomic<int32_t> count{0};
        std::string file;
        // As a patch record's: the last handle frees a record the engine left behind.
        std::atomic<bool> orphaned{false};
    };

    SampleID() = default;
    explicit SampleID(Info* info);
    SampleID(const SampleID& o);
    SampleID& operator=(const SampleID& o);
    ~SampleID();

    // Loads the file through the engine (a new record each time).
    bool Load(const char* name, int32_t destination, bool stream, int32_t* rate, short* bits, short* channels,
              int32_t* extra);
    SampleBase* operator->() const { return m_info->sample; }
    SampleBase* get() const { return m_info != nullptr ? m_info->sample : nullptr; }
    const char* GetFileName() const { return m_info != nullptr ? m_info->file.c_str() : ""; }
    Info* info() const { return m_info; }
    bool isValid() const { return m_info != nullptr; }

    // Kept in the handle itself: the number within its patch, the weight of weighted random
    // selection and the playlist group.
    int number = 0;
    int weight = 5;
    int32_t group = 0;

    static const SampleID ID_Invalid;

    friend bool operator==(const SampleID& a, const SampleID& b) { return a.m_info == b.m_info; }
    friend bool operator!=(const SampleID& a, const SampleID& b) { return a.m_info != b.m_info; }

private:
    Info* m_info = nullptr;
};

// Name order of the patch list: the C library's byte comparison.
struct PatchIDInfoLess {
    bool operator()(const PatchID::Info* a, const PatchID::Info* b) const;
};
