#pragma once

// Puts the item kinds of this library into the engine's creator table by
// element tag. The program calls it once at start, before a report
// definition is read; calling it again changes nothing.
void registerPagrexItems();
