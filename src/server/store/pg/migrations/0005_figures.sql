-- The figures worked out from a result, its sensor names and its record, and the count tables
-- counted anew with the reading in every cohort: the columns, tables, views and counts are those
-- of the SQLite step with the same number; see there for what each holds.
ALTER TABLE submissions ADD COLUMN cpu_sensor TEXT;
ALTER TABLE submissions ADD COLUMN gpu_sensor TEXT;
ALTER TABLE submissions ADD COLUMN record TEXT;
ALTER TABLE submissions ADD COLUMN cpu_reading TEXT NOT NULL DEFAULT 'single';
ALTER TABLE submissions ADD COLUMN cpu_figure DOUBLE PRECISION;
ALTER TABLE submissions ADD COLUMN cpu_power DOUBLE PRECISION;
ALTER TABLE submissions ADD COLUMN cpu_resistance DOUBLE PRECISION;
ALTER TABLE submissions ADD COLUMN gpu_reading TEXT NOT NULL DEFAULT 'single';
ALTER TABLE submissions ADD COLUMN gpu_figure DOUBLE PRECISION;
ALTER TABLE submissions ADD COLUMN gpu_power DOUBLE PRECISION;
ALTER TABLE submissions ADD COLUMN gpu_resistance DOUBLE PRECISION;

UPDATE submissions SET
    cpu_figure = CASE WHEN test_type IN ('cpu', 'both') THEN cpu_temp_load END,
    gpu_figure = CASE WHEN test_type IN ('gpu', 'both') THEN gpu_temp_load END;

DROP TRIGGER submissions_count_cohorts ON submissions;
DROP FUNCTION submissions_count_cohorts();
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
    value DOUBLE PRECISION NOT NULL,
    cooling_type TEXT NOT NULL,
    n BIGINT NOT NULL,
    PRIMARY KEY (part, grouping, name, test_type, reading, metric, value, cooling_type)
);

CREATE TABLE cohort_bins (
    part TEXT NOT NULL,
    grouping TEXT NOT NULL,
    name TEXT NOT NULL,
    test_type TEXT NOT NULL,
    reading TEXT NOT NULL,
    metric TEXT NOT NULL,
    cooling_type TEXT NOT NULL,
    bin BIGINT NOT NULL,
    n BIGINT NOT NULL,
    PRIMARY KEY (part, grouping, name, test_type, reading, metric, cooling_type, bin)
);

CREATE TABLE cooler_values (
    cpu_model TEXT NOT NULL,
    reading TEXT NOT NULL,
    metric TEXT NOT NULL,
    cooling_type TEXT NOT NULL,
    cooling_model TEXT NOT NULL,
    value DOUBLE PRECISION NOT NULL,
    n BIGINT NOT NULL,
    PRIMARY KEY (cpu_model, reading, metric, cooling_type, cooling_model, value)
);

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
FROM submissions AS s
     CROSS JOIN (VALUES ('cpu'), ('gpu')) AS p (part)
     CROSS JOIN (VALUES ('load'), ('rise'), ('resistance')) AS m (metric)
WHERE s.implausible = 0;

CREATE VIEW cooler_entries AS
SELECT s.cpu_model, s.cpu_reading AS reading, m.metric, coalesce(s.cooling_type, '') AS cooling_type,
       coalesce(s.cooling_model, '') AS cooling_model,
       CASE m.metric WHEN 'rise' THEN s.cpu_figure - s.ambient_temp ELSE s.cpu_resistance END
           AS value,
       s.id
FROM submissions AS s CROSS JOIN (VALUES ('rise'), ('resistance')) AS m (metric)
WHERE s.implausible = 0 AND s.test_type IN ('cpu', 'both') AND s.cpu_model IS NOT NULL
  AND s.ambient_temp IS NOT NULL AND NOT (s.device_type = 'laptop' AND s.laptop_model IS NOT NULL);

INSERT INTO cohort_values (part, grouping, name, test_type, reading, metric, value, cooling_type, n)
SELECT part, grouping, name, test_type, reading, metric, value, cooling_type, count(*)
FROM cohort_entries WHERE name IS NOT NULL AND value IS NOT NULL
GROUP BY part, grouping, name, test_type, reading, metric, value, cooling_type;

INSERT INTO cohort_bins (part, grouping, name, test_type, reading, metric, cooling_type, bin, n)
SELECT part, grouping, name, test_type, reading, metric, cooling_type,
       trunc((value + 100.0) / 2.0)::bigint, sum(n)
FROM cohort_values
GROUP BY part, grouping, name, test_type, reading, metric, cooling_type,
         trunc((value + 100.0) / 2.0)::bigint;

INSERT INTO cooler_values (cpu_model, reading, metric, cooling_type, cooling_model, value, n)
SELECT cpu_model, reading, metric, cooling_type, cooling_model, value, count(*)
FROM cooler_entries WHERE value IS NOT NULL
GROUP BY cpu_model, reading, metric, cooling_type, cooling_model, value;

CREATE FUNCTION submissions_count_cohorts() RETURNS trigger LANGUAGE plpgsql AS $body$
BEGIN
    INSERT INTO cohort_values AS c (part, grouping, name, test_type, reading, metric, value,
                                    cooling_type, n)
    SELECT part, grouping, name, test_type, reading, metric, value, cooling_type, 1
    FROM cohort_entries
    WHERE id = NEW.id AND name IS NOT NULL AND value IS NOT NULL
    ON CONFLICT (part, grouping, name, test_type, reading, metric, value, cooling_type)
    DO UPDATE SET n = c.n + 1;

    INSERT INTO cohort_bins AS b (part, grouping, name, test_type, reading, metric, cooling_type,
                                  bin, n)
    SELECT part, grouping, name, test_type, reading, metric, cooling_type,
           trunc((value + 100.0) / 2.0)::bigint, 1
    FROM cohort_entries
    WHERE id = NEW.id AND name IS NOT NULL AND value IS NOT NULL
    ON CONFLICT (part, grouping, name, test_type, reading, metric, cooling_type, bin)
    DO UPDATE SET n = b.n + 1;

    INSERT INTO cooler_values AS v (cpu_model, reading, metric, cooling_type, cooling_model, value,
                                    n)
    SELECT cpu_model, reading, metric, cooling_type, cooling_model, value, 1
    FROM cooler_entries
    WHERE id = NEW.id AND value IS NOT NULL
    ON CONFLICT (cpu_model, reading, metric, cooling_type, cooling_model, value)
    DO UPDATE SET n = v.n + 1;
    RETURN NULL;
END
$body$;

CREATE TRIGGER submissions_count_cohorts AFTER INSERT ON submissions
FOR EACH ROW WHEN (NEW.implausible = 0) EXECUTE FUNCTION submissions_count_cohorts();
