-- Units 1001-1003 of lot 42 with serials, two devices each.
INSERT INTO Units (UnitID, LotID, SerialNumber, Model) VALUES
  (1001, 42, 'SN-A1001', 'Model A'), (1002, 42, 'SN-B1002', 'Model B'), (1003, 42, 'SN-C1003', 'Model C'),
  (2001, 43, 'SN-X2001', 'Other');
INSERT INTO Units_Devices (UnitID, Category, Serial) VALUES
  (1001, 'HDD', 'D-1001-1'), (1001, 'RAM', 'D-1001-2'),
  (1002, 'HDD', 'D-1002-1'), (1002, 'RAM', 'D-1002-2'),
  (1003, 'HDD', 'D-1003-1'), (1003, 'RAM', 'D-1003-2');
CREATE TABLE Test_Defs (DefKey VARCHAR(30) NOT NULL PRIMARY KEY, DefText TEXT NULL);
