-- The cohorts of cohort_values again, counted per 2 °C bin, as the SQLite step with the same
-- number keeps them (see there): bin k of a value v is trunc((v + 100.0) / 2.0), the range
-- [2k - 100, 2k - 98). The load temperature histograms read them as they are. Kept up to date by
-- the same trigger as cohort_values, in the transaction that inserts the result.
CREATE TABLE cohort_bins (
    part TEXT NOT NULL,
    grouping TEXT NOT NULL,
    name TEXT NOT NULL,
    test_type TEXT NOT NULL,
    metric TEXT NOT NULL,
    cooling_type TEXT NOT NULL,
    bin BIGINT NOT NULL,
    n BIGINT NOT NULL,
    PRIMARY KEY (part, grouping, name, test_type, metric, cooling_type, bin)
);

INSERT INTO cohort_bins (part, grouping, name, test_type, metric, cooling_type, bin, n)
SELECT part, grouping, name, test_type, metric, cooling_type,
       trunc((value + 100.0) / 2.0)::bigint, sum(n)
FROM cohort_values
GROUP BY part, grouping, name, test_type, metric, cooling_type,
         trunc((value + 100.0) / 2.0)::bigint;

CREATE OR REPLACE FUNCTION submissions_count_cohorts() RETURNS trigger LANGUAGE plpgsql
AS $body$
BEGIN
    INSERT INTO cohort_values AS c (part, grouping, name, test_type, metric, value,
                                    cooling_type, n)
    SELECT part, grouping, name, test_type, metric, value, cooling_type, 1
    FROM cohort_entries
    WHERE id = NEW.id AND name IS NOT NULL AND value IS NOT NULL
    ON CONFLICT (part, grouping, name, test_type, metric, value, cooling_type)
    DO UPDATE SET n = c.n + 1;

    INSERT INTO cohort_bins AS b (part, grouping, name, test_type, metric, cooling_type, bin, n)
    SELECT part, grouping, name, test_type, metric, cooling_type,
           trunc((value + 100.0) / 2.0)::bigint, 1
    FROM cohort_entries
    WHERE id = NEW.id AND name IS NOT NULL AND value IS NOT NULL
    ON CONFLICT (part, grouping, name, test_type, metric, cooling_type, bin)
    DO UPDATE SET n = b.n + 1;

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
