#pragma once

// Makes the program's own report sources known to the report engine, so
// that a definition naming a custom source by one of their ids gets it. The
// program calls this once at start, before any report is read.
void registerProgramDataSources();
