#include "Source/Engine/StaticObjRecords.h"

#include <map>

namespace {

// Looked up by record only, never walked: no order of records reaches anything.
// stand-in: qv_ships_prevel
std::map<const EntStatic*, SolPendingFields>& PendingFields()
{
    static std::map<const EntStatic*, SolPendingFields> fields;
    return fields;
}

}  // namespace

SolPendingFields& solPendingFields(const EntStatic* record) { return PendingFields()[record]; }

void solPendingFieldsReset(const EntStatic* record) { PendingFields()[record] = SolPendingFields(); }
