#include "Source/Render/FxGL/FXManager.h"

#include "Source/Engine/StandIn.h"
#include "Source/Util/StringUtil.h"

const FXManager::Handle FXManager::InvalidHandle{};

FXManager* FXManager::Instance()
{
    static FXManager manager;
    return &manager;
}

void FXManager::TypePrecache(const char*) { StandIn::record("FXManager::TypePrecache"); }

void FXManager::DefineType(const char* name, float maximumDuration)
{
    if (name == nullptr || name[0] == '\0')
        return;
    for (Type& type : m_types) {
        if (strimatch(type.GetName().c_str(), name)) {
            type = Type(type.GetName(), maximumDuration);
            return;
        }
    }
    m_types.emplace_back(name, maximumDuration);
}

const FXManager::Type* FXManager::TypeGet(const char* name, bool) const
{
    if (name == nullptr)
        return nullptr;
    for (const Type& type : m_types) {
        if (strimatch(type.GetName().c_str(), name))
            return &type;
    }
    return nullptr;
}

FXManager::Handle FXManager::create(const char* name, bool farMode)
{
    const Type* type = TypeGet(name, true);
    if (type == nullptr) {
        m_log.push_back(std::string("refuse ") + (name != nullptr ? name : ""));
        return InvalidHandle;
    }
    uint32_t slot;
    if (!m_free.empty()) {
        slot = m_free.back();
        m_free.pop_back();
    } else {
        slot = static_cast<uint32_t>(m_objects.size());
        m_objects.emplace_back();
    }
    Object& object = m_objects[slot];
    object = Object();
    object.type = type->GetName();
    object.serial = m_nextSerial++;
    object.alive = true;
    object.farMode = farMode;
    object.duration = type->GetMaximumDuration();
    m_log.push_back((farMode ? "create-far " : "create ") + object.type);
    m_lastCreated = Handle{slot + 1, object.serial};
    return m_lastCreated;
}

FXManager::Handle FXManager::ObjectCreate(const char* name, const Dynamics*, int) { return create(name, false); }

FXManager::Handle FXManager::ObjectCreateFarMode(const char* name, const Dynamics*, int) { return create(name, true); }

FXManager::Object* FXManager::live(const Handle& handle)
{
    if (handle.object == 0 || handle.object > m_objects.size())
        return nullptr;
    Object& object = m_objects[handle.object - 1];
    return object.alive && object.serial == handle.serial ? &object : nullptr;
}

const FXManager::Object* FXManager::live(const Handle& handle) const
{
    return const_cast<FXManager*>(this)->live(handle);
}

void FXManager::ObjectSetTransform(const Handle& handle, const matrix4& transform)
{
    if (Object* object = live(handle)) {
        object->transform = transform;
        ++object->transformsSet;
    }
}

void FXManager::DeferObjectTransform(const Handle& handle, const matrix4& transform)
{
    // No end-of-frame pass here: applied at once.
    ObjectSetTransform(handle, transform);
}

void FXManager::ObjectSetScale(const Handle& handle, float scale)
{
    if (Object* object = live(handle))
        object->scale = scale;
}

void FXManager::ObjectSetHeight(const Handle& handle, float height)
{
    if (Object* object = live(handle))
        object->height = height;
}

void FXManager::ObjectSetLength(const Handle& handle, float length)
{
    if (Object* object = live(handle))
        object->length = length;
}

void FXManager::ObjectSetOffset(const Handle& handle, const vector3& offset)
{
    if (Object* object = live(handle))
        object->offset = offset;
}

void FXManager::ObjectSetRate(const Handle& handle, float rate)
{
    if (Object* object = live(handle))
        object->rate = rate;
}

void FXManager::ObjectSetVisible(const Handle& handle, bool visible)
{
    if (Object* object = live(handle))
        object->visible = visible;
}

void FXManager::ObjectSetFadeT(const Handle& handle, float fadeT)
{
    if (Object* object = live(handle))
        object->fadeT = fadeT;
}

void FXManager::ObjectSetFarMode(const Handle& handle, bool farMode)
{
    if (Object* object = live(handle))
        object->farMode = farMode;
}

void FXManager::ObjectSetVelocity(const Handle& handle, const vector3& velocity)
{
    if (Object* object = live(handle))
        object->velocity = velocity;
}

bool FXManager::ObjectGetOffset(const Handle& handle, vector3& offset) const
{
    const Object* object = live(handle);
    if (object == nullptr)
        return false;
    offset = object->offset;
    return true;
}

bool FXManager::ObjectIsDead(const Handle& handle) const { return live(handle) == nullptr; }

void FXManager::end(Object& object, const char* how)
{
    m_log.push_back(std::string(how) + " " + object.type);
    object.alive = false;
    m_free.push_back(static_cast<uint32_t>(&object - m_objects.data()));
}

void FXManager::ObjectDestroy(const Handle& handle)
{
    if (Object* object = live(handle))
        end(*object, "destroy");
}

void FXManager::ObjectStop(const Handle& handle)
{
    if (Object* object = live(handle))
        end(*object, "stop");
}

void FXManager::advance(float seconds)
{
    for (Object& object : m_objects) {
        if (!object.alive)
            continue;
        object.age += seconds;
        if (object.duration > 0.0f && object.age >= object.duration)
            end(object, "end");
    }
}

const FXManager::Object* FXManager::find(const Handle& handle) const { return live(handle); }

size_t FXManager::liveCount() const
{
    size_t count = 0;
    for (const Object& object : m_objects)
        count += object.alive ? 1 : 0;
    return count;
}

void FXManager::reset()
{
    m_types.clear();
    m_objects.clear();
    m_free.clear();
    m_log.clear();
    m_lastCreated = InvalidHandle;
}
