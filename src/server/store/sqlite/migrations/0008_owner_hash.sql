-- What an upload keeps of its owner: the hex SHA-256 of the delete token it was answered with
-- (NULL for uploads stored before), so that its owner, and only its owner, can delete it.
ALTER TABLE submissions ADD COLUMN owner_hash TEXT;
ALTER TABLE debug_logs ADD COLUMN owner_hash TEXT;
