// This edition's trail manager: made and removed by the start-up list, the orphans expired and
// drawn straight through the renderer table with their owner's trail colour, and the scratch
// vertices every ribbon is built in.
#include "Source/Engine/EngineTrailManager.h"

#include <algorithm>

#include "Source/Engine/EngineTrail.h"
#include "Source/Engine/EngineTrailFrameList.h"
#include "Source/Engine/Graphics/TeamColour_trail.h"
#include "Source/Engine/ITweak.h"
#include "Source/Render/Objects/Texture.h"

EngineTrailManager::~EngineTrailManager()
{
    for (Orphan& orphan : m_orphans)
        delete orphan.trail;
}

// The buffer grows but is not shrunk here, and it keeps whatever was last written. A later call
// that needs more room may move it, so fill and draw one ribbon before asking again.
FatVertex* EngineTrailManager::getFats(unsigned long n)
{
    if (m_fats.size() < n)
        m_fats.resize(n);
    return m_fats.data();
}

void EngineTrailManager::getPoolStats(unsigned& frames, unsigned& other)
{
    frames = static_cast<unsigned>(EngineTrailFrameList::getTotalNumber());
    other = 0;
}

void EngineTrailManager::updateAllOrphans(float now)
{
    // Compacts in place, keeping the order: kept cannot pass i, so no unread entry is overwritten.
    // With A, B, C and B down to one frame, C moves to slot 1 and the list is cut to 2.
    size_t kept = 0;
    for (size_t i = 0; i < m_orphans.size(); ++i) {
        Orphan orphan = m_orphans[i];
        if (orphan.trail != nullptr && orphan.trail->expireFrames(now) < 2) {
            delete orphan.trail;
            continue;
        }
        m_orphans[kept++] = orphan;
    }
    m_orphans.resize(kept);
}

void EngineTrailManager::renderAllOrphans(const Camera* camera, float now)
{
    const float fadeTime = ITweak::i() != nullptr ? ITweak::i()->EngineTrailInfo.OrphanFadeTime : 1.0f;
    const Texture* bound = nullptr;
    for (const Orphan& orphan : m_orphans) {
        if (orphan.trail == nullptr || orphan.teamColour == nullptr)
            continue;
        const Texture* texture = trailColourTexture(orphan.teamColour);
        if (texture != nullptr && texture != bound) {
            texture->bind(0);
            bound = texture;
        }
        // With a fade time of 2, an orphan that ended 0.5 ago gets 1 - 0.25 = 0.75. An end time
        // still ahead of now counts as age 0, and a fade time of zero gives alpha 0 instead of a
        // division by zero.
        const float age = std::min(std::max(now - orphan.endTime, 0.0f), fadeTime);
        const float alpha = fadeTime > 0.0f ? 1.0f - age / fadeTime : 0.0f;
        orphan.trail->render(camera, nullptr, nullptr, 0, 0.0f, alpha, 1);
    }
}
