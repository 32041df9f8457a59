-- The demo's sensors blobs: how ships and resources group, their colours near and far, and what
-- draws them: a translucent sphere behind the ships (not while the camera is inside it), a foot
-- line down to the world plane in front of them, and a label above the blob's screen circle in the
-- default font with a shadow: the name of its leading ship (in the foot colour) or, for rocks the
-- player sees, their units ($1300).
friendlies = {
  protrude = 1, borderPadding = 100, clickable = 1, bandboxable = 1, metaSelPriority = 10,
  colourNear = { 0, 0.8, 0, 0.35 }, colourFar = { 0, 0.4, 0, 0.25 },
  colourFootNear = { 0, 1, 0, 1 }, colourFootFar = { 0, 0.5, 0, 1 },
  colourEquatorNear = { 0, 1, 0, 1 }, colourEquatorFar = { 0, 0.5, 0, 1 },
  sphere = { placement3D = { visibility = {}, invisibility = { 'BVF_Inside', 'BVF_Foreground' } },
             colourParam = 0, mesh = { LODs = { 0, 'ui/SensorsManager/blob.pmx' } } },
  foot = { placement3D = { visibility = { 'BVF_Foreground' } },
           colourParam = 1, scaleParam = 2, mesh = { LODs = { 0, 'ui/SensorsManager/foot.pmx' } } },
  name = { placement2D = { visibility = { 'BVF_BlobName' }, factorY = 1, plusY = 0.02, minWidth = 0.16, minHeight = 0.025 },
           stringParam = 8, colourParam = 1, text = { LODs = { 0, 'default' }, dropshadow = 1 } },
}
allies = {
  protrude = 1, borderPadding = 100, metaSelPriority = 10,
  colourNear = { 0.8, 0.8, 0, 0.35 }, colourFar = { 0.4, 0.4, 0, 0.25 },
  colourFootNear = { 1, 1, 0, 1 }, colourFootFar = { 0.5, 0.5, 0, 1 },
  sphere = { placement3D = { visibility = {}, invisibility = { 'BVF_Inside', 'BVF_Foreground' } },
             colourParam = 0, mesh = { LODs = { 0, 'ui/SensorsManager/blob.pmx' } } },
  foot = { placement3D = { visibility = { 'BVF_Foreground' } },
           colourParam = 1, scaleParam = 2, mesh = { LODs = { 0, 'ui/SensorsManager/foot.pmx' } } },
  name = { placement2D = { visibility = { 'BVF_BlobName' }, factorY = 1, plusY = 0.02, minWidth = 0.16, minHeight = 0.025 },
           stringParam = 8, colourParam = 1, text = { LODs = { 0, 'default' }, dropshadow = 1 } },
}
resources = {
  protrude = 0.5, borderPadding = 50, metaSelPriority = 5,
  colourNear = { 0.3, 0.5, 0.9, 0.3 }, colourFar = { 0.2, 0.3, 0.5, 0.2 },
  colourFootNear = { 0.4, 0.6, 1, 1 }, colourFootFar = { 0.2, 0.3, 0.5, 1 },
  colourEquatorNear = { 0.4, 0.6, 1, 1 }, colourEquatorFar = { 0.2, 0.3, 0.5, 1 },
  RUFormatString = "$1300",
  sphere = { placement3D = { visibility = {}, invisibility = { 'BVF_Inside', 'BVF_Foreground' } },
             colourParam = 0, mesh = { LODs = { 0, 'ui/SensorsManager/blob.pmx' } } },
  foot = { placement3D = { visibility = { 'BVF_Foreground' } },
           colourParam = 1, scaleParam = 2, mesh = { LODs = { 0, 'ui/SensorsManager/foot.pmx' } } },
  units = { placement2D = { visibility = { 'BVF_RUCount' }, factorY = 1, plusY = 0.02, minWidth = 0.12, minHeight = 0.025 },
            stringParam = 7, colourParam = 1, text = { LODs = { 0, 'default' }, dropshadow = 1 } },
}
battle = { protrude = 1, borderPadding = 400 }
unknownEnemy = { }
sbNearestBlob = 2.0
sbFarthestBlob = 0.1
sbBattlePingSweepTime = 2.0
