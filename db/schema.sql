-- Production database of Stalwen Manager: the single-audit baseline.
-- Loaded into an empty database: mariadb <database> < db/schema.sql
-- (the accounts of db/accounts.sql must exist first: the report views name
-- zlbcmanager@% as their definer).
--
-- Conventions: texts are NULL DEFAULT '' because the driver binds an empty
-- QString as NULL and several inserts leave columns out; '2001-01-01 00:00:00'
-- is the "not yet" date; no foreign keys, since pending rows, the recycle bin
-- and the delete orders all rely on rows outliving their parents.
-- Tables whose rows are read or inserted by position keep their column order.

SET NAMES utf8mb4;

-- ---------------------------------------------------------------------------
-- Live tables that the recycle bin copies
-- ---------------------------------------------------------------------------

CREATE TABLE Lots (
  LotID         INT UNSIGNED NOT NULL,
  Number        VARCHAR(30)  NULL DEFAULT '',
  Owner         VARCHAR(60)  NULL DEFAULT '',
  Customer      VARCHAR(60)  NULL DEFAULT '',
  Description   VARCHAR(255) NULL DEFAULT '',
  Status        INT          NOT NULL DEFAULT 0,
  Params        TEXT         NULL DEFAULT '',
  Created       DATETIME     NULL,
  Uploaded      DATETIME     NULL DEFAULT '2001-01-01 00:00:00',
  PRIMARY KEY (LotID),
  KEY ix_lots_status (Status),
  KEY ix_lots_owner (Owner),
  KEY ix_lots_number (Number)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Column order is part of the contract: the bin restores with SELECT * and
-- renumbers with a positional select list.
CREATE TABLE Units (
  UnitID          INT UNSIGNED NOT NULL,
  LotID           INT UNSIGNED NOT NULL DEFAULT 0,
  ProductType     VARCHAR(30)  NULL DEFAULT '',
  Manufacturer    VARCHAR(60)  NULL DEFAULT '',
  Model           VARCHAR(80)  NULL DEFAULT '',
  PartNumber      VARCHAR(60)  NULL DEFAULT '',
  SerialNumber    VARCHAR(60)  NULL DEFAULT '',
  Chassis         VARCHAR(30)  NULL DEFAULT '',
  Exported        INT          NOT NULL DEFAULT 0,
  PictureID       INT UNSIGNED NOT NULL DEFAULT 0,
  AssetTag        VARCHAR(60)  NULL DEFAULT '',
  Grade           VARCHAR(30)  NULL DEFAULT '',
  ObservCodes     TEXT         NULL DEFAULT '',
  ObservNotes     TEXT         NULL DEFAULT '',
  OSRestored      VARCHAR(60)  NULL DEFAULT '',
  RGrade          VARCHAR(30)  NULL DEFAULT '',
  RObservCodes    TEXT         NULL DEFAULT '',
  RObservNotes    TEXT         NULL DEFAULT '',
  RUser           VARCHAR(60)  NULL DEFAULT '',
  RAudited        DATETIME     NULL DEFAULT '2001-01-01 00:00:00',
  WarehLocation   VARCHAR(60)  NULL DEFAULT '',
  PackGroupType   VARCHAR(10)  NULL DEFAULT '',
  PackGroupNumber INT UNSIGNED NOT NULL DEFAULT 0,
  User            VARCHAR(60)  NULL DEFAULT '',
  HwID            VARCHAR(100) NULL DEFAULT '',
  Created         DATETIME     NULL,
  Audited         DATETIME     NULL DEFAULT '2001-01-01 00:00:00',
  PRIMARY KEY (UnitID),
  KEY ix_units_lot (LotID, Audited),
  KEY ix_units_serial (SerialNumber),
  KEY ix_units_asset (AssetTag),
  KEY ix_units_pack (PackGroupNumber, PackGroupType)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- No unique key over (UnitID, Category, Didx, Refurbished): the duplicate
-- device mode exists to find and remove such rows.
CREATE TABLE Units_Devices (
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
  Refurbished   INT          NOT NULL DEFAULT 0,
  Erased        INT          NOT NULL DEFAULT 0,
  Tested        INT          NOT NULL DEFAULT 0,
  Type          INT          NOT NULL DEFAULT 0,
  Data          LONGTEXT     NULL DEFAULT '',
  PRIMARY KEY (ID),
  KEY ix_dev_unit (UnitID, Category, Didx, Refurbished, ID, Erased, Tested, Type, Manufacturer, Model, Serial,
                   Size)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Positional: ID, UnitID, HwID, ObservCode, then the three pictures.
-- The double-auditing switch-over appends Refurbished; its absence marks a
-- database that has not been switched over, so it is not created here.
CREATE TABLE Units_Pictures (
  ID            INT UNSIGNED NOT NULL AUTO_INCREMENT,
  UnitID        INT UNSIGNED NOT NULL DEFAULT 0,
  HwID          VARCHAR(100) NULL DEFAULT '',
  ObservCode    VARCHAR(30)  NULL DEFAULT '',
  P1Data        LONGTEXT     NULL DEFAULT '',
  P2Data        LONGTEXT     NULL DEFAULT '',
  P3Data        LONGTEXT     NULL DEFAULT '',
  PRIMARY KEY (ID),
  KEY ix_pict_unit (UnitID, ObservCode, ID, HwID),
  KEY ix_pict_hwid (HwID, ObservCode)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- ---------------------------------------------------------------------------
-- What a big shop's everyday screens read instead of every unit
--
-- The lots list shows each lot's total and pending units, and the units grids
-- list every grade and user that occurs, told apart case by case. Counting or
-- case-splitting a million units on each reload is what made those screens
-- slow, so triggers keep the answers beside the units: Lots_Counts holds the
-- two numbers per LotID that units carry, Units_Exact holds each unit's grades
-- and users as bytes (distinct values come from its indexes, as the binary()
-- of the columns would give them). A trigger runs inside the writing
-- statement, so both stay exact while stations write units.
--
-- db/upgrade runs this part alone on an existing database, so every statement
-- in it may meet the objects it makes already there.
-- upgrade: begin
-- ---------------------------------------------------------------------------

-- The choice lists of product types and manufacturers read the first two by
-- a loose index scan. Each shows one spelling of the values the collation
-- takes for one: that of the lowest UnitID, which only a key of the column
-- alone puts first. (Manufacturer, Model) serves the searches by
-- manufacturer and model prefix.
ALTER TABLE Units ADD KEY IF NOT EXISTS ix_units_product (ProductType),
  ADD KEY IF NOT EXISTS ix_units_maker (Manufacturer),
  ADD KEY IF NOT EXISTS ix_units_model (Manufacturer, Model);

-- Two keys carry, after the columns they are searched by, what the everyday
-- statements read of a row, so that those statements read the key alone and
-- not each row as well: at millions of rows that second lookup was most of
-- their time. Each is rebuilt only while it is the older, shorter key.
-- - The devices key: the columns that the erasable devices list and the
--   units grids read of a device. ID comes first among them, so that the
--   rows of one unit, category, index and audit still come by ID.
-- - The pictures key: the ID it orders by and the HwID of the blue-code
--   keys, ID first again, so that the rows of one unit and code still come
--   by ID.
DELIMITER ;;
BEGIN NOT ATOMIC
  IF (SELECT COUNT(*) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE()
      AND TABLE_NAME = 'Units_Devices' AND INDEX_NAME = 'ix_dev_unit') < 12 THEN
    ALTER TABLE Units_Devices DROP KEY IF EXISTS ix_dev_unit,
      ADD KEY ix_dev_unit (UnitID, Category, Didx, Refurbished, ID, Erased, Tested, Type, Manufacturer, Model,
                           Serial, Size);
  END IF;
  IF (SELECT COUNT(*) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE()
      AND TABLE_NAME = 'Units_Pictures' AND INDEX_NAME = 'ix_pict_unit') < 4 THEN
    ALTER TABLE Units_Pictures DROP KEY IF EXISTS ix_pict_unit, ADD KEY ix_pict_unit (UnitID, ObservCode, ID, HwID);
  END IF;
END;;
DELIMITER ;

CREATE TABLE IF NOT EXISTS Lots_Counts (
  LotID         INT UNSIGNED NOT NULL,
  TotalUnits    INT          NOT NULL DEFAULT 0,
  PendingUnits  INT          NOT NULL DEFAULT 0,
  PRIMARY KEY (LotID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Bytes, not text: two spellings that the collation takes for one stay two.
CREATE TABLE IF NOT EXISTS Units_Exact (
  UnitID        INT UNSIGNED   NOT NULL,
  Grade         VARBINARY(120) NULL,
  RGrade        VARBINARY(120) NULL,
  User          VARBINARY(240) NULL,
  RUser         VARBINARY(240) NULL,
  PRIMARY KEY (UnitID),
  KEY ix_exact_grade (Grade),
  KEY ix_exact_rgrade (RGrade),
  KEY ix_exact_user (User),
  KEY ix_exact_ruser (RUser)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- No unit is written while the copies are filled and the triggers made.
LOCK TABLES Units WRITE, Lots_Counts WRITE, Units_Exact WRITE;

DELETE FROM Lots_Counts;
INSERT INTO Lots_Counts (LotID, TotalUnits, PendingUnits)
  SELECT LotID, COUNT(*), SUM(Audited <=> '2001-01-01 00:00:00') FROM Units GROUP BY LotID;
DELETE FROM Units_Exact;
INSERT INTO Units_Exact (UnitID, Grade, RGrade, User, RUser)
  SELECT UnitID, Grade, RGrade, User, RUser FROM Units;

-- A pending unit is one whose Audited is the "not yet" date; a NULL date is
-- not pending, as in the lots list's count. The upserts also heal a row
-- that is missing, so that a unit write never fails on these copies.
DELIMITER ;;
CREATE OR REPLACE TRIGGER Units_Counted_Insert AFTER INSERT ON Units FOR EACH ROW
BEGIN
  INSERT INTO Lots_Counts (LotID, TotalUnits, PendingUnits)
    VALUES (NEW.LotID, 1, NEW.Audited <=> '2001-01-01 00:00:00')
    ON DUPLICATE KEY UPDATE TotalUnits = TotalUnits + 1, PendingUnits = PendingUnits + VALUES(PendingUnits);
  INSERT INTO Units_Exact (UnitID, Grade, RGrade, User, RUser)
    VALUES (NEW.UnitID, NEW.Grade, NEW.RGrade, NEW.User, NEW.RUser)
    ON DUPLICATE KEY UPDATE Grade = VALUES(Grade), RGrade = VALUES(RGrade), User = VALUES(User),
      RUser = VALUES(RUser);
END;;

CREATE OR REPLACE TRIGGER Units_Counted_Update AFTER UPDATE ON Units FOR EACH ROW
BEGIN
  IF NOT (OLD.LotID <=> NEW.LotID)
     OR (OLD.Audited <=> '2001-01-01 00:00:00') <> (NEW.Audited <=> '2001-01-01 00:00:00') THEN
    UPDATE Lots_Counts SET TotalUnits = TotalUnits - 1,
        PendingUnits = PendingUnits - (OLD.Audited <=> '2001-01-01 00:00:00')
      WHERE LotID = OLD.LotID;
    INSERT INTO Lots_Counts (LotID, TotalUnits, PendingUnits)
      VALUES (NEW.LotID, 1, NEW.Audited <=> '2001-01-01 00:00:00')
      ON DUPLICATE KEY UPDATE TotalUnits = TotalUnits + 1, PendingUnits = PendingUnits + VALUES(PendingUnits);
  END IF;
  IF OLD.UnitID <> NEW.UnitID OR NOT (BINARY OLD.Grade <=> BINARY NEW.Grade)
     OR NOT (BINARY OLD.RGrade <=> BINARY NEW.RGrade) OR NOT (BINARY OLD.User <=> BINARY NEW.User)
     OR NOT (BINARY OLD.RUser <=> BINARY NEW.RUser) THEN
    DELETE FROM Units_Exact WHERE UnitID = OLD.UnitID;
    INSERT INTO Units_Exact (UnitID, Grade, RGrade, User, RUser)
      VALUES (NEW.UnitID, NEW.Grade, NEW.RGrade, NEW.User, NEW.RUser)
      ON DUPLICATE KEY UPDATE Grade = VALUES(Grade), RGrade = VALUES(RGrade), User = VALUES(User),
        RUser = VALUES(RUser);
  END IF;
END;;

CREATE OR REPLACE TRIGGER Units_Counted_Delete AFTER DELETE ON Units FOR EACH ROW
BEGIN
  UPDATE Lots_Counts SET TotalUnits = TotalUnits - 1,
      PendingUnits = PendingUnits - (OLD.Audited <=> '2001-01-01 00:00:00')
    WHERE LotID = OLD.LotID;
  DELETE FROM Units_Exact WHERE UnitID = OLD.UnitID;
END;;
DELIMITER ;

UNLOCK TABLES;

-- upgrade: end

-- ---------------------------------------------------------------------------
-- Recycle bin: exact copies, so that SELECT * moves rows both ways
-- ---------------------------------------------------------------------------

CREATE TABLE Zap_Lots LIKE Lots;
CREATE TABLE Zap_Units LIKE Units;
CREATE TABLE Zap_Units_Devices LIKE Units_Devices;
CREATE TABLE Zap_Units_Pictures LIKE Units_Pictures;

-- ---------------------------------------------------------------------------
-- Model pictures, packages, phone captures
-- ---------------------------------------------------------------------------

-- Read by position: ID, Manufacturer, Model, Chassis, Status, P1Data..P4Data.
CREATE TABLE Clients_Pictures (
  ID            INT UNSIGNED NOT NULL AUTO_INCREMENT,
  Manufacturer  VARCHAR(60)  NULL DEFAULT '',
  Model         VARCHAR(80)  NULL DEFAULT '',
  Chassis       VARCHAR(30)  NULL DEFAULT '',
  Status        INT          NOT NULL DEFAULT 0,
  P1Data        LONGTEXT     NULL DEFAULT '',
  P2Data        LONGTEXT     NULL DEFAULT '',
  P3Data        LONGTEXT     NULL DEFAULT '',
  P4Data        LONGTEXT     NULL DEFAULT '',
  PRIMARY KEY (ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The unique number closes the race of two workstations proposing the same
-- next package number.
CREATE TABLE Units_Packaging (
  ID              INT UNSIGNED NOT NULL AUTO_INCREMENT,
  PackGroupType   VARCHAR(10)  NULL DEFAULT '',
  PackGroupNumber INT UNSIGNED NOT NULL DEFAULT 0,
  WarehLocation   VARCHAR(60)  NULL DEFAULT '',
  Status          VARCHAR(10)  NULL DEFAULT 'Open',
  Weight          DOUBLE       NOT NULL DEFAULT 0,
  Length          DOUBLE       NOT NULL DEFAULT 0,
  Width           DOUBLE       NOT NULL DEFAULT 0,
  Height          DOUBLE       NOT NULL DEFAULT 0,
  Comments        VARCHAR(255) NULL DEFAULT '',
  P1Data          LONGTEXT     NULL DEFAULT '',
  P2Data          LONGTEXT     NULL DEFAULT '',
  P3Data          LONGTEXT     NULL DEFAULT '',
  P4Data          LONGTEXT     NULL DEFAULT '',
  PRIMARY KEY (ID),
  UNIQUE KEY ux_pack_number (PackGroupNumber)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE Clients_Data (
  ID            INT UNSIGNED NOT NULL AUTO_INCREMENT,
  HwID          VARCHAR(100) NULL DEFAULT '',
  Type1         INT          NOT NULL DEFAULT 0,
  Data1         LONGTEXT     NULL DEFAULT '',
  Type2         INT          NOT NULL DEFAULT 0,
  Data2         LONGTEXT     NULL DEFAULT '',
  Type3         INT          NOT NULL DEFAULT 0,
  Data3         LONGTEXT     NULL DEFAULT '',
  PRIMARY KEY (ID),
  KEY ix_data_hwid (HwID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- ---------------------------------------------------------------------------
-- Owners, users, formats, parameters
-- ---------------------------------------------------------------------------

-- Read by position 0..4. The name names the owner's own code table
-- (Clients_Errors_<Name>, at most 64 characters), hence 49 and unique.
CREATE TABLE Lots_Owners (
  ID            INT UNSIGNED NOT NULL AUTO_INCREMENT,
  Name          VARCHAR(49)  NOT NULL,
  Common        INT          NOT NULL DEFAULT 1,
  Itad          INT          NOT NULL DEFAULT 0,
  Data          TEXT         NULL DEFAULT '',
  PRIMARY KEY (ID),
  UNIQUE KEY ux_owner_name (Name)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE Users (
  UserName      VARCHAR(32)  NOT NULL,
  Password      CHAR(41)     NOT NULL DEFAULT '',
  Type          VARCHAR(80)  NOT NULL DEFAULT '',
  Name          VARCHAR(100) NULL DEFAULT '',
  Email         VARCHAR(100) NULL DEFAULT '',
  Owners        TEXT         NULL DEFAULT '',
  Formats       TEXT         NULL DEFAULT '',
  Luid          INT          NOT NULL DEFAULT 0,
  Created       DATETIME     NULL,
  PRIMARY KEY (UserName)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Names are deliberately not unique: a rename may duplicate one.
CREATE TABLE Clients_Formats (
  ID            INT UNSIGNED NOT NULL AUTO_INCREMENT,
  Name          VARCHAR(255) NOT NULL DEFAULT '',
  Type          INT          NOT NULL DEFAULT 1,
  Params        VARCHAR(255) NULL DEFAULT '',
  Data          LONGTEXT     NULL DEFAULT '',
  PRIMARY KEY (ID),
  KEY ix_formats_type_name (Type, Name)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Positional for the parameters dialog: ID, Name, Type, Data, Clients.
-- A unique name keeps a second DoubleAuditing row (which would switch double
-- auditing off again) from ever being stored.
CREATE TABLE Clients_Params (
  ID            INT UNSIGNED NOT NULL AUTO_INCREMENT,
  Name          VARCHAR(60)  NOT NULL,
  Type          INT          NOT NULL DEFAULT 0,
  Data          MEDIUMTEXT   NULL DEFAULT '',
  Clients       VARCHAR(60)  NULL DEFAULT 'PCX',
  Enabled       INT          NOT NULL DEFAULT 1,
  Defv          VARCHAR(255) NULL DEFAULT '',
  PRIMARY KEY (ID),
  UNIQUE KEY ux_params_name (Name)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE Clients_Config (
  ID            INT UNSIGNED NOT NULL AUTO_INCREMENT,
  Name          VARCHAR(60)  NULL DEFAULT '',
  Type          INT          NOT NULL DEFAULT 2,
  Clients       VARCHAR(60)  NULL DEFAULT '',
  PRIMARY KEY (ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- ---------------------------------------------------------------------------
-- Defect codes; owners with their own list get a copy LIKE this table
-- ---------------------------------------------------------------------------

-- Exactly 19 columns, read and exported by position.
CREATE TABLE Clients_Errors (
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
  Value         DOUBLE       NOT NULL DEFAULT 0,
  PRIMARY KEY (ID),
  KEY ix_errors_code (Area, Type, Grade)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- ---------------------------------------------------------------------------
-- Custom fields: the layout the program itself would create, in utf8mb4
-- ---------------------------------------------------------------------------

CREATE TABLE Clients_Custom (
  FieldID       int(11)      NOT NULL AUTO_INCREMENT,
  Clients       varchar(30)  NOT NULL,
  Label         varchar(30)  NOT NULL,
  Type          int(1)       NOT NULL,
  Position      int(4)       NOT NULL,
  Length        int(4)       NOT NULL DEFAULT '0',
  Mandatory     int(1)       NOT NULL DEFAULT '0',
  Category      varchar(30)  NOT NULL,
  StoreIn       int(1)       NOT NULL,
  Laptop        int(1)       NOT NULL DEFAULT '1',
  Desktop       int(1)       NOT NULL DEFAULT '1',
  AllInOne      int(1)       NOT NULL DEFAULT '1',
  Workstation   int(1)       NOT NULL DEFAULT '1',
  TabletPC      int(1)       NOT NULL DEFAULT '1',
  Server        int(1)       NOT NULL DEFAULT '1',
  PRIMARY KEY (FieldID),
  KEY ix_custom_pos (Clients, Position)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE Clients_CustomData (
  ID            int(4)       NOT NULL AUTO_INCREMENT,
  FieldID       int(11)      NOT NULL,
  VLabel        varchar(30)  NOT NULL,
  Value         varchar(60)  NOT NULL,
  Def           int(1)       NOT NULL DEFAULT '0',
  PRIMARY KEY (ID),
  KEY ix_customdata_field (FieldID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- ---------------------------------------------------------------------------
-- Saved searches (edited inside a transaction) and handheld unit lists
-- ---------------------------------------------------------------------------

-- User defaults to NULL: a "Temporary" row names only Name.
CREATE TABLE Clients_Advs (
  ID            INT UNSIGNED NOT NULL AUTO_INCREMENT,
  Name          VARCHAR(100) NOT NULL DEFAULT '',
  User          VARCHAR(32)  NULL DEFAULT NULL,
  SType         tinyint(1)   NOT NULL DEFAULT 1,
  SSQL          blob         NULL,
  PRIMARY KEY (ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Lines are inserted positionally: ID, search, order, then six texts.
CREATE TABLE Clients_Advsl (
  ID             INT UNSIGNED NOT NULL AUTO_INCREMENT,
  AdvSearchID    INT UNSIGNED NOT NULL,
  `Order`        INT          NOT NULL DEFAULT 0,
  LeftBracket    VARCHAR(20)  NULL DEFAULT '',
  FieldName      VARCHAR(60)  NULL DEFAULT '',
  Operator       VARCHAR(40)  NULL DEFAULT '',
  SearchValue    VARCHAR(255) NULL DEFAULT '',
  RightBracket   VARCHAR(20)  NULL DEFAULT '',
  AndOrConnector VARCHAR(3)   NULL DEFAULT '',
  PRIMARY KEY (ID),
  KEY ix_advsl_search (AdvSearchID, `Order`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE Units_Lists (
  ListID        INT UNSIGNED NOT NULL AUTO_INCREMENT,
  Description   VARCHAR(255) NULL DEFAULT '',
  DateCreated   DATETIME     NULL,
  UserName      VARCHAR(32)  NULL DEFAULT '',
  IDorSerial    INT          NOT NULL DEFAULT 1,
  PRIMARY KEY (ListID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE Units_ListsData (
  ListID        INT UNSIGNED NOT NULL,
  UnitID        INT UNSIGNED NOT NULL,
  KEY ix_listsdata (ListID, UnitID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- ---------------------------------------------------------------------------
-- Lookup lists, edited through the tables view (every one needs a key)
-- ---------------------------------------------------------------------------

CREATE TABLE Clients_Grade (
  ID            INT UNSIGNED NOT NULL AUTO_INCREMENT,
  Name          VARCHAR(30)  NULL DEFAULT '',
  PRIMARY KEY (ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE Clients_Localizations (
  ID            INT UNSIGNED NOT NULL AUTO_INCREMENT,
  Name          VARCHAR(60)  NULL DEFAULT '',
  Code          VARCHAR(10)  NULL DEFAULT '',
  Frequent      INT          NOT NULL DEFAULT 0,
  PRIMARY KEY (ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Frequent must be model column 2: new rows get it set to 0 by position.
CREATE TABLE Clients_Manufacturers (
  ID            INT UNSIGNED NOT NULL AUTO_INCREMENT,
  Name          VARCHAR(60)  NULL DEFAULT '',
  Frequent      INT          NOT NULL DEFAULT 0,
  PRIMARY KEY (ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Ids 1..13 are the fixed product kinds (seeded below); user rows follow.
CREATE TABLE Clients_Products (
  ID            INT UNSIGNED NOT NULL AUTO_INCREMENT,
  Name          VARCHAR(30)  NULL DEFAULT '',
  Clients       VARCHAR(60)  NULL DEFAULT '',
  PRIMARY KEY (ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE Clients_Os (
  ID            INT UNSIGNED NOT NULL AUTO_INCREMENT,
  Name          VARCHAR(60)  NULL DEFAULT '',
  PRIMARY KEY (ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE Clients_Mbxndr (
  ID            INT UNSIGNED NOT NULL AUTO_INCREMENT,
  Manufacturer  VARCHAR(60)  NULL DEFAULT '',
  Model         VARCHAR(80)  NULL DEFAULT '',
  PartNumber    VARCHAR(60)  NULL DEFAULT '',
  ProcName      VARCHAR(60)  NULL DEFAULT '',
  ProcSpeed     DOUBLE       NOT NULL DEFAULT 0,
  ProcCores     VARCHAR(60)  NULL DEFAULT '',
  RamSize       VARCHAR(60)  NULL DEFAULT '',
  LcdSize       VARCHAR(60)  NULL DEFAULT '',
  LcdRes        VARCHAR(60)  NULL DEFAULT '',
  PRIMARY KEY (ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE Clients_Mbxapl (
  ID            INT UNSIGNED NOT NULL AUTO_INCREMENT,
  Manufacturer  VARCHAR(60)  NULL DEFAULT '',
  Model         VARCHAR(80)  NULL DEFAULT '',
  PartNumber    VARCHAR(60)  NULL DEFAULT '',
  ProcName      VARCHAR(60)  NULL DEFAULT '',
  ProcSpeed     DOUBLE       NOT NULL DEFAULT 0,
  ProcCores     VARCHAR(60)  NULL DEFAULT '',
  RamSize       VARCHAR(60)  NULL DEFAULT '',
  LcdSize       VARCHAR(60)  NULL DEFAULT '',
  LcdRes        VARCHAR(60)  NULL DEFAULT '',
  Ignored       INT          NOT NULL DEFAULT 0,
  Verified      INT          NOT NULL DEFAULT 0,
  FileName      VARCHAR(255) NULL DEFAULT '',
  PRIMARY KEY (ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE Clients_Mbxcolors (
  ID            INT UNSIGNED NOT NULL AUTO_INCREMENT,
  Name          VARCHAR(60)  NULL DEFAULT '',
  PRIMARY KEY (ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE Clients_Dsps (
  ID            INT UNSIGNED NOT NULL AUTO_INCREMENT,
  Detected      DOUBLE       NOT NULL DEFAULT 0,
  Edited        DOUBLE       NOT NULL DEFAULT 0,
  PRIMARY KEY (ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE Clients_Display (
  ID            INT UNSIGNED NOT NULL AUTO_INCREMENT,
  Manufacturer  VARCHAR(60)  NULL DEFAULT '',
  Model         VARCHAR(60)  NULL DEFAULT '',
  PartNumber    VARCHAR(60)  NULL DEFAULT '',
  Size          VARCHAR(60)  NULL DEFAULT '',
  Resolution    VARCHAR(60)  NULL DEFAULT '',
  PRIMARY KEY (ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE Clients_Mbxpis (
  ID            INT UNSIGNED NOT NULL AUTO_INCREMENT,
  `Schema`      VARCHAR(60)  NULL DEFAULT '',
  ShortName     VARCHAR(60)  NULL DEFAULT '',
  Name          VARCHAR(60)  NULL DEFAULT '',
  Info1         VARCHAR(60)  NULL DEFAULT '',
  Info2         VARCHAR(60)  NULL DEFAULT '',
  Info3         VARCHAR(60)  NULL DEFAULT '',
  Price         DOUBLE       NOT NULL DEFAULT 0,
  `Order`       VARCHAR(10)  NULL DEFAULT '',
  Enabled       INT          NOT NULL DEFAULT 0,
  PRIMARY KEY (ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE Clients_Type (
  ID            INT UNSIGNED NOT NULL AUTO_INCREMENT,
  Manufacturer  VARCHAR(60)  NULL DEFAULT '',
  Model         VARCHAR(60)  NULL DEFAULT '',
  Type          VARCHAR(30)  NULL DEFAULT '',
  PRIMARY KEY (ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- ---------------------------------------------------------------------------
-- The imaging console (the agent log is in agentlog.sql)
-- ---------------------------------------------------------------------------

-- One row per session slot of the imaging server; provisioned, never added
-- or removed by the program. A slot is free while Date is the sentinel.
CREATE TABLE OSImages_Sessions (
  ID            VARCHAR(30)  NOT NULL,
  IMID          INT UNSIGNED NOT NULL DEFAULT 0,
  SIPA          VARCHAR(45)  NULL DEFAULT '',
  Date          DATETIME     NOT NULL DEFAULT '2001-01-01 00:00:00',
  PRIMARY KEY (ID),
  KEY ix_sessions_imid (IMID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE OSImages_Services (
  ID            VARCHAR(45)  NOT NULL,
  Images        TEXT         NULL DEFAULT '',
  PRIMARY KEY (ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Shown column by column; columns 12 and 13 form the "name_version" text.
CREATE TABLE OSImages (
  ID            INT UNSIGNED NOT NULL,
  Category      VARCHAR(60)  NULL DEFAULT '',
  Manufacturer  VARCHAR(60)  NULL DEFAULT '',
  Model         VARCHAR(80)  NULL DEFAULT '',
  Description   VARCHAR(255) NULL DEFAULT '',
  OS            VARCHAR(60)  NULL DEFAULT '',
  Language      VARCHAR(30)  NULL DEFAULT '',
  Architecture  VARCHAR(10)  NULL DEFAULT '',
  FileName      VARCHAR(255) NULL DEFAULT '',
  FileSize      BIGINT       NOT NULL DEFAULT 0,
  Checksum      VARCHAR(64)  NULL DEFAULT '',
  Created       DATETIME     NULL,
  ImageName     VARCHAR(60)  NULL DEFAULT '',
  ImageVersion  VARCHAR(30)  NULL DEFAULT '',
  PRIMARY KEY (ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- ---------------------------------------------------------------------------
-- Report views, first-audit form
--
-- The double-auditing switch-over rewrites these as text, from what the server
-- prints for them, so their shape is fixed: definer zlbcmanager@% (the program
-- re-runs the printed DEFINER clause); the devices joined once, unaliased, as
-- ON (Units_Devices.UnitID = Units.UnitID) and nothing else in that ON; the
-- four audit columns as Units.X AS X; no WHERE in Units_Reports and a plain
-- AND-able WHERE ending the other two; and after the main FROM no word
-- containing "from" (select-list snippets are merged before the last FROM).
-- Device columns carry a Dev prefix where Units has the same name.
-- ---------------------------------------------------------------------------

CREATE ALGORITHM=UNDEFINED DEFINER=`zlbcmanager`@`%` SQL SECURITY DEFINER VIEW Units_Reports AS
SELECT Units.UnitID AS UnitID, Units.LotID AS LotID, Units.ProductType AS ProductType,
  Units.Manufacturer AS Manufacturer, Units.Model AS Model, Units.PartNumber AS PartNumber,
  Units.SerialNumber AS SerialNumber, Units.Chassis AS Chassis, Units.Exported AS Exported,
  Units.PictureID AS PictureID, Units.AssetTag AS AssetTag,
  Units.Grade AS Grade, Units.ObservCodes AS ObservCodes, Units.ObservNotes AS ObservNotes,
  Units.OSRestored AS OSRestored, Units.WarehLocation AS WarehLocation,
  Units.PackGroupType AS PackGroupType, Units.PackGroupNumber AS PackGroupNumber,
  Units.User AS User, Units.HwID AS HwID, Units.Created AS Created,
  Units.Audited AS Audited, Units.RAudited AS RAudited,
  Units_Devices.ID AS DevID, Units_Devices.Category AS Category, Units_Devices.Didx AS Didx,
  Units_Devices.Manufacturer AS DevManufacturer, Units_Devices.Model AS DevModel,
  Units_Devices.Serial AS DevSerial, Units_Devices.Size AS DevSize, Units_Devices.Speed AS DevSpeed,
  Units_Devices.Info1 AS DevInfo1, Units_Devices.Info2 AS DevInfo2, Units_Devices.Info3 AS DevInfo3,
  Units_Devices.Erased AS Erased, Units_Devices.Tested AS Tested, Units_Devices.Type AS DevType,
  Units_Devices.Refurbished AS Refurbished
FROM Units LEFT JOIN Units_Devices ON (Units_Devices.UnitID = Units.UnitID);

-- Lot reports (... WHERE LotID = <lot>): audited units only.
CREATE ALGORITHM=UNDEFINED DEFINER=`zlbcmanager`@`%` SQL SECURITY DEFINER VIEW Units_Reports_LotParam AS
SELECT Units.UnitID AS UnitID, Units.LotID AS LotID, Units.ProductType AS ProductType,
  Units.Manufacturer AS Manufacturer, Units.Model AS Model, Units.PartNumber AS PartNumber,
  Units.SerialNumber AS SerialNumber, Units.Chassis AS Chassis, Units.Exported AS Exported,
  Units.PictureID AS PictureID, Units.AssetTag AS AssetTag,
  Units.Grade AS Grade, Units.ObservCodes AS ObservCodes, Units.ObservNotes AS ObservNotes,
  Units.OSRestored AS OSRestored, Units.WarehLocation AS WarehLocation,
  Units.PackGroupType AS PackGroupType, Units.PackGroupNumber AS PackGroupNumber,
  Units.User AS User, Units.HwID AS HwID, Units.Created AS Created,
  Units.Audited AS Audited, Units.RAudited AS RAudited,
  Units_Devices.ID AS DevID, Units_Devices.Category AS Category, Units_Devices.Didx AS Didx,
  Units_Devices.Manufacturer AS DevManufacturer, Units_Devices.Model AS DevModel,
  Units_Devices.Serial AS DevSerial, Units_Devices.Size AS DevSize, Units_Devices.Speed AS DevSpeed,
  Units_Devices.Info1 AS DevInfo1, Units_Devices.Info2 AS DevInfo2, Units_Devices.Info3 AS DevInfo3,
  Units_Devices.Erased AS Erased, Units_Devices.Tested AS Tested, Units_Devices.Type AS DevType,
  Units_Devices.Refurbished AS Refurbished,
  Lots.Number AS LotNumber, Lots.Owner AS Owner, Lots.Customer AS Customer,
  Lots.Description AS LotDescription, Lots.Status AS LotStatus
FROM Lots JOIN Units ON (Units.LotID = Lots.LotID)
  LEFT JOIN Units_Devices ON (Units_Devices.UnitID = Units.UnitID)
WHERE Units.Audited <> '2001-01-01 00:00:00';

-- Unit labels and reports (... WHERE UnitID = <unit>): new, unaudited units
-- must print too, so the condition filters nothing; it is there for the
-- switch-over to extend with AND.
CREATE ALGORITHM=UNDEFINED DEFINER=`zlbcmanager`@`%` SQL SECURITY DEFINER VIEW Units_Reports_UnitParam AS
SELECT Units.UnitID AS UnitID, Units.LotID AS LotID, Units.ProductType AS ProductType,
  Units.Manufacturer AS Manufacturer, Units.Model AS Model, Units.PartNumber AS PartNumber,
  Units.SerialNumber AS SerialNumber, Units.Chassis AS Chassis, Units.Exported AS Exported,
  Units.PictureID AS PictureID, Units.AssetTag AS AssetTag,
  Units.Grade AS Grade, Units.ObservCodes AS ObservCodes, Units.ObservNotes AS ObservNotes,
  Units.OSRestored AS OSRestored, Units.WarehLocation AS WarehLocation,
  Units.PackGroupType AS PackGroupType, Units.PackGroupNumber AS PackGroupNumber,
  Units.User AS User, Units.HwID AS HwID, Units.Created AS Created,
  Units.Audited AS Audited, Units.RAudited AS RAudited,
  Units_Devices.ID AS DevID, Units_Devices.Category AS Category, Units_Devices.Didx AS Didx,
  Units_Devices.Manufacturer AS DevManufacturer, Units_Devices.Model AS DevModel,
  Units_Devices.Serial AS DevSerial, Units_Devices.Size AS DevSize, Units_Devices.Speed AS DevSpeed,
  Units_Devices.Info1 AS DevInfo1, Units_Devices.Info2 AS DevInfo2, Units_Devices.Info3 AS DevInfo3,
  Units_Devices.Erased AS Erased, Units_Devices.Tested AS Tested, Units_Devices.Type AS DevType,
  Units_Devices.Refurbished AS Refurbished,
  Lots.Number AS LotNumber, Lots.Owner AS Owner, Lots.Customer AS Customer,
  Lots.Description AS LotDescription, Lots.Status AS LotStatus
FROM Lots JOIN Units ON (Units.LotID = Lots.LotID)
  LEFT JOIN Units_Devices ON (Units_Devices.UnitID = Units.UnitID)
WHERE Units.UnitID <> 0;

-- ---------------------------------------------------------------------------
-- Rows every database needs
-- ---------------------------------------------------------------------------

-- The thirteen fixed product kinds (the tables view locks ids 1..13); the
-- audit screen classifies units by these words.
INSERT INTO Clients_Products (ID, Name, Clients) VALUES
  (1, 'DESKTOP', 'PCX'), (2, 'LAPTOP', 'PCX'), (3, 'ALL IN ONE', 'PCX'),
  (4, 'WORKSTATION', 'PCX'), (5, 'SERVER', 'PCX'), (6, 'TABLET PC', 'PCX'),
  (7, 'SMARTPHONE', 'MBX'), (8, 'TABLET', 'MBX'), (9, 'CHROMEBOOK', 'PCX'),
  (10, 'MONITOR', 'HWX'), (11, 'PRINTER', 'HWX'), (12, 'STORAGE', 'HWX'),
  (13, 'OTHER', 'PCX,HWX,MBX');

-- The entry fields whose edition mode the audit save checks (2 = not mandatory).
INSERT INTO Clients_Config (Name, Type, Clients) VALUES
  ('Product type', 2, 'PCX,HWX,MBX'), ('Manufacturer', 2, 'PCX,HWX,MBX'),
  ('Model', 2, 'PCX,HWX,MBX'), ('Grade', 2, 'PCX,HWX,MBX'),
  ('Asset tag', 2, 'PCX,HWX,MBX'), ('Main picture', 2, 'PCX,HWX,MBX');
