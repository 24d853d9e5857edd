-- The stations' agent log. Optional: the monitoring tab and its menu exist only
-- where this table does, so it is kept apart from the baseline schema. Sites
-- with agents (and the demo) load it after schema.sql.
SET NAMES utf8mb4;

-- Read by position by the monitoring tab; written by the agent only.
CREATE TABLE Cust_UVKLog (
  ID            INT UNSIGNED NOT NULL AUTO_INCREMENT,
  Time          DATETIME     NULL,
  Status        VARCHAR(20)  NULL DEFAULT '',
  ErrorCode     INT          NOT NULL DEFAULT 0,
  ErrorMessage  TEXT         NULL DEFAULT '',
  UnitID        INT UNSIGNED NOT NULL DEFAULT 0,
  LotID         INT UNSIGNED NOT NULL DEFAULT 0,
  LotNumber     VARCHAR(30)  NULL DEFAULT '',
  ProductType   VARCHAR(30)  NULL DEFAULT '',
  Manufacturer  VARCHAR(60)  NULL DEFAULT '',
  Model         VARCHAR(80)  NULL DEFAULT '',
  SerialNumber  VARCHAR(60)  NULL DEFAULT '',
  User          VARCHAR(60)  NULL DEFAULT '',
  PRIMARY KEY (ID),
  KEY ix_uvklog_time (Time),
  KEY ix_uvklog_status (Status, Time)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
