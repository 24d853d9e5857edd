-- ITAD databases, run as root (server-wide: they are named here); a new run
-- starts them afresh.
--   itad             which ITAD server serves which main server
--   test_marquent_s  the site database of the test site __TEST_SPAIN__: the
--                    upload targets and the leasing server's defect codes
-- The demo's own ItadClients row names the demo database's port and holds
-- an enciphered MPID: ./run makes it at each start (scripts/gen-demo-data
-- --itad-sql).

SET NAMES utf8mb4;

DROP DATABASE IF EXISTS itad;
CREATE DATABASE itad CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;

CREATE TABLE itad.ItadClients (
  ID            INT UNSIGNED NOT NULL AUTO_INCREMENT,
  SID           VARCHAR(60)  NULL DEFAULT '',
  Disabled      INT          NOT NULL DEFAULT 0,
  MIPA          VARCHAR(255) NULL DEFAULT '',
  MPRT          INT          NOT NULL DEFAULT 0,
  MDNM          VARCHAR(64)  NULL DEFAULT '',
  MUSR          VARCHAR(32)  NULL DEFAULT '',
  MPID          TEXT         NULL DEFAULT '',
  PRIMARY KEY (ID),
  KEY ix_itadclients_sid (SID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

DROP DATABASE IF EXISTS test_marquent_s;
CREATE DATABASE test_marquent_s CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;

CREATE TABLE test_marquent_s.Entities (
  EntityID      INT UNSIGNED NOT NULL,
  ShortName     VARCHAR(30)  NULL DEFAULT '',
  Name          VARCHAR(100) NULL DEFAULT '',
  PRIMARY KEY (EntityID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE test_marquent_s.LotProcesses (
  ProcessID     INT UNSIGNED NOT NULL,
  Name          VARCHAR(60)  NULL DEFAULT '',
  PRIMARY KEY (ProcessID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE test_marquent_s.LotProcessesLines (
  ID            INT UNSIGNED NOT NULL AUTO_INCREMENT,
  ProcessID     INT UNSIGNED NOT NULL DEFAULT 0,
  LotID         INT UNSIGNED NOT NULL DEFAULT 0,
  TotalExpenses DOUBLE       NOT NULL DEFAULT 0,
  TotalRevenue  DOUBLE       NOT NULL DEFAULT 0,
  Completed     VARCHAR(3)   NULL DEFAULT 'No',
  PRIMARY KEY (ID),
  KEY ix_lpl_lot (LotID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE test_marquent_s.Lots (
  LotID           INT UNSIGNED NOT NULL AUTO_INCREMENT,
  AudServerID     VARCHAR(60)  NULL DEFAULT '',
  AudEntityID     INT UNSIGNED NOT NULL DEFAULT 0,
  AudLotID        INT UNSIGNED NOT NULL DEFAULT 0,
  AudShortName    VARCHAR(30)  NULL DEFAULT '',
  AudLotNumber    VARCHAR(30)  NULL DEFAULT '',
  AudCreationDate DATETIME     NULL,
  AudCustomer     VARCHAR(60)  NULL DEFAULT '',
  AudDescription  VARCHAR(255) NULL DEFAULT '',
  AudOwner        VARCHAR(60)  NULL DEFAULT '',
  UploadDate      DATETIME     NULL,
  LastUPdate      DATETIME     NULL,
  Status          VARCHAR(20)  NULL DEFAULT 'Open',
  PRIMARY KEY (LotID),
  KEY ix_lots_aud (AudEntityID, AudLotNumber)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE test_marquent_s.ModelPictures (
  PictureID     INT UNSIGNED NOT NULL AUTO_INCREMENT,
  Manufacturer  VARCHAR(60)  NULL DEFAULT '',
  Model         VARCHAR(80)  NULL DEFAULT '',
  Chassis       VARCHAR(30)  NULL DEFAULT '',
  Status        VARCHAR(10)  NULL DEFAULT '',
  P1Data        LONGBLOB     NOT NULL DEFAULT '',
  P2Data        LONGBLOB     NOT NULL DEFAULT '',
  P3Data        LONGBLOB     NOT NULL DEFAULT '',
  P4Data        LONGBLOB     NOT NULL DEFAULT '',
  AudEntityID   INT UNSIGNED NOT NULL DEFAULT 0,
  AudPictureID  INT UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (PictureID),
  KEY ix_mp_aud (AudEntityID, AudPictureID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE test_marquent_s.Units (
  UnitID          INT UNSIGNED NOT NULL AUTO_INCREMENT,
  LotID           INT UNSIGNED NOT NULL DEFAULT 0,
  AudUnitID       INT UNSIGNED NOT NULL DEFAULT 0,
  AudLotID        INT UNSIGNED NOT NULL DEFAULT 0,
  AssetTag        VARCHAR(60)  NULL DEFAULT '',
  Created         DATETIME     NULL,
  ProductType     VARCHAR(30)  NULL DEFAULT '',
  Manufacturer    VARCHAR(60)  NULL DEFAULT '',
  Model           VARCHAR(80)  NULL DEFAULT '',
  PartNumber      VARCHAR(60)  NULL DEFAULT '',
  SerialNumber    VARCHAR(60)  NULL DEFAULT '',
  DisplaySize     VARCHAR(60)  NULL DEFAULT '',
  Resolution      VARCHAR(60)  NULL DEFAULT '',
  Processor       VARCHAR(80)  NULL DEFAULT '',
  HDD             VARCHAR(255) NULL DEFAULT '',
  RAM             VARCHAR(60)  NULL DEFAULT '',
  Optical         VARCHAR(255) NULL DEFAULT '',
  Chassis         VARCHAR(30)  NULL DEFAULT '',
  KEYB            VARCHAR(255) NULL DEFAULT '',
  WebCam          INT UNSIGNED NOT NULL DEFAULT 0,
  Coa             VARCHAR(255) NULL DEFAULT '',
  OsRestored      VARCHAR(60)  NULL DEFAULT '',
  ObservCodes     TEXT         NULL DEFAULT '',
  ObservNotes     TEXT         NULL DEFAULT '',
  Grade           VARCHAR(30)  NULL DEFAULT '',
  Audited         DATETIME     NULL,
  PictureID       INT UNSIGNED NOT NULL DEFAULT 0,
  User            VARCHAR(60)  NULL DEFAULT '',
  BatteryDuration INT UNSIGNED NOT NULL DEFAULT 0,
  HwID            VARCHAR(100) NULL DEFAULT '',
  WarehEntityID   INT UNSIGNED NOT NULL DEFAULT 0,
  WarehLocation   VARCHAR(60)  NULL DEFAULT '',
  PackGroupType   VARCHAR(10)  NULL DEFAULT '',
  PackGroupNumber INT UNSIGNED NOT NULL DEFAULT 0,
  RAudited        DATETIME     NULL,
  RGrade          VARCHAR(30)  NULL DEFAULT '',
  RObservCodes    TEXT         NULL DEFAULT '',
  RObservNotes    TEXT         NULL DEFAULT '',
  PRIMARY KEY (UnitID),
  KEY ix_units_lot (LotID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE test_marquent_s.UnitsDevices (
  ID            INT UNSIGNED NOT NULL AUTO_INCREMENT,
  UnitID        INT UNSIGNED NOT NULL DEFAULT 0,
  Category      VARCHAR(30)  NULL DEFAULT '',
  Manufacturer  VARCHAR(60)  NULL DEFAULT '',
  Model         VARCHAR(80)  NULL DEFAULT '',
  Serial        VARCHAR(60)  NULL DEFAULT '',
  Size          VARCHAR(60)  NULL DEFAULT '',
  Speed         VARCHAR(60)  NULL DEFAULT '',
  Info1         VARCHAR(255) NULL DEFAULT '',
  Info2         VARCHAR(255) NULL DEFAULT '',
  Info3         VARCHAR(255) NULL DEFAULT '',
  Didx          INT UNSIGNED NOT NULL DEFAULT 0,
  Refurbished   INT UNSIGNED NOT NULL DEFAULT 0,
  Erased        INT UNSIGNED NOT NULL DEFAULT 0,
  Tested        INT UNSIGNED NOT NULL DEFAULT 0,
  Type          INT UNSIGNED NOT NULL DEFAULT 0,
  Data          LONGBLOB     NOT NULL DEFAULT '',
  PRIMARY KEY (ID),
  KEY ix_ud_unit (UnitID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE test_marquent_s.DefectPictures (
  ID            INT UNSIGNED NOT NULL AUTO_INCREMENT,
  UnitID        INT UNSIGNED NOT NULL DEFAULT 0,
  HwID          VARCHAR(100) NULL DEFAULT '',
  ObservCode    VARCHAR(30)  NULL DEFAULT '',
  P1Data        LONGBLOB     NOT NULL DEFAULT '',
  P2Data        LONGBLOB     NOT NULL DEFAULT '',
  P3Data        LONGBLOB     NOT NULL DEFAULT '',
  PRIMARY KEY (ID),
  KEY ix_dp_unit (UnitID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The leasing server's defect codes: the row DefectCodesVersion holds the
-- version (0 counts as none).
CREATE TABLE test_marquent_s.GenParameters (
  ParameterName VARCHAR(60)  NOT NULL,
  IntValue      INT UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (ParameterName)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE test_marquent_s.ErrorCodes (
  ID            INT          NOT NULL AUTO_INCREMENT,
  Clients       VARCHAR(60)  NULL DEFAULT '',
  Area          VARCHAR(10)  NULL DEFAULT '',
  AreaName      VARCHAR(60)  NULL DEFAULT '',
  Type          VARCHAR(10)  NULL DEFAULT '',
  TypeName      VARCHAR(60)  NULL DEFAULT '',
  Grade         INT UNSIGNED NOT NULL DEFAULT 0,
  Description   VARCHAR(255) NULL DEFAULT '',
  Transform1    VARCHAR(255) NULL DEFAULT '',
  Transform2    VARCHAR(255) NULL DEFAULT '',
  Transform3    VARCHAR(255) NULL DEFAULT '',
  Transform4    VARCHAR(255) NULL DEFAULT '',
  Transform5    VARCHAR(255) NULL DEFAULT '',
  Transform6    VARCHAR(255) NULL DEFAULT '',
  Transform7    VARCHAR(255) NULL DEFAULT '',
  Transform8    VARCHAR(255) NULL DEFAULT '',
  Transform9    VARCHAR(255) NULL DEFAULT '',
  Transform10   VARCHAR(255) NULL DEFAULT '',
  PRIMARY KEY (ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Reference rows of the test site.
INSERT INTO test_marquent_s.Entities (EntityID, ShortName, Name) VALUES
  (17, 'NWL', 'Northwind Leasing');
INSERT INTO test_marquent_s.LotProcesses (ProcessID, Name) VALUES
  (1, 'Reception'), (2, 'Audit'), (3, 'Data erasure'), (4, 'Refurbishing'), (5, 'Sale');
INSERT INTO test_marquent_s.GenParameters (ParameterName, IntValue) VALUES
  ('DefectCodesVersion', 0);

-- Accounts. The passwords are the defaults of the program's settings for
-- them; an installation that changes a setting changes the account too.
CREATE USER IF NOT EXISTS 'itad_admin'@'%' IDENTIFIED BY 'Itd.Admin-2020';
CREATE USER IF NOT EXISTS 'itad_upload'@'%' IDENTIFIED BY 'Itd.Upload-2020';
GRANT SELECT ON itad.ItadClients TO 'itad_admin'@'%';
GRANT SELECT, INSERT ON test_marquent_s.* TO 'itad_upload'@'%';
FLUSH PRIVILEGES;
