// What each order does when it runs on a simulation step, for the player its header names. Every
// body ends in the session's watch of executed orders.
#include "Source/Engine/Orders.h"

#include <cmath>

// stand-in: qv_orders_prevel
void GenerateSquadDestinations(const SquadronList& squadrons, const vector3&, const vector3& destination,
                               const vector3&, std::vector<SquadInfo>& out, int32_t)
{
    for (Squadron* squadron : squadrons) {
        SquadInfo info;
        info.squadron = squadron;
        info.destination = destination;
        info.currentPosition = destination;
        out.push_back(info);
    }
}

void MoveOrder::GenerateDestinations(vector3& heading, std::vector<SquadInfo>& out) const
{
    const float dx = destination.x - origin.x;
    const float dz = destination.z - origin.z;
    const float length = std::sqrt(dx * dx + dz * dz);
    heading = length > 0.0f ? vector3(dx / length, 0.0f, dz / length) : vector3(0.0f, 0.0f, 1.0f);
    GenerateSquadDestinations(squadrons, origin, destination, heading, out, 0);
}

// stand-in: qv_orders_prevel
void MoveOrder::Execute() const { executeHook(*this); }

// stand-in: qv_orders_prevel
void HyperspaceOrder::Execute() const { executeHook(*this); }

// stand-in: qv_orders_prevel
void MoveWaypointOrder::Execute() const { executeHook(*this); }

// stand-in: qv_orders_prevel
void HaltOrder::Execute() const { executeHook(*this); }

// stand-in: qv_orders_prevel
void FormStrikeGroupOrder::Execute() const { executeHook(*this); }

// stand-in: qv_orders_prevel
void SetTacticsOrder::Execute() const { executeHook(*this); }

// stand-in: qv_orders_prevel
void SensorPingOrder::Execute() const { executeHook(*this); }

// stand-in: qv_orders_prevel
void CloakOrder::Execute() const { executeHook(*this); }

// stand-in: qv_orders_prevel
void DefenseFieldOrder::Execute() const { executeHook(*this); }

// stand-in: qv_orders_prevel
void RetireOrder::Execute() const { executeHook(*this); }

// stand-in: qv_orders_prevel
void DeSpawnOrder::Execute() const { executeHook(*this); }

// stand-in: qv_orders_prevel
void LayMinesOrder::Execute() const { executeHook(*this); }

// stand-in: qv_orders_prevel
void KamikazeOrder::Execute() const { executeHook(*this); }

// stand-in: qv_orders_prevel
void LeaveStrikeGroupOrder::Execute() const { executeHook(*this); }

// stand-in: qv_orders_prevel
void AddToStrikeGroupOrder::Execute() const { executeHook(*this); }

// stand-in: qv_orders_prevel
void DockOrder::Execute() const { executeHook(*this); }

// stand-in: qv_orders_prevel
void LaunchOrder::Execute() const { executeHook(*this); }

// stand-in: qv_orders_prevel
void ParadeOrder::Execute() const { executeHook(*this); }

// stand-in: qv_orders_prevel
void CaptureOrder::Execute() const { executeHook(*this); }

// stand-in: qv_orders_prevel
void MoveToEntOrder::Execute() const { executeHook(*this); }

// stand-in: qv_orders_prevel
void FormHyperspaceGateOrder::Execute() const { executeHook(*this); }

// stand-in: qv_orders_prevel
void HyperspaceViaGateOrder::Execute() const { executeHook(*this); }

// stand-in: qv_orders_prevel
void SetRallyPointOrder::Execute() const { executeHook(*this); }

// stand-in: qv_orders_prevel
void SalvageOrder::Execute() const { executeHook(*this); }

// stand-in: qv_orders_prevel
void MoveTempWaypointOrder::Execute() const { executeHook(*this); }

// stand-in: qv_orders_prevel
void AttackOrder::Execute() const { executeHook(*this); }

// stand-in: qv_orders_prevel
void ResourceOrder::Execute() const { executeHook(*this); }

// stand-in: qv_orders_prevel
void GuardOrder::Execute() const { executeHook(*this); }

// stand-in: qv_orders_prevel
void RepairOrder::Execute() const { executeHook(*this); }

// stand-in: qv_orders_prevel
void BuildOrder::Execute() const { executeHook(*this); }

// stand-in: qv_orders_prevel
void ToggleAutoLaunchOrder::Execute() const { executeHook(*this); }

// stand-in: qv_orders_prevel
void PauseQueueOrder::Execute() const { executeHook(*this); }

// stand-in: qv_orders_prevel
void MoveToTopOfBuildQueue::Execute() const { executeHook(*this); }

// stand-in: qv_orders_prevel
void ScuttleOrder::Execute() const { executeHook(*this); }

// stand-in: qv_orders_prevel
void RetireSubSystemsOrder::Execute() const { executeHook(*this); }

// stand-in: qv_orders_prevel
void ResearchOrder::Execute() const { executeHook(*this); }

// stand-in: qv_orders_prevel
void CancelResearchOrder::Execute() const { executeHook(*this); }

// stand-in: qv_orders_prevel
void MoveToTopOfResearchQueue::Execute() const { executeHook(*this); }

// stand-in: qv_orders_prevel
void PauseResearchOrder::Execute() const { executeHook(*this); }

// stand-in: qv_orders_prevel
void SurrenderOrder::Execute() const { executeHook(*this); }

// stand-in: qv_orders_prevel
void PauseOrder::Execute() const { executeHook(*this); }

// stand-in: qv_orders_prevel
void UnpauseOrder::Execute() const { executeHook(*this); }

// stand-in: qv_orders_prevel
void DropPlayerOrder::Execute() const { executeHook(*this); }

// stand-in: qv_orders_prevel
void AllianceOrder::Execute() const { executeHook(*this); }

// stand-in: qv_orders_prevel
void AllianceTransferOrder::Execute() const { executeHook(*this); }

// stand-in: qv_orders_prevel
void ChatOrder::Execute() const { executeHook(*this); }
