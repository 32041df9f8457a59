-- Method calls through a tag method ("index" in Lua 4.0, __index in Lua 5.1).
Point = {}
function Point.move(self, dx)
  self.x = self.x + dx
  return self.x
end
function Point.get(self)
  return self.x
end
function lookup(t, k)
  return Point[k]
end
if settagmethod then
  PointTag = newtag()
  settagmethod(PointTag, "index", lookup)
  function new(x)
    local o = {x = x}
    settag(o, PointTag)
    return o
  end
else
  PointMeta = {__index = lookup}
  function new(x)
    local o = {x = x}
    setmetatable(o, PointMeta)
    return o
  end
end
local p = new(0)
local q = new(1)
for i = 1, 6000000 do
  p:move(1)
  q:move(p:get())
end
print(p:get(), q:get())
