// The family of bindings that expose typed native functions and member functions to Lua.
//
// When a script calls a bound name, the binding checks the number of arguments ("[name]: invalid
// number of arguments" otherwise) and each argument's Lua type against its parameter type (the
// usage text as the error otherwise), converts them, calls the function and pushes its result.
// Nothing is called when a check fails.
//
// Arguments ("a number" is a Lua number or a string that converts to one; "a string" is a Lua
// string or a number, given as its text):
//   const char*            a string, owned by Lua and valid for the call
//   float                  a number, narrowed
//   int, long              a number, truncated toward zero
//   unsigned int/long      a number, truncated through 64 bits, low 32 bits kept (-1: 4294967295)
//   bool                   a number, true when not 0 (nil is refused)
//   vector2/3/4, matrix3   a table of exactly 2, 3, 4 or 9 elements (getn); elements read raw as
//                          numbers, a non-number giving 0
//   const wchar_t*         a userdata carrying the state's "wchar_t" tag (LuaConfig::AddTag)
// Results: void nothing; bool 1 or 0; numbers as numbers; const char* as a string (null: nil);
// vector3 {x, y, z}; matrix3 its nine floats; const wchar_t* a "wchar_t" userdata. A type of a
// higher floor brings its own rule beside it (a specialisation of Result, as
// Source/Saga/PositionAndCoordsysResult.h does).
//
// Lua errors unwind with C++ exceptions, so a Lua error raised while a bound function runs (by the
// function itself or by anything it calls) runs the destructors of every C++ frame it leaves.
//
// A library binds a function with Bind (or by creating the ObjInternalN of the signature itself),
// and keeps the handle with LuaLibrary::StoreLuaBindingObj.
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector2.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"
#include "src/Shared/Cross/LuaConfig/LuaAccess.h"
#include "src/Shared/Cross/LuaConfig/LuaBindingObj.h"

namespace LuaBinding {

// Pushes a new table whose elements 1 to 9 are the nine floats of `m` in storage order.
void putmatrix3(const matrix3& m, lua_State* L);

namespace Detail {

// True, filling out[0 .. n-1], when the value at `index` is a table of exactly n elements.
bool ReadFloats(lua_State* L, int index, int n, float* out);
void PushFloats(lua_State* L, const float* values, int n);
bool IsWideString(lua_State* L, int index);
void PushWideString(lua_State* L, const wchar_t* text);

template <class T>
using Bare = std::remove_cv_t<std::remove_reference_t<T>>;

inline float ToFloat(double v) { return static_cast<float>(v); }
inline int ToInt(double v) { return LuaAccess::ToInt32(v); }
inline long ToLong(double v) { return LuaAccess::ToInt32(v); }
inline unsigned int ToUInt(double v) { return LuaAccess::ToUInt32(v); }
inline unsigned long ToULong(double v) { return LuaAccess::ToUInt32(v); }
inline bool ToBool(double v) { return v != 0; }

inline float* FloatsOf(vector2& v) { return &v.x; }
inline float* FloatsOf(vector3& v) { return &v.x; }
inline float* FloatsOf(vector4& v) { return &v.x; }
inline float* FloatsOf(matrix3& m) { return m.m; }

}  // namespace Detail

// The argument rule of each parameter type; an unsupported type does not compile.
template <class T>
struct Arg;

template <>
struct Arg<const char*> {
    static bool Check(lua_State* L, int i) { return lua_isstring(L, i) != 0; }
    static const char* Get(lua_State* L, int i) { return lua_tostring(L, i); }
};
// A number, converted by `Convert`.
template <class T, T (*Convert)(double)>
struct NumberArg {
    static bool Check(lua_State* L, int i) { return lua_isnumber(L, i) != 0; }
    static T Get(lua_State* L, int i) { return Convert(lua_tonumber(L, i)); }
};
// A table of exactly N elements read as floats into T.
template <class T, int N>
struct FloatsArg {
    static bool Check(lua_State* L, int i) { return Detail::ReadFloats(L, i, N, nullptr); }
    static T Get(lua_State* L, int i)
    {
        T value;
        Detail::ReadFloats(L, i, N, Detail::FloatsOf(value));
        return value;
    }
};

template <>
struct Arg<float> : NumberArg<float, Detail::ToFloat> {};
template <>
struct Arg<int> : NumberArg<int, Detail::ToInt> {};
template <>
struct Arg<long> : NumberArg<long, Detail::ToLong> {};
template <>
struct Arg<unsigned int> : NumberArg<unsigned int, Detail::ToUInt> {};
template <>
struct Arg<unsigned long> : NumberArg<unsigned long, Detail::ToULong> {};
template <>
struct Arg<bool> : NumberArg<bool, Detail::ToBool> {};
template <>
struct Arg<vector2> : FloatsArg<vector2, 2> {};
template <>
struct Arg<vector3> : FloatsArg<vector3, 3> {};
template <>
struct Arg<vector4> : FloatsArg<vector4, 4> {};
template <>
struct Arg<matrix3> : FloatsArg<matrix3, 9> {};
template <>
struct Arg<const wchar_t*> {
    static bool Check(lua_State* L, int i) { return Detail::IsWideString(L, i); }
    static const wchar_t* Get(lua_State* L, int i) { return static_cast<const wchar_t*>(lua_touserdata(L, i)); }
};

// The result rule of each result type: the number of values pushed.
template <class R>
struct Result {
    // int, unsigned int, long, unsigned long, float, double
    static int Push(lua_State* L, R value)
    {
        static_assert(std::is_arithmetic_v<R>, "no Lua result rule for this type");
        lua_pushnumber(L, static_cast<double>(value));
        return 1;
    }
};
template <>
struct Result<bool> {
    static int Push(lua_State* L, bool value)
    {
        lua_pushnumber(L, value ? 1 : 0);
        return 1;
    }
};
template <>
struct Result<const char*> {
    static int Push(lua_State* L, const char* text)
    {
        if (text != nullptr)
            lua_pushstring(L, text);
        else
            lua_pushnil(L);
        return 1;
    }
};
template <>
struct Result<vector3> {
    static int Push(lua_State* L, const vector3& v)
    {
        Detail::PushFloats(L, &v.x, 3);
        return 1;
    }
};
template <>
struct Result<matrix3> {
    static int Push(lua_State* L, const matrix3& m)
    {
        putmatrix3(m, L);
        return 1;
    }
};
template <>
struct Result<const wchar_t*> {
    static int Push(lua_State* L, const wchar_t* text)
    {
        Detail::PushWideString(L, text);
        return 1;
    }
};

// Functors.
template <class R, class... A>
struct FunctorFree {
    R (*m_fn)(A...);
    R operator()(A... a) const { return m_fn(a...); }
};
template <class T, class R, class... A>
struct FunctorMemberNonConst {
    T* m_obj;
    R (T::*m_fn)(A...);
    R operator()(A... a) const { return (m_obj->*m_fn)(a...); }
};
template <class T, class R, class... A>
struct FunctorMemberConst {
    T* m_obj;
    R (T::*m_fn)(A...) const;
    R operator()(A... a) const { return (m_obj->*m_fn)(a...); }
};

// The binding of a function of parameter types A..., result R, called through F.
template <class R, class F, class... A>
class ObjInternal : public ObjInternalBase {
public:
    ObjInternal(LuaConfig* state, const char* name, const char* usage, const F& functor)
        : ObjInternalBase(state, name, usage), m_functor(functor)
    {
    }

