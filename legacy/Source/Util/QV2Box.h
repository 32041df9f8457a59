// The two speed-critical routines of the legacy render objects and effects (a word copy and a 4x4
// matrix product), from an object chosen once at start-up by processor identification: a plain
// box, or one that works in SSE registers. The identification is fixed (`_cpuid`), so the plain
// box is the one in use; both give bit-equal products.
//
// `Initialize(false, 2)` by the application's system set-up, `Shutdown` by its clean-up; users
// reach the box through `s_pQV2Box` in between. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Mathlib/matrix4.h"

// What `_cpuid` reports of the processor.
struct _processor_info {
    char v_name[13];    // vendor
    char model_name[11];  // brand
    int32_t family;
    int32_t model;
    int32_t stepping;
    int32_t feature;
    int32_t os_support;
    int32_t checks;
};

// Fills `info` (when not null) with the fixed identification and returns the feature word
// 0x6800000 (MMX, SSE and SSE2). No processor instruction runs.
int32_t _cpuid(_processor_info* info);

class QV2Box {
public:
    virtual ~QV2Box() = default;
    // Copies `bytes` bytes from `source` to `destination` (the areas must not overlap).
    virtual void FastCopy4(void* destination, const void* source, uint32_t bytes) = 0;
    // result = b x a (row-major): result(i, j) = sum over k of b(i, k) * a(k, j). `result` must be
    // neither input.
    virtual void Matrix4FastMultiply(matrix4& result, const matrix4& a, const matrix4& b) const = 0;

    // False for a version other than 2. A call while the box exists only counts; the first one
    // chooses the box (`forcePlain` asks for the plain one) and traces the choice.
    static bool Initialize(bool forcePlain, int version);
    // Returns the count left: the last call (count below 2) deletes the box.
    static int Shutdown();

    static int s_refCount;
    static QV2Box* s_pQV2Box;
};

class QV2Box_std : public QV2Box {
public:
    void FastCopy4(void* destination, const void* source, uint32_t bytes) override;
    void Matrix4FastMultiply(matrix4& result, const matrix4& a, const matrix4& b) const override;
};

class QV2Box_SSE : public QV2Box {
public:
    // Meant for whole words: any other length is reported as a fatal error, and the tail is still
    // copied so that no byte is lost.
    void FastCopy4(void* destination, const void* source, uint32_t bytes) override;
    void Matrix4FastMultiply(matrix4& result, const matrix4& a, const matrix4& b) const override;
};
