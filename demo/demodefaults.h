#pragma once

// What the demo's stand-in server hands out and what the demo database's
// stored device records are enciphered with: the stand-in, the demo data
// maker and the demo's tests take these one values.
namespace ZlcDemo {

inline constexpr char kServerId[] = "MS-DEMO";
inline constexpr char kCipherKey[] = "stalwen-demo-device-key";
inline constexpr unsigned short kServerPort = 47007;
// The imaging server the stand-in names itself, as the demo's image lists
// know it, and a server version that offers the server console.
inline constexpr char kImagingServer[] = "192.168.10.20";
inline constexpr unsigned int kServerVersion = 215;

} // namespace ZlcDemo
