#pragma once

// Makes the stand-in picture editor (tests/lots/picture-editor-standin) the
// program's picture editor: 1.5 s after it starts it saves the given bytes
// over the file it was started on. The bytes wait in a file of sFolder.

#include <QByteArray>
#include <QFile>
#include <QString>

#include "core/zlcglobal.h"
#include "support/testenv.h"
#include "platform/zlcsettings.h"

inline bool useEditorStandIn(const QString &sFolder, const QByteArray &baSaved)
{
    const QString sSaved = sFolder + QStringLiteral("/saved.jpg");
    QFile file(sSaved);
    if (!file.open(QIODevice::WriteOnly) || file.write(baSaved) != baSaved.size())
        return false;
    file.close();
    qputenv("STALWEN_STANDIN_PICTURE", sSaved.toLocal8Bit());
    ZlcSettings::setValue(QStringLiteral("PictureEditor/Name"),
                               TestEnv::sourcePath(QStringLiteral("tests/lots/picture-editor-standin")));
    return true;
}
