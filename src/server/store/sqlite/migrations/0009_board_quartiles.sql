-- The boards' quartiles kept beside their value counts, so that a board reads one row per cooler
-- or per group instead of every distinct value.
--
-- cooler_quartiles holds, per CPU model, reading, metric and cooler of cooler_values, how many
-- values it counts and their quartiles interpolated linearly between ranks as percentile_cont
-- does: with N values v[0..N-1] ascending and pos = p * (N - 1), v[k] + (pos - k) * (v[k + 1] -
-- v[k]) for k = floor(pos), or v[k] when pos is whole; v[k] is the value whose run of equal
-- values covers rank k.
--
-- model_values counts, as cooler_values does for coolers, the values of the GPU and laptop boards:
-- per kind ('gpu': a plausible result whose test loaded the GPU, by the grouped GPU name; 'laptop':
-- a plausible laptop result naming its model, once per part its test loaded), part, test type and
-- reading, the part's rise over the room ('rise', °C) and its thermal resistance ('resistance',
-- °C/W, when the power is known). model_quartiles holds their counts and quartiles.
--
-- The views *_quartiles_counted work the quartiles out from the value counts all at once, here and
-- for `calorimon-server --check`; the same arithmetic over one cooler's or group's counts alone
-- works them out again whenever one of its counts changes (SQLite does not narrow a view's window
-- partitions to a cooler asked for, so the triggers spell it out).
CREATE TABLE cooler_quartiles (
    cpu_model TEXT NOT NULL,
    reading TEXT NOT NULL,
    metric TEXT NOT NULL,
    cooling_type TEXT NOT NULL,
    cooling_model TEXT NOT NULL,
    n INTEGER NOT NULL,
    q1 REAL NOT NULL,
    median REAL NOT NULL,
    q3 REAL NOT NULL,
    PRIMARY KEY (cpu_model, reading, metric, cooling_type, cooling_model)
) WITHOUT ROWID;

CREATE TABLE model_values (
    kind TEXT NOT NULL,
    name TEXT NOT NULL,
    part TEXT NOT NULL,
    test_type TEXT NOT NULL,
    reading TEXT NOT NULL,
    metric TEXT NOT NULL,
    value REAL NOT NULL,
    n INTEGER NOT NULL,
    PRIMARY KEY (kind, name, part, test_type, reading, metric, value)
) WITHOUT ROWID;

CREATE TABLE model_quartiles (
    kind TEXT NOT NULL,
    name TEXT NOT NULL,
    part TEXT NOT NULL,
    test_type TEXT NOT NULL,
    reading TEXT NOT NULL,
    metric TEXT NOT NULL,
    n INTEGER NOT NULL,
    q1 REAL NOT NULL,
    median REAL NOT NULL,
    q3 REAL NOT NULL,
    PRIMARY KEY (kind, name, part, test_type, reading, metric)
) WITHOUT ROWID;

-- One row per value a plausible result adds to model_values.
CREATE VIEW model_value_entries AS
SELECT 'gpu' AS kind, coalesce(s.gpu_group, s.gpu_model) AS name, 'gpu' AS part, s.test_type,
       s.gpu_reading AS reading, m.metric,
       CASE m.metric WHEN 'rise' THEN s.gpu_figure - s.ambient_temp ELSE s.gpu_resistance END
           AS value,
       s.id
FROM submissions AS s, (SELECT 'rise' AS metric UNION ALL SELECT 'resistance') AS m
WHERE s.implausible = 0 AND s.test_type IN ('gpu', 'both') AND s.gpu_model IS NOT NULL
UNION ALL
SELECT 'laptop', s.laptop_model, p.part, s.test_type,
       CASE p.part WHEN 'cpu' THEN s.cpu_reading ELSE s.gpu_reading END, m.metric,
       CASE m.metric
            WHEN 'rise' THEN CASE p.part WHEN 'cpu' THEN s.cpu_figure ELSE s.gpu_figure END
                             - s.ambient_temp
            ELSE CASE p.part WHEN 'cpu' THEN s.cpu_resistance ELSE s.gpu_resistance END END,
       s.id
