#pragma once

// Names the main window's source files share: view titles (tabs pair with
// views by them), settings keys and timer delays.

namespace ZlcMainWindowNames {

inline constexpr char kBoxTitle[] = "Stalwen Manager";
inline constexpr char kLoginTitle[] = "Login";
inline constexpr char kLotsTitle[] = "Lots && Units";
inline constexpr char kSelUnitsTitle[] = "Selected units";
inline constexpr char kErasableTitle[] = "Erasable devices";
inline constexpr char kPackagesTitle[] = "Packages";
inline constexpr char kTablesTitle[] = "Tables";
inline constexpr char kCustFieldsTitle[] = "Custom fields";
inline constexpr char kServerTitle[] = "Server console";

inline constexpr char kTabsRestoreEnabled[] = "TabsRestore/Enabled";
inline constexpr char kTabsRestoreTabs[] = "TabsRestore/Tabs";
inline constexpr char kTabsRestoreCurrent[] = "TabsRestore/CurrentTab";
inline constexpr char kTabsRestoreParams[] = "TabsRestore/Params/";

inline constexpr int kConnectClientDelayMs = 300;
inline constexpr int kStartupScriptsDelayMs = 500;
inline constexpr int kBackgroundMonitoringDelayMs = 1000;
inline constexpr int kAlertBlinkMs = 500;
inline constexpr int kQuitAfterInstallerMs = 100;

inline constexpr char kAgentLogTable[] = "Cust_UVKLog";
inline constexpr char kAlertColour[] = "#ffff00";

// Plug-in kinds the main window offers itself.
inline constexpr int kToolPluginKind = 4;
inline constexpr int kGeneralExportPluginKind = 5;

} // namespace ZlcMainWindowNames
