#pragma once

#include <QByteArray>
#include <QString>

// What a preview window keeps between sessions, under "preview/" in the
// application's own settings or, given both names, in the named ones.
struct PagrexPreviewSettings
{
    QString lastDirectory;
    double zoomFactor = 1.0;
    // A page container view mode; -1 when none was stored.
    int viewMode = -1;
    QByteArray geometry;
    QByteArray windowState;

    static PagrexPreviewSettings read(const QString &organisation, const QString &application);
    void write(const QString &organisation, const QString &application) const;
};
