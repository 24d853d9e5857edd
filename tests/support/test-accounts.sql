-- The program's account reaches the per-test databases as it reaches zlbc_db.
GRANT SELECT, INSERT, UPDATE, DELETE, CREATE, DROP, ALTER, INDEX, CREATE VIEW, SHOW VIEW,
      CREATE ROUTINE, ALTER ROUTINE, EXECUTE, LOCK TABLES, CREATE TEMPORARY TABLES
  ON `zlbc\_t\_%`.* TO 'zlbcmanager'@'%';
GRANT SELECT, INSERT, UPDATE, DELETE, EXECUTE ON `zlbc\_t\_%`.* TO 'zlbcclient'@'%';
FLUSH PRIVILEGES;
