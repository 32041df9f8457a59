// The event pointers' brackets, drawn from the main screen's 2D drawing: the view's part of the
// event pointers (each edition places the bracket in view its own way, EventPointerRenderParts.h;
// drawn with the menus' bracket drawing, which the session installs). A pointer whose object has
// gone is dropped here. Game thread, display only.
#include "Source/Engine/Ent.h"
#include "Source/Engine/EventPointerManager.h"
#include "Source/Engine/EventPointerRenderParts.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Volume.h"
#include "Source/Mathlib/vector2.h"

void EventPointerManager::Render()
{
    for (auto it = m_eventmap.begin(); it != m_eventmap.end();) {
        const Ent* ent = EntID(it->first).getEntPtr();
        if (ent == nullptr) {
            it = m_eventmap.erase(it);
            continue;
        }
        // 0: the object's own size, a sphere volume's radius.
        float size = it->second.size;
        if (size == 0.0f) {
            size = ent->getBoundingSphere().Radius;
            if (const Sphere* sphere = ent->getEntType() == EntType::Volume ? dynamic_cast<const Sphere*>(ent) : nullptr)
                size = sphere->m_radius;
        }
        SelTarg bracket;
        if (!EventPointerRenderParts::bracketInView(*ent, size, bracket)) {
            ++it;
            continue;
        }
        if (const auto drawToTarget = SimHooks::session().drawToTarget)
            drawToTarget(vector2(180.0f, 0.0f), bracket, 1.0f, it->second.colour, 1.0f, true);
        ++it;
    }
}
