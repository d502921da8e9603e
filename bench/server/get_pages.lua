-- Requests /results/{id} for the ids listed in the file named by IDS_FILE, one after another,
-- so that each page is rendered rather than answered from memory. Each wrk thread starts at
-- another place in the list (golden-ratio steps apart), so threads do not ask for the same page
-- at the same time and get it from the page memory.
local thread_count = 0

function setup(thread)
  thread_count = thread_count + 1
  thread:set("thread_number", thread_count)
end

local ids = {}
for line in io.lines(os.getenv("IDS_FILE")) do
  ids[#ids + 1] = line
end
local i = nil
request = function()
  if i == nil then
    i = math.floor(((thread_number or 1) - 1) * 0.618034 * #ids)
  end
  i = i + 1
  return wrk.format("GET", "/results/" .. ids[(i % #ids) + 1])
end
