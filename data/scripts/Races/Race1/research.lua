-- The demo fleet's research items. Research advances only with research modules, which the demo
-- has none of: an item, once ordered, stays in progress.
research = {
    { Name = "HullPlating", DisplayedName = "Hull plating", Cost = 400, Time = 60 },
    { Name = "EngineTuning", DisplayedName = "Engine tuning", Cost = 250, Time = 40 },
}
