/*
 * Helpers for tests of report sources: one drains a source into lists of text, others give
 * definitions items that can be written and sections that place them in pixels, and a loopback
 * server answers HTTP requests from a table of replies. The item kind has to be registered before
 * a definition containing its tag is read, and replies set before they are requested.
 */
#include "sourcestestsupport.h"

#include "report/engine/pagrexdatasource.h"
#include "report/engine/pagrexitemcreators.h"
#include "report/engine/pagrexitemdata.h"
#include "report/engine/pagrexunitconverter.h"
#include "report/engine/pagrexxmlreader.h"
#include "report/engine/pagrexxmlwriter.h"

#include <QTcpSocket>

QList<QStringList> allRows(PagrexDataSource *source)
{
    QList<QStringList> rows;
    if (!source->first() || !source->isValid())
        return rows;
    // first() already stands on a row, so that row is read before next() moves on; a null value
    // becomes an empty string.
    do {
        QStringList row;
        for (int column = 0; column < source->columnCount(); ++column)
            row << source->value(column).toString();
        rows << row;
    } while (source->next());
    return rows;
}

const QString PagrexWritableTestItem::kWritableTag = QStringLiteral("wtext");

PagrexWritableTestItem::PagrexWritableTestItem(PagrexDef *definition)
    : PagrexTestTextItem(definition)
{
    // The tag must equal the one registered in registerKind and written by write, or a saved item
    // would not be created again on reading.
    itemData()->tagName = kWritableTag;
}

void PagrexWritableTestItem::registerKind()
{
    PagrexItemCreators::registerCreator(kWritableTag, [](PagrexDef *definition) -> PagrexItem * {
        return new PagrexWritableTestItem(definition);
    });
}

bool PagrexWritableTestItem::read(PagrexXMLReader *reader)
{
    // Read while the reader is still at the item's start tag, before the base class goes on to the
    // content.
    setZValue(reader->attributeDouble(QStringLiteral("zValue")));
    return PagrexTestTextItem::read(reader);
}

bool PagrexWritableTestItem::write(PagrexXMLWriter *writer)
{
    writer->writeStartElement(kWritableTag);
    writer->writeAttribute(QStringLiteral("id"), itemData()->id());
    writer->writeDoubleAttribute(QStringLiteral("zValue"), zValue());
    writer->writePosition(itemData()->pos);
    writer->writeSize(itemData()->size);
    writer->writeCharacters(itemData()->text);
    writer->writeEndElement();
    return true;
}

void PagrexSceneTestSection::addSceneItem(PagrexItem *item, bool)
{
    const PagrexUnitConverter converter;
    const PagrexItemData *data = item->itemData();
    // Only the scene position and sceneSize are in pixels; pos and size stay in millimetres, which
    // write() puts out.
    item->setPos(converter.mmToPixelF(data->pos.x()), converter.mmToPixelF(data->pos.y()));
    item->itemData()->sceneSize = QSizeF(converter.mmToPixelF(data->size.width()),
                                         converter.mmToPixelF(data->size.height()));
    addItem(item);
}

PagrexSection *PagrexSceneTestDef::createSection()
{
    return new PagrexSceneTestSection(this);
}

TestHttpServer::TestHttpServer()
{
    // Port 0 lets the system choose a free port, which url() then reads back.
    listen(QHostAddress::LocalHost, 0);
    connect(this, &QTcpServer::newConnection, this, [this] {
        // One signal can stand for several waiting connections, so all are taken.
        while (QTcpSocket *socket = nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QString TestHttpServer::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path);
}

void TestHttpServer::answer(QTcpSocket *socket)
{
    // The request line is enough; the rest of the head is not looked at.
    if (!socket->canReadLine())
        return;
    // For "GET /a HTTP/1.0" the second word, /a, is the path. A line without one gives an empty
    // path, not an error.
    const QList<QByteArray> requestLine = socket->readLine().trimmed().split(' ');
    socket->readAll();
    ++m_requests;
    const QByteArray path = requestLine.value(1);
    Reply reply;
    if (m_replies.contains(path))
        reply = m_replies.value(path);
    else
        reply.status = 404;
    QByteArray head = "HTTP/1.0 " + QByteArray::number(reply.status) + " X\r\n";
    if (!reply.location.isEmpty())
        head += "Location: " + reply.location + "\r\n";
    head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
    socket->write(head + reply.body);
    // Closes only after the pending reply has been written.
    socket->disconnectFromHost();
}
