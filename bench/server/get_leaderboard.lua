-- Requests /cpus/{model} for the model named by MODEL, each time spelled with a different set of
-- its characters percent-encoded: the same leaderboard under other paths, so each request is
-- rendered rather than answered from the page memory (which is kept by path).
local model = os.getenv("MODEL")
local paths = {}
local plain = {}
for c in model:gmatch(".") do
  if c ~= " " then plain[#plain + 1] = c end
end
for mask = 0, 2 ^ math.min(#plain, 12) - 1 do
  local out, k = {}, 0
  for c in model:gmatch(".") do
    if c == " " then
      out[#out + 1] = "%20"
    else
      k = k + 1
      if k <= 12 and math.floor(mask / 2 ^ (k - 1)) % 2 == 1 then
        out[#out + 1] = string.format("%%%02X", c:byte())
      else
        out[#out + 1] = c
      end
    end
  end
  paths[#paths + 1] = "/cpus/" .. table.concat(out)
end
local i = 0
request = function()
  i = i + 1
  return wrk.format("GET", paths[(i % #paths) + 1])
end
