/*
 * Starts other effects as linked children and passes the calls made on the parent down to them,
 * with two ways of deciding when the parent ends. The combo asks the manager for its children at
 * each call, while the conditional keeps its own packed array of at most two handles. On the type
 * side both walk the linked types for duration and precaching, under a nesting guard because
 * effects can name each other. The parent's Update does not advance the children; it only looks at
 * whether they still exist.
 */
#include "Source/Render/FxGL/FXCombo.h"

#include <algorithm>

namespace FXCombo {

namespace {
const char* const kNames[kChildren] = {"Fx1", "Fx2", "FX3", "FX4", "FX5", "FX6", "FX7", "FX8"};
}  // namespace

Type::Type(const char* name) : FXSilentType(name)
{
    for (int i = 0; i < kChildren; ++i)
        m_props.Add(new FXPropString(kNames[i], "", &fx[i]));
}

float Type::GetMaximumDuration() const
{
    // Half a second is the least reported, also when no child resolves or the nesting is too deep.
    // Children of 3 and 7 seconds give 7.
    float d = 0.5f;
    // The guard must stay a named local: it has to last through the calls on the children below,
    // which may come back to this type.
    const FXNestingGuard guard(this);
    if (guard.TooDeep())
        return d;
    for (const std::string& name : fx)
        if (const FXManager::Type* child = FXManager::Instance()->TypeGet(name.c_str(), true))
            d = std::max(d, child->GetMaximumDuration());
    return d;
}

void Type::CreateObject(void* memory, const FXManager::Handle& self, const FXManager::Handle& parent, int n) const
{
    Construct<Obj>(memory, this, self, parent, n);
}

void Type::Precache()
{
    const FXNestingGuard guard(this);
    if (guard.TooDeep())
        return;
    for (const std::string& name : fx)
        FXManager::TypePrecache(name.c_str());
}

void Type::LinkedFx(std::list<std::string>& names) const
{
    names.clear();
    for (const std::string& name : fx)
        if (!name.empty())
            names.push_back(name);
}

// Fetches the child list afresh for each call, so a child that has gone is no longer visited and
// no handles need storing here.
template<class F>
void Obj::ForEachChild(F f) const
{
    FXManager* manager = FXManager::Instance();
    for (const FXManager::Handle& child : manager->ObjectChildren(self))
        f(*manager, child);
}

// Children receive the very same matrix, not one relative to the parent. The base call comes first
// so that the parent's own state is set as well.
void Obj::SetTransform(const matrix4& m)
{
    Object::SetTransform(m);
    ForEachChild([&](FXManager& fx, const FXManager::Handle& child) { fx.ObjectSetTransform(child, m); });
}

void Obj::SetVelocity(const vector3& v)
{
    Object::SetVelocity(v);
    ForEachChild([&](FXManager& fx, const FXManager::Handle& child) { fx.ObjectSetVelocity(child, v); });
}

void Obj::SetScale(float s)
{
    Object::SetScale(s);
    ForEachChild([&](FXManager& fx, const FXManager::Handle& child) { fx.ObjectSetScale(child, s); });
}

void Obj::SetLength(float l)
{
    Object::SetLength(l);
    ForEachChild([&](FXManager& fx, const FXManager::Handle& child) { fx.ObjectSetLength(child, l); });
}

void Obj::SetRate(float r)
{
    Object::SetRate(r);
    ForEachChild([&](FXManager& fx, const FXManager::Handle& child) { fx.ObjectSetRate(child, r); });
}

// Only the children's time moves; the combo has no age of its own.
bool Obj::AdvanceTime(float t)
{
    ForEachChild([&](FXManager& fx, const FXManager::Handle& child) { fx.ObjectAdvanceTime(child, t); });
    return false;
}

// Nothing is kept on the combo itself, so the parameters reach just the children that exist at
// this moment.
void Obj::SetShaderParamsCRC(unsigned int nameCRC, unsigned int paramCRC, dataType type, const void* data, int size)
{
    ForEachChild([&](FXManager& fx, const FXManager::Handle& child) { fx.ObjectSetShaderParamsCRC(child, nameCRC, paramCRC, type, data, size); });
}

bool Obj::SetFadeT(float t)
{
    ForEachChild([&](FXManager& fx, const FXManager::Handle& child) { fx.ObjectSetFadeT(child, t); });
    return false;
}

bool Obj::Update(float)
{
    // A stop ends the combo at once without waiting for its children. A count of 0 means none was
    // ever started.
    if (IsStopRequested() || count == 0)
        return true;
    return FXManager::Instance()->ObjectChildren(self).empty();
}

}  // namespace FXCombo

