#include "bounded/boundedtextdocument.h"

#include "bounded/boundedimage.h"

#include <QUrl>

QVariant BoundedTextDocument::loadResource(int type, const QUrl &name)
{
    if (type != QTextDocument::ImageResource)
        return QTextDocument::loadResource(type, name);
    const QUrl url = name.isRelative() && !baseUrl().isEmpty() ? baseUrl().resolved(name) : name;
    QString path;
    if (url.scheme() == QLatin1String("qrc"))
        path = QLatin1Char(':') + url.path();
    else if (url.isLocalFile())
        path = url.toLocalFile();
    else if (url.scheme().isEmpty())
        path = url.path();
    // Pictures from elsewhere (data, the web) are not fetched for a text.
    const QImage image = boundedImageFile(path);
    if (image.isNull())
        return QVariant();
    return image;
}
