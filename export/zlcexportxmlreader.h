#pragma once

#include <QList>
#include <QString>
#include <QXmlStreamReader>

#include <functional>

class QIODevice;
class ZlcExportItem;

// Reads one export format definition ("TovikExport" documents). It accepts
// more than the writer produces: sections and settings in any order,
// missing values (the defaults stay), and unknown elements, which are
// skipped with their content. A wrong root or a version below "1.0" is an
// XML error and leaves the defaults.
class ZlcExportXMLReader : public QXmlStreamReader
{
public:
    ZlcExportXMLReader();
    virtual ~ZlcExportXMLReader();

    // From the device when given, else from the text. True when the stream
    // ended without an XML error.
    virtual bool read(QIODevice *pDevice, const QString &sText = QString());

    QString name() const { return m_sName; }
    QString query() const { return m_sQuery; }
    QString headerColor() const { return m_sHeaderColor; }
    bool headerVisible() const { return m_bHeaderVisible; }
    bool showCompanyLogo() const { return m_bShowCompanyLogo; }
    // The items read, in document order, without parent. The reader never
    // deletes them: whoever takes the list owns them.
    QList<ZlcExportItem *> items() const { return m_items; }

private:
    // Calls readChild on every start element up to the current element's end.
    void readChildren(const std::function<void()> &readChild);
    void readRoot();
    void readConfig();
    void readItems();
    void readItem();

    const QString m_sRootName;
    QString m_sName;
    QString m_sQuery;
    QString m_sHeaderColor;
    bool m_bHeaderVisible = true;
    bool m_bShowCompanyLogo = false;
    QList<ZlcExportItem *> m_items;
};
