-- The demo fleet's research items: each is paid for over its seconds while it runs, one at a
-- time; they upgrade nothing.
research = {
    { Name = "HullPlating", DisplayedName = "Hull plating", Cost = 400, Time = 60 },
    { Name = "EngineTuning", DisplayedName = "Engine tuning", Cost = 250, Time = 40 },
}
