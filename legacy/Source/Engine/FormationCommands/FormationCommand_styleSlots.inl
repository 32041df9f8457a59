// Inside FormationCommand: this edition's formation commands ask nothing of the attack style that
// flies them (the attack command keeps its own), so the base has no slots for it.
