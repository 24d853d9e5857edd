#pragma once

#include <QHash>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QXmlStreamWriter>

class QBrush;
class QFont;
class QIODevice;
class QPen;
class PagrexDataSource;
class PagrexDef;
class PagrexItem;
class PagrexSection;
class PagrexVariable;

// Stream writer of report definition documents. It writes the document
// shell and offers the attribute operations with which items and data
// sources write themselves; the parts of a definition are hooks that
// PagrexXMLDefWriter fills, so that the designer can derive its document
// and clipboard writers from the same walk.
class PagrexXMLWriter : public QXmlStreamWriter
{
public:
    static const QString kFormatVersion; // "2.20.1"

    // Without a target the device goes to writeReport.
    PagrexXMLWriter();
    // Appends the document to the text.
    explicit PagrexXMLWriter(QString *target);
    virtual ~PagrexXMLWriter();

    void setDefinition(PagrexDef *definition) { m_definition = definition; }
    PagrexDef *definition() const { return m_definition; }
    QString rootName() const { return m_rootName; }

    // Writes the whole document, to the device when one is given (after a
    // byte-order mark when the codec is UTF-16 or UTF-32 of no named order).
    // Errors of the device are left to whoever opened it.
    bool writeReport(QIODevice *device = nullptr);

    virtual QString reportName() const;
    virtual QString reportTypeName() const;
    virtual void writeReportContent();
    // The section's items in ascending z-value, each refreshed first.
    virtual void writeItems(PagrexSection *section);
    virtual void writeSectionAttributes(PagrexSection *section);
    virtual void writeOptions();
    virtual void writeDataSources();
    virtual void writeVariables();
    virtual void writeScripts();
    virtual void writePageHeader();
    virtual void writePageFooter();
    virtual void writeReportHeader();
    virtual void writeReportFooter();
    virtual void writeDetails();
    virtual void writeDataSource(PagrexDataSource *source);
    virtual void writeVariable(PagrexVariable *variable);
    virtual void writeTypedValue(const QString &tag, const QString &id, const QVariant &value);
    virtual void writeScript(const QString &id, const QString &code);

    // Attributes of the start tag just written, in the definition encodings.
    void writeBoolAttribute(const QString &name, bool value);
    void writeIntAttribute(const QString &name, int value);
    void writeDoubleAttribute(const QString &name, double value);
    void writeAlignment(int flags);
    void writeFont(const QFont &font);
    void writePen(const QPen &pen);
    void writeLineWidth(double width);
    void writeBrush(const QBrush &brush);
    void writePosition(const QPointF &point);
    void writeFromPoint(const QPointF &point);
    void writeToPoint(const QPointF &point);
    void writeSize(const QSizeF &size);
    // One "par" element per entry.
    void writeParameterList(const QVariantMap &table);
    // Hash tables go out sorted by name: their own order changes from one
    // run to the next, and a saved template must not.
    void writeParameterList(const QHash<QString, QVariant> &table);

    // Number forms of the format, with a point whatever the locale.
    static QString generalNumber(double value);
    static QString threeDecimals(double value);

protected:
    // The items of the section from the bottom of the stack to its top.
    static QList<PagrexItem *> stackingOrder(PagrexSection *section, bool &inScene);

    QString m_rootName;
    PagrexDef *m_definition = nullptr;

private:
    void writeByteOrderMark(QIODevice *device);
};
