// Effect property bindings: each ties a name and a description to one field of an effect type,
// hands the field out as a VarMulti and takes a new value only when it is of the field's kind and
// passes the binding's predicate (limits on the value, or on every value of a time array). A
// refused value leaves the field as it was; values of another kind are never converted.
//
// Time arrays are (time, value) keys over an effect's normalised age; EvalTimeArray reads one at a
// time t. The lookup holds the last value for a t past the last key and for arrays of fewer than
// two keys, and takes the earlier key where two keys share a time (no division by zero), so no
// data a file can hold reads outside the array.
#pragma once

#include <algorithm>
#include <cmath>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"
#include "Source/Render/FxGL/FXManager.h"
#include "Source/Render/FxGL/VarMulti.h"

class FXProp {
public:
    FXProp(const char* name, const char* description) : m_name(name), m_description(description) {}
    virtual ~FXProp() = default;
    virtual VarMulti GetValue() const = 0;
    virtual bool SetValue(const VarMulti& value) = 0;
    const char* GetName() const { return m_name; }
    const char* GetDescription() const { return m_description; }

private:
    const char* m_name;
    const char* m_description;
};

// How a field's type travels in a VarMulti.
template<class T>
struct FXVarTraits;

template<>
struct FXVarTraits<float> {
    static constexpr VarMulti::VarType kind = VarMulti::VARTYPE_FLOAT;
    static void Put(VarMulti& v, const float& x) { v.SetFloat(x); }
    static float Take(const VarMulti& v) { return v.GetFloat(); }
};
template<>
struct FXVarTraits<int> {
    static constexpr VarMulti::VarType kind = VarMulti::VARTYPE_INT;
    static void Put(VarMulti& v, const int& x) { v.SetInt(x); }
    static int Take(const VarMulti& v) { return v.GetInt(); }
};
template<>
struct FXVarTraits<bool> {
    static constexpr VarMulti::VarType kind = VarMulti::VARTYPE_BOOL;
    static void Put(VarMulti& v, const bool& x) { v.SetBool(x); }
    static bool Take(const VarMulti& v) { return v.GetBool(); }
};
template<>
struct FXVarTraits<std::string> {
    static constexpr VarMulti::VarType kind = VarMulti::VARTYPE_STRING;
    static void Put(VarMulti& v, const std::string& x) { v.SetString(x); }
    static std::string Take(const VarMulti& v) { return v.GetString(); }
};
template<>
struct FXVarTraits<vector3> {
    static constexpr VarMulti::VarType kind = VarMulti::VARTYPE_VECTOR3;
    static void Put(VarMulti& v, const vector3& x) { v.SetVector3(x); }
    static vector3 Take(const VarMulti& v) { return v.GetVector3(); }
};
template<>
struct FXVarTraits<vector4> {
    static constexpr VarMulti::VarType kind = VarMulti::VARTYPE_COLOUR;
    static void Put(VarMulti& v, const vector4& x) { v.SetColour(x); }
    static vector4 Take(const VarMulti& v) { return v.GetColour(); }
};
template<>
struct FXVarTraits<std::vector<TimeFloat>> {
    static constexpr VarMulti::VarType kind = VarMulti::VARTYPE_ARRAY_TIMEFLOAT;
    static void Put(VarMulti& v, const std::vector<TimeFloat>& x) { v.SetArrayTimeFloat(x); }
    static std::vector<TimeFloat> Take(const VarMulti& v)
    {
        std::vector<TimeFloat> out;
        v.GetArrayTimeFloat(out);
        return out;
    }
};
template<>
struct FXVarTraits<std::vector<TimeVector3>> {
    static constexpr VarMulti::VarType kind = VarMulti::VARTYPE_ARRAY_TIMEVECTOR3;
    static void Put(VarMulti& v, const std::vector<TimeVector3>& x) { v.SetArrayTimeVector3(x); }
    static std::vector<TimeVector3> Take(const VarMulti& v)
    {
        std::vector<TimeVector3> out;
        v.GetArrayTimeVector3(out);
        return out;
    }
};
template<>
struct FXVarTraits<std::vector<TimeColour>> {
    static constexpr VarMulti::VarType kind = VarMulti::VARTYPE_ARRAY_TIMECOLOUR;
    static void Put(VarMulti& v, const std::vector<TimeColour>& x) { v.SetArrayTimeColour(x); }
    static std::vector<TimeColour> Take(const VarMulti& v)
    {
        std::vector<TimeColour> out;
        v.GetArrayTimeColour(out);
        return out;
    }
};

