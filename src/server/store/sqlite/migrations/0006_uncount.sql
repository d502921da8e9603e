-- The count tables follow a result out as they followed it in: when a plausible result is deleted
-- or marked implausible, each count it added drops by one (and a count that reaches 0 goes); when
-- an implausible result is marked plausible, it is counted as a new one is. The rows it counted
-- under are those of the views, read while the row still holds the values it was counted with.
CREATE TRIGGER submissions_uncount_deleted BEFORE DELETE ON submissions
WHEN OLD.implausible = 0
BEGIN
    UPDATE cohort_values SET n = n - 1
    WHERE (part, grouping, name, test_type, reading, metric, value, cooling_type) IN (
        SELECT part, grouping, name, test_type, reading, metric, value, cooling_type
        FROM cohort_entries WHERE id = OLD.id AND name IS NOT NULL AND value IS NOT NULL);
    DELETE FROM cohort_values
    WHERE n <= 0 AND (part, grouping, name, test_type, reading, metric, value, cooling_type) IN (
        SELECT part, grouping, name, test_type, reading, metric, value, cooling_type
        FROM cohort_entries WHERE id = OLD.id AND name IS NOT NULL AND value IS NOT NULL);
    UPDATE cohort_bins SET n = n - 1
    WHERE (part, grouping, name, test_type, reading, metric, cooling_type, bin) IN (
        SELECT part, grouping, name, test_type, reading, metric, cooling_type,
               CAST((value + 100.0) / 2.0 AS INTEGER)
        FROM cohort_entries WHERE id = OLD.id AND name IS NOT NULL AND value IS NOT NULL);
    DELETE FROM cohort_bins
    WHERE n <= 0 AND (part, grouping, name, test_type, reading, metric, cooling_type, bin) IN (
        SELECT part, grouping, name, test_type, reading, metric, cooling_type,
               CAST((value + 100.0) / 2.0 AS INTEGER)
        FROM cohort_entries WHERE id = OLD.id AND name IS NOT NULL AND value IS NOT NULL);
    UPDATE cooler_values SET n = n - 1
    WHERE (cpu_model, reading, metric, cooling_type, cooling_model, value) IN (
        SELECT cpu_model, reading, metric, cooling_type, cooling_model, value
        FROM cooler_entries WHERE id = OLD.id AND value IS NOT NULL);
    DELETE FROM cooler_values
    WHERE n <= 0 AND (cpu_model, reading, metric, cooling_type, cooling_model, value) IN (
        SELECT cpu_model, reading, metric, cooling_type, cooling_model, value
        FROM cooler_entries WHERE id = OLD.id AND value IS NOT NULL);
END;

CREATE TRIGGER submissions_uncount_implausible BEFORE UPDATE OF implausible ON submissions
WHEN OLD.implausible = 0 AND NEW.implausible <> 0
BEGIN
    UPDATE cohort_values SET n = n - 1
    WHERE (part, grouping, name, test_type, reading, metric, value, cooling_type) IN (
        SELECT part, grouping, name, test_type, reading, metric, value, cooling_type
        FROM cohort_entries WHERE id = OLD.id AND name IS NOT NULL AND value IS NOT NULL);
    DELETE FROM cohort_values
    WHERE n <= 0 AND (part, grouping, name, test_type, reading, metric, value, cooling_type) IN (
        SELECT part, grouping, name, test_type, reading, metric, value, cooling_type
        FROM cohort_entries WHERE id = OLD.id AND name IS NOT NULL AND value IS NOT NULL);
    UPDATE cohort_bins SET n = n - 1
    WHERE (part, grouping, name, test_type, reading, metric, cooling_type, bin) IN (
        SELECT part, grouping, name, test_type, reading, metric, cooling_type,
               CAST((value + 100.0) / 2.0 AS INTEGER)
        FROM cohort_entries WHERE id = OLD.id AND name IS NOT NULL AND value IS NOT NULL);
    DELETE FROM cohort_bins
    WHERE n <= 0 AND (part, grouping, name, test_type, reading, metric, cooling_type, bin) IN (
        SELECT part, grouping, name, test_type, reading, metric, cooling_type,
               CAST((value + 100.0) / 2.0 AS INTEGER)
        FROM cohort_entries WHERE id = OLD.id AND name IS NOT NULL AND value IS NOT NULL);
    UPDATE cooler_values SET n = n - 1
    WHERE (cpu_model, reading, metric, cooling_type, cooling_model, value) IN (
        SELECT cpu_model, reading, metric, cooling_type, cooling_model, value
        FROM cooler_entries WHERE id = OLD.id AND value IS NOT NULL);
    DELETE FROM cooler_values
    WHERE n <= 0 AND (cpu_model, reading, metric, cooling_type, cooling_model, value) IN (
        SELECT cpu_model, reading, metric, cooling_type, cooling_model, value
        FROM cooler_entries WHERE id = OLD.id AND value IS NOT NULL);
END;

CREATE TRIGGER submissions_count_plausible AFTER UPDATE OF implausible ON submissions
WHEN OLD.implausible <> 0 AND NEW.implausible = 0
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
