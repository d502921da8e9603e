# Sourced by the service benchmarks: fills a SQLite store whose schema the server made.
#
# fill_results DB ROWS puts ROWS generated results into DB through SQL, firing the same triggers
# that keep the count tables as a real insert does. Over 300 CPU models, 100 GPU models and 200
# laptop models, a few models of each kind hold most results, as in real life (a model's share
# falls with the cube of its number). 15 % of the results are of laptops, 10 % test the GPU alone
# and 20 % both parts. The results carry the figures the service works out when a result is posted
# (figures.cpp): the newer 60 % come from a tool that sends a record (mostly steady, with the power
# known), the older ones are single readings. No row keeps a record (add_records gives chosen rows
# one), so that the store stays of a sane size. Figures are rounded as figures.cpp rounds them,
# round(x / step) * step, so that a page working them out again from a record finds the very
# values the count tables hold.
fill_results() {
  local db=$1 rows=$2
  sqlite3 "$db" <<SQL
  PRAGMA journal_mode = WAL;
  PRAGMA synchronous = OFF;
  -- The triggers write all over the count tables: with the default cache of 2 MB the one long
  -- transaction spends its time moving pages between the cache and the log.
  PRAGMA cache_size = -2000000;
  BEGIN;
  WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $rows),
  r AS MATERIALIZED (  -- once per row: each use of a column sees the same value
    SELECT i, CAST(300 * pow(abs(random()) % 1000000 / 1000000.0, 3) AS INTEGER) AS model,
           abs(random()) % 100 AS kind, 18.0 + (abs(random()) % 21) * 0.5 AS ambient,
           abs(random()) % 100 AS form, abs(random()) % 9 AS cooling, abs(random()) % 40 AS cooler,
           50.0 + (abs(random()) % 400) * 0.125 AS cpu_load, 45.0 + (abs(random()) % 45) AS gpu_load,
           i > $rows * 4 / 10 AS recorded,  -- the newer results: a tool that sends a record
           abs(random()) % 100 AS how, abs(random()) % 1000 AS spread,
           CAST(100 * pow(abs(random()) % 1000000 / 1000000.0, 3) AS INTEGER) AS gpu_pick,
           CAST(200 * pow(abs(random()) % 1000000 / 1000000.0, 3) AS INTEGER) AS laptop_pick
    FROM n),
  f AS (  -- the temperature compared: the plateau, or the load reading, to 0.1 °C
    SELECT r.*, CASE WHEN kind < 90 THEN round(cpu_load / 0.1) * 0.1 END AS cpu_figure,
           CASE WHEN kind >= 70 THEN round(gpu_load / 0.1) * 0.1 END AS gpu_figure
    FROM r),
  p AS (  -- the power over the plateau, to 0.1 W, in 9 of 10 records
    SELECT f.*,
      CASE WHEN recorded AND cpu_figure IS NOT NULL AND how % 10 <> 9 THEN round(min(300.0,
        max(15.0, (cpu_figure - ambient) / (0.15 + cooler * 0.006 + spread * 0.00015
          + CASE cooling WHEN 7 THEN 0.25 WHEN 0 THEN 0.08 ELSE 0 END))) / 0.1) * 0.1 END
        AS cpu_power,
      CASE WHEN recorded AND gpu_figure IS NOT NULL AND how % 10 <> 8 THEN round(min(450.0,
        max(30.0, (gpu_figure - ambient) / (0.12 + spread * 0.00025))) / 0.1) * 0.1 END
        AS gpu_power
    FROM f)
  INSERT INTO submissions (id, received_ms, digest, implausible, implausible_reasons, test_type,
    stress_method, cpu_model, cpu_cores, gpu_model, gpu_vram, os, device_type, laptop_model,
    cooling_type, cooling_model, ambient_temp, cpu_temp_idle, cpu_temp_load, gpu_temp_idle,
    gpu_temp_load, cpu_usage_max, gpu_usage_max, test_duration, cli_version, session_id,
    cpu_sensor, gpu_sensor, session_keyed, cpu_reading, cpu_figure, cpu_power, cpu_resistance,
    gpu_reading, gpu_figure, gpu_power, gpu_resistance)
  SELECT printf('%022d', i), 1700000000000 + i * 1000, printf('%064d', i),
    CASE WHEN kind < 2 THEN 1 ELSE 0 END,
    CASE WHEN kind < 2 THEN 'CPU idle temperature above load temperature' ELSE '' END,
    CASE WHEN kind < 70 THEN 'cpu' WHEN kind < 90 THEN 'both' ELSE 'gpu' END, 'cli_tool',
    'Bench CPU ' || model, 8,
    'Bench GPU ' || gpu_pick, '8 GB', 'Debian GNU/Linux 12',
    CASE WHEN form < 15 THEN 'laptop' ELSE 'desktop' END,
    CASE WHEN form < 15 THEN 'Bench Laptop ' || laptop_pick END,
    CASE WHEN form >= 15 THEN CASE cooling WHEN 0 THEN 'stock' WHEN 1 THEN 'air'
      WHEN 2 THEN 'air' WHEN 3 THEN 'air' WHEN 4 THEN 'aio' WHEN 5 THEN 'aio'
      WHEN 6 THEN 'custom_loop' WHEN 7 THEN 'passive' ELSE 'other' END END,
    CASE WHEN form >= 15 THEN 'Cooler ' || cooler END, ambient,
    ambient + 8 + (abs(random()) % 80) * 0.125,
    cpu_load, ambient + 6 + (abs(random()) % 40) * 0.5, gpu_load, 100.0, 99.0,
    CASE WHEN recorded THEN 600 ELSE 120 END, '1.2.6',
    CASE WHEN recorded THEN printf('cli-%016x', $rows + abs(random()) % ($rows / 5))
         ELSE printf('cli-%016x', abs(random()) % ($rows * 7 / 10)) END,
    CASE WHEN recorded THEN CASE WHEN how < 3 THEN 'board:acpitz' WHEN model % 2 = 0
      THEN 'hwmon:k10temp Tctl' ELSE 'hwmon:coretemp Package id 0' END END,
    CASE WHEN recorded THEN 'nvidia-smi:temperature.gpu' END, recorded,
    CASE WHEN cpu_figure IS NULL OR NOT recorded THEN 'single' WHEN how < 3 THEN 'board'
         WHEN how < 12 THEN 'unsteady' ELSE 'steady' END,
    cpu_figure, cpu_power, round((cpu_figure - ambient) / cpu_power / 0.01) * 0.01,
    CASE WHEN gpu_figure IS NULL OR NOT recorded THEN 'single' WHEN spread % 10 = 0 THEN 'unsteady'
         ELSE 'steady' END,
    gpu_figure, gpu_power, round((gpu_figure - ambient) / gpu_power / 0.01) * 0.01
  FROM p;
  COMMIT;
