// Inside the factory's table of makers by type id (Order.cpp): the ids 0-42, which both editions
// number alike (OrderType_common.inl); null: no order class.
    nullptr,                         // 0 NoOrder
    Make<MoveOrder>,                 // 1
    Make<AttackOrder>,               // 2
    Make<BuildOrder>,                // 3
    Make<DockOrder>,                 // 4
    Make<ResourceOrder>,             // 5
    nullptr,                         // 6 Idle
    Make<MoveWaypointOrder>,         // 7
    Make<LaunchOrder>,               // 8
    Make<ToggleAutoLaunchOrder>,     // 9
    Make<ParadeOrder>,               // 10
    Make<AllianceOrder>,             // 11
    Make<AllianceTransferOrder>,     // 12
    Make<ResearchOrder>,             // 13
    Make<HaltOrder>,                 // 14
    Make<CancelResearchOrder>,       // 15
    Make<PauseResearchOrder>,        // 16
    Make<PauseQueueOrder>,           // 17
    Make<MoveToTopOfBuildQueue>,     // 18
    Make<MoveToTopOfResearchQueue>,  // 19
    Make<FormStrikeGroupOrder>,      // 20
    Make<SetTacticsOrder>,           // 21
    Make<GuardOrder>,                // 22
    Make<CaptureOrder>,              // 23
    Make<HyperspaceOrder>,           // 24
    Make<ScuttleOrder>,              // 25
    Make<MoveToEntOrder>,            // 26
    Make<FormHyperspaceGateOrder>,   // 27
    Make<HyperspaceViaGateOrder>,    // 28
    Make<SensorPingOrder>,           // 29
    Make<RepairOrder>,               // 30
    Make<CloakOrder>,                // 31
    Make<HyperspaceOrder>,           // 32 (keeps its id)
    Make<RetireOrder>,               // 33
    Make<SetRallyPointOrder>,        // 34
    Make<DeSpawnOrder>,              // 35
    Make<LayMinesOrder>,             // 36
    Make<DefenseFieldOrder>,         // 37
    Make<KamikazeOrder>,             // 38
    Make<RetireSubSystemsOrder>,     // 39
    Make<SalvageOrder>,              // 40
    Make<LeaveStrikeGroupOrder>,     // 41
    nullptr,                         // 42 AttackMove (travels as a move with 0x10)
