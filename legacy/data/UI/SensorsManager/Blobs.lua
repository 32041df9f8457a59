-- The sensors view's blobs: how ships and resources group, their colours near and far, and their
-- overlay items. Colour slot 1 carries the blob's colour (the sphere's outline, a ring turned to
-- the camera, behind; the foot in front), slot 9 the owner's colour for another player's ship; the
-- name and the resource units draw as bars over the blob's screen rectangle. Equators draw where a
-- blob cuts the world plane for the kinds that give an equator colour. A blob's resource units read
-- "<units> RUs".
function BlobSphere()
  return { colourParam = 1, mesh = { LODs = { 0, "UI/Pings/ring.pmx" }, colour = { 1, 1, 1, 1 } },
           placement3D = { visibility = {}, invisibility = { "BVF_Inside", "BVF_Foreground" },
                           placementFlags = { "spriteYAxis" } } }
end
function BlobFoot()
  return { colourParam = 1, mesh = { LODs = { 0, "UI/SensorsManager/foot.pmx" }, colour = { 1, 1, 1, 1 } },
           placement3D = { visibility = { "BVF_Foreground" } } }
end
-- A bar over the blob's rectangle in colour slot `slot`, shown with visibility flag `flag`.
function BlobLabel(slot, flag)
  return { colourParam = slot, mesh = { LODs = { 0, "UI/ATI/bar.pmx" }, renderFlags = { 'scaleX', 'scaleY' }, colour = { 1, 1, 1, 1 } },
           placement2D = { visibility = { flag }, factorY = 1, plusY = 0.02, factorWidth = 1, factorHeight = 0.1 } }
end
friendlies = {
  protrude = 1, borderPadding = 100, clickable = 1, bandboxable = 1, metaSelPriority = 10,
  colourNear = { 0, 0.8, 0, 0.35 }, colourFar = { 0, 0.4, 0, 0.25 },
  colourMouseOverNear = { 0.3, 1, 0.3, 0.5 }, colourMouseOverFar = { 0.2, 0.6, 0.2, 0.35 },
  colourFootNear = { 0, 1, 0, 1 }, colourFootFar = { 0, 0.5, 0, 1 },
  colourMouseOverFootNear = { 0.6, 1, 0.6, 1 }, colourMouseOverFootFar = { 0.3, 0.6, 0.3, 1 },
  colourEquatorNear = { 0, 1, 0, 1 }, colourEquatorFar = { 0, 0.5, 0, 1 },
  sphere = BlobSphere(), foot = BlobFoot(),
  name = BlobLabel(1, "BVF_BlobName"),
}
allies = {
  protrude = 1, borderPadding = 100, metaSelPriority = 10,
  colourNear = { 0.8, 0.8, 0, 0.35 }, colourFar = { 0.4, 0.4, 0, 0.25 },
  colourFootNear = { 1, 1, 0, 1 }, colourFootFar = { 0.5, 0.5, 0, 1 },
  colourEquatorNear = { 1, 1, 0, 1 }, colourEquatorFar = { 0.5, 0.5, 0, 1 },
  sphere = BlobSphere(), foot = BlobFoot(),
  name = BlobLabel(9, "BVF_BlobName"),
}
enemies = {
  protrude = 1, borderPadding = 100, metaSelPriority = 10,
  colourNear = { 0.8, 0, 0, 0.35 }, colourFar = { 0.4, 0, 0, 0.25 },
  colourFootNear = { 1, 0, 0, 1 }, colourFootFar = { 0.5, 0, 0, 1 },
  sphere = BlobSphere(), foot = BlobFoot(),
}
-- Enemy blobs draw with this one: it takes the enemies' place.
objective = {
  protrude = 1, borderPadding = 100, metaSelPriority = 10,
  colourNear = { 1, 0.5, 0, 0.35 }, colourFar = { 0.5, 0.25, 0, 0.25 },
  colourFootNear = { 1, 0.6, 0, 1 }, colourFootFar = { 0.5, 0.3, 0, 1 },
  colourEquatorNear = { 1, 0.6, 0, 1 }, colourEquatorFar = { 0.5, 0.3, 0, 1 },
  sphere = BlobSphere(), foot = BlobFoot(),
  name = BlobLabel(9, "BVF_BlobName"),
}
resources = {
  protrude = 0.5, borderPadding = 50, metaSelPriority = 5,
  colourNear = { 0.3, 0.5, 0.9, 0.3 }, colourFar = { 0.2, 0.3, 0.5, 0.2 },
  colourFootNear = { 0.4, 0.6, 1, 1 }, colourFootFar = { 0.2, 0.3, 0.5, 1 },
  colourEquatorNear = { 0.4, 0.6, 1, 1 }, colourEquatorFar = { 0.2, 0.3, 0.5, 1 },
  sphere = BlobSphere(), foot = BlobFoot(),
  units = BlobLabel(1, "BVF_RUCount"),
}
unknownEnemy = {
  mark = { mesh = { LODs = { 0, "UI/ATI/bar.pmx" }, renderFlags = { 'scaleX', 'scaleY' }, colour = { 1, 0.2, 0.2, 0.6 } },
           placement2D = { visibility = { "BVF_Foreground" }, factorX = 0.4,
                                                           factorY = 0.4, factorWidth = 0.2, factorHeight = 0.2 } },
}
battle = { protrude = 1, borderPadding = 400 }
sbNearestBlob = 2.0
sbFarthestBlob = 0.1
sbBattlePingSweepTime = 2.0
