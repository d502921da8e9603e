-- The GPU's grouped name, the GPU cohorts counted anew by it, the model counts and the indexes
-- of the newest results, as the SQLite step with the same number keeps them (see there).
ALTER TABLE submissions ADD COLUMN gpu_group TEXT;

UPDATE submissions SET gpu_group = btrim(gpu_model) WHERE gpu_model IS NOT NULL;
UPDATE submissions
SET gpu_group = rtrim(regexp_replace(gpu_group, '^(.+) \(rev [0-9A-Za-z]{1,4}\)$', '\1'))
WHERE gpu_group ~ '^.+ \(rev [0-9A-Za-z]{1,4}\)$';
UPDATE submissions SET gpu_group = ltrim(substr(gpu_group, length(v.prefix) + 2))
FROM (VALUES ('NVIDIA Corporation'), ('Advanced Micro Devices, Inc. [AMD/ATI]'),
             ('Advanced Micro Devices, Inc. [AMD]'), ('Intel Corporation')) AS v (prefix)
WHERE substr(gpu_group, 1, length(v.prefix) + 1) = v.prefix || ' '
  AND length(gpu_group) > length(v.prefix) + 1;
UPDATE submissions SET gpu_group = btrim(gpu_model) WHERE gpu_group = '';

CREATE OR REPLACE VIEW cohort_entries AS
SELECT s.test_type, coalesce(s.cooling_type, '') AS cooling_type, p.part, m.metric,
       CASE WHEN s.device_type = 'laptop' AND s.laptop_model IS NOT NULL
            THEN 'laptop' ELSE 'model' END AS grouping,
       CASE WHEN s.device_type = 'laptop' AND s.laptop_model IS NOT NULL THEN s.laptop_model
            WHEN p.part = 'cpu' THEN s.cpu_model ELSE coalesce(s.gpu_group, s.gpu_model) END AS name,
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

DELETE FROM cohort_values;
DELETE FROM cohort_bins;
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

CREATE VIEW model_entries AS
SELECT 'cpu' AS kind, cpu_model AS name, id FROM submissions
WHERE implausible = 0 AND test_type IN ('cpu', 'both') AND cpu_model IS NOT NULL
UNION ALL
SELECT 'gpu', coalesce(gpu_group, gpu_model), id FROM submissions
WHERE implausible = 0 AND test_type IN ('gpu', 'both') AND gpu_model IS NOT NULL
UNION ALL
SELECT 'laptop', laptop_model, id FROM submissions
WHERE implausible = 0 AND device_type = 'laptop' AND laptop_model IS NOT NULL;

CREATE TABLE model_counts (
    kind TEXT NOT NULL,
    name TEXT NOT NULL,
    n BIGINT NOT NULL,
    PRIMARY KEY (kind, name)
);
-- Lists order names byte by byte, as SQLite does.
CREATE INDEX model_counts_by_name ON model_counts (kind, name COLLATE "C");
CREATE INDEX model_counts_by_count ON model_counts (kind, n DESC, name COLLATE "C");

CREATE TABLE kind_counts (
    kind TEXT PRIMARY KEY NOT NULL,
    n BIGINT NOT NULL
);

INSERT INTO model_counts (kind, name, n)
SELECT kind, name, count(*) FROM model_entries GROUP BY kind, name;
INSERT INTO kind_counts (kind, n) SELECT kind, count(*) FROM model_entries GROUP BY kind;

CREATE FUNCTION submissions_count_models() RETURNS trigger LANGUAGE plpgsql AS $body$
BEGIN
    INSERT INTO model_counts AS m (kind, name, n)
    SELECT kind, name, 1 FROM model_entries WHERE id = NEW.id
    ON CONFLICT (kind, name) DO UPDATE SET n = m.n + 1;
    INSERT INTO kind_counts AS k (kind, n)
    SELECT kind, 1 FROM model_entries WHERE id = NEW.id
    ON CONFLICT (kind) DO UPDATE SET n = k.n + 1;
    RETURN NULL;
END
$body$;

CREATE FUNCTION submissions_uncount_models() RETURNS trigger LANGUAGE plpgsql AS $body$
BEGIN
    UPDATE model_counts SET n = n - 1
    WHERE (kind, name) IN (SELECT kind, name FROM model_entries WHERE id = OLD.id);
    DELETE FROM model_counts
    WHERE n <= 0 AND (kind, name) IN (SELECT kind, name FROM model_entries WHERE id = OLD.id);
    UPDATE kind_counts SET n = n - 1
    WHERE kind IN (SELECT kind FROM model_entries WHERE id = OLD.id);
    DELETE FROM kind_counts WHERE n <= 0;
    IF TG_OP = 'DELETE' THEN
        RETURN OLD;
    END IF;
    RETURN NEW;
END
$body$;

CREATE TRIGGER submissions_count_models AFTER INSERT ON submissions
FOR EACH ROW WHEN (NEW.implausible = 0) EXECUTE FUNCTION submissions_count_models();

CREATE TRIGGER submissions_count_models_plausible AFTER UPDATE OF implausible ON submissions
FOR EACH ROW WHEN (OLD.implausible <> 0 AND NEW.implausible = 0)
EXECUTE FUNCTION submissions_count_models();

CREATE TRIGGER submissions_uncount_models_deleted BEFORE DELETE ON submissions
FOR EACH ROW WHEN (OLD.implausible = 0) EXECUTE FUNCTION submissions_uncount_models();

CREATE TRIGGER submissions_uncount_models_implausible BEFORE UPDATE OF implausible ON submissions
FOR EACH ROW WHEN (OLD.implausible = 0 AND NEW.implausible <> 0)
EXECUTE FUNCTION submissions_uncount_models();

CREATE INDEX submissions_by_time ON submissions (received_ms, id);
CREATE INDEX submissions_by_cpu ON submissions (cpu_model, received_ms, id);
CREATE INDEX submissions_by_gpu ON submissions ((coalesce(gpu_group, gpu_model)), received_ms, id);
CREATE INDEX submissions_by_laptop ON submissions (laptop_model, received_ms, id);
CREATE INDEX submissions_by_cooler ON submissions
    (cpu_model, (coalesce(cooling_type, '')), (coalesce(cooling_model, '')), received_ms, id);
