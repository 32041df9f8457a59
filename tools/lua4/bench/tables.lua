-- Table fill and walk: array keys, string keys, next().
local t = {}
for round = 1, 30 do
  t = {}
  for i = 1, 200000 do t[i] = i * 2 end
  local s = 0
  for i = 1, 200000 do s = s + t[i] end
end
local total = 0
for round = 1, 15 do
  local k, v = next(t, nil)
  while k do
    total = total + v
    k, v = next(t, k)
  end
end
local names = {}
for i = 1, 1000 do names[i] = "key" .. i end
local rec = {}
for round = 1, 500 do
  for i = 1, 1000 do rec[names[i]] = i end
  for i = 1, 1000 do total = total + rec[names[i]] end
end
print(total)
