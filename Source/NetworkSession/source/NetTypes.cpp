/*
 * Orders optional times; the unset cases are settled first, so the value 0 is never compared as a
 * time.
 */
#include "Source/NetworkSession/source/NetTypes.h"

#include "src/Shared/Cross/Debug/Debug.h"

namespace Net {

bool SXTimeOpt::IsBefore(const SXTimeOpt& other) const
{
    if (isSet())
        return other.isSet() && m_value < other.m_value;
    if (other.isSet())
        return true;
    dbFatalfAux("SXTimeOpt::IsBefore() - dual UNDEF_VAL.");
    return true;
}

}  // namespace Net
