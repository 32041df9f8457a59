// This edition's outlines: its universe tells no observers of the awake lists, so each set is
// rebuilt when the list it was built from has changed; both sets are drawn blended through the
// renderer's table, the blend capability and factors given back.
#include "Source/Engine/Graphics/SensorsOutlines.h"

#include <algorithm>

#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/Universe.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/Mesh.h"

SensorsOutlines::SensorsOutlines()
{
    m_observer = new Observer(this);
    m_watched = universe;
}

SensorsOutlines::~SensorsOutlines() { delete m_observer; }

void SensorsOutlines::Render(Universe& world)
{
    const EntType kinds[SetCount] = {EntType::Nebula, EntType::DustCloud};
    for (unsigned long index = 0; index < SetCount; ++index) {
        const std::vector<Ent*>& awake = world.getAwakeEntsOfType(kinds[index]);
        const std::vector<const Ent*>& built = m_builtFrom[index];
        if (!std::equal(awake.begin(), awake.end(), built.begin(), built.end()))
            m_dirty[index] = true;
        if (!m_dirty[index])
            continue;
        Selection objects;
        for (Ent* ent : awake)
            objects.push_back_no_find(ent);
        Update(index, objects);
        m_builtFrom[index].assign(awake.begin(), awake.end());
    }
    rndTable* gl = Core::m_gl;
    if (gl == nullptr)
        return;
    constexpr BooleanCap kOutlineBlend = 6;
    const unsigned int src = gl->getSrcBlend(), dest = gl->getDestBlend();
    const bool blend = gl->setCap(kOutlineBlend, true);
    gl->setSrcBlend(srcalphaBlend);
    gl->setDestBlend(invsrcalphaBlend);
    for (const ArcArraySet& set : m_sets)
        set.render();
    gl->setSrcBlend(src);
    gl->setDestBlend(dest);
    gl->setCap(kOutlineBlend, blend);
}

void SensorsManager::drawOutlines(float)
{
    if (s_outlines != nullptr && isEnabled() && universe != nullptr)
        s_outlines->Render(*universe);
}