    int Dispatch(lua_State* L) override
    {
        CheckArgs(L, static_cast<uint32_t>(sizeof...(A)));
        return DispatchArgs(L, std::index_sequence_for<A...>{});
    }

private:
    template <size_t... I>
    int DispatchArgs(lua_State* L, std::index_sequence<I...>)
    {
        if (!(Arg<Detail::Bare<A>>::Check(L, static_cast<int>(I) + 1) && ...))
            lua_error(L, GetFunctionUsage());
        return Invoke(L, Arg<Detail::Bare<A>>::Get(L, static_cast<int>(I) + 1)...);
    }

    template <class... V>
    int Invoke(lua_State* L, const V&... values)
    {
        if constexpr (std::is_void_v<R>) {
            m_functor(values...);
            return 0;
        } else {
            return Result<Detail::Bare<R>>::Push(L, m_functor(values...));
        }
    }

    F m_functor;
};

// Binds `fn` (a free function, or a member function of `obj`) under `name` in `state`. The name
// and usage text must outlive the binding (string literals).
template <class R, class... A>
Obj Bind(LuaConfig* state, const char* name, const char* usage, R (*fn)(A...))
{
    using F = FunctorFree<R, A...>;
    return Obj(new ObjInternal<R, F, A...>(state, name, usage, F{fn}));
}
template <class T, class R, class... A>
Obj Bind(LuaConfig* state, const char* name, const char* usage, T* obj, R (T::*fn)(A...))
{
    using F = FunctorMemberNonConst<T, R, A...>;
    return Obj(new ObjInternal<R, F, A...>(state, name, usage, F{obj, fn}));
}
template <class T, class R, class... A>
Obj Bind(LuaConfig* state, const char* name, const char* usage, T* obj, R (T::*fn)(A...) const)
{
    using F = FunctorMemberConst<T, R, A...>;
    return Obj(new ObjInternal<R, F, A...>(state, name, usage, F{obj, fn}));
}

// The family under the names of its members: ObjInternalN over the N parameter types, R and F;
// FunctorNFree over the parameter types and R; the member functors over the parameter types, R
// and the object's class.
template <class R, class F>
using ObjInternal0 = ObjInternal<R, F>;
template <class A1, class R, class F>
using ObjInternal1 = ObjInternal<R, F, A1>;
template <class A1, class A2, class R, class F>
using ObjInternal2 = ObjInternal<R, F, A1, A2>;
template <class A1, class A2, class A3, class R, class F>
using ObjInternal3 = ObjInternal<R, F, A1, A2, A3>;
template <class A1, class A2, class A3, class A4, class R, class F>
using ObjInternal4 = ObjInternal<R, F, A1, A2, A3, A4>;
template <class A1, class A2, class A3, class A4, class A5, class R, class F>
using ObjInternal5 = ObjInternal<R, F, A1, A2, A3, A4, A5>;
template <class A1, class A2, class A3, class A4, class A5, class A6, class R, class F>
using ObjInternal6 = ObjInternal<R, F, A1, A2, A3, A4, A5, A6>;
template <class A1, class A2, class A3, class A4, class A5, class A6, class A7, class R, class F>
using ObjInternal7 = ObjInternal<R, F, A1, A2, A3, A4, A5, A6, A7>;
template <class A1, class A2, class A3, class A4, class A5, class A6, class A7, class A8, class R, class F>
using ObjInternal8 = ObjInternal<R, F, A1, A2, A3, A4, A5, A6, A7, A8>;
template <class A1, class A2, class A3, class A4, class A5, class A6, class A7, class A8, class A9, class A10, class R, class F>
using ObjInternal10 = ObjInternal<R, F, A1, A2, A3, A4, A5, A6, A7, A8, A9, A10>;
template <class A1, class A2, class A3, class A4, class A5, class A6, class A7, class A8, class A9, class A10, class A11, class A12, class A13, class A14, class A15, class A16, class R, class F>
using ObjInternal16 = ObjInternal<R, F, A1, A2, A3, A4, A5, A6, A7, A8, A9, A10, A11, A12, A13, A14, A15, A16>;
template <class R>
using Functor0Free = FunctorFree<R>;
template <class A1, class R>
using Functor1Free = FunctorFree<R, A1>;
template <class A1, class A2, class R>
using Functor2Free = FunctorFree<R, A1, A2>;
template <class A1, class A2, class A3, class R>
using Functor3Free = FunctorFree<R, A1, A2, A3>;
template <class A1, class A2, class A3, class A4, class R>
using Functor4Free = FunctorFree<R, A1, A2, A3, A4>;
template <class A1, class A2, class A3, class A4, class A5, class R>
using Functor5Free = FunctorFree<R, A1, A2, A3, A4, A5>;
template <class A1, class A2, class A3, class A4, class A5, class A6, class R>
using Functor6Free = FunctorFree<R, A1, A2, A3, A4, A5, A6>;
template <class A1, class A2, class A3, class A4, class A5, class A6, class A7, class R>
using Functor7Free = FunctorFree<R, A1, A2, A3, A4, A5, A6, A7>;
template <class A1, class A2, class A3, class A4, class A5, class A6, class A7, class A8, class R>
using Functor8Free = FunctorFree<R, A1, A2, A3, A4, A5, A6, A7, A8>;
template <class A1, class A2, class A3, class A4, class A5, class A6, class A7, class A8, class A9, class R>
using Functor9Free = FunctorFree<R, A1, A2, A3, A4, A5, A6, A7, A8, A9>;
template <class A1, class A2, class A3, class A4, class A5, class A6, class A7, class A8, class A9, class A10, class R>
using Functor10Free = FunctorFree<R, A1, A2, A3, A4, A5, A6, A7, A8, A9, A10>;
template <class R, class T>
using Functor0MemberNonConst = FunctorMemberNonConst<T, R>;
template <class A1, class R, class T>
using Functor1MemberNonConst = FunctorMemberNonConst<T, R, A1>;
template <class A1, class A2, class R, class T>
using Functor2MemberNonConst = FunctorMemberNonConst<T, R, A1, A2>;
template <class A1, class A2, class A3, class R, class T>
using Functor3MemberNonConst = FunctorMemberNonConst<T, R, A1, A2, A3>;
template <class A1, class A2, class A3, class A4, class R, class T>
using Functor4MemberNonConst = FunctorMemberNonConst<T, R, A1, A2, A3, A4>;
template <class A1, class A2, class A3, class A4, class A5, class R, class T>
using Functor5MemberNonConst = FunctorMemberNonConst<T, R, A1, A2, A3, A4, A5>;
template <class R, class T>
using Functor0MemberConst = FunctorMemberConst<T, R>;
template <class A1, class R, class T>
using Functor1MemberConst = FunctorMemberConst<T, R, A1>;
template <class A1, class A2, class R, class T>
using Functor2MemberConst = FunctorMemberConst<T, R, A1, A2>;
template <class A1, class A2, class A3, class A4, class A5, class A6, class A7, class A8, class R, class T>
using Functor8Member = FunctorMemberNonConst<T, R, A1, A2, A3, A4, A5, A6, A7, A8>;
template <class A1, class A2, class A3, class A4, class A5, class A6, class A7, class A8, class A9, class A10, class A11, class A12, class A13, class A14, class A15, class A16, class R, class T>
using Functor16Member = FunctorMemberNonConst<T, R, A1, A2, A3, A4, A5, A6, A7, A8, A9, A10, A11, A12, A13, A14, A15, A16>;

}  // namespace LuaBinding
