/*
 * Computes forward complex FFTs of mixed radix, without scaling the result. fft fetches a plan for
 * the length, copies the input into the plan's buffer, lets FftWork recurse over the factors and
 * copies the result out. Plans hold the factors, the twiddles and the work buffers; they are built
 * on first use and kept per thread, so threads share no state and need no lock.
 */
#include "src/Shared/PC/FDAudio/mixfft.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct FftComplex {
    float re, im;
};

inline FftComplex FftMul(FftComplex a, FftComplex b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }

constexpr int kFftMaxFactors = 32;

// The two buffers make a plan usable by one transform at a time, which holds because plans are per
// thread and fft does not call itself.
struct FftPlan {
    int n = 0;
    int count = 0;
    int factors[kFftMaxFactors] = {};
    // e^(-2 pi j i / n) for i < n.
    std::vector<FftComplex> twiddle;
    std::vector<FftComplex> in, out;
};

// A butterfly of radix p over m groups: out[k + r m] = sum_q in_q[k] W^(q k stride) W_p^(q r).
void FftButterfly(FftComplex* out, int m, int p, int stride, const FftPlan& plan)
{
    const FftComplex* tw = plan.twiddle.data();
    if (p == 2) {
        for (int k = 0; k < m; ++k) {
            const FftComplex a = out[k];
            // No wrap is needed here or in radix 4: m * p * stride equals plan.n, so even 3 * k *
            // stride stays below it.
            const FftComplex b = FftMul(out[k + m], tw[k * stride]);
            out[k] = {a.re + b.re, a.im + b.im};
            out[k + m] = {a.re - b.re, a.im - b.im};
        }
        return;
    }
    if (p == 4) {
        for (int k = 0; k < m; ++k) {
            const FftComplex a0 = out[k];
            const FftComplex a1 = FftMul(out[k + m], tw[k * stride]);
            const FftComplex a2 = FftMul(out[k + 2 * m], tw[2 * k * stride]);
            const FftComplex a3 = FftMul(out[k + 3 * m], tw[3 * k * stride]);
            const FftComplex s0 = {a0.re + a2.re, a0.im + a2.im};
            const FftComplex s1 = {a0.re - a2.re, a0.im - a2.im};
            const FftComplex s2 = {a1.re + a3.re, a1.im + a3.im};
            const FftComplex s3 = {a1.re - a3.re, a1.im - a3.im};
            out[k] = {s0.re + s2.re, s0.im + s2.im};
            out[k + 2 * m] = {s0.re - s2.re, s0.im - s2.im};
            // (-j) s3 and (+j) s3 for the forward direction.
            out[k + m] = {s1.re + s3.im, s1.im - s3.re};
            out[k + 3 * m] = {s1.re - s3.im, s1.im + s3.re};
        }
        return;
    }
    // Radices other than 2 and 4 use a direct sum, with about p * p products per group. The inputs
    // are copied first because the outputs go to the same places.
    FftComplex scratch[kFftMaxPrime + 3];
    const int n = plan.n;
    for (int k = 0; k < m; ++k) {
        for (int q = 0; q < p; ++q)
            scratch[q] = q == 0 ? out[k] : FftMul(out[k + q * m], tw[(q * k * stride) % n]);
        for (int r = 0; r < p; ++r) {
            FftComplex sum = scratch[0];
            const int step = r * (n / p);
            int at = 0;
            for (int q = 1; q < p; ++q) {
                at += step;
                // step is below n, so one subtraction is enough to keep the twiddle index in
                // range.
                if (at >= n)
                    at -= n;
                const FftComplex t = FftMul(scratch[q], tw[at]);
                sum.re += t.re;
                sum.im += t.im;
            }
            out[k + r * m] = sum;
        }
    }
}

// Decimation in time: the p sub-transforms of every p-th input, then one butterfly pass.
void FftWork(FftComplex* out, const FftComplex* in, int inStride, const int* factors, int stride,
             const FftPlan& plan, int n)
{
    const int p = factors[0];
    const int m = n / p;
    if (m == 1) {
        for (int q = 0; q < p; ++q)
            out[q] = in[q * inStride * stride];
    } else {
        for (int q = 0; q < p; ++q)
            FftWork(out + q * m, in + q * inStride * stride, inStride, factors + 1, stride * p, plan, m);
    }
    FftButterfly(out, m, p, stride, plan);
}

