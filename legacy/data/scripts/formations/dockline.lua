-- Dock line: ships waiting to dock, one behind the other in single file.
for place = 0, 11 do
    formationSlot({ 0, 0, -place }, { 0, 0, 1 }, { 0, 1, 0 })
end
