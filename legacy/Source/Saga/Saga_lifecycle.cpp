// The host's end runs no script function: the mission's end is the script's own business.
#include "Source/Saga/Saga.h"

void Saga::OnHostEnd() {}
