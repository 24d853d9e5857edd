#pragma once

#include <QObject>
#include <QString>

// One output column of an export format: which query field it reads (or
// which test or erasure result it computes), and how the writers show it.
// Every text is free-form as the definition XML carries it.
class ZlcExportItem : public QObject
{
    Q_OBJECT
public:
    explicit ZlcExportItem(QObject *parent = nullptr);

    QString name() const { return m_sName; }
    void setName(const QString &sName) { m_sName = sName; }
    QString desc() const { return m_sDesc; }
    void setDesc(const QString &sDesc) { m_sDesc = sDesc; }
    QString type() const { return m_sType; }
    void setType(const QString &sType) { m_sType = sType; }
    QString width() const { return m_sWidth; }
    void setWidth(const QString &sWidth) { m_sWidth = sWidth; }
    QString alignment() const { return m_sAlignment; }
    void setAlignment(const QString &sAlignment) { m_sAlignment = sAlignment; }
    QString hasDecimals() const { return m_sHasDecimals; }
    void setHasDecimals(const QString &sHasDecimals) { m_sHasDecimals = sHasDecimals; }
    // The fixed text that replaces the query value in SpreadsheetML files.
    QString text() const { return m_sText; }
    void setText(const QString &sText) { m_sText = sText; }
    QString transform() const { return m_sTransform; }
    void setTransform(const QString &sTransform) { m_sTransform = sTransform; }
    // Kept from old definitions; nothing reads them.
    void setLinkedList(const QString &sList) { m_sLinkedList = sList; }
    void setLinkedListSeparator(const QString &sSeparator) { m_sLinkedListSeparator = sSeparator; }
    bool isTest() const { return m_bIsTest; }
    void setIsTest(bool bIsTest) { m_bIsTest = bIsTest; }
    bool isErasure() const { return m_bIsErasure; }
    void setIsErasure(bool bIsErasure) { m_bIsErasure = bIsErasure; }

    // A copy of every field but the fixed text, which only hand-written
    // definitions carry.
    ZlcExportItem *clone(QObject *parent) const;

private:
    QString m_sName;
    QString m_sDesc;
    QString m_sType;
    QString m_sWidth;
    QString m_sAlignment;
    QString m_sHasDecimals;
    QString m_sText;
    QString m_sTransform;
    QString m_sLinkedList;
    QString m_sLinkedListSeparator;
    bool m_bIsTest = false;
    bool m_bIsErasure = false;
};
