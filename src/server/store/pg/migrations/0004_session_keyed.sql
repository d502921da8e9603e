-- Whether a result's session id came from a random key kept on the machine (the document's
-- sessionKeyed member). Only such ids group a machine's runs: an id made from the host name and
-- CPU model can be computed by anyone, and is shared by every machine with the same defaults.
-- Results stored before this step count as not keyed.
ALTER TABLE submissions ADD COLUMN session_keyed INTEGER NOT NULL DEFAULT 0;
