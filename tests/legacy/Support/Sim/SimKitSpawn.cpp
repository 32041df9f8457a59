// The legacy kit's objects.
#include "tests/legacy/Support/Sim/SimKitSpawn.h"

#include "Source/Engine/RandomStream.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveGameObjectRegistry.h"
#include "Source/Engine/SaveRowBuilders.h"

namespace SimKit {

namespace {

const SaveData kHullRows[] = {
    SaveRow::Plain("m_squadron", QV_SAVE_OFFSET(KitHull, m_squadron), 4, 1, SDF_Determ),
    SaveRow::Plain("m_jitterEvery", QV_SAVE_OFFSET(KitHull, m_jitterEvery), 4, 1, SDF_Determ),
    SaveRow::Plain("m_steps", QV_SAVE_OFFSET(KitHull, m_steps), 4, 1, SDF_Determ),
};

}  // namespace

bool KitHull::save(SaveGameData* data, SaveType type)
{
    return EntWithMesh::save(data, type) && data->saveChunksOf(*this, "LegacyKitHull", this, kHullRows, type);
}

bool KitHull::restore(SaveGameData* data)
{
    return EntWithMesh::restore(data) && data->readChunksOf(*this, "LegacyKitHull", this, kHullRows);
}

bool KitHull::update(float dt)
{
    ++m_steps;
    const bool stays = EntWithMesh::update(dt);
    if (m_jitterEvery != 0 && m_steps % m_jitterEvery == 0 && randomStreams != nullptr && !isDead()) {
        const float turn = randomUnit(randomStreams->stream(3).hashRandom()) - 0.5f;
        setAngularVelocity(getAngularVelocity() + vector3(0.0f, turn, 0.0f));
    }
    updateTimeOfDeath(dt);
    return stays;
}

void registerKitClasses()
{
    SaveGameObjectRegistry::registerClass("LegacyKitBody", [](SaveGameData* d) -> SaveObject* { return new KitBody(d); });
    SaveGameObjectRegistry::registerClass("LegacyKitHull", [](SaveGameData* d) -> SaveObject* { return new KitHull(d); });
}

EntStatic* kitStatic(EntType type, const char* name, float maxHealth, float radius, float dieTime)
{
    EntStatic* record = staticGet(type, name, false);
    if (record == nullptr)
        record = EntStatic::Create(name, type);
    record->maxhealth = maxHealth;
    record->boundingSphere = Collision::Sphere(vector3::zero, radius);
    record->dieTime = dieTime;
    return record;
}

}  // namespace SimKit
