// Every library of this edition's mission state joins the library manager from its own target;
// the host's floor brings none of its own.
#include "Source/Saga/SagaLibraries.h"

namespace SagaLibraries {

void AddOwn() {}

}  // namespace SagaLibraries
