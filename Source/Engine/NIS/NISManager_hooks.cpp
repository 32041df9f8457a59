// The hooks through which this edition's background filter and movie screens reach the manager.
#include "Source/Engine/NIS/NISManager.h"

#include "Source/Engine/Graphics/Background.h"
#include "Source/Engine/NIS/NIS.h"
#include "Source/UserInterface/Movie.h"

// Installing sets two movie callbacks and the depth-of-field source; removing sets all three back
// to null. The callbacks capture nothing and look the manager up at each call, so they answer
// false or do nothing when there is no manager.
void NISManager::installEditionHooks(bool install)
{
    if (!install) {
        UI::Movie::s_hooks.cinematicPlaying = nullptr;
        UI::Movie::s_hooks.playCinematic = nullptr;
        BackgroundSetCameraDOFSource(nullptr);
        return;
    }
    BackgroundSetCameraDOFSource([](float& amount, float& distance) {
        NISManager* manager = NISManager::i();
        return manager != nullptr && manager->getCameraDOF(amount, distance);
    });
    UI::Movie::s_hooks.cinematicPlaying = [](unsigned id) {
        NISManager* manager = NISManager::i();
        return manager != nullptr && manager->isPlaying(id);
    };
    UI::Movie::s_hooks.playCinematic = [](unsigned id, const QV2_Point* point, bool keepInterface, bool keepSettings) {
        if (NISManager* manager = NISManager::i())
            manager->play(id, point, keepInterface, keepSettings);
    };
}

bool NISManager::getCameraDOF(float& amount, float& distance) const
{
    float a = 0.0f, b = 0.0f;
    if (m_playing == nullptr || !m_playing->getCurrentCameraDOF(a, b))
        return false;
    // The camera's amount is turned round for the background filter: 0.25 becomes 0.75. Both
    // outputs are left untouched when the function returns false.
    amount = 1.0f - a;
    distance = b;
    return true;
}
