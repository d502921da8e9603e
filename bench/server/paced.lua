-- Sends the URL's request once every PACE_MS milliseconds (default 1) per connection, after the
-- answer to the one before, as a prober does. wrk's latency figures take a slow answer to have
-- held back the requests due meanwhile; a pace keeps that estimate to the requests a prober at
-- this rate would have sent, where an unpaced loop counts each stall many times over.
local pace = tonumber(os.getenv("PACE_MS") or "1")

function delay()
  return pace
end
