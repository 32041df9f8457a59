// The save container alone over 2,000 objects of ten rows each (plain values, a vector, a string, a
// reference and a vector of references): saved into a memory stream with line words, and loaded
// from the same bytes written uncompressed (compression is not the container's). Built for both
// editions (savegame_container_benchmark, prevel_savegame_benchmark): the legacy container is to
// stay within 1.5 times the current one on the same objects.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveGameObjectRegistry.h"
#include "Source/Mathlib/vector3.h"
#include "tests/Support/TestSupport.h"

namespace {

// This count also wraps the target and escort indices in MakeObjects, so references stay inside
// the vector whatever it is set to.
constexpr int kObjects = 2000;

struct BenchObject : SaveObject {
    // The base constructor's true links the object into SaveObject::s_list. SaveAll and
    // DeleteListed are passed no objects and reach them through that list alone, so an object
    // built unlinked would be neither saved nor freed.
    BenchObject() : SaveObject(true) {}
    explicit BenchObject(SaveGameData*) : SaveObject(true) {}
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    // One for each edition's interface: the legacy post-restore takes no container.
    void postRestore() {}
    void postRestore(SaveGameData*) {}
    const char* saveToken() const override { return "BenchObject"; }
    bool isDeterministic() const override { return true; }

    int32_t health = 0;
    int32_t kind = 0;
    float speed = 0;
    float heading = 0;
    vector3 position;
    vector3 velocity;
    uint32_t flags = 0;
    std::string name;
    BenchObject* target = nullptr;
    std::vector<BenchObject*> escorts;
};

// Readers find members by these names and writers copy the given sizes, so a row has to follow its
// member: position and velocity are 12 bytes because a vector3 is three floats.
constexpr SaveData kBenchRows[] = {
    SaveRow::Plain("health", QV_SAVE_OFFSET(BenchObject, health), 4, 1, SDF_Determ),
    SaveRow::Plain("kind", QV_SAVE_OFFSET(BenchObject, kind), 4, 1, SDF_Determ),
    SaveRow::Plain("speed", QV_SAVE_OFFSET(BenchObject, speed), 4, 1, SDF_Determ),
    SaveRow::Plain("heading", QV_SAVE_OFFSET(BenchObject, heading), 4, 1, SDF_Determ),
    SaveRow::Plain("position", QV_SAVE_OFFSET(BenchObject, position), 12, 1, SDF_Determ),
    SaveRow::Plain("velocity", QV_SAVE_OFFSET(BenchObject, velocity), 12, 1, SDF_Determ),
    SaveRow::Plain("flags", QV_SAVE_OFFSET(BenchObject, flags), 4, 1, SDF_Determ),
    SaveRow::Kind("name", QV_SAVE_OFFSET(BenchObject, name), SDT_String, 1, sizeof(std::string), SDF_Determ),
    SaveRow::Pointer<BenchObject>("target", QV_SAVE_OFFSET(BenchObject, target), 1, SDF_Determ),
    SaveRow::Pointers<std::vector<BenchObject*>>("escorts", QV_SAVE_OFFSET(BenchObject, escorts), SDT_VectorPtrs,
                                                 SDF_Determ),
};

bool BenchObject::save(SaveGameData* data, SaveType type) { return data->saveChunks("BenchObject", this, kBenchRows, type); }
bool BenchObject::restore(SaveGameData* data) { return data->readChunks("BenchObject", this, kBenchRows); }

std::vector<BenchObject*> MakeObjects()
{
    std::vector<BenchObject*> objects;
    for (int i = 0; i < kObjects; ++i)
        objects.push_back(new BenchObject);
    // References are set in a second pass because they may point forward: object 0 targets object
    // 7, which must exist by then. The modulo wraps the far end, so object 1999 targets 1976
    // (61976 % 2000) and has objects 0 and 1 as escorts.
    for (int i = 0; i < kObjects; ++i) {
        BenchObject& o = *objects[i];
        o.health = 100 + i;
        o.kind = i % 7;
        o.speed = 0.5f * static_cast<float>(i);
        o.position = vector3(static_cast<float>(i), 2.0f, -3.0f);
        o.name = "object " + std::to_string(i);
        o.target = objects[(i * 31 + 7) % kObjects];
        o.escorts = {objects[(i + 1) % kObjects], objects[(i + 2) % kObjects]};
    }
    return objects;
}

void DeleteListed()
{
    // Deleting an object unlinks it from s_list, so the loop walks a copy. Iterating the list
    // itself would lose its place at the first delete.
    std::vector<SaveObject*> listed(SaveObject::s_list.begin(), SaveObject::s_list.end());
    for (SaveObject* object : listed)
        delete object;
}

std::string SaveAll()
{
    // The order is fixed: the header's place comes first, the id map must exist before the
    // database writes references as ids, and endSaving completes the header. The bytes are copied
    // out because the buffer belongs to the local container.
    SaveGameData data("", SM_Write, SST_Memory, SSWM_BinaryLines);
    data.beginSaving(SaveType_Full);
    data.createIDMap(SaveType_Full);
    data.saveObjectDatabase(SaveType_Full);
    data.endSaving();
    return std::string(reinterpret_cast<const char*>(data.getStream()->buffer()), data.getStream()->length());
}

void BM_SaveContainer(benchmark::State& state)
{
    const std::vector<BenchObject*> objects = MakeObjects();
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string saved = SaveAll();
        bytes = saved.size();
        benchmark::DoNotOptimize(saved.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    DeleteListed();
}
BENCHMARK(BM_SaveContainer)->Unit(benchmark::kMillisecond);

void BM_LoadContainer(benchmark::State& state)
{
    // The load builds objects from the tokens in the id map, so the name registered here has to
    // equal what saveToken returns.
    SaveGameObjectRegistry::registerClass("BenchObject", [](SaveGameData* data) -> SaveObject* { return new BenchObject(data); });
    MakeObjects();
    const std::string saved = SaveAll();
    DeleteListed();
    QvTest::TempDir dir;
    const std::string path = dir / "bench.sav";
    QvTest::WriteFile(path, saved);
    for (auto _ : state) {
        {
            // The inner scope makes the container's opening and its destruction part of the
            // measured time, while the loaded objects outlive it and are freed below with the
            // clock stopped.
            SaveGameData data(path.c_str(), SM_Read, SST_ReadFile, SSWM_BinaryLines);
            if (!data.restoreIDMap() || !data.loadObjectDatabase())
                state.SkipWithError("the load failed");
        }
        // Without this cleanup s_list would gain another 2,000 objects on each iteration. It is
        // paused out of the timing since freeing them is not part of a load.
        state.PauseTiming();
        DeleteListed();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadContainer)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
