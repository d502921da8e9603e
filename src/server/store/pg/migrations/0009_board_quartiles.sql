-- The boards' quartiles kept beside their value counts, and the value counts of the GPU and laptop
-- boards: the tables, views and triggers are those of the SQLite step with the same number (see
-- there for what each holds). A changed count has its cooler's or group's quartiles worked out
-- again by a trigger on the value table itself.
CREATE TABLE cooler_quartiles (
    cpu_model TEXT NOT NULL,
    reading TEXT NOT NULL,
    metric TEXT NOT NULL,
    cooling_type TEXT NOT NULL,
    cooling_model TEXT NOT NULL,
    n BIGINT NOT NULL,
    q1 DOUBLE PRECISION NOT NULL,
    median DOUBLE PRECISION NOT NULL,
    q3 DOUBLE PRECISION NOT NULL,
    PRIMARY KEY (cpu_model, reading, metric, cooling_type, cooling_model)
);

CREATE TABLE model_values (
    kind TEXT NOT NULL,
    name TEXT NOT NULL,
    part TEXT NOT NULL,
    test_type TEXT NOT NULL,
    reading TEXT NOT NULL,
    metric TEXT NOT NULL,
    value DOUBLE PRECISION NOT NULL,
    n BIGINT NOT NULL,
    PRIMARY KEY (kind, name, part, test_type, reading, metric, value)
);

CREATE TABLE model_quartiles (
    kind TEXT NOT NULL,
    name TEXT NOT NULL,
    part TEXT NOT NULL,
    test_type TEXT NOT NULL,
    reading TEXT NOT NULL,
    metric TEXT NOT NULL,
    n BIGINT NOT NULL,
    q1 DOUBLE PRECISION NOT NULL,
    median DOUBLE PRECISION NOT NULL,
    q3 DOUBLE PRECISION NOT NULL,
    PRIMARY KEY (kind, name, part, test_type, reading, metric)
);

CREATE VIEW model_value_entries AS
SELECT 'gpu' AS kind, coalesce(s.gpu_group, s.gpu_model) AS name, 'gpu' AS part, s.test_type,
       s.gpu_reading AS reading, m.metric,
       CASE m.metric WHEN 'rise' THEN s.gpu_figure - s.ambient_temp ELSE s.gpu_resistance END
           AS value,
       s.id
FROM submissions AS s CROSS JOIN (VALUES ('rise'), ('resistance')) AS m (metric)
WHERE s.implausible = 0 AND s.test_type IN ('gpu', 'both') AND s.gpu_model IS NOT NULL
UNION ALL
SELECT 'laptop', s.laptop_model, p.part, s.test_type,
       CASE p.part WHEN 'cpu' THEN s.cpu_reading ELSE s.gpu_reading END, m.metric,
       CASE m.metric
            WHEN 'rise' THEN CASE p.part WHEN 'cpu' THEN s.cpu_figure ELSE s.gpu_figure END
                             - s.ambient_temp
            ELSE CASE p.part WHEN 'cpu' THEN s.cpu_resistance ELSE s.gpu_resistance END END,
       s.id
FROM submissions AS s CROSS JOIN (VALUES ('cpu'), ('gpu')) AS p (part)
     CROSS JOIN (VALUES ('rise'), ('resistance')) AS m (metric)
WHERE s.implausible = 0 AND s.device_type = 'laptop' AND s.laptop_model IS NOT NULL
  AND (p.part = 'gpu' OR s.test_type IN ('cpu', 'both'))
  AND (p.part = 'cpu' OR s.test_type IN ('gpu', 'both'));

CREATE VIEW cooler_quartiles_counted AS
SELECT cpu_model, reading, metric, cooling_type, cooling_model, total AS n,
       CASE WHEN hi1 IS NULL OR pos1 = k1 THEN lo1 ELSE lo1 + (pos1 - k1) * (hi1 - lo1) END AS q1,
       CASE WHEN hi2 IS NULL OR pos2 = k2 THEN lo2 ELSE lo2 + (pos2 - k2) * (hi2 - lo2) END
           AS median,
       CASE WHEN hi3 IS NULL OR pos3 = k3 THEN lo3 ELSE lo3 + (pos3 - k3) * (hi3 - lo3) END AS q3
