/*
 * Answers a computer player's questions about its resources, research and squadrons, and passes
 * its build and research orders on. SendOrder notes an order in m_builds, m_research or m_cancels
 * and then sends the same content through the order-sending functions; OrderReceived takes the
 * matching note out again. Between those two calls, queries such as IsResearchAvailable and
 * NumSquadronsProxy read the notes, since the player's own state does not show the order yet.
 * LuaSimProxyLib publishes the queries in a Lua state, where they go to the proxy passed to Bind.
 */
#include "Source/Engine/CPUPlayer/SimProxy.h"

#include <algorithm>

#include "Source/Engine/Order.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"

// Valid indices run from 0 to getPlayerCount() - 1; anything else, or a missing universe, gives
// null, so callers must test the result.
const Player* CpuCountedPlayer(int32_t index)
{
    if (universe == nullptr || index < 0 || static_cast<uint32_t>(index) >= universe->getPlayerCount())
        return nullptr;
    return universe->getPlayer(index);
}

uint32_t CpuSquadronsInPlay(const Player& player, uint32_t type)
{
    uint32_t count = 0;
    // Sleeping squadrons still count as in play; without the second list they would drop out of
    // the total.
    for (const SquadronList* list : {&player.m_ownedSquadrons, &player.m_sleepingSquadrons}) {
        for (const Squadron* squadron : *list)
            count += squadron->getShipTypeId() == type ? 1 : 0;
    }
    return count;
}

SimProxy::SimProxy(Player* player) : m_player(player) {}

SimProxy::~SimProxy() = default;

// With sent true this adds a note, with sent false it removes one. Both directions must derive the
// same id or key from the order, or the note stays behind and keeps skewing the queries.
void SimProxy::OnOrder(const Order* order, bool sent)
{
    if (order == nullptr)
        return;
    // Erases only the first match: when the same item was sent twice, one receipt settles one note
    // and the other order still counts as in flight.
    const auto forget = [](auto& list, auto match) {
        const auto found = std::find_if(list.begin(), list.end(), match);
        if (found != list.end())
            list.erase(found);
    };
    switch (order->getType()) {
    case OrderType::Research:
    case OrderType::CancelResearch: {
        const uint32_t id = static_cast<const ResearchOrderBase*>(order)->researchItem;
        std::vector<uint32_t>& list = order->getType() == OrderType::Research ? m_research : m_cancels;
        if (sent)
            list.push_back(id);
        else
            forget(list, [id](uint32_t entry) { return entry == id; });
        break;
    }
    case OrderType::Build: {
        uint32_t key = 0;
        // A cancel is identified through the job it names, so the receipt has to be reported while
        // that job still exists, before the order executes.
        if (!BuildKey(order, key))
            return;
        const bool build = static_cast<const BuildOrder*>(order)->add;
        if (sent)
            m_builds.push_back({key, build});
        else
            forget(m_builds, [key, build](const BuildRecord& r) { return r.key == key && r.build == build; });
        break;
    }
    default:
        break;
    }
}

void SimProxy::SendOrder(std::unique_ptr<Order> order)
{
    if (order == nullptr)
        return;
    const OrderType type = order->getType();
    if (type != OrderType::Research && type != OrderType::CancelResearch && type != OrderType::Build)
        return;
    // Noted before sending, so the order is already in the lists should its receipt be reported
    // from within the send call.
    OnOrder(order.get(), true);
    const uint32_t player = order->getPlayer();
    if (type == OrderType::Research) {
        sendResearchOrder(static_cast<const ResearchOrderBase*>(order.get())->researchItem, player);
    } else if (type == OrderType::CancelResearch) {
        sendCancelResearchOrder(static_cast<const ResearchOrderBase*>(order.get())->researchItem, player);
    } else {
        SendBuild(order.get(), player);
    }
}

void SimProxy::OrderReceived(const Order* order) { OnOrder(order, false); }

uint32_t SimProxy::GetRU() const { return m_player != nullptr ? static_cast<uint32_t>(m_player->getNumResourceUnits()) : 0; }

bool SimProxy::IsResearchBusy() const
{
    return m_player != nullptr && m_player->m_ResearchManager.getNumberOfActiveResearchItems() > 0;
}

