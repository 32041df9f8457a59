// The formation the computer player measures a squadron by: its one formation (null when it flies
// none). Per edition: a legacy squadron flies several and is measured by its first.
#pragma once

#include "Source/Engine/Squadron.h"

inline Formation* CpuFirstFormation(const Squadron& squadron) { return squadron.m_formation; }
