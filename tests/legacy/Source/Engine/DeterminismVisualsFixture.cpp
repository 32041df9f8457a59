/*
 * Wraps a run of the scar fixture and plays ship visuals on top of it, passing that run's digest,
 * dump lines and diagnostics through unchanged. Each step plays the scar run's period first and
 * then updates the visuals from the universe that period left behind. Visual and model instances
 * are made on first need and kept by ship id until the run ends. One switch, read when the run is
 * built, stepped and destroyed, turns the whole visual part off.
 */
#include "tests/legacy/Source/Engine/DeterminismVisualsFixture.h"

#include <cstdio>
#include <map>
#include <vector>

#include "Source/Camera/Camera.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/SimVis/EntVis.h"
#include "Source/Engine/SimVis/RenderModelEvents.h"
#include "Source/Engine/Universe.h"
#include "Source/Render/FxGL/FXManager.h"
#include "Source/SoundManager/SoundManager.h"
#include "tests/legacy/Source/Engine/DeterminismScarFixture.h"
#include "tests/legacy/Support/Sound/KnownSounds.h"

namespace VisualsFixture {

namespace {

// Set it before start and leave it alone while a run lives: the constructor starts the sounds and
// the destructor ends them by this same flag.
bool gOff = false;

class Run : public DriverProtocol::Run {
public:
    Run(const DriverProtocol::Perturbation& perturbation, const DriverProtocol::Load& load)
        : m_scars(ScarFixture::start(perturbation, load))
    {
        if (gOff)
            return;
        // The effect and the sound are made known under the names that the event's fx and sound
        // parameters give below.
        FXManager::Instance()->DefineType("visuals_spark", 5.0f);
        QvTest::StartSuiteSounds().add("data:sound/sfx/etg/visuals_hum");
        m_eventData.name = "visuals";
        m_eventData.addParam("marker", "Exhaust,Beacon");
        m_eventData.addParam("fx", "visuals_spark");
        m_eventData.addParam("sound", "visuals_hum");
        m_eventData.addParam("gameEv", "visuals");
    }
    ~Run() override
    {
        if (!gOff)
            std::fprintf(stderr, "visuals: %u updates, %u events, %u effects\n", m_updates, m_events, m_effects);
        // Instances and visuals go before the scar run, because the visuals were built on ships of
        // its world, and before the sounds end.
        m_instances.clear();
        m_visuals.clear();
        if (!gOff)
            QvTest::EndSuiteSounds();
        m_scars.reset();
    }

    bool started() const override { return m_scars->started(); }

    uint64_t step(int tick) override
    {
        // The digest is taken before this period's visuals run, so anything they changed in the
        // simulation could show only from the next period's digest on.
        const uint64_t digest = m_scars->step(tick);
        if (!gOff && universe != nullptr)
            RunVisuals(tick);
        return digest;
    }

    void dump(std::FILE* out, int tick) override { m_scars->dump(out, tick); }
    const std::vector<std::string>& diagnostics() const override { return m_scars->diagnostics(); }

private:
    // What the view does for each drawn ship in a frame: its visual's fades, alpha, highlight and
    // scars with the camera; every tenth period the events of one ship's model.
    void RunVisuals(int tick)
    {
        Camera camera;
        // A tenth of a second per period, the same step updateAlpha gets below: tick 25 gives 2.5.
        const float time = static_cast<float>(tick) * 0.1f;
        const std::vector<Ent*>& ships = universe->getAwakeEntsOfType(EntType::Ship);
        for (Ent* ent : ships) {
            if (ent == nullptr || ent->getEntMeshPtr() == nullptr)
                continue;
            // The map's operator[] inserts a null pointer for an id it has not seen, so null here
            // marks a ship drawn for the first time.
            std::unique_ptr<RenderModelVis>& visual = m_visuals[ent->getID()];
            if (visual == nullptr) {
                visual = std::make_unique<RenderModelVis>(ent);
                visual->setHierarchy(ent->getEntMeshPtr()->getHierarchy());
            }
            // The fades for the first player, as the frame's visuals step runs them.
            visual->updateAlpha(0.1f, 0);
            // The highlight is on for ticks 0 to 9, off for 10 to 19, and on again from 20.
            visual->setAdditiveColour(vector4(0.2f, 0.4f, 0.6f, 1.0f), tick % 20 < 10);
            // Has to follow updateAlpha, so that the scars take this period's alpha and not the
            // last one's.
            visual->getRenderModelScars()->setAlpha(visual->getAlpha());
            visual->getRenderModelScars()->updateBattleScars(camera, time);
            visual->onHealthChange();
            ++m_updates;
        }
        // Tick 0 counts as a tenth period as well. The list may be empty, which must be ruled out
        // before front() is read.
        if (tick % 10 != 0 || ships.empty() || ships.front() == nullptr)
            return;
        Ent* ent = ships.front();
        std::unique_ptr<RenderModelInstance>& instance = m_instances[ent->getID()];
        if (instance == nullptr)
            instance = std::make_unique<RenderModelInstance>(nullptr);
        // Counted before the event and again after the instance's update, so an effect started by
        // either is noticed. m_effects grows by at most one per event, however many effects start.
        const size_t before = FXManager::Instance()->liveCount();
        AnimEvent event(nullptr, &m_eventData);
        RenderModelEventSink sink(instance.get(), ent);
        sink.onEvent(event, &m_context);
        instance->update(time, 0.0f);
        ++m_events;
        if (FXManager::Instance()->liveCount() > before)
            ++m_effects;
    }

    std::unique_ptr<DriverProtocol::Run> m_scars;
    // By object id: looked up only; their order reaches nothing.
    std::map<uint32_t, std::unique_ptr<RenderModelVis>> m_visuals;
    // Holds only ships that stood first in the awake list on a tenth period, so it is usually
    // smaller than m_visuals.
    std::map<uint32_t, std::unique_ptr<RenderModelInstance>> m_instances;
    // A member, because each event is handed a pointer to it.
    AnimEventData m_eventData;
    AnimEventContext m_context;
    unsigned m_updates = 0;
    unsigned m_events = 0;
    unsigned m_effects = 0;
};

}  // namespace

std::unique_ptr<DriverProtocol::Run> start(const DriverProtocol::Perturbation& perturbation,
                                           const DriverProtocol::Load& load)
{
    return std::make_unique<Run>(perturbation, load);
}

void setVisualsOff(bool off) { gOff = off; }

}  // namespace VisualsFixture
