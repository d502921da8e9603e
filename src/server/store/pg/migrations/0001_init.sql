-- Results and debug logs, one column per document member, plus what the service adds. The types
-- hold what SQLite's do: 64-bit integers and doubles.
CREATE TABLE submissions (
    id TEXT PRIMARY KEY NOT NULL,
    received_ms BIGINT NOT NULL,
    digest TEXT NOT NULL,
    implausible INTEGER NOT NULL,
    implausible_reasons TEXT NOT NULL,
    test_type TEXT NOT NULL,
    stress_method TEXT NOT NULL,
    cpu_model TEXT,
    cpu_cores INTEGER,
    cpu_threads INTEGER,
    gpu_model TEXT,
    gpu_vram TEXT,
    os TEXT,
    device_type TEXT,
    laptop_model TEXT,
    cooling_type TEXT,
    cooling_model TEXT,
    ambient_temp DOUBLE PRECISION,
    cpu_temp_idle DOUBLE PRECISION,
    cpu_temp_load DOUBLE PRECISION,
    gpu_temp_idle DOUBLE PRECISION,
    gpu_temp_load DOUBLE PRECISION,
    cpu_usage_max DOUBLE PRECISION,
    gpu_usage_max DOUBLE PRECISION,
    test_duration BIGINT,
    cli_version TEXT,
    session_id TEXT
);
CREATE INDEX submissions_by_digest ON submissions (digest, received_ms);

CREATE TABLE debug_logs (
    id TEXT PRIMARY KEY NOT NULL,
    received_ms BIGINT NOT NULL,
    digest TEXT NOT NULL,
    log TEXT NOT NULL,
    cpu_model TEXT,
    gpu_model TEXT,
    os TEXT,
    cli_version TEXT NOT NULL
);
CREATE INDEX debug_logs_by_digest ON debug_logs (digest, received_ms);

-- The upload token bucket of each client address, shared by every instance. Unlogged: after a
-- crash the buckets start full again, and no upload waits on a WAL flush for them.
CREATE UNLOGGED TABLE rate_buckets (
    client TEXT PRIMARY KEY NOT NULL,
    tokens DOUBLE PRECISION NOT NULL,
    tokens_before DOUBLE PRECISION NOT NULL,
    updated_ms BIGINT NOT NULL
);
