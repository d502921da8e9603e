-- wrk script: posts result documents that all differ (the cooler model names the thread and the
-- request, and BENCH_TAG the wrk run when several run at once), so none is answered as a retry of
-- an earlier one.
local thread_count = 0

function setup(thread)
  thread_count = thread_count + 1
  thread:set("thread_number", thread_count)
end

local sent = 0
local template = '{"testType":"cpu","stressMethod":"cli_tool","cpuModel":"Bench CPU",' ..
  '"cpuCores":8,"cpuThreads":null,"gpuModel":null,"gpuVram":null,"os":"Debian GNU/Linux 12",' ..
  '"deviceType":"desktop","laptopModel":null,"coolingType":"air","coolingModel":"bench %s%d-%d-%d",' ..
  '"ambientTemp":22.0,"cpuTempIdle":40.5,"cpuTempLoad":80.25,"gpuTempIdle":null,' ..
  '"gpuTempLoad":null,"cpuUsageMax":100.0,"gpuUsageMax":null,"testDuration":60,' ..
  '"cliVersion":"1.2.6","sessionId":"cli-0123456789abcdef"}'
local started = os.time()
local tag = os.getenv("BENCH_TAG") or ""

function request()
  sent = sent + 1
  local body = string.format(template, tag, started, thread_number or 0, sent)
  return wrk.format("POST", "/api/submissions", {["Content-Type"] = "application/json"}, body)
end
