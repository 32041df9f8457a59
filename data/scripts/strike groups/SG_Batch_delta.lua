-- The formation that strike craft built together fly: a delta behind the leader, each wing
-- growing backwards as the batch grows.
Name = "Batch_delta"
-- What the taskbar's formation button says of it.
Title = "Delta"
Hint = "Delta formation: the batch flies behind its leader"
Order = 10
LayoutMode = "Nodes"
UnitLimit = 16
strikegroup = {
    Name = "lead",
    Children = {
        { Name = "left", OffsetFromParent = { -1, 0, -1 } },
        { Name = "right", OffsetFromParent = { 1, 0, -1 } },
    },
}
-- Members keep one and a half times their size apart (the built-in spacing is for whole fleets).
SpacingScale = 1.5
