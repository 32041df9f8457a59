// The typed call thunks of the call forms: each casts the command's kept function back to the
// operation's own type F and passes the stored words converted to F's parameter types. A float
// word is passed as its bits, a bool from a byte, an enumeration or integer as the word itself;
// a four-float value is copied out of the argument bytes (form 26's sits unaligned) and passed as
// the operation takes it, a vector4 reference or a float pointer.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <type_traits>

#include "Source/Mathlib/vector4.h"
#include "legacy/Source/Render/Objects/StateBlock/StateCommand.h"

namespace StateThunks {

template <class F>
struct Params;
template <class R, class... A>
struct Params<R (*)(A...)> {
    template <size_t i>
    using At = std::tuple_element_t<i, std::tuple<A...>>;
};
template <class F, size_t i>
using P = typename Params<F>::template At<i>;

template <class T>
T As(uint32_t w)
{
    using D = std::remove_cv_t<std::remove_reference_t<T>>;
    if constexpr (std::is_same_v<D, float>)
        return std::bit_cast<float>(w);
    else if constexpr (std::is_same_v<D, bool>)
        return w != 0;
    else
        return static_cast<D>(w);
}

// Four floats copied out of the argument bytes, handed over as the operation takes them.
template <class T>
struct Four {
    float f[4];
    vector4 v;
    explicit Four(const unsigned char* at)
    {
        std::memcpy(f, at, sizeof f);
        v = vector4(f[0], f[1], f[2], f[3]);
    }
    T get() const
    {
        if constexpr (std::is_pointer_v<T>)
            return f;
        else
            return v;
    }
};

template <class F>
F Fn(const StateCommand& c)
{
    return reinterpret_cast<F>(c.func());
}
inline uint32_t W(const StateCommand& c, uint32_t i) { return c.word(i); }
inline uint32_t Byte(const StateCommand& c, uint32_t at) { return c.args()[at]; }

// Forms 0 to 3: one word.
template <class F>
void Form0(const StateCommand& c)
{
    Fn<F>(c)(As<P<F, 0>>(W(c, 0)));
}
// Forms 4, 5, 6: two words.
template <class F>
void Form4(const StateCommand& c)
{
    Fn<F>(c)(As<P<F, 0>>(W(c, 0)), As<P<F, 1>>(W(c, 1)));
}
// Forms 7, 9, 10, 11: three words.
template <class F>
void Form9(const StateCommand& c)
{
    Fn<F>(c)(As<P<F, 0>>(W(c, 0)), As<P<F, 1>>(W(c, 1)), As<P<F, 2>>(W(c, 2)));
}
// Form 8: two words and the vector at word 2.
template <class F>
void Form8(const StateCommand& c)
{
    const Four<P<F, 2>> v(c.args() + 8);
    Fn<F>(c)(As<P<F, 0>>(W(c, 0)), As<P<F, 1>>(W(c, 1)), v.get());
}
// Form 12: four words.
template <class F>
void Form12(const StateCommand& c)
{
    Fn<F>(c)(As<P<F, 0>>(W(c, 0)), As<P<F, 1>>(W(c, 1)), As<P<F, 2>>(W(c, 2)), As<P<F, 3>>(W(c, 3)));
}
// Form 13: six words.
template <class F>
void Form13(const StateCommand& c)
{
    Fn<F>(c)(As<P<F, 0>>(W(c, 0)), As<P<F, 1>>(W(c, 1)), As<P<F, 2>>(W(c, 2)), As<P<F, 3>>(W(c, 3)),
             As<P<F, 4>>(W(c, 4)), As<P<F, 5>>(W(c, 5)));
}
// Form 14: seven words, then the bools of bytes 28, 29 and 30.
template <class F>
void Form14(const StateCommand& c)
{
    Fn<F>(c)(As<P<F, 0>>(W(c, 0)), As<P<F, 1>>(W(c, 1)), As<P<F, 2>>(W(c, 2)), As<P<F, 3>>(W(c, 3)),
             As<P<F, 4>>(W(c, 4)), As<P<F, 5>>(W(c, 5)), As<P<F, 6>>(W(c, 6)), As<P<F, 7>>(Byte(c, 28)),
             As<P<F, 8>>(Byte(c, 29)), As<P<F, 9>>(Byte(c, 30)));
}
// Form 15: a word and the bool of byte 4.
template <class F>
void Form15(const StateCommand& c)
{
    Fn<F>(c)(As<P<F, 0>>(W(c, 0)), As<P<F, 1>>(Byte(c, 4)));
}
// Forms 16 and 18: a word and the four floats at word 1.
template <class F>
void Form16(const StateCommand& c)
{
    const Four<P<F, 1>> v(c.args() + 4);
    Fn<F>(c)(As<P<F, 0>>(W(c, 0)), v.get());
}
// Form 17: two words and a float.
template <class F>
void Form17(const StateCommand& c)
{
    Fn<F>(c)(As<P<F, 0>>(W(c, 0)), As<P<F, 1>>(W(c, 1)), As<P<F, 2>>(W(c, 2)));
}
// Form 19: two words and the four floats at word 2.
template <class F>
void Form19(const StateCommand& c)
{
    const Four<P<F, 2>> v(c.args() + 8);
    Fn<F>(c)(As<P<F, 0>>(W(c, 0)), As<P<F, 1>>(W(c, 1)), v.get());
}
// Form 20: the four floats at word 0.
template <class F>
void Form20(const StateCommand& c)
{
    const Four<P<F, 0>> v(c.args());
    Fn<F>(c)(v.get());
}
// Form 21: the bool of byte 0.
template <class F>
void Form21(const StateCommand& c)
{
    Fn<F>(c)(As<P<F, 0>>(Byte(c, 0)));
}
// Form 22: the bools of bytes 0 to 3.
template <class F>
void Form22(const StateCommand& c)
{
    Fn<F>(c)(As<P<F, 0>>(Byte(c, 0)), As<P<F, 1>>(Byte(c, 1)), As<P<F, 2>>(Byte(c, 2)), As<P<F, 3>>(Byte(c, 3)));
}
// Form 23: one float.
template <class F>
void Form23(const StateCommand& c)
{
    Fn<F>(c)(As<P<F, 0>>(W(c, 0)));
}
// Form 24: two floats.
template <class F>
void Form24(const StateCommand& c)
{
    Fn<F>(c)(As<P<F, 0>>(W(c, 0)), As<P<F, 1>>(W(c, 1)));
}
// Form 26: a word, the bool of byte 4 and the unaligned four floats of bytes 5 to 20.
template <class F>
void Form26(const StateCommand& c)
{
    const Four<P<F, 2>> v(c.args() + 5);
    Fn<F>(c)(As<P<F, 0>>(W(c, 0)), As<P<F, 1>>(Byte(c, 4)), v.get());
}

} // namespace StateThunks