// A linear search finds earlier plans. They are held by pointer, so a returned address stays valid
// when the vector grows, until the thread ends. Refused lengths are not stored and are factorised
// again on each call.
const FftPlan* FftPlanFor(int n)
{
    thread_local std::vector<std::unique_ptr<FftPlan>> plans;
    for (const std::unique_ptr<FftPlan>& plan : plans)
        if (plan->n == n)
            return plan.get();
    auto plan = std::make_unique<FftPlan>();
    plan->n = n;
    plan->count = factorize(n, plan->factors);
    if (plan->count < 0)
        return nullptr;
    plan->twiddle.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // Each angle is computed from its own index in double precision, so rounding errors do not
        // build up along the table.
        const double angle = -2.0 * 3.14159265358979323846 * static_cast<double>(i) / static_cast<double>(n);
        plan->twiddle[static_cast<size_t>(i)] = {static_cast<float>(std::cos(angle)),
                                                 static_cast<float>(std::sin(angle))};
    }
    plan->in.resize(static_cast<size_t>(n));
    plan->out.resize(static_cast<size_t>(n));
    plans.push_back(std::move(plan));
    return plans.back().get();
}

}  // namespace

// Writes the factors and returns their count, or -1 for n below 1, a prime factor above
// kFftMaxPrime or too many factors. factors must have room for kFftMaxFactors entries. The product
// always equals n, which FftWork relies on to reach length 1.
int factorize(int n, int* factors)
{
    if (n < 1)
        return -1;
    int count = 0;
    if (n == 1) {
        factors[count++] = 1;
        return count;
    }
    static const int kRadices[] = {10, 8, 5, 4, 3, 2};
    int rest = n;
    for (int radix : kRadices)
        while (rest % radix == 0 && count < kFftMaxFactors) {
            factors[count++] = radix;
            rest /= radix;
        }
    // A final 2 after an 8: 8 x 2 is done as 4 x 4.
    if (count >= 2 && factors[count - 1] == 2) {
        // For example 128 splits into 8, 8, 2 and becomes 8, 4, 4, which replaces a direct radix-8
        // sum with the short radix-4 code.
        for (int i = count - 2; i >= 0; --i)
            if (factors[i] == 8) {
                factors[i] = 4;
                factors[count - 1] = 4;
                break;
            }
    }
    for (int odd = 7; rest > 1; odd += 2) {
        while (rest % odd == 0) {
            if (odd > kFftMaxPrime || count >= kFftMaxFactors)
                return -1;
            factors[count++] = odd;
            rest /= odd;
        }
        // With no divisor up to its square root left, rest is prime. For 77, dividing out 7 leaves
        // 11, and as 49 exceeds 11 it is taken at once if kFftMaxPrime admits it.
        if (odd * odd > rest && rest > 1) {
            if (rest > kFftMaxPrime || count >= kFftMaxFactors)
                return -1;
            factors[count++] = rest;
            rest = 1;
        }
    }
    return count;
}

// A null inImag counts as zeros. The input is copied completely before any output is written, so
// the output arrays may be the input arrays. On failure the outputs stay untouched.
int fft(int n, const float* inReal, const float* inImag, float* outReal, float* outImag)
{
    const FftPlan* found = FftPlanFor(n);
    if (found == nullptr) {
        if (n < 1)
            std::fprintf(stderr, "fft: no transform of length %d\n", n);
        else
            std::fprintf(stderr, "fft: length %d has a prime factor above %d\n", n, kFftMaxPrime);
        return -1;
    }
    // The cast is needed to write the work buffers; the plan object itself was not created const.
    auto& plan = const_cast<FftPlan&>(*found);
    for (int i = 0; i < n; ++i)
        plan.in[static_cast<size_t>(i)] = {inReal[i], inImag != nullptr ? inImag[i] : 0.0f};
    if (n == 1)
        plan.out[0] = plan.in[0];
    else
        FftWork(plan.out.data(), plan.in.data(), 1, plan.factors, 1, plan, n);
    for (int i = 0; i < n; ++i) {
        outReal[i] = plan.out[static_cast<size_t>(i)].re;
        outImag[i] = plan.out[static_cast<size_t>(i)].im;
    }
    return 0;
}
