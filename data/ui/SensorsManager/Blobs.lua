-- The demo's sensors blobs: how ships and resources group and their colours near and far.
friendlies = {
  protrude = 1, borderPadding = 100, clickable = 1, bandboxable = 1, metaSelPriority = 10,
  colourNear = { 0, 0.8, 0, 0.5 }, colourFar = { 0, 0.4, 0, 0.3 },
  colourFootNear = { 0, 1, 0, 1 }, colourFootFar = { 0, 0.5, 0, 1 },
  colourEquatorNear = { 0, 1, 0, 1 }, colourEquatorFar = { 0, 0.5, 0, 1 },
}
allies = {
  protrude = 1, borderPadding = 100, metaSelPriority = 10,
  colourNear = { 0.8, 0.8, 0, 0.5 }, colourFar = { 0.4, 0.4, 0, 0.3 },
}
resources = {
  protrude = 0.5, borderPadding = 50, metaSelPriority = 5,
  colourNear = { 0.3, 0.5, 0.9, 0.4 }, colourFar = { 0.2, 0.3, 0.5, 0.2 },
}
battle = { protrude = 1, borderPadding = 400 }
unknownEnemy = { }
sbNearestBlob = 2.0
sbFarthestBlob = 0.1
sbBattlePingSweepTime = 2.0