FROM submissions AS s, (SELECT 'cpu' AS part UNION ALL SELECT 'gpu') AS p,
     (SELECT 'rise' AS metric UNION ALL SELECT 'resistance') AS m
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
        SELECT *, CAST(pos1 AS INTEGER) AS k1, CAST(pos2 AS INTEGER) AS k2,
               CAST(pos3 AS INTEGER) AS k3
        FROM (
            SELECT *, 0.25 * (total - 1) AS pos1, 0.5 * (total - 1) AS pos2,
                   0.75 * (total - 1) AS pos3
            FROM (
                SELECT cpu_model, reading, metric, cooling_type, cooling_model, value, n,
                       sum(n) OVER (PARTITION BY cpu_model, reading, metric, cooling_type,
                                    cooling_model ORDER BY value) - n AS before,
                       sum(n) OVER (PARTITION BY cpu_model, reading, metric, cooling_type,
                                    cooling_model) AS total
                FROM cooler_values WHERE n > 0)))
    GROUP BY cpu_model, reading, metric, cooling_type, cooling_model, total);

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
        SELECT *, CAST(pos1 AS INTEGER) AS k1, CAST(pos2 AS INTEGER) AS k2,
               CAST(pos3 AS INTEGER) AS k3
        FROM (
            SELECT *, 0.25 * (total - 1) AS pos1, 0.5 * (total - 1) AS pos2,
                   0.75 * (total - 1) AS pos3
            FROM (
                SELECT kind, name, part, test_type, reading, metric, value, n,
                       sum(n) OVER (PARTITION BY kind, name, part, test_type, reading, metric
                                    ORDER BY value) - n AS before,
                       sum(n) OVER (PARTITION BY kind, name, part, test_type, reading, metric)
                           AS total
                FROM model_values WHERE n > 0)))
    GROUP BY kind, name, part, test_type, reading, metric, total);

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

-- The coolers whose quartiles are worked out again: a row lives only for the length of the
-- trigger that inserts it, which replaces the quartiles of its cooler by those of its counts now.
CREATE TABLE cooler_recount (
    cpu_model TEXT NOT NULL,
    reading TEXT NOT NULL,
    metric TEXT NOT NULL,
    cooling_type TEXT NOT NULL,
    cooling_model TEXT NOT NULL
);

CREATE TRIGGER cooler_recounted AFTER INSERT ON cooler_recount
BEGIN
    DELETE FROM cooler_quartiles
    WHERE cpu_model = NEW.cpu_model AND reading = NEW.reading AND metric = NEW.metric
      AND cooling_type = NEW.cooling_type AND cooling_model = NEW.cooling_model;
    INSERT INTO cooler_quartiles (cpu_model, reading, metric, cooling_type, cooling_model, n, q1,
                                  median, q3)
    SELECT NEW.cpu_model, NEW.reading, NEW.metric, NEW.cooling_type, NEW.cooling_model, total,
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
            SELECT *, CAST(pos1 AS INTEGER) AS k1, CAST(pos2 AS INTEGER) AS k2,
                   CAST(pos3 AS INTEGER) AS k3
            FROM (
                SELECT *, 0.25 * (total - 1) AS pos1, 0.5 * (total - 1) AS pos2,
                       0.75 * (total - 1) AS pos3
                FROM (
                    SELECT value, n, sum(n) OVER (ORDER BY value) - n AS before,
                           sum(n) OVER () AS total
                    FROM cooler_values
                    WHERE cpu_model = NEW.cpu_model AND reading = NEW.reading
                      AND metric = NEW.metric AND cooling_type = NEW.cooling_type
                      AND cooling_model = NEW.cooling_model AND n > 0)))
        GROUP BY total);
    DELETE FROM cooler_recount;
END;

-- Any change of a count (an upsert's update fires the update trigger) has its quartiles worked
-- out again.
CREATE TRIGGER cooler_values_inserted AFTER INSERT ON cooler_values
BEGIN
    INSERT INTO cooler_recount (cpu_model, reading, metric, cooling_type, cooling_model)
        VALUES (NEW.cpu_model, NEW.reading, NEW.metric, NEW.cooling_type, NEW.cooling_model);
END;

CREATE TRIGGER cooler_values_updated AFTER UPDATE OF n ON cooler_values
BEGIN
    INSERT INTO cooler_recount (cpu_model, reading, metric, cooling_type, cooling_model)
        VALUES (NEW.cpu_model, NEW.reading, NEW.metric, NEW.cooling_type, NEW.cooling_model);
END;

CREATE TRIGGER cooler_values_deleted AFTER DELETE ON cooler_values
BEGIN
    INSERT INTO cooler_recount (cpu_model, reading, metric, cooling_type, cooling_model)
        VALUES (OLD.cpu_model, OLD.reading, OLD.metric, OLD.cooling_type, OLD.cooling_model);
END;

-- The groups whose quartiles are worked out again: a row lives only for the length of the
-- trigger that inserts it, which replaces the quartiles of its group by those of its counts now.
CREATE TABLE model_recount (
    kind TEXT NOT NULL,
    name TEXT NOT NULL,
    part TEXT NOT NULL,
    test_type TEXT NOT NULL,
    reading TEXT NOT NULL,
    metric TEXT NOT NULL
);

CREATE TRIGGER model_recounted AFTER INSERT ON model_recount
BEGIN
    DELETE FROM model_quartiles
    WHERE kind = NEW.kind AND name = NEW.name AND part = NEW.part AND test_type = NEW.test_type
      AND reading = NEW.reading AND metric = NEW.metric;
    INSERT INTO model_quartiles (kind, name, part, test_type, reading, metric, n, q1, median, q3)
    SELECT NEW.kind, NEW.name, NEW.part, NEW.test_type, NEW.reading, NEW.metric, total,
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
            SELECT *, CAST(pos1 AS INTEGER) AS k1, CAST(pos2 AS INTEGER) AS k2,
                   CAST(pos3 AS INTEGER) AS k3
            FROM (
                SELECT *, 0.25 * (total - 1) AS pos1, 0.5 * (total - 1) AS pos2,
                       0.75 * (total - 1) AS pos3
                FROM (
                    SELECT value, n, sum(n) OVER (ORDER BY value) - n AS before,
                           sum(n) OVER () AS total
                    FROM model_values
                    WHERE kind = NEW.kind AND name = NEW.name AND part = NEW.part
                      AND test_type = NEW.test_type AND reading = NEW.reading
                      AND metric = NEW.metric AND n > 0)))
        GROUP BY total);
    DELETE FROM model_recount;
