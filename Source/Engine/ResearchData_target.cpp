// A research item's ship-type target, which both editions resolve alike.
#include "Source/Engine/ResearchData.h"

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Qv2Identify.h"
#include "src/Shared/Cross/Debug/Debug.h"

// On failure only m_UpgradeType changes. The item stays with its manager and can still be
// researched and finished, but ApplyUpgrade then returns false and no ship is touched.
void ResearchData::resolveShipTypeTarget()
{
    if (!m_Target.empty() && staticGet(EntType::Ship, m_Target, false) != nullptr) {
        m_targetId = static_cast<int32_t>(Qv2Identify::GetEntStaticId(m_Target));
        return;
    }
    dbTracefAux("RESEARCH ERROR: target of \"%s\" is invalid (target is \"%s\"), setting to no upgrade target",
                m_Name.c_str(), m_Target.c_str());
    m_UpgradeType = NoUpgrade;
}
