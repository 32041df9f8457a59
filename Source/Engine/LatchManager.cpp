#include "Source/Engine/LatchManager.h"

#include <algorithm>

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"

const SaveData LatchManager::s_rows[2] = {
    SaveRow::Pointer<EntWithMesh>("m_owner", QV_SAVE_OFFSET(LatchManager, m_owner), 1, SDF_Determ),
    SaveRow::Custom("m_latched", QV_SAVE_OFFSET(LatchManager, m_latched), &LatchManager::SaveLatched,
                    &LatchManager::LoadLatched, SDF_Determ),
};

LatchManager::LatchManager(EntWithMesh* owner) : SaveObject(owner == nullptr || owner->isSaveable()), m_owner(owner) {}

LatchManager::LatchManager(SaveGameData*) : SaveObject(true) {}

LatchManager::~LatchManager()
{
    for (const Latched& entry : m_latched) {
        Ent* ent = entry.id.getEntPtr();
        if (EntWithMesh* other = ent != nullptr ? ent->getEntMeshPtr() : nullptr)
            other->unSetLatched();
    }
}

bool LatchManager::save(SaveGameData* data, SaveType type)
{
    return data->saveChunksOf(*this, "LatchManager", this, s_rows, type);
}

bool LatchManager::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "LatchManager", this, s_rows);
}

bool LatchManager::SaveLatched(void* member, SaveGameData* data, SaveType)
{
    const auto& list = *static_cast<const std::vector<Latched>*>(member);
    SaveStream* s = data->getStream();
    const uint32_t count = static_cast<uint32_t>(list.size());
    s->writeEntry(&count, 4);
    for (const Latched& entry : list) {
        const uint32_t id = entry.id.getID();
        const uint8_t flag = entry.flag ? 1 : 0;
        s->writeEntry(&id, 4);
        s->writeEntry(&entry.position, 12);
        s->writeEntry(entry.orientation.m, 36);
        s->writeEntry(&flag, 1);
    }
    return true;
}

bool LatchManager::LoadLatched(void* member, SaveGameData* data)
{
    auto& list = *static_cast<std::vector<Latched>*>(member);
    SaveStream* s = data->getStream();
    uint32_t count = 0;
    s->readEntry(&count, 4);
    std::vector<Latched> read;
    for (uint32_t i = 0; i < count && !s->overran(); ++i) {
        Latched entry;
        uint32_t id = 0;
        uint8_t flag = 0;
        s->readEntry(&id, 4);
        s->readEntry(&entry.position, 12);
        s->readEntry(entry.orientation.m, 36);
        s->readEntry(&flag, 1);
        entry.id.SetLoadID(id);
        entry.flag = flag != 0;
        read.push_back(entry);
    }
    if (s->overran())
        return false;
    list = read;
    return true;
}

void LatchManager::latchObject(EntWithMesh* other, const vector3& relativePosition, const matrix3& relativeOrientation,
                               bool flag)
{
    if (other == nullptr)
        return;
    for (Latched& entry : m_latched) {
        if (entry.id.getID() == other->getID()) {
            entry.position = relativePosition;
            entry.orientation = relativeOrientation;
            entry.flag = flag;
            return;
        }
    }
    Latched entry;
    entry.id = other->getEntID();
    entry.position = relativePosition;
    entry.orientation = relativeOrientation;
    entry.flag = flag;
    m_latched.push_back(entry);
    if (m_owner != nullptr)
        other->setLatched(m_owner->getEntID());
}

void LatchManager::unLatchObject(EntWithMesh* other)
{
    if (other == nullptr)
        return;
    const auto it = std::find_if(m_latched.begin(), m_latched.end(),
                                 [other](const Latched& entry) { return entry.id.getID() == other->getID(); });
    if (it == m_latched.end())
        return;
    m_latched.erase(it);
    other->unSetLatched();
}

void LatchManager::moveLatchedObject(EntWithMesh* other, const vector3& relativePosition)
{
    for (Latched& entry : m_latched) {
        if (other != nullptr && entry.id.getID() == other->getID())
            entry.position = relativePosition;
    }
}

bool LatchManager::isLatchedToEnt(const EntWithMesh* other) const
{
    return other != nullptr && std::any_of(m_latched.begin(), m_latched.end(), [other](const Latched& entry) {
               return entry.id.getID() == other->getID();
           });
}

void LatchManager::update(float)
{
    // Every ship has a manager and few hold anything: the owner's frame is read only when needed.
    if (m_owner == nullptr || m_latched.empty())
        return;
    const matrix3 orientation = m_owner->getCoordSys();
    const vector3 position = m_owner->getPosition();
    size_t kept = 0;
    for (size_t i = 0; i < m_latched.size(); ++i) {
        const Latched entry = m_latched[i];
        Ent* ent = entry.id.getEntPtr();
        EntWithMesh* other = ent != nullptr ? ent->getEntMeshPtr() : nullptr;
        if (other == nullptr)
            continue;
        const vector3 at = position + entry.position.x * orientation.GetRow(0) + entry.position.y * orientation.GetRow(1) +
                           entry.position.z * orientation.GetRow(2);
        other->setTransform(at, entry.orientation * orientation);
        other->setVelocity(m_owner->getVelocity());
        m_latched[kept++] = entry;
    }
    m_latched.resize(kept);
}

std::vector<EntWithMesh*> LatchManager::getLatchedObjects() const
{
    std::vector<EntWithMesh*> out;
    for (const Latched& entry : m_latched) {
        Ent* ent = entry.id.getEntPtr();
        if (EntWithMesh* other = ent != nullptr ? ent->getEntMeshPtr() : nullptr)
            out.push_back(other);
    }
    return out;
}

vector3 unitOrForward(const vector3& v)
{
    if (v.lengthSquared() == 0.0f)
        return vector3(0.0f, 0.0f, 1.0f);
    vector3 unit = v;
    unit.normalize();
    return unit;
}

bool LatchManager::initialiseLatchPoints(const char* baseName, std::vector<LatchPoint>& points,
                                         const EntWithMeshStatic* type)
{
    const HierarchyStatic* hierarchy =
        type != nullptr && type->model != nullptr ? type->model->hierarchy : nullptr;
    if (hierarchy == nullptr || baseName == nullptr)
        return false;
    bool found = false;
    for (int i = 0; i < 20; ++i) {
        const std::string name = std::string(baseName) + std::to_string(i);
        vector3 at;
        vector3 head;
        vector3 side;
        if (!hierarchy->getJointPosition(name.c_str(), at) ||
            !hierarchy->getJointPosition((name + "Heading").c_str(), head) ||
            !hierarchy->getJointPosition((name + "Left").c_str(), side))
            continue;
        const vector3 heading = unitOrForward(head - at);
        vector3 left = unitOrForward(side - at);
        const vector3 up = unitOrForward(cross(heading, left));
        left = unitOrForward(cross(up, heading));
        LatchPoint point;
        point.position = at;
        point.orientation.PutVector3InRow(0, left);
        point.orientation.PutVector3InRow(1, up);
        point.orientation.PutVector3InRow(2, heading);
        points.push_back(point);
        found = true;
    }
    return found;
}
