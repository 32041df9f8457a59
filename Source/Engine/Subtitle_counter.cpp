// The countdown line over the universe's counters: each frame it asks the mission script for the
// timer's time left and lets the counter write the region's text.
#include <cwchar>
#include <memory>

#include "Source/Engine/Subtitle.h"
#include "Source/Engine/SubtitleCounter.h"
#include "Source/Engine/Subtitle_counter.h"
#include "Source/Saga/Saga.h"
#include "src/Shared/Cross/LuaConfig/LuaBindingCall.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// The countdown's line: asks the mission script for the timer's time left and lets the counter
// write its text into the region's card. The counter belongs to the universe; one that has gone
// is never read.
class CounterUpdater : public Subtitle_Region::Updater {
public:
    explicit CounterUpdater(SubtitleCounter* counter) : m_counter(counter) {}
    void update(Subtitle_Region* region) override
    {
        if (region == nullptr || region->CardFirst() == nullptr || !SubtitleCounter::isLive(m_counter))
            return;
        Saga* saga = Saga::i();
        if (saga == nullptr || saga->getLuaConfig() == nullptr)
            return;
        LuaBinding::Call<float> call;
        if (!call.Execute(saga->getLuaConfig(), "Timer_GetRemaining", m_counter->timerId()))
            return;
        m_counter->update(call.GetValue());
        // The card shows the region's own copy: the counter may go (with the universe) before it.
        std::wcsncpy(region->text, m_counter->timeText().c_str(), Subtitle_Region::kTextSize - 1);
        region->text[Subtitle_Region::kTextSize - 1] = L'\0';
        region->CardFirst()->text = region->text;
    }
    SubtitleCounter* counter() const { return m_counter; }

private:
    SubtitleCounter* m_counter;
};

std::unique_ptr<CounterUpdater> s_counterUpdater;

}  // namespace

void subtitleForgetCounter()
{
    if (s_counterUpdater != nullptr)
        s_counterUpdater.reset();
}

void Subtitle::addTimeCounter(SubtitleCounter* counter)
{
    s_counterUpdater = std::make_unique<CounterUpdater>(counter);
    addTimeCounter(s_counterUpdater.get());
}

