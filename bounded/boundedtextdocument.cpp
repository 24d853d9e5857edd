/*
 * Finds the picture a text names, either in the bytes of a data URL or at a local or resource
 * path, and returns it as a QImage, or an invalid QVariant when there is none to show.
 */
#include "bounded/boundedtextdocument.h"

#include "bounded/boundedimage.h"

#include <QUrl>

QVariant BoundedTextDocument::loadResource(int type, const QUrl &name)
{
    if (type != QTextDocument::ImageResource)
        return QTextDocument::loadResource(type, name);
    if (name.scheme() == QLatin1String("data")) {
        // data:[type][;base64],<picture>: what the document's own pages embed.
        const QByteArray text = name.toString(QUrl::FullyEncoded).toLatin1().mid(5);
        const int comma = text.indexOf(',');
        if (comma < 0)
            return QVariant();
        // Percent escapes are undone before base64, or a + written as %2B would be read as the
        // letters 2B.
        const QByteArray bytes = QByteArray::fromPercentEncoding(text.mid(comma + 1));
        const QImage image = boundedImage(text.left(comma).endsWith(";base64") ? QByteArray::fromBase64(bytes) : bytes);
        return image.isNull() ? QVariant() : QVariant(image);
    }
    const QUrl url = name.isRelative() && !baseUrl().isEmpty() ? baseUrl().resolved(name) : name;
    // Stays empty for other schemes such as http, and boundedImageFile answers an empty path with
    // a null image.
    QString path;
    if (url.scheme() == QLatin1String("qrc"))
        path = QLatin1Char(':') + url.path();
    else if (url.isLocalFile())
        path = url.toLocalFile();
    else if (url.scheme().isEmpty())
        path = url.path();
    // Pictures from the web are not fetched for a text.
    const QImage image = boundedImageFile(path);
    return image.isNull() ? QVariant() : QVariant(image);
}
