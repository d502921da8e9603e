-- What the service works out from a result when it arrives, kept beside its document: for each
-- part the test loaded, how its temperature was taken (reading: 'steady' or 'unsteady' from a
-- record, 'single' without one, 'board' from a sensor on the board), the temperature compared
-- (figure: the record's plateau, else the load reading), the power over the plateau window and
-- the thermal resistance over the room in degrees Celsius per watt. The sensor names and the
-- record are kept as sent, the record as its JSON text.
ALTER TABLE submissions ADD COLUMN cpu_sensor TEXT;
ALTER TABLE submissions ADD COLUMN gpu_sensor TEXT;
ALTER TABLE submissions ADD COLUMN record TEXT;
ALTER TABLE submissions ADD COLUMN cpu_reading TEXT NOT NULL DEFAULT 'single';
ALTER TABLE submissions ADD COLUMN cpu_figure REAL;
ALTER TABLE submissions ADD COLUMN cpu_power REAL;
ALTER TABLE submissions ADD COLUMN cpu_resistance REAL;
ALTER TABLE submissions ADD COLUMN gpu_reading TEXT NOT NULL DEFAULT 'single';
ALTER TABLE submissions ADD COLUMN gpu_figure REAL;
ALTER TABLE submissions ADD COLUMN gpu_power REAL;
ALTER TABLE submissions ADD COLUMN gpu_resistance REAL;

-- Results stored before had no record: their figure is the load reading of each part their test
-- loaded.
UPDATE submissions SET
    cpu_figure = CASE WHEN test_type IN ('cpu', 'both') THEN cpu_temp_load END,
    gpu_figure = CASE WHEN test_type IN ('gpu', 'both') THEN gpu_temp_load END;

-- The count tables are counted anew: a cohort now holds one reading of one part the test loaded,
-- and counts its figure ('load'), the figure's rise over the room ('rise') and the thermal
-- resistance in hundredths of a degree per watt ('resistance').
DROP TRIGGER submissions_count_cohorts;
DROP VIEW cohort_entries;
DROP TABLE cohort_values;
DROP TABLE cohort_bins;
DROP TABLE cooler_rises;

CREATE TABLE cohort_values (
    part TEXT NOT NULL,
    grouping TEXT NOT NULL,
    name TEXT NOT NULL,
    test_type TEXT NOT NULL,
    reading TEXT NOT NULL,
    metric TEXT NOT NULL,
    value REAL NOT NULL,
    cooling_type TEXT NOT NULL,
    n INTEGER NOT NULL,
    PRIMARY KEY (part, grouping, name, test_type, reading, metric, value, cooling_type)
) WITHOUT ROWID;

-- As before, the values of cohort_values counted per bin of 2: bin k holds [2k - 100, 2k - 98).
CREATE TABLE cohort_bins (
    part TEXT NOT NULL,
    grouping TEXT NOT NULL,
    name TEXT NOT NULL,
    test_type TEXT NOT NULL,
    reading TEXT NOT NULL,
    metric TEXT NOT NULL,
    cooling_type TEXT NOT NULL,
    bin INTEGER NOT NULL,
    n INTEGER NOT NULL,
    PRIMARY KEY (part, grouping, name, test_type, reading, metric, cooling_type, bin)
) WITHOUT ROWID;

-- The CPU's rise over the room ('rise', degrees Celsius) and thermal resistance ('resistance',
-- degrees Celsius per watt) per cooler (cooling type and cooler model, '' when not given) and
-- reading, of plausible desktop results whose test loaded the CPU and that give the room
-- temperature.
CREATE TABLE cooler_values (
    cpu_model TEXT NOT NULL,
    reading TEXT NOT NULL,
    metric TEXT NOT NULL,
    cooling_type TEXT NOT NULL,
    cooling_model TEXT NOT NULL,
    value REAL NOT NULL,
    n INTEGER NOT NULL,
    PRIMARY KEY (cpu_model, reading, metric, cooling_type, cooling_model, value)
) WITHOUT ROWID;