// Predicates: lower <= v <= upper (a NaN fails); anything; every component 0 or more.
template<class T>
struct FXPropPredLimit {
    static bool Accept(const T& v, const T& lower, const T& upper) { return lower <= v && v <= upper; }
};
template<class T>
struct FXPropPredUnchecked {
    static bool Accept(const T&, const T&, const T&) { return true; }
};
struct FXPropPredVolume {
    static bool Accept(const vector3& v, const vector3&, const vector3&)
    {
        return v.x >= 0.0f && v.y >= 0.0f && v.z >= 0.0f;
    }
};

template<class T, class Pred>
class FXPropLimit : public FXProp {
public:
    FXPropLimit(const char* name, const char* description, T* field, T lower = T(), T upper = T())
        : FXProp(name, description), m_field(field), m_lower(lower), m_upper(upper)
    {
    }
    VarMulti GetValue() const override
    {
        VarMulti v;
        FXVarTraits<T>::Put(v, *m_field);
        return v;
    }
    bool SetValue(const VarMulti& value) override
    {
        if (value.GetType() != FXVarTraits<T>::kind)
            return false;
        T candidate = FXVarTraits<T>::Take(value);
        if (!Pred::Accept(candidate, m_lower, m_upper))
            return false;
        *m_field = std::move(candidate);
        return true;
    }

private:
    T* m_field;
    T m_lower;
    T m_upper;
};

// A time array whose every value passes the predicate; the times are free.
template<class T, class Pred>
class FXPropLimitTimeArray : public FXProp {
public:
    using Array = std::vector<std::pair<float, T>>;
    FXPropLimitTimeArray(const char* name, const char* description, Array* field, T lower = T(), T upper = T())
        : FXProp(name, description), m_field(field), m_lower(lower), m_upper(upper)
    {
    }
    VarMulti GetValue() const override
    {
        VarMulti v;
        FXVarTraits<Array>::Put(v, *m_field);
        return v;
    }
    bool SetValue(const VarMulti& value) override
    {
        if (value.GetType() != FXVarTraits<Array>::kind)
            return false;
        Array candidate = FXVarTraits<Array>::Take(value);
        for (const auto& key : candidate)
            if (!Pred::Accept(key.second, m_lower, m_upper))
                return false;
        *m_field = std::move(candidate);
        return true;
    }

private:
    Array* m_field;
    T m_lower;
    T m_upper;
};

using FXPropFloat = FXPropLimit<float, FXPropPredLimit<float>>;
using FXPropFloatFree = FXPropLimit<float, FXPropPredUnchecked<float>>;
using FXPropInt = FXPropLimit<int, FXPropPredLimit<int>>;
using FXPropIntFree = FXPropLimit<int, FXPropPredUnchecked<int>>;
using FXPropBool = FXPropLimit<bool, FXPropPredUnchecked<bool>>;
using FXPropString = FXPropLimit<std::string, FXPropPredUnchecked<std::string>>;
using FXPropTimeFloat = FXPropLimitTimeArray<float, FXPropPredLimit<float>>;
using FXPropTimeVector3 = FXPropLimitTimeArray<vector3, FXPropPredUnchecked<vector3>>;
using FXPropTimeVolume = FXPropLimitTimeArray<vector3, FXPropPredVolume>;
using FXPropTimeColour = FXPropLimitTimeArray<vector4, FXPropPredUnchecked<vector4>>;

