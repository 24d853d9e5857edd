#pragma once

class QApplication;

// The steps the program's entry takes before and after the application
// object exists.
namespace ZlcStartup {

// The maker's web domain, the application's organisation domain.
inline constexpr char kOrganisationDomain[] = "kelvaro.com";

// Discards every Qt message: nothing reaches a console or a log.
void installSilentMessageHandler();
// Reads "Display/HighDpiScaling" (default true) and applies it; must run
// before the application object exists. Returns the value read.
bool applyHighDpiSetting();
// Sets TZ to the system zone file when the environment leaves it unset:
// the same local time, without glibc reading /etc/localtime again for every
// conversion of a date (exports convert one per cell).
void applyTimeZoneSetting();
// Names the settings scope and installs the program's style.
void configureApplication(QApplication &app);

} // namespace ZlcStartup
