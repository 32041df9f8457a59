#include "Source/Engine/EngineTrailSystem.h"

#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// The four-character warning key "EGTS".
constexpr uint32_t kTrailWarningKey = 1162302547u;

}  // namespace

EngineTrailStatic::~EngineTrailStatic() { setNumNozzles(0); }

void EngineTrailStatic::setNumNozzles(unsigned long n)
{
    if (n == m_numNozzles)
        return;
    if (n == 0) {
        for (Tweaks* record : m_nozzles)
            delete record;
        m_nozzles.clear();
        m_numNozzles = 0;
        return;
    }
    for (unsigned long i = 0; i < n; ++i)
        m_nozzles.push_back(new Tweaks);
    m_numNozzles = n;
}

EngineTrailStatic::Tweaks* EngineTrailStatic::getTweaks(unsigned long index)
{
    return const_cast<Tweaks*>(static_cast<const EngineTrailStatic*>(this)->getTweaks(index));
}

const EngineTrailStatic::Tweaks* EngineTrailStatic::getTweaks(unsigned long index) const
{
    if (index < m_numNozzles && index < m_nozzles.size())
        return m_nozzles[index];
    dbWarningfAux(kTrailWarningKey, "EngineTrailStatic::getTweaks requesing index(%d) that doesn't exist.\n",
                  static_cast<int>(index));
    return nullptr;
}

float EngineTrailStatic::getLingerTime(unsigned long index) const
{
    if (index < m_numNozzles && index < m_nozzles.size())
        return m_nozzles[index]->lingerTime;
    dbWarningfAux(kTrailWarningKey, "EngineTrailStatic::getLingerTime requesing index(%d) that doesn't exist.\n",
                  static_cast<int>(index));
    return 0.0f;
}

EngineTrailShape* EngineTrailStatic::getShape(unsigned long index)
{
    return index < m_numNozzles && index < m_nozzles.size() ? &m_nozzles[index]->shape : nullptr;
}

// Nothing is drawn yet; the count shows that the simulation drives the trails.
void EngineTrailSystem::simUpdate() { ++m_simUpdates; }
