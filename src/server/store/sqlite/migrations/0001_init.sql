-- Results and debug logs, one column per document member, plus what the service adds.
CREATE TABLE submissions (
    id TEXT PRIMARY KEY NOT NULL,
    received_ms INTEGER NOT NULL,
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
    ambient_temp REAL,
    cpu_temp_idle REAL,
    cpu_temp_load REAL,
    gpu_temp_idle REAL,
    gpu_temp_load REAL,
    cpu_usage_max REAL,
    gpu_usage_max REAL,
    test_duration INTEGER,
    cli_version TEXT,
    session_id TEXT
);
CREATE INDEX submissions_by_digest ON submissions (digest, received_ms);

CREATE TABLE debug_logs (
    id TEXT PRIMARY KEY NOT NULL,
    received_ms INTEGER NOT NULL,
    digest TEXT NOT NULL,
    log TEXT NOT NULL,
    cpu_model TEXT,
    gpu_model TEXT,
    os TEXT,
    cli_version TEXT NOT NULL
);
CREATE INDEX debug_logs_by_digest ON debug_logs (digest, received_ms);
