-- The cohorts of cohort_values again, counted per 2 °C bin instead of per exact value, so that a
-- page reads a few dozen rows per cohort however many distinct values it holds.
--
-- Each row counts the results of one cohort (part, grouping, name, test type, cooling type; as in
-- cohort_values) whose metric ("load" or "rise") falls in bin number `bin`, the bin of a value v
-- being CAST((v + 100.0) / 2.0 AS INTEGER): bin k holds [2k - 100, 2k - 98) for every value from
-- -100 °C up. The bins give the load temperature histogram as they are; a count of values above v
-- is the bins above v's bin plus the values of v's own bin found in cohort_values. Kept up to
-- date by the same trigger as cohort_values, in the transaction that inserts the result.
CREATE TABLE cohort_bins (
    part TEXT NOT NULL,
    grouping TEXT NOT NULL,
    name TEXT NOT NULL,
    test_type TEXT NOT NULL,
    metric TEXT NOT NULL,
    cooling_type TEXT NOT NULL,
    bin INTEGER NOT NULL,
    n INTEGER NOT NULL,
    PRIMARY KEY (part, grouping, name, test_type, metric, cooling_type, bin)
) WITHOUT ROWID;

INSERT INTO cohort_bins (part, grouping, name, test_type, metric, cooling_type, bin, n)
SELECT part, grouping, name, test_type, metric, cooling_type,
       CAST((value + 100.0) / 2.0 AS INTEGER), sum(n)
FROM cohort_values
GROUP BY part, grouping, name, test_type, metric, cooling_type,
         CAST((value + 100.0) / 2.0 AS INTEGER);

DROP TRIGGER submissions_count_cohorts;

CREATE TRIGGER submissions_count_cohorts AFTER INSERT ON submissions
WHEN NEW.implausible = 0
BEGIN
    INSERT INTO cohort_values (part, grouping, name, test_type, metric, value, cooling_type, n)
    SELECT part, grouping, name, test_type, metric, value, cooling_type, 1
    FROM cohort_entries
    WHERE id = NEW.id AND name IS NOT NULL AND value IS NOT NULL
    ON CONFLICT DO UPDATE SET n = n + 1;

    INSERT INTO cohort_bins (part, grouping, name, test_type, metric, cooling_type, bin, n)
    SELECT part, grouping, name, test_type, metric, cooling_type,
           CAST((value + 100.0) / 2.0 AS INTEGER), 1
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
