-- Requests /results/{id} for the ids listed in the file named by IDS_FILE, one after another,
-- so that each page is rendered rather than answered from memory.
local ids = {}
for line in io.lines(os.getenv("IDS_FILE")) do
  ids[#ids + 1] = line
end
local i = 0
request = function()
  i = i + 1
  return wrk.format("GET", "/results/" .. ids[(i % #ids) + 1])
end
