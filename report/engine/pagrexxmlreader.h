#pragma once

#include <QCoreApplication>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringRef>
#include <QVariantMap>
#include <QXmlStreamReader>

class QBrush;
class QColor;
class QFont;
class QIODevice;
class QPen;
class PagrexDef;
class PagrexItem;
class PagrexReportOptions;
class PagrexSection;

// Passes over the element whose start tag the reader stands on, contents and
// end tag included; stops early at the end of the stream or on an error.
void skipUnknownElement(QXmlStreamReader *reader);

// Streaming reader of report definition documents. It walks the document
// shell, the options, sections, items and typed values, and offers the
// attribute operations that items and data sources read themselves with.
// Every step is virtual so that the designer's readers can replace single
// steps; what the base marks as a hook passes its element over unread.
class PagrexXMLReader : public QXmlStreamReader
{
    Q_DECLARE_TR_FUNCTIONS(PagrexXMLReader)

public:
    PagrexXMLReader();
    virtual ~PagrexXMLReader();

    // Reads from the device when given, else from the text. True when the
    // stream ended without error; otherwise errorString(), lineNumber() and
    // columnNumber() tell what and where.
    virtual bool read(QIODevice *device, const QString &text = QString());
    virtual void readParameters();
    virtual void resetTarget() = 0;
    virtual void readStructure();
    virtual void readOptions();
    virtual void readHtmlText();
    virtual void readPage();
    virtual void readItems(PagrexSection *section);
    virtual void readSectionAttributes(PagrexSection *section);
    virtual void readDataSources();
    virtual void readDataSource();
    virtual void readVariables();
    virtual void readVariable();
    virtual void readScripts();
    virtual void readScript();
    virtual void readPageHeader();
    virtual void readPageFooter();
    virtual void readReportHeader();
    virtual void readReportFooter();
    virtual void readDetails();
    virtual void fieldItemCreated(PagrexItem *item);
    // One typed value element into the table, replacing an earlier value.
    virtual void readTypedValue(QVariantMap &table);
    virtual void beforeItemRead(PagrexItem *item);
    virtual void afterItemRead(PagrexItem *item);
    // Hands the item to the section's scene, then to its item list.
    virtual void addItemToSection(PagrexItem *item, PagrexSection *section);
    virtual void itemAdded(PagrexItem *item);
    virtual void applyDefaultFont(QFont &font);

    // Attributes of the current start element, in the definition encodings.
    QStringRef attributeRef(const QString &name) const;
    QString attributeString(const QString &name) const;
    bool hasAttribute(const QString &name) const;
    // True exactly for "true" or "1".
    bool attributeBool(const QString &name) const;
    // 0 when missing or not a number.
    int attributeInt(const QString &name) const;
    double attributeDouble(const QString &name) const;
    void readColorAttribute(const QString &name, QColor &color) const;
    int readAlignment() const;
    void readFont(QFont &font);
    void readPen(QPen &pen) const;
    double readLineWidth() const;
    void readBrush(QBrush &brush) const;
    QPointF readPosition() const;
    QPointF readFromPoint() const;
    QPointF readToPoint() const;
    QSizeF readSize() const;
    // The par/parameter children of the current element; others are passed over.
    void readParameterList(QVariantMap &table);

    QString rootName() const { return m_rootName; }
    PagrexDef *ownerDef() const { return m_owner; }
    PagrexReportOptions *reportOptions() const { return m_options; }

protected:
    // Moves to the next child start tag of the current element; false at its
    // end tag, at the end of the stream or on an error.
    bool nextChildElement();
    bool acceptsRoot() const;
    void readSingleSection(PagrexSection *section);

    QString m_rootName;
    PagrexReportOptions *m_options = nullptr;
    PagrexDef *m_owner = nullptr;
};
