#include "Source/Engine/GameIO.h"

#include "Source/Engine/SaveGameData.h"

#include <algorithm>
#include <unordered_set>

#include "src/Shared/Cross/Debug/Debug.h"

GameIO* GameIO::s_instance = nullptr;

bool GameIO::startup()
{
    delete s_instance;
    s_instance = new GameIO;
    return true;
}

bool GameIO::shutdown()
{
    delete s_instance;
    s_instance = nullptr;
    return true;
}

GameIO* GameIO::i() { return s_instance; }

bool GameIO::loadGameIsLoadingInGame() { return s_instance != nullptr && s_instance->m_loading && s_instance->m_loadingInGame; }

// A game's start and end have nothing of their own to do for saving.
bool GameIO::pregame() { return true; }

bool GameIO::postgame() { return true; }

bool GameIO::createIDMap(SaveGameData* data, SaveType type) { return data->createIDMap(type); }

bool GameIO::restoreIDMap(SaveGameData* data) { return data->restoreIDMap(); }

bool GameIO::saveObjectDatabase(SaveGameData* data, SaveType type) { return data->saveObjectDatabase(type); }

bool GameIO::restoreObjectDatabase(SaveGameData* data) { return data->loadObjectDatabase(); }

namespace {

// The objects of the load under way that are built and not read yet. A load runs on the game
// thread, one at a time.
std::unordered_set<const SaveObject*>& Unread()
{
    static std::unordered_set<const SaveObject*> unread;
    return unread;
}

}  // namespace

void GameIO::beginLoad() { Unread().clear(); }

void GameIO::builtForRead(SaveObject* object)
{
    if (object != nullptr)
        Unread().insert(object);
}

void GameIO::readingNow(const SaveObject* object) { Unread().erase(object); }

void GameIO::discardFailedLoad()
{
    // Only what is still in the list of objects is deleted (what the shut-down deleted left it),
    // one at a time from its start: a destructor may delete others of them (a hold its dock
    // paths). The shut-down of a game makes no object that outlives it, so no object found there
    // at the address of one that went is anything but one of these.
    std::unordered_set<const SaveObject*>& unread = Unread();
    while (!unread.empty()) {
        const auto found = std::find_if(SaveObject::s_list.begin(), SaveObject::s_list.end(),
                                        [&unread](const SaveObject* object) { return unread.count(object) != 0; });
        if (found == SaveObject::s_list.end())
            break;
        SaveObject* object = *found;
        unread.erase(object);
        delete object;
    }
    unread.clear();
    SaveGameData::m_saveables.clear();
}
