-- Stands where it is and fires, turning the formation to the target every second update.
AttackStyleName = JustShoot

Data = {
    faceTargetHorizontal = 1,
    faceTargetVertical = 0,
    howToBreakFormation = BreakImmediately,
    RandomActions = {
        { Type = NoAction, Weighting = 1 },
    },
}
