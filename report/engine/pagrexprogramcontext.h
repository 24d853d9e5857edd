#pragma once

#include <QByteArray>
#include <QString>

// What the program hands a definition and the engine only carries: the
// server, key and connection the program's own sources read through, where
// the template shows in the program's library, and the caller's own paths.
struct PagrexProgramContext
{
    QString serverId;
    // Only passed on to the program's own sources; never logged or stored.
    QByteArray codecKey;
    QString connectionName;
    int showInKind = 0;
    int descriptionTransform = 0;
    // A text the caller keeps with the definition (the designer: its template folder).
    QString contextText;
    // The barcode library is linked in, so this stays empty unless set.
    QString zintPath;
};
