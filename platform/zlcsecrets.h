#pragma once

// Values the installation may override in the settings. Each default lives
// here once; the test peer and the demo database use the same ones.
namespace ZlcSecrets {

// MySQL account the program opens the shared connection with.
inline constexpr char kManagerAccount[] = "zlbcmanager";
inline constexpr char kManagerPasswordKey[] = "Database/ManagerPassword";
inline constexpr char kManagerPasswordDefault[] = "Zqm.Kelvaro-2020";

// Hidden blobs drop the leading bytes of their qCompress stream (the 4-byte
// uncompressed length, then the 2-byte zlib header) and rebuild them from
// this table when read: a count n takes n bytes from position n * step.
// Stored blobs and the link's channel keys depend on these values; they are
// a data convention, not configuration, and must never change.
//   n = 3 (device data): 00 00 02, the high length bytes (a small size hint)
//   n = 6 (blob count):  00 00 00 04 78 da, length and zlib header
//   tail from 8 (channel keys): 00 04 78 da 78, length and zlib method byte;
//   a stored key piece starts at the zlib flag byte.
inline constexpr int kHiddenHeaderSize = 13;
inline constexpr unsigned char kHiddenHeaderTable[kHiddenHeaderSize] = {
    0x4b, 0x19, 0xe7, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x04, 0x78, 0xda, 0x78};
inline constexpr int kHiddenHeaderStep = 1;

// Count of hidden bytes for the program's own blobs: the length prefix and
// the zlib header of the compressed stream.
inline constexpr int kBlobCountLength = 4;
inline constexpr int kBlobCountZlib = 2;
inline constexpr int kBlobCount = kBlobCountLength + kBlobCountZlib;

// Device-data blobs hide three bytes (readers of device records, the report
// sources and the ITAD plug-in use this fixed count).
inline constexpr int kDeviceBlobCount = 3;

// Count whose table tail (hiddenHeaderBytes) heads the stored channel keys.
inline constexpr int kChannelKeyHeaderCount = 8;

// Key under which kind-2 owners' upload passwords are enciphered in
// Lots_Owners.Data. Every station of one installation must use the same key,
// so an installation that sets its own sets it on all of them.
inline constexpr char kOwnerSettingsKeyKey[] = "Owners/SettingsKey";
inline constexpr char kOwnerSettingsKeyDefault[] = "Kv.OwnerUpload-2020";

} // namespace ZlcSecrets