-- One row per (part, metric) a plausible result contributes to, with its cohort.
CREATE VIEW cohort_entries AS
SELECT s.test_type, coalesce(s.cooling_type, '') AS cooling_type, p.part, m.metric,
       CASE WHEN s.device_type = 'laptop' AND s.laptop_model IS NOT NULL
            THEN 'laptop' ELSE 'model' END AS grouping,
       CASE WHEN s.device_type = 'laptop' AND s.laptop_model IS NOT NULL THEN s.laptop_model
            WHEN p.part = 'cpu' THEN s.cpu_model ELSE s.gpu_model END AS name,
       CASE WHEN p.part = 'cpu' THEN s.cpu_reading ELSE s.gpu_reading END AS reading,
       CASE m.metric
            WHEN 'load' THEN CASE WHEN p.part = 'cpu' THEN s.cpu_figure ELSE s.gpu_figure END
            WHEN 'rise' THEN CASE WHEN p.part = 'cpu' THEN s.cpu_figure ELSE s.gpu_figure END
                             - s.ambient_temp
            ELSE round(CASE WHEN p.part = 'cpu' THEN s.cpu_resistance ELSE s.gpu_resistance END
                       * 100.0) END AS value,
       s.id
FROM submissions AS s,
     (SELECT 'cpu' AS part UNION ALL SELECT 'gpu') AS p,
     (SELECT 'load' AS metric UNION ALL SELECT 'rise' UNION ALL SELECT 'resistance') AS m
WHERE s.implausible = 0;

-- One row per metric a plausible result contributes to its CPU model's cooler leaderboard.
CREATE VIEW cooler_entries AS
SELECT s.cpu_model, s.cpu_reading AS reading, m.metric, coalesce(s.cooling_type, '') AS cooling_type,
       coalesce(s.cooling_model, '') AS cooling_model,
       CASE m.metric WHEN 'rise' THEN s.cpu_figure - s.ambient_temp ELSE s.cpu_resistance END
           AS value,
       s.id
FROM submissions AS s, (SELECT 'rise' AS metric UNION ALL SELECT 'resistance') AS m
WHERE s.implausible = 0 AND s.test_type IN ('cpu', 'both') AND s.cpu_model IS NOT NULL
  AND s.ambient_temp IS NOT NULL AND NOT (s.device_type = 'laptop' AND s.laptop_model IS NOT NULL);

INSERT INTO cohort_values (part, grouping, name, test_type, reading, metric, value, cooling_type, n)
SELECT part, grouping, name, test_type, reading, metric, value, cooling_type, count(*)
FROM cohort_entries WHERE name IS NOT NULL AND value IS NOT NULL
GROUP BY part, grouping, name, test_type, reading, metric, value, cooling_type;

INSERT INTO cohort_bins (part, grouping, name, test_type, reading, metric, cooling_type, bin, n)
SELECT part, grouping, name, test_type, reading, metric, cooling_type,
       CAST((value + 100.0) / 2.0 AS INTEGER), sum(n)
FROM cohort_values
GROUP BY part, grouping, name, test_type, reading, metric, cooling_type,
         CAST((value + 100.0) / 2.0 AS INTEGER);

INSERT INTO cooler_values (cpu_model, reading, metric, cooling_type, cooling_model, value, n)
SELECT cpu_model, reading, metric, cooling_type, cooling_model, value, count(*)
FROM cooler_entries WHERE value IS NOT NULL
GROUP BY cpu_model, reading, metric, cooling_type, cooling_model, value;

CREATE TRIGGER submissions_count_cohorts AFTER INSERT ON submissions
WHEN NEW.implausible = 0
BEGIN
    INSERT INTO cohort_values (part, grouping, name, test_type, reading, metric, value,
                               cooling_type, n)
    SELECT part, grouping, name, test_type, reading, metric, value, cooling_type, 1
    FROM cohort_entries
    WHERE id = NEW.id AND name IS NOT NULL AND value IS NOT NULL
    ON CONFLICT DO UPDATE SET n = n + 1;

    INSERT INTO cohort_bins (part, grouping, name, test_type, reading, metric, cooling_type, bin,
                             n)
    SELECT part, grouping, name, test_type, reading, metric, cooling_type,
           CAST((value + 100.0) / 2.0 AS INTEGER), 1
    FROM cohort_entries
    WHERE id = NEW.id AND name IS NOT NULL AND value IS NOT NULL
    ON CONFLICT DO UPDATE SET n = n + 1;

    INSERT INTO cooler_values (cpu_model, reading, metric, cooling_type, cooling_model, value, n)
    SELECT cpu_model, reading, metric, cooling_type, cooling_model, value, 1
    FROM cooler_entries
    WHERE id = NEW.id AND value IS NOT NULL
    ON CONFLICT DO UPDATE SET n = n + 1;
END;
