-- The rows of each counted table, kept by triggers, so that every reader of the database sees the
-- same counts without counting rows.
CREATE TABLE table_rows (
    name TEXT PRIMARY KEY NOT NULL,
    n INTEGER NOT NULL
);
INSERT INTO table_rows (name, n) SELECT 'submissions', count(*) FROM submissions;
INSERT INTO table_rows (name, n) SELECT 'debug_logs', count(*) FROM debug_logs;

CREATE TRIGGER submissions_row_added AFTER INSERT ON submissions
BEGIN
    UPDATE table_rows SET n = n + 1 WHERE name = 'submissions';
END;
CREATE TRIGGER submissions_row_deleted AFTER DELETE ON submissions
BEGIN
    UPDATE table_rows SET n = n - 1 WHERE name = 'submissions';
END;
CREATE TRIGGER debug_logs_row_added AFTER INSERT ON debug_logs
BEGIN
    UPDATE table_rows SET n = n + 1 WHERE name = 'debug_logs';
END;
CREATE TRIGGER debug_logs_row_deleted AFTER DELETE ON debug_logs
BEGIN
    UPDATE table_rows SET n = n - 1 WHERE name = 'debug_logs';
END;
