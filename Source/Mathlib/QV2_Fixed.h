// Fixed-point number in one signed 32-bit integer holding value * 2^FractionBits; the economy
// counts resource units as QV2_Fixed<10>. Arithmetic wraps in 32 bits.
#pragma once

#include <cstdint>

template <int FractionBits>
class QV2_Fixed {
public:
    QV2_Fixed() : m_raw(0) {}
    // n whole units (n shifted left, wrapping).
    explicit QV2_Fixed(int32_t n) : m_raw(static_cast<int32_t>(static_cast<uint32_t>(n) << FractionBits)) {}

    static QV2_Fixed FromRaw(int32_t raw)
    {
        QV2_Fixed f;
        f.m_raw = raw;
        return f;
    }

    int32_t Raw() const { return m_raw; }
    // Whole units: an arithmetic shift, so -1 raw is -1.
    int32_t Whole() const { return m_raw >> FractionBits; }
    float ToFloat() const { return static_cast<float>(m_raw) * (1.0f / static_cast<float>(1 << FractionBits)); }

    QV2_Fixed& operator+=(QV2_Fixed o) { m_raw = Wrap(static_cast<uint32_t>(m_raw) + static_cast<uint32_t>(o.m_raw)); return *this; }
    QV2_Fixed& operator-=(QV2_Fixed o) { m_raw = Wrap(static_cast<uint32_t>(m_raw) - static_cast<uint32_t>(o.m_raw)); return *this; }
    QV2_Fixed& operator*=(QV2_Fixed o)
    {
        const int64_t product = static_cast<int64_t>(m_raw) * static_cast<int64_t>(o.m_raw);
        m_raw = static_cast<int32_t>(product >> FractionBits);  // kept to the low 32 bits
        return *this;
    }

    friend QV2_Fixed operator+(QV2_Fixed a, QV2_Fixed b) { return a += b; }
    friend QV2_Fixed operator-(QV2_Fixed a, QV2_Fixed b) { return a -= b; }
    friend QV2_Fixed operator*(QV2_Fixed a, QV2_Fixed b) { return a *= b; }
    friend bool operator==(QV2_Fixed a, QV2_Fixed b) { return a.m_raw == b.m_raw; }
    friend bool operator!=(QV2_Fixed a, QV2_Fixed b) { return a.m_raw != b.m_raw; }
    friend bool operator<(QV2_Fixed a, QV2_Fixed b) { return a.m_raw < b.m_raw; }
    friend bool operator<=(QV2_Fixed a, QV2_Fixed b) { return a.m_raw <= b.m_raw; }
    friend bool operator>(QV2_Fixed a, QV2_Fixed b) { return a.m_raw > b.m_raw; }
    friend bool operator>=(QV2_Fixed a, QV2_Fixed b) { return a.m_raw >= b.m_raw; }

private:
    static int32_t Wrap(uint32_t v) { return static_cast<int32_t>(v); }

    int32_t m_raw;
};
