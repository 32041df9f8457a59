-- The demo fleet's research items: each is paid for over its seconds while it runs, one at a
-- time; they upgrade nothing. Both are filed under the frigate they concern, so the research menu
-- lists them on the frigates' row.
research = {
    { Name = "HullPlating", DisplayedName = "Hull plating", ShortDisplayedName = "Hull", Cost = 400, Time = 60,
      TargetType = 2, TargetName = "Kestrel", DisplayPriority = 1 },
    { Name = "EngineTuning", DisplayedName = "Engine tuning", ShortDisplayedName = "Engines", Cost = 250, Time = 40,
      TargetType = 2, TargetName = "Kestrel", DisplayPriority = 2 },
}