namespace FXConditional {

Type::Type(const char* name) : FXSilentType(name)
{
    m_props.Add(new FXPropString("Fx1", "", &fx1));
    m_props.Add(new FXPropString("Fx2", "", &fx2));
}

float Type::GetMaximumDuration() const
{
    FXManager* manager = FXManager::Instance();
    float d = 0.5f;
    const FXNestingGuard guard(this);
    if (guard.TooDeep())
        return d;
    if (const FXManager::Type* first = manager->TypeGet(fx1.c_str(), true))
        if (first->GetMaximumDuration() > 0.5f)
            d = first->GetMaximumDuration();
    // Compared with the value so far, so the longer one wins: 2 and 3 seconds give 3. This is an
    // upper bound, since the end of either child stops the other.
    if (const FXManager::Type* second = manager->TypeGet(fx2.c_str(), true))
        if (second->GetMaximumDuration() > d)
            return second->GetMaximumDuration();
    return d;
}

void Type::CreateObject(void* memory, const FXManager::Handle& self, const FXManager::Handle& parent, int n) const
{
    Construct<Obj>(memory, this, self, parent, n);
}

void Type::Precache()
{
    const FXNestingGuard guard(this);
    if (guard.TooDeep())
        return;
    FXManager::TypePrecache(fx1.c_str());
    if (!fx2.empty())
        FXManager::TypePrecache(fx2.c_str());
}

void Type::LinkedFx(std::list<std::string>& names) const
{
    names.clear();
    if (!fx1.empty())
        names.push_back(fx1);
    if (!fx2.empty())
        names.push_back(fx2);
}

Obj::Obj(const Type* type_, const FXManager::Handle& self_, const FXManager::Handle& parent_, int n)
    : Object(type_, self_, parent_, n)
{
    // Creating a child can construct another conditional that links back to this type. When the
    // nesting is too deep, count stays 0 and the first Update ends the object.
    const FXNestingGuard guard(type_);
    if (guard.TooDeep())
        return;
    FXManager* manager = FXManager::Instance();
    for (const std::string* name : {&type_->fx1, &type_->fx2}) {
        const FXManager::Handle h = manager->ObjectCreateLink(name->c_str(), nullptr, self, 0.0f);
        // Handles are packed from the front: if fx1 cannot be started, fx2 takes children[0]. An
        // index therefore does not tell which property a child came from.
        if (h != FXManager::InvalidHandle)
            children[count++] = h;
    }
}

// Children still held are destroyed with the parent, so ending a conditional early leaves none of
// them running.
Obj::~Obj()
{
    for (int i = 0; i < count; ++i)
        FXManager::Instance()->ObjectDestroy(children[i]);
}

void Obj::SetTransform(const matrix4& m)
{
    Object::SetTransform(m);
    for (int i = 0; i < count; ++i)
        FXManager::Instance()->ObjectSetTransform(children[i], m);
}

void Obj::SetScale(float s)
{
    Object::SetScale(s);
    for (int i = 0; i < count; ++i)
        FXManager::Instance()->ObjectSetScale(children[i], s);
}

void Obj::SetLength(float l)
{
    Object::SetLength(l);
    for (int i = 0; i < count; ++i)
        FXManager::Instance()->ObjectSetLength(children[i], l);
}

void Obj::SetVisible(bool visible)
{
    Object::SetVisible(visible);
    for (int i = 0; i < count; ++i)
        FXManager::Instance()->ObjectSetVisible(children[i], visible);
}

// The stop is handed to the children, and Update does not test for it: unlike a combo, a stopped
// conditional lives on until its children have died.
void Obj::SetStop()
{
    Object::SetStop();
    for (int i = 0; i < count; ++i)
        FXManager::Instance()->ObjectStop(children[i]);
}

bool Obj::Update(float)
{
    if (count == 0)
        return true;
    FXManager* manager = FXManager::Instance();
    bool died = false;
    for (int i = 0; i < count; ++i) {
        if (children[i] != FXManager::InvalidHandle && manager->ObjectIsDead(children[i])) {
            // The last handle fills the gap, keeping the live ones in the first count places,
            // where the other methods look for them.
            children[i] = children[count - 1];
            children[count - 1] = FXManager::InvalidHandle;
            --count;
            died = true;
        }
    }
    // This is the condition itself: once one child has died, the one left is asked to stop. It may
    // take time to finish, and the parent waits for it.
    if (died)
        for (int i = 0; i < count; ++i)
            manager->ObjectStop(children[i]);
    // True as soon as the last child has been removed, in this same update.
    return count == 0;
}

}  // namespace FXConditional
