-- What the pages compare a result with, kept up to date by a trigger in the transaction that
-- inserts the result, so no page ever reads a whole cohort. The tables, the view and the counts
-- are those of the SQLite step with the same number; see there for what each holds.
CREATE TABLE cohort_values (
    part TEXT NOT NULL,
    grouping TEXT NOT NULL,
    name TEXT NOT NULL,
    test_type TEXT NOT NULL,
    metric TEXT NOT NULL,
    value DOUBLE PRECISION NOT NULL,
    cooling_type TEXT NOT NULL,
    n BIGINT NOT NULL,
    PRIMARY KEY (part, grouping, name, test_type, metric, value, cooling_type)
);

CREATE TABLE cooler_rises (
    cpu_model TEXT NOT NULL,
    cooling_type TEXT NOT NULL,
    cooling_model TEXT NOT NULL,
    rise DOUBLE PRECISION NOT NULL,
    n BIGINT NOT NULL,
    PRIMARY KEY (cpu_model, cooling_type, cooling_model, rise)
);

CREATE INDEX submissions_by_session ON submissions (session_id, received_ms)
    WHERE session_id IS NOT NULL;

CREATE VIEW cohort_entries AS
SELECT s.test_type, coalesce(s.cooling_type, '') AS cooling_type, p.part, m.metric,
       CASE WHEN s.device_type = 'laptop' AND s.laptop_model IS NOT NULL
            THEN 'laptop' ELSE 'model' END AS grouping,
       CASE WHEN s.device_type = 'laptop' AND s.laptop_model IS NOT NULL THEN s.laptop_model
            WHEN p.part = 'cpu' THEN s.cpu_model ELSE s.gpu_model END AS name,
       CASE WHEN p.part = 'cpu' THEN s.cpu_temp_load ELSE s.gpu_temp_load END
           - CASE WHEN m.metric = 'rise' THEN s.ambient_temp ELSE 0.0 END AS value,
       s.id
FROM submissions AS s
     CROSS JOIN (VALUES ('cpu'), ('gpu')) AS p (part)
     CROSS JOIN (VALUES ('load'), ('rise')) AS m (metric)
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

CREATE FUNCTION submissions_count_cohorts() RETURNS trigger LANGUAGE plpgsql AS $body$
BEGIN
    INSERT INTO cohort_values AS c (part, grouping, name, test_type, metric, value,
                                    cooling_type, n)
    SELECT part, grouping, name, test_type, metric, value, cooling_type, 1
    FROM cohort_entries
    WHERE id = NEW.id AND name IS NOT NULL AND value IS NOT NULL
    ON CONFLICT (part, grouping, name, test_type, metric, value, cooling_type)
    DO UPDATE SET n = c.n + 1;

    IF NEW.test_type IN ('cpu', 'both') AND NEW.cpu_model IS NOT NULL
       AND NEW.cpu_temp_load IS NOT NULL AND NEW.ambient_temp IS NOT NULL
       AND NOT (NEW.device_type = 'laptop' AND NEW.laptop_model IS NOT NULL) THEN
        INSERT INTO cooler_rises AS r (cpu_model, cooling_type, cooling_model, rise, n)
        VALUES (NEW.cpu_model, coalesce(NEW.cooling_type, ''), coalesce(NEW.cooling_model, ''),
                NEW.cpu_temp_load - NEW.ambient_temp, 1)
        ON CONFLICT (cpu_model, cooling_type, cooling_model, rise) DO UPDATE SET n = r.n + 1;
    END IF;
    RETURN NULL;
END
$body$;

CREATE TRIGGER submissions_count_cohorts AFTER INSERT ON submissions
FOR EACH ROW WHEN (NEW.implausible = 0) EXECUTE FUNCTION submissions_count_cohorts();
