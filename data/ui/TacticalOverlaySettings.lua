-- The stages of the tactical-overlay key, in order: each a list of the overlay switches it turns on
-- (spheremodifiers, SelectionIcons, distantTOs, friendly, enemy, resources, noATIAtAll,
-- feedbackmouseover, feedbackselection, feedbackalwayson, RallyPointsSelected, RallyPointsAll).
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
