-- MySQL accounts of the production database, run as root before schema.sql
-- (the report views name zlbcmanager as their definer).
-- The manager account's password is the program's default for the setting
-- "Database/ManagerPassword"; an installation that changes one changes both.
CREATE USER IF NOT EXISTS 'zlbcmanager'@'%' IDENTIFIED BY 'Zqm.Kelvaro-2020';
CREATE USER IF NOT EXISTS 'zlbcclient'@'%' IDENTIFIED BY 'Zqm.Station-2020';
CREATE USER IF NOT EXISTS 'manager'@'%' IDENTIFIED BY 'Mgr.Start-2020';

GRANT SELECT, INSERT, UPDATE, DELETE, CREATE, DROP, ALTER, INDEX, CREATE VIEW, SHOW VIEW,
      CREATE ROUTINE, ALTER ROUTINE, EXECUTE, LOCK TABLES, CREATE TEMPORARY TABLES
  ON `zlbc\_db`.* TO 'zlbcmanager'@'%';
-- Counting the stations' sessions, FLUSH PRIVILEGES and the password change of 'manager'.
GRANT PROCESS, RELOAD, CREATE USER ON *.* TO 'zlbcmanager'@'%';

GRANT SELECT, INSERT, UPDATE, DELETE, EXECUTE ON `zlbc\_db`.* TO 'zlbcclient'@'%';
GRANT USAGE ON *.* TO 'manager'@'%';
FLUSH PRIVILEGES;
