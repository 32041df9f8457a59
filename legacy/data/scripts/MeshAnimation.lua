-- States that setting a mesh animation state switches on (inclusive) and off (exclusive), as pairs:
-- setting the first state of a pair switches the second.
inclusive = {
}

exclusive = {
    "Open", "Closed",
    "Closed", "Open",
    "CodeRed", "CodeGreen",
    "CodeGreen", "CodeRed",
    "ResourceStart", "ResourceEnd",
    "ResourceEnd", "ResourceStart",
    "ResourceEnd", "ResourceDo",
    "RepairStart", "RepairEnd",
    "RepairEnd", "RepairStart",
    "RepairEnd", "RepairDo",
    "DockPathOpen", "DockPathClosed",
    "DockPathClosed", "DockPathOpen",
    "Launched", "Docked",
    "Docked", "Launched",
    "DefenseFieldActivate", "DefenseFieldDeActivate",
    "DefenseFieldDeActivate", "DefenseFieldActivate",
    "CloakFieldActivate", "CloakFieldDeactivate",
    "CloakFieldDeactivate", "CloakFieldActivate",
    "HyperspaceGateActivate", "HyperspaceGateDeActivate",
    "HyperspaceGateDeActivate", "HyperspaceGateActivate",
    "CaptureActive", "CaptureInActive",
    "CaptureInActive", "CaptureActive",
}
