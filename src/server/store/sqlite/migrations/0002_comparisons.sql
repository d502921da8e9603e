-- What the pages compare a result with, kept up to date by triggers in the transaction that
-- inserts the result, so no page ever reads a whole cohort.
--
-- A plausible result belongs to two cohorts, one for its CPU and one for its GPU temperatures.
-- A laptop with a laptop model is grouped by that model ("laptop"); every other result by the
-- part's own model ("model"). Each cohort keeps, per test type and cooling type ('' when not
-- given), how many results had each exact value of the load temperature ("load") and of the load
-- temperature minus the room temperature ("rise"). Counting values above a value then costs the
-- number of distinct values in the cohort, which sensor resolution keeps small, not its rows.
CREATE TABLE cohort_values (
    part TEXT NOT NULL,
    grouping TEXT NOT NULL,
    name TEXT NOT NULL,
    test_type TEXT NOT NULL,
    metric TEXT NOT NULL,
    value REAL NOT NULL,
    cooling_type TEXT NOT NULL,
    n INTEGER NOT NULL,
    PRIMARY KEY (part, grouping, name, test_type, metric, value, cooling_type)
) WITHOUT ROWID;

-- The CPU rise over room temperature per cooler (cooling type and cooler model, '' when not
-- given) of plausible desktop results whose test loaded the CPU (cpu or both).
CREATE TABLE cooler_rises (
    cpu_model TEXT NOT NULL,
    cooling_type TEXT NOT NULL,
    cooling_model TEXT NOT NULL,
    rise REAL NOT NULL,
    n INTEGER NOT NULL,
    PRIMARY KEY (cpu_model, cooling_type, cooling_model, rise)
) WITHOUT ROWID;

-- Runs of one machine, for the list of its other runs.
CREATE INDEX submissions_by_session ON submissions (session_id, received_ms)
    WHERE session_id IS NOT NULL;

-- One row per (part, metric) a result contributes to, with its cohort's grouping and name.
CREATE VIEW cohort_entries AS
SELECT s.test_type, coalesce(s.cooling_type, '') AS cooling_type, p.part, m.metric,
       CASE WHEN s.device_type = 'laptop' AND s.laptop_model IS NOT NULL
            THEN 'laptop' ELSE 'model' END AS grouping,
       CASE WHEN s.device_type = 'laptop' AND s.laptop_model IS NOT NULL THEN s.laptop_model
            WHEN p.part = 'cpu' THEN s.cpu_model ELSE s.gpu_model END AS name,
       CASE WHEN p.part = 'cpu' THEN s.cpu_temp_load ELSE s.gpu_temp_load END
           - CASE WHEN m.metric = 'rise' THEN s.ambient_temp ELSE 0.0 END AS value,
       s.id
FROM submissions AS s,
     (SELECT 'cpu' AS part UNION ALL SELECT 'gpu') AS p,
     (SELECT 'load' AS metric UNION ALL SELECT 'rise') AS m
WHERE s.implausible = 0;

INSERT INTO cohort_values (part, grouping, name, test_type, metric, value, cooling_type, n)
SELECT part, grouping, name, test_type, metric, value, cooling_type, count(*)
FROM cohort_entries WHERE name IS NOT NULL AND value IS NOT NULL
GROUP BY part, grouping, name, test_type, metric, value, cooling_type;

INSERT INTO cooler_rises (cpu_model, cooling_type, cooling_model, rise, n)
SELECT cpu_model, coalesce(cooling_type, ''), coalesce(cooling_model, ''),
       cpu_temp_load - ambient_temp, count(*)
FROM submissions
WHERE implausible = 0 AND test_type IN ('cpu', 'both') AND cpu_model IS NOT NULL
  AND cpu_temp_load IS NOT NULL AND ambient_temp IS NOT NULL
  AND NOT (device_type = 'laptop' AND laptop_model IS NOT NULL)
GROUP BY 1, 2, 3, 4;

CREATE TRIGGER submissions_count_cohorts AFTER INSERT ON submissions
WHEN NEW.implausible = 0
BEGIN
    INSERT INTO cohort_values (part, grouping, name, test_type, metric, value, cooling_type, n)
    SELECT part, grouping, name, test_type, metric, value, cooling_type, 1
    FROM cohort_entries
    WHERE id = NEW.id AND name IS NOT NULL AND value IS NOT NULL
    ON CONFLICT DO UPDATE SET n = n + 1;

    INSERT INTO cooler_rises (cpu_model, cooling_type, cooling_model, rise, n)
    SELECT NEW.cpu_model, coalesce(NEW.cooling_type, ''), coalesce(NEW.cooling_model, ''),
           NEW.cpu_temp_load - NEW.ambient_temp, 1
    WHERE NEW.test_type IN ('cpu', 'both') AND NEW.cpu_model IS NOT NULL
      AND NEW.cpu_temp_load IS NOT NULL AND NEW.ambient_temp IS NOT NULL
      AND NOT (NEW.device_type = 'laptop' AND NEW.laptop_model IS NOT NULL)
    ON CONFLICT DO UPDATE SET n = n + 1;
END;
