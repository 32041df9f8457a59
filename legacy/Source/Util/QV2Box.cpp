/*
 * Picks one of two implementations of a copy and a matrix product and shares it through a static
 * pointer under a reference count. Initialize creates the box and later calls only count; Shutdown
 * counts down and deletes it at the last. The choice rests on the constant feature word that
 * _cpuid writes.
 */
#include "Source/Util/QV2Box.h"

#include <emmintrin.h>

#include <cstring>

#include "src/Shared/Cross/Debug/Debug.h"

int QV2Box::s_refCount = 0;
QV2Box* QV2Box::s_pQV2Box = nullptr;

namespace {

// The MMX, SSE and SSE2 bits of the processor's feature register.
constexpr int32_t kFeatures = 0x6800000;

}  // namespace

int32_t _cpuid(_processor_info* info)
{
    if (info == nullptr)
        return kFeatures;
    std::memset(info, 0, sizeof(*info));
    // Both lengths include the terminator: 12 letters plus one fill the 13 bytes of v_name, 10
    // plus one the 11 of model_name.
    std::memcpy(info->v_name, "GenuineIntel", 13);
    std::memcpy(info->model_name, "Intel Core", 11);
    info->family = 6;
    info->model = 58;
    info->stepping = 0;
    info->feature = kFeatures;
    info->os_support = kFeatures;
    info->checks = 15;
    return kFeatures;
}

bool QV2Box::Initialize(bool forcePlain, int version)
{
    if (version != 2)
        return false;
    // The count rises even when the box already exists, so each successful call needs its own
    // Shutdown.
    if (s_refCount++ > 0 && s_pQV2Box != nullptr)
        return true;
    const char* cpu = "unknown";
    const char* mode = "x87";
    _processor_info info;
    if (forcePlain) {
        s_pQV2Box = new QV2Box_std;
    } else {
        _cpuid(&info);
        cpu = info.model_name;
        // 0x6800000 has bits 23, 25 and 26 set but bit 1 clear, so this test fails and the plain
        // box is made.
        if ((info.os_support & 2) != 0) {
            s_pQV2Box = new QV2Box_SSE;
            mode = "SSE";
        } else {
            s_pQV2Box = new QV2Box_std;
        }
    }
    dbTracefAux("QV2BOX -- Version=%d, Cpu=%s, Mode=%s", 2, cpu, mode);
    return true;
}

int QV2Box::Shutdown()
{
    // A count of 0 also ends here: deleting null does nothing and the count cannot go negative.
    // From 3, the call returns 2.
    if (s_refCount < 2) {
        delete s_pQV2Box;
        s_pQV2Box = nullptr;
        s_refCount = 0;
        return 0;
    }
    return --s_refCount;
}

void QV2Box_std::FastCopy4(void* destination, const void* source, uint32_t bytes)
{
    std::memcpy(destination, source, bytes);
}

void QV2Box_std::Matrix4FastMultiply(matrix4& result, const matrix4& a, const matrix4& b) const
{
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            // The same order of operations as the SSE box's rows, so both boxes agree to the bit.
            float sum = b(i, 0) * a(0, j);
            sum += b(i, 1) * a(1, j);
            sum += b(i, 2) * a(2, j);
            sum += b(i, 3) * a(3, j);
            result(i, j) = sum;
        }
    }
}

void QV2Box_SSE::FastCopy4(void* destination, const void* source, uint32_t bytes)
{
    if ((bytes & 3) != 0)
        dbFatalfAux("CachelessCopy only handles copies that are a multiple of 4 bytes.");
    auto* to = static_cast<unsigned char*>(destination);
    const auto* from = static_cast<const unsigned char*>(source);
    uint32_t left = bytes;
    // Four unaligned 8-byte moves per round: 44 bytes take one round here, then three words below,
    // with no tail.
    for (; left >= 32; left -= 32, to += 32, from += 32) {
        for (int part = 0; part < 32; part += 8)
            _mm_storel_epi64(reinterpret_cast<__m128i*>(to + part),
                             _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + part)));
    }
    for (; left >= 4; left -= 4, to += 4, from += 4)
        std::memcpy(to, from, 4);
    // The fatal report above returns: the bytes past the last whole word are copied as well.
    std::memcpy(to, from, left);
}

void QV2Box_SSE::Matrix4FastMultiply(matrix4& result, const matrix4& a, const matrix4& b) const
{
    const __m128 row0 = _mm_loadu_ps(&a.m[0]);
    const __m128 row1 = _mm_loadu_ps(&a.m[4]);
    const __m128 row2 = _mm_loadu_ps(&a.m[8]);
    const __m128 row3 = _mm_loadu_ps(&a.m[12]);
    for (int i = 0; i < 4; ++i) {
        // Row i of the result is the rows of a weighted by b(i, 0) to b(i, 3), added in the plain
        // box's order because float rounding depends on it.
        __m128 sum = _mm_mul_ps(_mm_set1_ps(b(i, 0)), row0);
        sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(b(i, 1)), row1));
        sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(b(i, 2)), row2));
        sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(b(i, 3)), row3));
        _mm_storeu_ps(&result.m[4 * i], sum);
    }
}