namespace FXTimeArrayDetail {

// The key i whose segment [i, i + 1] holds t: the first key not before t, less one; -1 when t is
// past the last key or the array has fewer than two keys (the caller holds the last value).
template<class T>
int Segment(const std::vector<std::pair<float, T>>& keys, float t)
{
    const size_t n = keys.size();
    if (n < 2)
        return -1;
    size_t first = 0;
    size_t count = n;
    while (count > 0) {
        const size_t half = count / 2;
        if (t > keys[first + half].first) {
            first += half + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    if (first >= n)
        return -1;
    return first == 0 ? 0 : static_cast<int>(first) - 1;
}

inline bool Same(float a, float b) { return a == b; }
inline bool Same(const vector3& a, const vector3& b) { return a == b; }

}  // namespace FXTimeArrayDetail

// The value of a time array of floats or vector3 at t: the blend of the two keys around t, the
// earlier value itself where both are equal; a t before the first key extends the first segment.
template<class T>
T EvalTimeArray(const std::vector<std::pair<float, T>>& keys, float t)
{
    const int i = FXTimeArrayDetail::Segment(keys, t);
    if (i < 0)
        return keys.empty() ? T() : keys.back().second;
    const T& a = keys[i].second;
    const T& b = keys[i + 1].second;
    const float span = keys[i + 1].first - keys[i].first;
    if (FXTimeArrayDetail::Same(a, b) || span == 0.0f)
        return a;
    const float f = (t - keys[i].first) / span;
    return b * f + a * (1.0f - f);
}

// Colours always blend, also between equal keys: a + f x (b - a).
inline vector4 EvalTimeArrayColour(const std::vector<TimeColour>& keys, float t)
{
    const int i = FXTimeArrayDetail::Segment(keys, t);
    if (i < 0)
        return keys.empty() ? vector4() : keys.back().second;
    const vector4& a = keys[i].second;
    const vector4& b = keys[i + 1].second;
    const float span = keys[i + 1].first - keys[i].first;
    if (span == 0.0f)
        return a;
    const float f = (t - keys[i].first) / span;
    return a + (b - a) * f;
}

// The property access every style forwards to, over its bindings in creation order.
bool FXProp2Property_List(const std::vector<FXProp*>& bindings, std::list<FXManager::Type::Property>& out);
bool FXProp2Property_At(const std::vector<FXProp*>& bindings, unsigned long index, FXManager::Type::Property& out);
bool FXProp2Property_Get(const std::vector<FXProp*>& bindings, const char* name, VarMulti& out);
// Strings naming an effect file ("folder\NAME.LUA") become the effect's name; every "\" becomes "/".
bool FXProp2Property_Set(std::vector<FXProp*>& bindings, const char* name, VarMulti value);

// The bindings a type owns and the property access over them.
class FXPropOwner {
public:
    FXPropOwner() = default;
    ~FXPropOwner()
    {
        for (FXProp* p : m_props)
            delete p;
    }
    FXPropOwner(const FXPropOwner&) = delete;
    FXPropOwner& operator=(const FXPropOwner&) = delete;
    void Add(FXProp* prop) { m_props.push_back(prop); }
    void List(std::list<FXManager::Type::Property>& out) const { FXProp2Property_List(m_props, out); }
    bool At(unsigned long i, FXManager::Type::Property& out) const { return FXProp2Property_At(m_props, i, out); }
    bool Get(const char* name, VarMulti& out) const { return FXProp2Property_Get(m_props, name, out); }
    bool Set(const char* name, const VarMulti& value) { return FXProp2Property_Set(m_props, name, value); }

private:
    std::vector<FXProp*> m_props;
};

// The base of the styles that draw nothing themselves (sprays, combos, conditionals): updated,
// never drawn, nothing to flush or bracket.
class FXSilentType : public FXManager::Type {
public:
    using FXManager::Type::Type;
    bool IsVisible() const override { return false; }
    void Flush() override {}
    void RenderBegin() const override {}
    void RenderEnd() const override {}
};

// The base of the styles that place what other parts of the renderer draw (point lights, lens
// flares): drawn by none of their own, nothing to load, flush or bracket, no linked effects.
class FXPlacingType : public FXManager::Type {
public:
    using FXManager::Type::Type;
    int GetBudget() const override { return 6; }
    void Precache() override {}
    void Flush() override {}
    void RenderBegin() const override {}
    void RenderEnd() const override {}
    void LinkedFx(std::list<std::string>& names) const override { names.clear(); }
};

// The property overrides of a style type over its FXPropOwner member `m_props`.
#define FX_PROPERTY_ACCESS                                                                                         \
    void PropertyList(std::list<Property>& out) const override { m_props.List(out); }                              \
    bool PropertyAt(unsigned long i, Property& out) const override { return m_props.At(i, out); }                  \
    bool PropertyGet(const char* name, VarMulti& out) const override { return m_props.Get(name, out); }            \
    bool PropertySet(const char* name, const VarMulti& value) override { return m_props.Set(name, value); }

// Effect types name one another (a ring's spawns, a combo's and a conditional's children, a
// spray's particles), so a file that names itself, or a ring of files, would recurse without end
// when a longest life is asked, a type precached or children started. Each such step holds a
// guard for its type; a type already on the chain, or a chain longer than 16, answers for itself
// alone and goes no further.
class FXNestingGuard {
public:
    static constexpr size_t kLimit = 16;
    explicit FXNestingGuard(const void* type)
    {
        std::vector<const void*>& chain = Chain();
        m_stop = chain.size() >= kLimit || std::find(chain.begin(), chain.end(), type) != chain.end();
        chain.push_back(type);
    }
    ~FXNestingGuard() { Chain().pop_back(); }
    FXNestingGuard(const FXNestingGuard&) = delete;
    FXNestingGuard& operator=(const FXNestingGuard&) = delete;
    bool TooDeep() const { return m_stop; }

private:
    static std::vector<const void*>& Chain()
    {
        thread_local std::vector<const void*> chain;
        return chain;
    }
    bool m_stop;
};
