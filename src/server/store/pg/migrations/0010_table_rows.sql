-- The rows of each counted table, kept by triggers, as the SQLite step with the same number keeps
-- them (see there). One trigger per statement: a batch of uploads updates the count once.
CREATE TABLE table_rows (
    name TEXT PRIMARY KEY NOT NULL,
    n BIGINT NOT NULL
);
INSERT INTO table_rows (name, n) SELECT 'submissions', count(*) FROM submissions;
INSERT INTO table_rows (name, n) SELECT 'debug_logs', count(*) FROM debug_logs;

CREATE FUNCTION table_rows_added() RETURNS trigger LANGUAGE plpgsql AS $body$
BEGIN
    UPDATE table_rows SET n = n + (SELECT count(*) FROM changed_rows) WHERE name = TG_TABLE_NAME;
    RETURN NULL;
END
$body$;

CREATE FUNCTION table_rows_deleted() RETURNS trigger LANGUAGE plpgsql AS $body$
BEGIN
    UPDATE table_rows SET n = n - (SELECT count(*) FROM changed_rows) WHERE name = TG_TABLE_NAME;
    RETURN NULL;
END
$body$;

CREATE TRIGGER submissions_row_added AFTER INSERT ON submissions
REFERENCING NEW TABLE AS changed_rows FOR EACH STATEMENT EXECUTE FUNCTION table_rows_added();
CREATE TRIGGER submissions_row_deleted AFTER DELETE ON submissions
REFERENCING OLD TABLE AS changed_rows FOR EACH STATEMENT EXECUTE FUNCTION table_rows_deleted();
CREATE TRIGGER debug_logs_row_added AFTER INSERT ON debug_logs
REFERENCING NEW TABLE AS changed_rows FOR EACH STATEMENT EXECUTE FUNCTION table_rows_added();
CREATE TRIGGER debug_logs_row_deleted AFTER DELETE ON debug_logs
REFERENCING OLD TABLE AS changed_rows FOR EACH STATEMENT EXECUTE FUNCTION table_rows_deleted();
