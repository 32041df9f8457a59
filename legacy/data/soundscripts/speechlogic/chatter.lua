-- The legacy fleet's battle chatter: the chance classes, the chatter events the game's events turn
-- into (ids 0 to 80, set as numbers before this script runs) and the functions that voice events
-- with their details. Lines are all-ships speech files under data/sound/speech/allships (an actor
-- names a folder there; "" none).
--
-- A class: randomWeight the base chance in percent, then the distance from the camera beyond which
-- it is never heard, the seconds within which the same line is rarely repeated, and the distance
-- within which a line heard there before is rarely repeated (each with the exponent of its fall).
Probabilities =
{
	-- Every order is answered, wherever the camera is and however early in a game.
	{ name = "Orders", randomWeight = 100, maxDistance = 1000000000, expDistance = 1, minWaveLength = 0,
	  expWaveLength = 1, minRepeatProximity = 0, expRepeatProximity = 1 },
	{ name = "Status", randomWeight = 100, maxDistance = 40000, expDistance = 1, minWaveLength = 20,
	  expWaveLength = 1, minRepeatProximity = 500, expRepeatProximity = 1 },
}

-- An event: its chatter id, its class, and either a speech file with its actor (a name and the
-- number of its variants) or a function with its kind (1 to 6: which details it is given).
ChatterEvents =
{
	{ name = "Move", probability = "Orders", id = CE_CMD_MOVE, speechFile = "acknowledged", actor = { "", 0 } },
	{ name = "Attack", probability = "Orders", id = CE_CMD_ATTACK, speechFile = "acknowledged", actor = { "", 0 } },
	{ name = "Dock", probability = "Orders", id = CE_CMD_DOCK, speechFile = "acknowledged", actor = { "", 0 } },
	{ name = "ShipDestroyed", probability = "Status", id = CE_STS_SHIPDESTROYED,
	  customFnc = { "Chatter_ShipDestroyed", 4 } },
	{ name = "Momentum", probability = "Status", id = CE_STS_BATTLEMOMENTUM, customFnc = { "Chatter_Momentum", 2 } },
}

-- A ship of the player was lost: said at most every ten seconds.
function Chatter_ShipDestroyed(typeName, group)
	playSpeechFreq("acknowledged", 10)
end

-- The sensors see a fight turn: only a clear turn is worth a word.
function Chatter_Momentum(value)
	if value > 0.5 or value < -0.5 then
		playSpeechFreq("acknowledged", 20)
	end
end

function Chatter_Init()
	setGlobalFrequencyMin(-10)
	setGlobalFrequencyMax(1.5)
end