FROM (
    SELECT cpu_model, reading, metric, cooling_type, cooling_model, total, pos1, pos2, pos3,
           k1, k2, k3,
           max(CASE WHEN before <= k1 AND k1 < before + n THEN value END) AS lo1,
           max(CASE WHEN before <= k1 + 1 AND k1 + 1 < before + n THEN value END) AS hi1,
           max(CASE WHEN before <= k2 AND k2 < before + n THEN value END) AS lo2,
           max(CASE WHEN before <= k2 + 1 AND k2 + 1 < before + n THEN value END) AS hi2,
           max(CASE WHEN before <= k3 AND k3 < before + n THEN value END) AS lo3,
           max(CASE WHEN before <= k3 + 1 AND k3 + 1 < before + n THEN value END) AS hi3
    FROM (
        SELECT r.*, trunc(pos1)::bigint AS k1, trunc(pos2)::bigint AS k2,
               trunc(pos3)::bigint AS k3
        FROM (
            SELECT w.*, 0.25::float8 * (total - 1) AS pos1, 0.5::float8 * (total - 1) AS pos2,
                   0.75::float8 * (total - 1) AS pos3
            FROM (
                SELECT cpu_model, reading, metric, cooling_type, cooling_model, value, n,
                       (sum(n) OVER (PARTITION BY cpu_model, reading, metric, cooling_type,
                                     cooling_model ORDER BY value))::bigint - n AS before,
                       (sum(n) OVER (PARTITION BY cpu_model, reading, metric, cooling_type,
                                     cooling_model))::bigint AS total
                FROM cooler_values WHERE n > 0) AS w) AS r) AS q
    GROUP BY cpu_model, reading, metric, cooling_type, cooling_model, total, pos1, pos2, pos3,
             k1, k2, k3) AS g;

CREATE VIEW model_quartiles_counted AS
SELECT kind, name, part, test_type, reading, metric, total AS n,
       CASE WHEN hi1 IS NULL OR pos1 = k1 THEN lo1 ELSE lo1 + (pos1 - k1) * (hi1 - lo1) END AS q1,
       CASE WHEN hi2 IS NULL OR pos2 = k2 THEN lo2 ELSE lo2 + (pos2 - k2) * (hi2 - lo2) END
           AS median,
       CASE WHEN hi3 IS NULL OR pos3 = k3 THEN lo3 ELSE lo3 + (pos3 - k3) * (hi3 - lo3) END AS q3
FROM (
    SELECT kind, name, part, test_type, reading, metric, total, pos1, pos2, pos3, k1, k2, k3,
           max(CASE WHEN before <= k1 AND k1 < before + n THEN value END) AS lo1,
           max(CASE WHEN before <= k1 + 1 AND k1 + 1 < before + n THEN value END) AS hi1,
           max(CASE WHEN before <= k2 AND k2 < before + n THEN value END) AS lo2,
           max(CASE WHEN before <= k2 + 1 AND k2 + 1 < before + n THEN value END) AS hi2,
           max(CASE WHEN before <= k3 AND k3 < before + n THEN value END) AS lo3,
           max(CASE WHEN before <= k3 + 1 AND k3 + 1 < before + n THEN value END) AS hi3
    FROM (
        SELECT r.*, trunc(pos1)::bigint AS k1, trunc(pos2)::bigint AS k2,
               trunc(pos3)::bigint AS k3
        FROM (
            SELECT w.*, 0.25::float8 * (total - 1) AS pos1, 0.5::float8 * (total - 1) AS pos2,
                   0.75::float8 * (total - 1) AS pos3
            FROM (
                SELECT kind, name, part, test_type, reading, metric, value, n,
                       (sum(n) OVER (PARTITION BY kind, name, part, test_type, reading, metric
                                     ORDER BY value))::bigint - n AS before,
                       (sum(n) OVER (PARTITION BY kind, name, part, test_type, reading,
                                     metric))::bigint AS total
                FROM model_values WHERE n > 0) AS w) AS r) AS q
    GROUP BY kind, name, part, test_type, reading, metric, total, pos1, pos2, pos3, k1, k2,
             k3) AS g;

INSERT INTO model_values (kind, name, part, test_type, reading, metric, value, n)
SELECT kind, name, part, test_type, reading, metric, value, count(*)
FROM model_value_entries WHERE name IS NOT NULL AND value IS NOT NULL
GROUP BY kind, name, part, test_type, reading, metric, value;

INSERT INTO cooler_quartiles (cpu_model, reading, metric, cooling_type, cooling_model, n, q1,
                              median, q3)
SELECT cpu_model, reading, metric, cooling_type, cooling_model, n, q1, median, q3
FROM cooler_quartiles_counted;

INSERT INTO model_quartiles (kind, name, part, test_type, reading, metric, n, q1, median, q3)
SELECT kind, name, part, test_type, reading, metric, n, q1, median, q3
FROM model_quartiles_counted;

