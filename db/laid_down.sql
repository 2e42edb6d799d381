-- Dates the first rows with the moment the database is laid beside the program, in the zone
-- of whoever lays it; they are the only rows then, and the only ones without a time.
BEGIN;
UPDATE sys_user SET create_time = datetime('now', 'localtime'), update_time = datetime('now', 'localtime')
WHERE create_time IS NULL;
UPDATE sys_role SET create_time = datetime('now', 'localtime'), update_time = datetime('now', 'localtime')
WHERE create_time IS NULL;
UPDATE sys_menu SET create_time = datetime('now', 'localtime'), update_time = datetime('now', 'localtime')
WHERE create_time IS NULL;
COMMIT;