END;

-- Any change of a count (an upsert's update fires the update trigger) has its quartiles worked
-- out again.
CREATE TRIGGER model_values_inserted AFTER INSERT ON model_values
BEGIN
    INSERT INTO model_recount (kind, name, part, test_type, reading, metric)
        VALUES (NEW.kind, NEW.name, NEW.part, NEW.test_type, NEW.reading, NEW.metric);
END;

CREATE TRIGGER model_values_updated AFTER UPDATE OF n ON model_values
BEGIN
    INSERT INTO model_recount (kind, name, part, test_type, reading, metric)
        VALUES (NEW.kind, NEW.name, NEW.part, NEW.test_type, NEW.reading, NEW.metric);
END;

CREATE TRIGGER model_values_deleted AFTER DELETE ON model_values
BEGIN
    INSERT INTO model_recount (kind, name, part, test_type, reading, metric)
        VALUES (OLD.kind, OLD.name, OLD.part, OLD.test_type, OLD.reading, OLD.metric);
END;

-- model_values follows the results as the other count tables do (steps 5 to 7).
CREATE TRIGGER submissions_count_model_values AFTER INSERT ON submissions
WHEN NEW.implausible = 0
BEGIN
    INSERT INTO model_values (kind, name, part, test_type, reading, metric, value, n)
    SELECT kind, name, part, test_type, reading, metric, value, 1
    FROM model_value_entries
    WHERE id = NEW.id AND name IS NOT NULL AND value IS NOT NULL
    ON CONFLICT DO UPDATE SET n = n + 1;
END;

CREATE TRIGGER submissions_count_model_values_plausible AFTER UPDATE OF implausible ON submissions
WHEN OLD.implausible <> 0 AND NEW.implausible = 0
BEGIN
    INSERT INTO model_values (kind, name, part, test_type, reading, metric, value, n)
    SELECT kind, name, part, test_type, reading, metric, value, 1
    FROM model_value_entries
    WHERE id = NEW.id AND name IS NOT NULL AND value IS NOT NULL
    ON CONFLICT DO UPDATE SET n = n + 1;
END;

CREATE TRIGGER submissions_uncount_model_values_deleted BEFORE DELETE ON submissions
WHEN OLD.implausible = 0
BEGIN
    UPDATE model_values SET n = n - 1
    WHERE (kind, name, part, test_type, reading, metric, value) IN (
        SELECT kind, name, part, test_type, reading, metric, value
        FROM model_value_entries WHERE id = OLD.id AND name IS NOT NULL AND value IS NOT NULL);
    DELETE FROM model_values
    WHERE n <= 0 AND (kind, name, part, test_type, reading, metric, value) IN (
        SELECT kind, name, part, test_type, reading, metric, value
        FROM model_value_entries WHERE id = OLD.id AND name IS NOT NULL AND value IS NOT NULL);
END;

CREATE TRIGGER submissions_uncount_model_values_implausible
BEFORE UPDATE OF implausible ON submissions
WHEN OLD.implausible = 0 AND NEW.implausible <> 0
BEGIN
    UPDATE model_values SET n = n - 1
    WHERE (kind, name, part, test_type, reading, metric, value) IN (
        SELECT kind, name, part, test_type, reading, metric, value
        FROM model_value_entries WHERE id = OLD.id AND name IS NOT NULL AND value IS NOT NULL);
    DELETE FROM model_values
    WHERE n <= 0 AND (kind, name, part, test_type, reading, metric, value) IN (
        SELECT kind, name, part, test_type, reading, metric, value
        FROM model_value_entries WHERE id = OLD.id AND name IS NOT NULL AND value IS NOT NULL);
END;
