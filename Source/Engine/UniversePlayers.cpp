// The universe's players: made from the game settings, looked up, switched, and empty slots removed.
#include "Source/Engine/Universe.h"

#include <string>

#include "Source/Engine/Alliance.h"
#include "Source/Engine/EventPointerManager.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/gameSettings.h"

void universeAllocateAndAddPlayers()
{
    GameSettings* settings = GameSettings::Instance();
    // Without settings there are no slots, and just the neutral player and the event pointer
    // manager are made.
    const uint32_t slots = settings != nullptr ? settings->getMaxPlayers() : 0;
    // Each slot gets a player, open and closed ones included, so that a player's index equals its
    // slot number; the alliance loops below and preRemoveEmptyPlayers rely on this.
    for (uint32_t i = 0; i < slots; ++i) {
        const GamePlayerInfo& info = *settings->GetGPInfoFromPlayerID(i);
        auto* player = new Player(static_cast<int32_t>(i), info.race);
        std::wstring name;
        for (const char16_t unit : info.GetName())
            name.push_back(static_cast<wchar_t>(unit));
        player->setName(name.c_str());
        player->m_subFlags = settings->GetSubFlagsFromPlayerID(i);
        universe->addPlayer(player);
    }
    universe->getUnitCaps().SetPlayerCount(static_cast<int32_t>(universe->getPlayerCount()));
    // Kept outside m_players, so it is not in the count given to the unit caps; getPlayer finds it
    // by index -1.
    universe->m_neutralPlayer = new Player(-1, 1);
    for (uint32_t j = 0; j < slots; ++j) {
        // Starting at j + 1 visits each pair once, so both directions are set here. With slots 0
        // and 2 on one team, player 0 gains bit 2 (value 4) and player 2 gains bit 0 (value 1).
        // The masks are cast to 16 bits, which hold slots 0 to 15.
        for (uint32_t k = j + 1; k < slots; ++k) {
            if (settings->GetGPInfoFromPlayerID(j)->team != settings->GetGPInfoFromPlayerID(k)->team)
                continue;
            Player* pj = universe->getPlayer(static_cast<int32_t>(j));
            Player* pk = universe->getPlayer(static_cast<int32_t>(k));
            pj->setAllies(static_cast<uint16_t>(pj->m_allies | (1u << k)));
            pk->setAllies(static_cast<uint16_t>(pk->m_allies | (1u << j)));
            Alliance::instance()->setSharedVision(j, k, true);
            Alliance::instance()->setSharedVision(k, j, true);
        }
    }
    universe->AllocateEventPointerManager();
}

// Players --------------------------------------------------------------------------------------

void Universe::addPlayer(Player* player) { m_players.push_back(player); }

Player* Universe::getPlayer(int32_t index)
{
    if (index == -1)
        return m_neutralPlayer;
    if (index >= 0 && static_cast<size_t>(index) < m_players.size())
        return m_players[index];
    return nullptr;
}

const Player* Universe::getPlayer(int32_t index) const { return const_cast<Universe*>(this)->getPlayer(index); }

Player* Universe::getCurrentPlayer()
{
    if (!GameSettings::Started())
        return nullptr;
    const int32_t local = GameSettings::Instance()->GetLocalPlayerIndex();
    // A negative index must not reach getPlayer, which would answer -1 with the neutral player
    // instead of null.
    return local < 0 ? nullptr : getPlayer(local);
}

void Universe::AllocateEventPointerManager()
{
    // A pointer taken earlier from getEventPointerManager must not be used after this.
    delete m_eventPointerManager;
    m_eventPointerManager = new EventPointerManager(true);
}

void Universe::switchCurrentPlayer()
{
    if (m_players.size() < 2 || !GameSettings::Started())
        return;
    const int32_t local = GameSettings::Instance()->GetLocalPlayerIndex();
    const int32_t count = static_cast<int32_t>(m_players.size());
    int32_t chosen = -1;
    for (int32_t step = 1; step < count; ++step) {
        // The search starts after the local player and wraps round: with local 2 and four players
        // it tries 3, 0 and 1. A negative local starts it at 0.
        const int32_t index = ((local < 0 ? -1 : local) + step) % count;
        if (index == local)
            break;
        Player* player = m_players[index];
        if (player->m_playerAlive && !player->getAwakeShips().empty()) {
            chosen = index;
            break;
        }
    }
    // The switch itself (the local player, its interface and screens) is the running game's.
    if (chosen >= 0 && SimHooks::session().switchLocalPlayer != nullptr)
        SimHooks::session().switchLocalPlayer(static_cast<uint32_t>(chosen));
}

void Universe::preRemoveEmptyPlayers()
{
    if (!GameSettings::Started())
        return;
    GameSettings* settings = GameSettings::Instance();
    for (uint32_t i = 0; i < settings->getMaxPlayers(); ++i) {
        const int32_t type = settings->getPlayerType(i);
        if (type != GameSettings::PST_Open && type != GameSettings::PST_Closed)
            continue;
        Player* player = getPlayer(static_cast<int32_t>(i));
        // A player already dead is passed over. No entry leaves m_players in this loop, so the
        // other players keep their indexes.
        if (player != nullptr && player->m_playerAlive)
            player->KillPlayer();
    }
}
