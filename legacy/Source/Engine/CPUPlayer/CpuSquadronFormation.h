// The formation the computer player measures a squadron by: a legacy squadron flies several
// formations and is measured by its first (null when it flies none).
#pragma once

#include "Source/Engine/Squadron.h"

inline Formation* CpuFirstFormation(const Squadron& squadron)
{
    return squadron.getFormations().empty() ? nullptr : squadron.getFormations().front();
}
