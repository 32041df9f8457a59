-- Flies straight into the target; never fires.
AttackStyleName = Kamikaze
Data = {
    howToBreakFormation = BreakImmediately,
}
