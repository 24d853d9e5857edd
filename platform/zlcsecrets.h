#pragma once

// Values the installation may override in the settings. Each default lives
// here once; the test peer and the demo database use the same ones.
namespace ZlcSecrets {

// MySQL account the program opens the shared connection with.
inline constexpr char kManagerAccount[] = "zlbcmanager";
inline constexpr char kManagerPasswordKey[] = "Database/ManagerPassword";
inline constexpr char kManagerPasswordDefault[] = "Zqm.Kelvaro-2020";

} // namespace ZlcSecrets