-- Works out again the quartiles of the cooler whose count changed, under a lock of its own, so that
-- of two instances counting into the same cooler the second reads the counts the first committed.
CREATE FUNCTION cooler_values_recount() RETURNS trigger LANGUAGE plpgsql AS $body$
DECLARE
    k cooler_values%ROWTYPE;
BEGIN
    IF TG_OP = 'DELETE' THEN
        k := OLD;
    ELSE
        k := NEW;
    END IF;
    PERFORM pg_advisory_xact_lock(9001, hashtext(k.cpu_model || '/' || k.reading || '/'
                                                 || k.metric || '/' || k.cooling_type || '/'
                                                 || k.cooling_model));
    DELETE FROM cooler_quartiles
    WHERE cpu_model = k.cpu_model AND reading = k.reading AND metric = k.metric
      AND cooling_type = k.cooling_type AND cooling_model = k.cooling_model;
    INSERT INTO cooler_quartiles (cpu_model, reading, metric, cooling_type, cooling_model, n, q1,
                                  median, q3)
    SELECT k.cpu_model, k.reading, k.metric, k.cooling_type, k.cooling_model, total,
           CASE WHEN hi1 IS NULL OR pos1 = k1 THEN lo1 ELSE lo1 + (pos1 - k1) * (hi1 - lo1) END,
           CASE WHEN hi2 IS NULL OR pos2 = k2 THEN lo2 ELSE lo2 + (pos2 - k2) * (hi2 - lo2) END,
           CASE WHEN hi3 IS NULL OR pos3 = k3 THEN lo3 ELSE lo3 + (pos3 - k3) * (hi3 - lo3) END
    FROM (
        SELECT total, pos1, pos2, pos3, k1, k2, k3,
               max(CASE WHEN before <= k1 AND k1 < before + n THEN value END) AS lo1,
               max(CASE WHEN before <= k1 + 1 AND k1 + 1 < before + n THEN value END) AS hi1,
               max(CASE WHEN before <= k2 AND k2 < before + n THEN value END) AS lo2,
               max(CASE WHEN before <= k2 + 1 AND k2 + 1 < before + n THEN value END) AS hi2,
               max(CASE WHEN before <= k3 AND k3 < before + n THEN value END) AS lo3,
               max(CASE WHEN before <= k3 + 1 AND k3 + 1 < before + n THEN value END) AS hi3
        FROM (
            SELECT r.*, trunc(pos1)::bigint AS k1, trunc(pos2)::bigint AS k2,
                   trunc(pos3)::bigint AS k3
            FROM (
                SELECT w.*, 0.25::float8 * (total - 1) AS pos1,
                       0.5::float8 * (total - 1) AS pos2, 0.75::float8 * (total - 1) AS pos3
                FROM (
                    SELECT v.value, v.n, (sum(v.n) OVER (ORDER BY v.value))::bigint - v.n AS before,
                           (sum(v.n) OVER ())::bigint AS total
                    FROM cooler_values AS v
                    WHERE v.cpu_model = k.cpu_model AND v.reading = k.reading
                      AND v.metric = k.metric AND v.cooling_type = k.cooling_type
                      AND v.cooling_model = k.cooling_model AND v.n > 0) AS w) AS r) AS q
        GROUP BY total, pos1, pos2, pos3, k1, k2, k3) AS g;
    RETURN NULL;
END
$body$;

CREATE TRIGGER cooler_values_recount AFTER INSERT OR UPDATE OF n OR DELETE ON cooler_values
FOR EACH ROW EXECUTE FUNCTION cooler_values_recount();

-- Works out again the quartiles of the group whose count changed, under a lock of its own, so that
-- of two instances counting into the same group the second reads the counts the first committed.
CREATE FUNCTION model_values_recount() RETURNS trigger LANGUAGE plpgsql AS $body$
DECLARE
    k model_values%ROWTYPE;