bool SimProxy::IsResearchAvailable(uint32_t id) const
{
    if (m_player == nullptr)
        return false;
    // Research already ordered is refused first, because the manager may go on listing it as
    // pending until the order runs.
    if (std::find(m_research.begin(), m_research.end(), id) != m_research.end())
        return false;
    for (const ResearchData* item : m_player->m_ResearchManager.getPendingResearch()) {
        if (static_cast<uint32_t>(item->m_researchId) == id)
            return true;
    }
    // A cancel in flight makes the item available again ahead of time, although the manager does
    // not list it as pending yet.
    return std::find(m_cancels.begin(), m_cancels.end(), id) != m_cancels.end();
}

bool SimProxy::IsResearchDone(uint32_t id) const
{
    if (m_player == nullptr)
        return false;
    for (const ResearchData* item : m_player->m_ResearchManager.getCompletedResearch()) {
        if (static_cast<uint32_t>(item->m_researchId) == id)
            return true;
    }
    return false;
}

bool SimProxy::CanResearch(uint32_t id) const { return !IsResearchBusy() && IsResearchAvailable(id); }

uint32_t SimProxy::NumSquadrons(uint32_t type) const
{
    return m_player != nullptr ? CpuSquadronsActive(m_player->m_playerIndex, type) : 0;
}

// Nets the notes of one key: two builds and one cancel give 1. A lone cancel sums to -1 and is
// reported as 0, since the cast would otherwise turn it into a huge count.
uint32_t SimProxy::NumSquadronsProxy(uint32_t key) const
{
    int32_t sum = 0;
    for (const BuildRecord& record : m_builds) {
        if (record.key == key)
            sum += record.build ? 1 : -1;
    }
    return sum > 0 ? static_cast<uint32_t>(sum) : 0;
}

LuaSimProxyLib::~LuaSimProxyLib()
{
    // Popping from the back fixes the release order, which the vector's own destructor does not
    // promise.
    while (!m_bindings.empty())
        m_bindings.pop_back();
}

void LuaSimProxyLib::Bind(LuaConfig& state, SimProxy* proxy)
{
    using LuaBinding::Bind;
    m_bindings.push_back(Bind(&state, "GetRU", "GetRU()", proxy, &SimProxy::GetRU));
    m_bindings.push_back(Bind(&state, "IsResearchBusy", "IsResearchBusy()", proxy, &SimProxy::IsResearchBusy));
    m_bindings.push_back(
        Bind(&state, "IsResearchAvailable", "IsResearchAvailable(researchId)", proxy, &SimProxy::IsResearchAvailable));
    m_bindings.push_back(Bind(&state, "IsResearchDone", "IsResearchDone(researchId)", proxy, &SimProxy::IsResearchDone));
    m_bindings.push_back(Bind(&state, "CanResearch", "CanResearch(researchId)", proxy, &SimProxy::CanResearch));
    m_bindings.push_back(Bind(&state, "NumSquadrons", "NumSquadrons(shipTypeId)", proxy, &SimProxy::NumSquadrons));
    m_bindings.push_back(Bind(&state, "NumSquadronsQ", "NumSquadronsQ(shipTypeId)", proxy, &SimProxy::NumSquadronsQ));
    m_bindings.push_back(
        Bind(&state, "NumSquadronsFamily", "NumSquadronsFamily(family)", proxy, &SimProxy::NumSquadronsFamily));
    m_bindings.push_back(
        Bind(&state, "NumSquadronsFamilyQ", "NumSquadronsFamilyQ(family)", proxy, &SimProxy::NumSquadronsFamilyQ));
    m_bindings.push_back(Bind(&state, "NumSubSystems", "NumSubSystems(subSystemTypeId)", proxy, &SimProxy::NumSubSystems));
    m_bindings.push_back(
        Bind(&state, "NumSubSystemsQ", "NumSubSystemsQ(subSystemTypeId)", proxy, &SimProxy::NumSubSystemsQ));
}

void LuaSimProxyLib::UnBind(LuaConfig&)
{
    while (!m_bindings.empty())
        m_bindings.pop_back();
}
