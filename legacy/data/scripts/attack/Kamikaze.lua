-- Flies straight into the target; the style itself never fires.
AttackStyleName = Kamikaze

Data = {
    howToBreakFormation = BreakImmediately,
}
