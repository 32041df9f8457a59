// The scene lights of one frame: 100 lights (the ambient, two key lights and 97 point lights, half
// of them attenuated) and 500 objects drawn, each asking executeLights for flags 15 with at most 9
// lights and 6 point lights at its own position. The table's light slots do nothing, so the time
// is the selection's (the reach test, the sort and the choice), not a driver's.
#include <benchmark/benchmark.h>

#include <vector>

#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/LightManager.h"

namespace {

constexpr int kLights = 100;
constexpr int kObjects = 500;

struct Scene {
    Scene()
    {
        LightManager::startup();
        LightManager& lights = *LightManager::i();
        for (int32_t type : {Light::Ambient, Light::Directional, Light::Directional}) {
            auto* light = new Light;
            light->type = type;
            lights.addLight(light);
        }
        for (int n = 3; n < kLights; ++n) {
            Light* light = LightHandle(lights.createPointLight("point")).getLightPtrForModification();
            light->position = vector3(static_cast<float>((n * 37) % 2000) - 1000.0f, static_cast<float>((n * 11) % 400),
                                      static_cast<float>((n * 53) % 2000) - 1000.0f);
            const float grey = 0.2f + 0.006f * static_cast<float>(n);
            light->diffuse = vector4(grey, grey, grey, 1.0f);
            if (n % 2 == 0)
                light->setAttenConst(600.0f);
        }
        for (int n = 0; n < kObjects; ++n)
            objects.emplace_back(static_cast<float>((n * 71) % 2400) - 1200.0f, static_cast<float>((n * 13) % 500),
                                 static_cast<float>((n * 29) % 2400) - 1200.0f);
        table.setSceneAmbient = [](const vector4&) {};
        table.setLight = [](int, bool) { return false; };
        table.setLightPosition = [](int, const vector4&) {};
        table.setLightProperty = [](int, MaterialProperty, const vector4&) {};
        table.setLightPropertyf = [](int, LightProperty, float) {};
    }
    ~Scene() { LightManager::shutdown(); }
    std::vector<vector3> objects;
    rndTable table{};
};

void BM_ExecuteLightsFrame(benchmark::State& state)
{
    Scene scene;
    const LightManager& lights = *LightManager::i();
    uint64_t set = 0;
    for (auto _ : state) {
        for (const vector3& at : scene.objects)
            set += lights.executeLights(scene.table, 15, 9, 6, at);
        benchmark::ClobberMemory();
    }
    state.counters["lights_set_per_object"] =
        static_cast<double>(set) / (static_cast<double>(state.iterations()) * kObjects);
}
BENCHMARK(BM_ExecuteLightsFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
