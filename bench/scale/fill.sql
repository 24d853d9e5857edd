-- Fills an empty production database (db/schema.sql loaded) with a big
-- shop's data: @units units, one lot per 50 units, 10 devices and 3 picture
-- rows a unit. Set @units first:  SET @units = 100000;  then source this.
-- Rows are made in sets over a numbers table, not one by one; the triggers
-- of the schema keep their copies as they would for the stations.
-- Spellings that the collation takes for one (mixed-case grades, users and
-- manufacturers) occur in every lot, as they do in real shops.

SET NAMES utf8mb4;
SET @lots = GREATEST(1, @units DIV 50);

CREATE TEMPORARY TABLE Digits (D INT NOT NULL PRIMARY KEY);
INSERT INTO Digits VALUES (0), (1), (2), (3), (4), (5), (6), (7), (8), (9);
CREATE TABLE Numbers (N INT NOT NULL PRIMARY KEY) ENGINE=InnoDB;
INSERT INTO Numbers
  SELECT a.D + 10 * b.D + 100 * c.D + 1000 * d.D + 10000 * e.D + 100000 * f.D + 1
  FROM Digits a, Digits b, Digits c, Digits d, Digits e, Digits f;
INSERT INTO Numbers SELECT N + 1000000 FROM Numbers WHERE N + 1000000 <= @units;

INSERT INTO Lots_Owners (Name, Common) VALUES ('ACME_RECYCLING', 1), ('NORTHWIND_LEASING', 1);
INSERT INTO Users (UserName, Type, Owners, Formats)
  SELECT CONCAT('user', N), 'User', '', '0' FROM Numbers WHERE N <= 30;
INSERT INTO Clients_Grade (Name) VALUES ('A'), ('B'), ('C'), ('D'), ('SCRAP');
INSERT INTO Clients_Manufacturers (Name) VALUES ('DELL'), ('HP'), ('LENOVO'), ('APPLE');

-- Most lots are closed; every 20th is open and every 50th pending.
INSERT INTO Lots (LotID, Number, Owner, Customer, Description, Status, Params, Created)
  SELECT 1000 + N, CONCAT('L', 1000 + N), IF(N % 3 = 0, 'NORTHWIND_LEASING', 'ACME_RECYCLING'),
         CONCAT('Customer ', N % 97), CONCAT('Lot ', N), IF(N % 20 = 0, 0, IF(N % 50 = 7, 2, 1)), '',
         '2024-01-01 08:00:00' + INTERVAL N MINUTE
  FROM Numbers WHERE N <= @lots;

-- Units of open and pending lots are pending one in four.
INSERT INTO Units (UnitID, LotID, ProductType, Manufacturer, Model, PartNumber, SerialNumber, Chassis,
                   Exported, PictureID, AssetTag, Grade, ObservCodes, ObservNotes, OSRestored, RGrade,
                   RObservCodes, RObservNotes, RUser, RAudited, WarehLocation, PackGroupType, PackGroupNumber,
                   User, HwID, Created, Audited)
  SELECT 1000 + N, 1000 + 1 + (N - 1) % @lots,
         ELT(1 + N % 13, 'DESKTOP', 'LAPTOP', 'ALL IN ONE', 'WORKSTATION', 'SERVER', 'TABLET PC', 'SMARTPHONE',
             'TABLET', 'CHROMEBOOK', 'MONITOR', 'PRINTER', 'STORAGE', 'OTHER'),
         ELT(1 + N % 7, 'DELL', 'HP', 'LENOVO', 'APPLE', 'Dell', 'FUJITSU', 'acer'),
         CONCAT(ELT(1 + N % 5, 'OptiPlex ', 'EliteBook ', 'ThinkPad T', 'MacBook ', 'Latitude '), N % 397),
         CONCAT('PN', N % 1000), CONCAT('SN', N), ELT(1 + N % 4, 'SFF', 'LAPTOP', 'TOWER', 'TINY'),
         N % 4, 0, CONCAT('AT', N),
         ELT(1 + N % 11, 'A', 'B', 'C', 'D', 'A', 'B', 'a', 'SCRAP', 'b ', 'C', 'A'),
         '', '', 'Windows 11 Pro', IF(N % 9 = 0, ELT(1 + N % 3, 'A', 'b', 'C'), ''), '', '',
         IF(N % 9 = 0, CONCAT('User', N % 5), ''),
         IF(N % 9 = 0, '2025-01-02 10:00:00', '2001-01-01 00:00:00'), CONCAT('A-', N % 50), '', 0,
         IF(N % 17 = 0, CONCAT('USER', N % 30 + 1), CONCAT('user', N % 30 + 1)), CONCAT('HW', N),
         '2024-06-01 08:00:00' + INTERVAL N SECOND,
         IF(((1 + (N - 1) % @lots) % 20 = 0 OR (1 + (N - 1) % @lots) % 50 = 7) AND (N DIV @lots) % 4 = 0,
            '2001-01-01 00:00:00', '2024-07-01 08:00:00' + INTERVAL N SECOND)
  FROM Numbers WHERE N <= @units;

INSERT INTO Units_Devices (UnitID, Category, Manufacturer, Model, Serial, Size, Speed, Info1, Info2, Info3,
                           Didx, Refurbished, Erased, Tested, Type, Data)
  SELECT u.UnitID, ELT(k.N, 'BOARD', 'CPU', 'STORAGE', 'STORAGE', 'LCD', 'OPTICAL', 'VIDEO', 'KEYBOARD',
                       'WEBCAM', 'BATTERY'),
         'MAKER', CONCAT('Model ', k.N), CONCAT('S', u.UnitID, '-', k.N), ELT(k.N, '16GB', '', '256GB', '1TB',
         '14"', '', '', '', '', '87%'), '', ELT(k.N, 'DDR4', '', 'NVMe SSD', 'SATA HDD', '1920x1080', 'DVD-RW',
         '', 'US', '', ''), '', '', IF(k.N = 4, 1, 0), 0, IF(k.N IN (3, 4), 3, 0), 2, 0, ''
  FROM Units u JOIN Numbers k ON k.N <= 10;

INSERT INTO Units_Pictures (UnitID, HwID, ObservCode, P1Data, P2Data, P3Data)
  SELECT u.UnitID, u.HwID, ELT(k.N, 'A010', 'B020', 'C030'), REPEAT('ab', 100), '', ''
  FROM Units u JOIN Numbers k ON k.N <= 3;

DROP TABLE Numbers;
ANALYZE TABLE Lots, Units, Units_Devices, Units_Pictures, Units_Exact, Lots_Counts;