BEGIN
    IF TG_OP = 'DELETE' THEN
        k := OLD;
    ELSE
        k := NEW;
    END IF;
    PERFORM pg_advisory_xact_lock(9002, hashtext(k.kind || '/' || k.name || '/' || k.part || '/'
                                                 || k.test_type || '/' || k.reading || '/'
                                                 || k.metric));
    DELETE FROM model_quartiles
    WHERE kind = k.kind AND name = k.name AND part = k.part AND test_type = k.test_type
      AND reading = k.reading AND metric = k.metric;
    INSERT INTO model_quartiles (kind, name, part, test_type, reading, metric, n, q1, median, q3)
    SELECT k.kind, k.name, k.part, k.test_type, k.reading, k.metric, total,
           CASE WHEN hi1 IS NULL OR pos1 = k1 THEN lo1 ELSE lo1 + (pos1 - k1) * (hi1 - lo1) END,
           CASE WHEN hi2 IS NULL OR pos2 = k2 THEN lo2 ELSE lo2 + (pos2 - k2) * (hi2 - lo2) END,
           CASE WHEN hi3 IS NULL OR pos3 = k3 THEN lo3 ELSE lo3 + (pos3 - k3) * (hi3 - lo3) END
    FROM (
        SELECT total, pos1, pos2, pos3, k1, k2, k3,
               max(CASE WHEN before <= k1 AND k1 < before + n THEN value END) AS lo1,
               max(CASE WHEN before <= k1 + 1 AND k1 + 1 < before + n THEN value END) AS hi1,
               max(CASE WHEN before <= k2 AND k2 < before + n THEN value END) AS lo2,
               max(CASE WHEN before <= k2 + 1 AND k2 + 1 < before + n THEN value END) AS hi2,
               max(CASE WHEN before <= k3 AND k3 < before + n THEN value END) AS lo3,
               max(CASE WHEN before <= k3 + 1 AND k3 + 1 < before + n THEN value END) AS hi3
        FROM (
            SELECT r.*, trunc(pos1)::bigint AS k1, trunc(pos2)::bigint AS k2,
                   trunc(pos3)::bigint AS k3
            FROM (
                SELECT w.*, 0.25::float8 * (total - 1) AS pos1,
                       0.5::float8 * (total - 1) AS pos2, 0.75::float8 * (total - 1) AS pos3
                FROM (
                    SELECT v.value, v.n, (sum(v.n) OVER (ORDER BY v.value))::bigint - v.n AS before,
                           (sum(v.n) OVER ())::bigint AS total
                    FROM model_values AS v
                    WHERE v.kind = k.kind AND v.name = k.name AND v.part = k.part
                      AND v.test_type = k.test_type AND v.reading = k.reading
                      AND v.metric = k.metric AND v.n > 0) AS w) AS r) AS q
        GROUP BY total, pos1, pos2, pos3, k1, k2, k3) AS g;
    RETURN NULL;
END
$body$;

CREATE TRIGGER model_values_recount AFTER INSERT OR UPDATE OF n OR DELETE ON model_values
FOR EACH ROW EXECUTE FUNCTION model_values_recount();

-- model_values follows the results as the other count tables do (steps 5 to 7).
CREATE FUNCTION submissions_count_model_values() RETURNS trigger LANGUAGE plpgsql AS $body$
BEGIN
    INSERT INTO model_values AS v (kind, name, part, test_type, reading, metric, value, n)
    SELECT kind, name, part, test_type, reading, metric, value, 1
    FROM model_value_entries
    WHERE id = NEW.id AND name IS NOT NULL AND value IS NOT NULL
    ON CONFLICT (kind, name, part, test_type, reading, metric, value)
    DO UPDATE SET n = v.n + 1;
    RETURN NULL;
END
$body$;

CREATE FUNCTION submissions_uncount_model_values() RETURNS trigger LANGUAGE plpgsql AS $body$
BEGIN
    UPDATE model_values SET n = n - 1
    WHERE (kind, name, part, test_type, reading, metric, value) IN (
        SELECT kind, name, part, test_type, reading, metric, value
        FROM model_value_entries WHERE id = OLD.id AND name IS NOT NULL AND value IS NOT NULL);
    DELETE FROM model_values
    WHERE n <= 0 AND (kind, name, part, test_type, reading, metric, value) IN (
        SELECT kind, name, part, test_type, reading, metric, value
        FROM model_value_entries WHERE id = OLD.id AND name IS NOT NULL AND value IS NOT NULL);
    IF TG_OP = 'DELETE' THEN
        RETURN OLD;
    END IF;
    RETURN NEW;
END
$body$;

CREATE TRIGGER submissions_count_model_values AFTER INSERT ON submissions
FOR EACH ROW WHEN (NEW.implausible = 0) EXECUTE FUNCTION submissions_count_model_values();
CREATE TRIGGER submissions_count_model_values_plausible AFTER UPDATE OF implausible ON submissions
FOR EACH ROW WHEN (OLD.implausible <> 0 AND NEW.implausible = 0)
EXECUTE FUNCTION submissions_count_model_values();
CREATE TRIGGER submissions_uncount_model_values_deleted BEFORE DELETE ON submissions
FOR EACH ROW WHEN (OLD.implausible = 0) EXECUTE FUNCTION submissions_uncount_model_values();
CREATE TRIGGER submissions_uncount_model_values_implausible BEFORE UPDATE OF implausible
ON submissions FOR EACH ROW WHEN (OLD.implausible = 0 AND NEW.implausible <> 0)
EXECUTE FUNCTION submissions_uncount_model_values();
