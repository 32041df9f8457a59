-- The stages of the legacy tactical overlay, in order: each a list of the switches it turns on
-- (spheremodifiers, SelectionIcons, distantTOs, friendly, enemy, resources, noATIAtAll,
-- feedbackmouseover, feedbackselection, feedbackalwayson, RallyPointsSelected, RallyPointsAll;
-- any case). The interface steps through them or chooses one by its index.
stage0 = {
    { setting = "spheremodifiers" },
    { setting = "SelectionIcons" },
    { setting = "friendly" },
    { setting = "feedbackselection" },
    { setting = "feedbackmouseover" },
    { setting = "RallyPointsSelected" },
}
stage1 = {
    { setting = "spheremodifiers" },
    { setting = "SelectionIcons" },
    { setting = "distantTOs" },
    { setting = "friendly" },
    { setting = "enemy" },
    { setting = "resources" },
    { setting = "feedbackalwayson" },
    { setting = "RallyPointsAll" },
}
stage2 = {
    { setting = "noATIAtAll" },
}
