#pragma once

// Values the installation may override in the settings. Each default lives
// here once; the test peer and the demo database use the same ones.
namespace ZlcSecrets {

// The name the program's shared connection goes by, and the MySQL account
// it opens that connection with. The tests and benchmarks that stand in for
// the program open theirs under the same name.
inline constexpr char kSharedConnection[] = "ZQM";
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

// Server link channel keys, one for each direction, shared with the server
// service. Each is kept as the tail of its qCompress stream from the zlib
// flag byte on, in reverse byte order, split into a piece and its
// completion; the link reverses piece + completion, puts the table bytes
// from kChannelKeyHeaderCount in front and uncompresses. A setting, when
// present, replaces piece + completion of its key with the hexadecimal text
// of another stored form built the same way. Every station and the server
// must agree, so the defaults never change.
inline constexpr char kLinkSendKeyKey[] = "ServerLink/SendKey";
inline constexpr int kLinkSendKeyPieceSize = 40;
inline constexpr unsigned char kLinkSendKeyPiece[kLinkSendKeyPieceSize] = {
    0x27, 0x14, 0x9f, 0xba, 0xa1, 0x50, 0x81, 0x48, 0xb6, 0x06, 0xff, 0xa8,
    0x30, 0x14, 0x3d, 0x16, 0x29, 0xf8, 0x24, 0x35, 0xf9, 0xff, 0x73, 0x7b,
    0x37, 0x54, 0xa7, 0xd8, 0xa1, 0x60, 0xbe, 0x3a, 0x46, 0xee, 0x4e, 0xf2,
    0x94, 0xf9, 0x03, 0xa2};
inline constexpr int kLinkSendKeyCompletionSize = 10;
inline constexpr unsigned char kLinkSendKeyCompletion[kLinkSendKeyCompletionSize] = {
    0x9e, 0x5d, 0xb9, 0xb5, 0xff, 0xd7, 0x00, 0x28, 0x01, 0x9c};

inline constexpr char kLinkReceiveKeyKey[] = "ServerLink/ReceiveKey";
inline constexpr int kLinkReceiveKeyPieceSize = 42;
inline constexpr unsigned char kLinkReceiveKeyPiece[kLinkReceiveKeyPieceSize] = {
    0x20, 0x12, 0x99, 0x92, 0x01, 0x1c, 0x33, 0x79, 0xa1, 0x7f, 0x55, 0x41,
    0xd3, 0x88, 0x8b, 0x7a, 0xaf, 0x5e, 0x20, 0xb2, 0xd2, 0x20, 0xd4, 0x98,
    0xcd, 0xe3, 0x12, 0x6f, 0xe8, 0x4c, 0x9e, 0xeb, 0x04, 0x1b, 0x47, 0xd1,
    0x7f, 0xe3, 0x50, 0xfe, 0xd4, 0x72};
inline constexpr int kLinkReceiveKeyCompletionSize = 6;
inline constexpr unsigned char kLinkReceiveKeyCompletion[kLinkReceiveKeyCompletionSize] = {
    0x53, 0x7a, 0x2e, 0xc9, 0xb3, 0x9c};

// Subscription token of the web image search of the model pictures, kept
// enciphered under the program's cipher key as 64 hexadecimal digits (32
// bytes). The installation supplies it; the setting, when present, replaces
// it with another enciphered value in the same form. The deciphered token
// is only ever sent to the search host.
inline constexpr char kImageSearchTokenKey[] = "ImageSearch/Token";
inline constexpr char kImageSearchTokenDefault[] = "";

} // namespace ZlcSecrets
