-- The count tables follow a result out as they followed it in, as the SQLite step with the same
-- number keeps them (see there).
CREATE FUNCTION submissions_uncount_cohorts() RETURNS trigger LANGUAGE plpgsql AS $body$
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
               trunc((value + 100.0) / 2.0)::bigint
        FROM cohort_entries WHERE id = OLD.id AND name IS NOT NULL AND value IS NOT NULL);
    DELETE FROM cohort_bins
    WHERE n <= 0 AND (part, grouping, name, test_type, reading, metric, cooling_type, bin) IN (
        SELECT part, grouping, name, test_type, reading, metric, cooling_type,
               trunc((value + 100.0) / 2.0)::bigint
        FROM cohort_entries WHERE id = OLD.id AND name IS NOT NULL AND value IS NOT NULL);
    UPDATE cooler_values SET n = n - 1
    WHERE (cpu_model, reading, metric, cooling_type, cooling_model, value) IN (
        SELECT cpu_model, reading, metric, cooling_type, cooling_model, value
        FROM cooler_entries WHERE id = OLD.id AND value IS NOT NULL);
    DELETE FROM cooler_values
    WHERE n <= 0 AND (cpu_model, reading, metric, cooling_type, cooling_model, value) IN (
        SELECT cpu_model, reading, metric, cooling_type, cooling_model, value
        FROM cooler_entries WHERE id = OLD.id AND value IS NOT NULL);
    IF TG_OP = 'DELETE' THEN
        RETURN OLD;
    END IF;
    RETURN NEW;
END
$body$;

CREATE TRIGGER submissions_uncount_deleted BEFORE DELETE ON submissions
FOR EACH ROW WHEN (OLD.implausible = 0) EXECUTE FUNCTION submissions_uncount_cohorts();

CREATE TRIGGER submissions_uncount_implausible BEFORE UPDATE OF implausible ON submissions
FOR EACH ROW WHEN (OLD.implausible = 0 AND NEW.implausible <> 0)
EXECUTE FUNCTION submissions_uncount_cohorts();

CREATE TRIGGER submissions_count_plausible AFTER UPDATE OF implausible ON submissions
FOR EACH ROW WHEN (OLD.implausible <> 0 AND NEW.implausible = 0)
EXECUTE FUNCTION submissions_count_cohorts();