SQL
}

# add_records DB WHERE COUNT IDS_FILE: gives COUNT random results that match the SQL condition
# WHERE (and have a CPU figure and power) a 600-point record (one point a second) whose last minute
# averages to the row's figure and power, as the service worked them out: the temperature rises to
# its plateau, the power holds a boost for the first seconds, the clock falls as the temperature
# rises, the fan speeds up. The noise of the last minute comes in pairs that cancel. Writes their
# ids to IDS_FILE, one a line.
add_records() {
  local db=$1 where=$2 count=$3 ids=$4
  sqlite3 "$db" <<SQL
CREATE TEMP TABLE ticks AS
  WITH RECURSIVE t(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM t WHERE k < 599) SELECT k FROM t;
CREATE TEMP TABLE shown AS
SELECT id, cpu_figure AS plateau, cpu_power AS watts, cpu_temp_idle AS idle, ambient_temp AS room,
       20 + abs(random()) % 40 AS tau, abs(random()) % 1000000 AS seed
FROM submissions
WHERE $where AND cpu_figure IS NOT NULL AND cpu_power IS NOT NULL
ORDER BY random() LIMIT $count;
BEGIN;
UPDATE submissions SET record = (
  SELECT '{"interval":1,"cpuTemp":[' || group_concat(temp, ',')
      || '],"gpuTemp":null,"cpuUsage":[' || group_concat(usage, ',')
      || '],"gpuUsage":null,"cpuPower":[' || group_concat(power, ',')
      || '],"gpuPower":null,"cpuClock":[' || group_concat(clock, ',')
      || '],"cpuThrottle":[' || group_concat(throttle, ',')
      || '],"gpuThrottle":null,"fan":[' || group_concat(fan, ',') || ']}'
  FROM (
    SELECT printf('%.1f', CASE WHEN k < 540 THEN curve + (abs(random()) % 7 - 3) * 0.1
                               ELSE plateau + pair % 4 * 0.1 * side END) AS temp,
           CASE WHEN k = 0 THEN '61.5' ELSE printf('%.1f', 100 - abs(random()) % 4 * 0.1) END
             AS usage,
           printf('%.1f', CASE WHEN k < 28 THEN watts * 1.25 + (abs(random()) % 11 - 5) * 0.1
                               WHEN k < 540 THEN watts + (abs(random()) % 11 - 5) * 0.1
                               ELSE watts + pair % 9 * 0.1 * side END) AS power,
           printf('%d', 4900 - CAST((curve - idle) * 6 AS INTEGER) + abs(random()) % 41 - 20)
             AS clock,
           printf('%d', CASE WHEN plateau > 95 AND k > 200 THEN (k - 200) / 40 ELSE 0 END)
             AS throttle,
           printf('%d', 700 + CAST((curve - room) * 20 AS INTEGER) + abs(random()) % 31 - 15)
             AS fan
    FROM (SELECT s.*, k, idle + (plateau - idle) * (1 - exp(-(k + 1.0) / tau)) AS curve,
                 (k - 540) / 2 * 7919 + seed AS pair, 1 - 2 * (k % 2) AS side
          FROM shown AS s, ticks WHERE s.id = submissions.id)
    ORDER BY k))
WHERE id IN (SELECT id FROM shown);
COMMIT;
.output $ids
SELECT id FROM shown;
SQL
}
