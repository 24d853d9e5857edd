-- What the console tests start from: users for the command filters, the
-- imaging servers' image lists, the images and four free session slots.
DELETE FROM Users;
INSERT INTO Users (UserName, Password, Type, Owners) VALUES
  ('zoe', PASSWORD('secret'), '0', '0'),
  ('adam', PASSWORD('secret'), '0', '0'),
  ('mia', PASSWORD('secret'), '0', '0');

INSERT INTO OSImages (ID, Category, Manufacturer, Model, Description, OS, Language, Architecture, FileName,
                      FileSize, Checksum, Created, ImageName, ImageVersion) VALUES
  (1, 'LAPTOP', 'DELL', 'Latitude 5420', 'W11', 'Windows 11 Pro', 'es-ES', 'x64', 'a.wim', 1, '',
   '2025-01-10 12:00:00', 'DELL_LAT5420', '23H2'),
  (2, 'DESKTOP', 'HP', 'EliteDesk 800', 'W10', 'Windows 10 Pro', 'es-ES', 'x64', 'b.wim', 2, '',
   '2024-11-04 09:30:00', 'HP_ED800', '22H2'),
  (3, 'LAPTOP', 'O''Neil\\', 'Book 1', 'W11', 'Windows 11 Pro', 'en-GB', 'x64', 'c.wim', 3, '',
   '2025-02-20 15:45:00', 'ONEIL_B1', '1.0'),
  (4, 'LAPTOP', 'DELL', 'Latitude 7410', 'W11', 'Windows 11 Pro', 'en-GB', 'x64', 'd.wim', 4, '',
   '2025-03-01 10:00:00', 'DELL_LAT7410', '23H2'),
  (5, 'SERVER', 'ACME', 'Rack 9', 'Linux', 'Debian', 'en-GB', 'x64', 'e.wim', 5, '',
   '2025-03-02 10:00:00', 'ACME_R9', '12');

INSERT INTO OSImages_Services (ID, Images) VALUES
  ('10.20.30.40', '1,2,3,4'),
  ('10.20.30.41', ''),
  ('10.20.30.42', '5) OR (1=1');

INSERT INTO OSImages_Sessions (ID, IMID, SIPA, Date) VALUES
  ('S1', 0, '', '2001-01-01 00:00:00'),
  ('S2', 0, '', '2001-01-01 00:00:00'),
  ('S3', 0, '', '2001-01-01 00:00:00'),
  ('S4', 0, '', '2001-01-01 00:00:00');
