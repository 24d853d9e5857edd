#pragma once

#include <QString>

// Makes room for a new PDF at sPath: an older file there is renamed to the
// first free "<base>_<n>.pdf", so the newest copy keeps the plain name.
// False when the older file could not be moved aside.
bool uniquePdfFileName(const QString &sPath);
