-- Update database, run as root (server-wide: it is named here; a new run
-- starts it afresh). Holds the published update packages, where to download
-- them, and which station runs which version. ConnectConfig.Data is an
-- enciphered record and is left empty; it is made with the program's own
-- codec once that exists.

SET NAMES utf8mb4;

DROP DATABASE IF EXISTS zqm_update;
CREATE DATABASE zqm_update CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;

CREATE TABLE zqm_update.Updates (
  ID            INT UNSIGNED NOT NULL AUTO_INCREMENT,
  App           VARCHAR(10)  NULL DEFAULT '',
  OS            INT          NOT NULL DEFAULT 0,
  MajorVersion  INT UNSIGNED NOT NULL DEFAULT 0,
  MinorVersion  INT UNSIGNED NOT NULL DEFAULT 0,
  File          VARCHAR(255) NULL DEFAULT '',
  Checksum      CHAR(64)     NULL DEFAULT '',
  Sid           VARCHAR(60)  NULL DEFAULT '',
  PRIMARY KEY (ID),
  KEY ix_updates_app (App, OS, Sid)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE zqm_update.ConnectConfig (
  ID            INT UNSIGNED NOT NULL AUTO_INCREMENT,
  Host          VARCHAR(255) NULL DEFAULT '',
  Port          INT UNSIGNED NOT NULL DEFAULT 0,
  Data          TEXT         NULL DEFAULT '',
  PRIMARY KEY (ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Written by the stations and the manager, never read back by them.
CREATE TABLE zqm_update.UpdatesVersions (
  ID            INT UNSIGNED NOT NULL AUTO_INCREMENT,
  Sid           VARCHAR(60)  NULL DEFAULT '',
  Cip           VARCHAR(45)  NULL DEFAULT '',
  App           VARCHAR(10)  NULL DEFAULT '',
  OS            INT          NOT NULL DEFAULT 0,
  Version       INT          NOT NULL DEFAULT 0,
  Rid           VARCHAR(32)  NULL DEFAULT '',
  Date          DATETIME     NULL,
  PRIMARY KEY (ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The account's password is the default of the program's setting for it; an
-- installation that changes the setting changes the account too.
CREATE USER IF NOT EXISTS 'zqm_update'@'%' IDENTIFIED BY 'Upd.Reader-2020';
GRANT SELECT ON zqm_update.Updates TO 'zqm_update'@'%';
GRANT SELECT ON zqm_update.ConnectConfig TO 'zqm_update'@'%';
GRANT INSERT ON zqm_update.UpdatesVersions TO 'zqm_update'@'%';
FLUSH PRIVILEGES;
