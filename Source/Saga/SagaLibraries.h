// The script libraries of the simulation floor that live in the host's own target. They join the
// library manager by name like every other library; the host makes sure they have joined before it
// registers its list by name (the libraries of the floors above join from their own targets).
#pragma once

namespace SagaLibraries {
void AddOwn();
}  // namespace SagaLibraries
