#pragma once

// The title of the message boxes that the main window and its parts show.
namespace ZlcBoxTitle {

inline constexpr char kBoxTitle[] = "Stalwen Manager";

} // namespace ZlcBoxTitle
