-- Numeric loops and arithmetic on locals.
if not format then format = string.format end
local sum = 0
local x = 0.5
for i = 1, 60000000 do
  sum = sum + i * x - 1
end
local n = 0
local j = 0
while j < 20000000 do
  j = j + 1
  if j / 2 > 100 then n = n + 1 end
end
print(format("%.0f", sum), n)
