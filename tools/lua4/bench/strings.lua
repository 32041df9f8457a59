-- String building: concatenation, substrings, formatting.
if not strsub then strsub = string.sub; strlen = string.len; format = string.format end
local total = 0
for round = 1, 60 do
  local s = ""
  for i = 1, 3000 do s = s .. "x" end
  total = total + strlen(s)
end
for i = 1, 1000000 do
  local a = "item" .. i
  local b = strsub(a, 2, 4) .. format("%d", i)
  total = total + strlen(b)
end
print(total)
