-- The models the site lists, and the name a GPU is grouped under.
--
-- gpu_group is the GPU model as the service groups it (domain/gpu_name.h: without a trailing
-- " (rev X)" and without the vendor name lspci puts first); gpu_model keeps the text as sent.
-- Results stored before this step get it here by the same rule. GPU cohorts are counted by it.
ALTER TABLE submissions ADD COLUMN gpu_group TEXT;

UPDATE submissions SET gpu_group = trim(gpu_model) WHERE gpu_model IS NOT NULL;
UPDATE submissions SET gpu_group = rtrim(substr(gpu_group, 1, length(gpu_group) - 8))
WHERE gpu_group GLOB '?* (rev [0-9A-Za-z])';
UPDATE submissions SET gpu_group = rtrim(substr(gpu_group, 1, length(gpu_group) - 9))
WHERE gpu_group GLOB '?* (rev [0-9A-Za-z][0-9A-Za-z])';
UPDATE submissions SET gpu_group = rtrim(substr(gpu_group, 1, length(gpu_group) - 10))
WHERE gpu_group GLOB '?* (rev [0-9A-Za-z][0-9A-Za-z][0-9A-Za-z])';
UPDATE submissions SET gpu_group = rtrim(substr(gpu_group, 1, length(gpu_group) - 11))
WHERE gpu_group GLOB '?* (rev [0-9A-Za-z][0-9A-Za-z][0-9A-Za-z][0-9A-Za-z])';
UPDATE submissions SET gpu_group = ltrim(substr(gpu_group, length(v.prefix) + 2))
FROM (SELECT 'NVIDIA Corporation' AS prefix
      UNION ALL SELECT 'Advanced Micro Devices, Inc. [AMD/ATI]'
      UNION ALL SELECT 'Advanced Micro Devices, Inc. [AMD]'
      UNION ALL SELECT 'Intel Corporation') AS v
WHERE substr(gpu_group, 1, length(v.prefix) + 1) = v.prefix || ' '
  AND length(gpu_group) > length(v.prefix) + 1;
UPDATE submissions SET gpu_group = trim(gpu_model) WHERE gpu_group = '';

-- The GPU cohorts counted anew by the grouped name.
DROP VIEW cohort_entries;
CREATE VIEW cohort_entries AS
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
FROM submissions AS s,
     (SELECT 'cpu' AS part UNION ALL SELECT 'gpu') AS p,
     (SELECT 'load' AS metric UNION ALL SELECT 'rise' UNION ALL SELECT 'resistance') AS m
WHERE s.implausible = 0;

DELETE FROM cohort_values;
DELETE FROM cohort_bins;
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

-- One row per kind of model a plausible result counts for: its CPU ('cpu') when the test loaded
-- the CPU, its GPU by the grouped name ('gpu') when the test loaded the GPU, its laptop model
-- ('laptop') when it is a laptop that names one.
CREATE VIEW model_entries AS
SELECT 'cpu' AS kind, cpu_model AS name, id FROM submissions
WHERE implausible = 0 AND test_type IN ('cpu', 'both') AND cpu_model IS NOT NULL
UNION ALL
SELECT 'gpu', coalesce(gpu_group, gpu_model), id FROM submissions
WHERE implausible = 0 AND test_type IN ('gpu', 'both') AND gpu_model IS NOT NULL
UNION ALL
SELECT 'laptop', laptop_model, id FROM submissions
WHERE implausible = 0 AND device_type = 'laptop' AND laptop_model IS NOT NULL;

-- The plausible results per model of each kind, and per kind; a count that reaches 0 goes.
CREATE TABLE model_counts (
    kind TEXT NOT NULL,
    name TEXT NOT NULL,
    n INTEGER NOT NULL,
    PRIMARY KEY (kind, name)
) WITHOUT ROWID;
CREATE INDEX model_counts_by_count ON model_counts (kind, n DESC, name);

CREATE TABLE kind_counts (
    kind TEXT PRIMARY KEY NOT NULL,
    n INTEGER NOT NULL
) WITHOUT ROWID;

INSERT INTO model_counts (kind, name, n)
SELECT kind, name, count(*) FROM model_entries GROUP BY kind, name;
INSERT INTO kind_counts (kind, n) SELECT kind, count(*) FROM model_entries GROUP BY kind;

CREATE TRIGGER submissions_count_models AFTER INSERT ON submissions
WHEN NEW.implausible = 0
BEGIN
    INSERT INTO model_counts (kind, name, n)
    SELECT kind, name, 1 FROM model_entries WHERE id = NEW.id
    ON CONFLICT DO UPDATE SET n = n + 1;
    INSERT INTO kind_counts (kind, n)
    SELECT kind, 1 FROM model_entries WHERE id = NEW.id
    ON CONFLICT DO UPDATE SET n = n + 1;
END;

CREATE TRIGGER submissions_count_models_plausible AFTER UPDATE OF implausible ON submissions
WHEN OLD.implausible <> 0 AND NEW.implausible = 0
BEGIN
    INSERT INTO model_counts (kind, name, n)
    SELECT kind, name, 1 FROM model_entries WHERE id = NEW.id
    ON CONFLICT DO UPDATE SET n = n + 1;
    INSERT INTO kind_counts (kind, n)
    SELECT kind, 1 FROM model_entries WHERE id = NEW.id
    ON CONFLICT DO UPDATE SET n = n + 1;
END;

CREATE TRIGGER submissions_uncount_models_deleted BEFORE DELETE ON submissions
WHEN OLD.implausible = 0
BEGIN
    UPDATE model_counts SET n = n - 1
    WHERE (kind, name) IN (SELECT kind, name FROM model_entries WHERE id = OLD.id);
    DELETE FROM model_counts
    WHERE n <= 0 AND (kind, name) IN (SELECT kind, name FROM model_entries WHERE id = OLD.id);
    UPDATE kind_counts SET n = n - 1
    WHERE kind IN (SELECT kind FROM model_entries WHERE id = OLD.id);
    DELETE FROM kind_counts WHERE n <= 0;
END;

CREATE TRIGGER submissions_uncount_models_implausible BEFORE UPDATE OF implausible ON submissions
WHEN OLD.implausible = 0 AND NEW.implausible <> 0
BEGIN
    UPDATE model_counts SET n = n - 1
    WHERE (kind, name) IN (SELECT kind, name FROM model_entries WHERE id = OLD.id);
    DELETE FROM model_counts
    WHERE n <= 0 AND (kind, name) IN (SELECT kind, name FROM model_entries WHERE id = OLD.id);
    UPDATE kind_counts SET n = n - 1
    WHERE kind IN (SELECT kind FROM model_entries WHERE id = OLD.id);
    DELETE FROM kind_counts WHERE n <= 0;
END;

-- The newest results first: of all, of a model of each kind, of a CPU model with one cooler.
CREATE INDEX submissions_by_time ON submissions (received_ms, id);
CREATE INDEX submissions_by_cpu ON submissions (cpu_model, received_ms, id);
CREATE INDEX submissions_by_gpu ON submissions (coalesce(gpu_group, gpu_model), received_ms, id);
CREATE INDEX submissions_by_laptop ON submissions (laptop_model, received_ms, id);
CREATE INDEX submissions_by_cooler ON submissions
    (cpu_model, coalesce(cooling_type, ''), coalesce(cooling_model, ''), received_ms, id);
