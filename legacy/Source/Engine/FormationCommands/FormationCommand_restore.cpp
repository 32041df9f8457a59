// A loaded formation command is its formation's again through the formation's own record, which
// names it; the command itself has nothing to complete.
#include "Source/Engine/FormationCommands/FormationCommand.h"

void FormationCommand::postRestore() {}
