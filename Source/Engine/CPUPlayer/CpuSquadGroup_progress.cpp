// A squad group's save holds its members and the kind of its state; a loaded group enters that
// state afresh and plans its moves again, so nothing of the states' progress is kept.
#include "Source/Engine/CPUPlayer/CpuSquadGroup.h"

void CpuSquadGroup::saveProgress(SaveStream*) const {}

bool CpuSquadGroup::restoreProgress(SaveStream*) { return true; }
