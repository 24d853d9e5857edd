#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "lots/zlcownerlimit.h"

class QAbstractItemModel;
class QSqlQuery;
class QWidget;
class ZlcAdvSearchStore;

// How an advanced search becomes the condition of a SELECT over Units, and
// the statements that run it within the lots the user may see. An assisted
// search's lines (bracket, field, operator, value, bracket and connector,
// stored as the labels the user chose) are translated each time; an SQL
// search's text is taken as it stands after the word and shape checks.
// Refusals are said over pParent, which also carries the dates' dialog.
class ZlcAdvSearchCondition
{
    Q_DECLARE_TR_FUNCTIONS(ZlcAdvSearchCondition)

public:
    ZlcAdvSearchCondition(QWidget *pParent, const ZlcAdvSearchStore *pStore);

    // ---- the translation into SQL ----
    static QString columnForField(const QString &sLabel);
    // " = ", " LIKE " ...; empty for the empty label and "WITHIN TIME PERIOD".
    static QString sqlOperator(const QString &sLabel);
    // DATA_TYPE of the Units column, empty when unknown.
    QString columnDataType(const QString &sColumn) const;
    // "<BEG. OF MONTH>", "<END OF MONTH>", "<BEG. OF YEAR>", "<END OF YEAR>"
    // from the workstation's date; anything else unchanged.
    static QString expandDateKeyword(const QString &sValue);
    // The word check of an SQL condition: no insert, update, delete or alter
    // anywhere, also inside longer words.
    static bool sqlTextAllowed(const QString &sText);
    // The field labels the Field name cell offers (17, or 20 with double auditing).
    static QStringList fieldLabels(bool bDoubleAuditing);
    static QStringList operatorLabels();

    // Builds the condition from the lines (assisted) or the SQL text, asks
    // for the date parameters it needs; false when refused (or the dates
    // were not given). The text and the values it binds, in order:
    bool build(bool bAssisted, const QAbstractItemModel *pLines, const QString &sSqlText);
    QString text() const { return m_sCondition; }
    QVariantList values() const { return m_lValues; }

    // Runs "SELECT <sColumns> FROM Units WHERE (<sCondition>)" within the
    // owner limit (for a limited user over the user's own units only, see
    // ZlcOwnerLimit::unitsTable) and the statement time limit; pStatement
    // gets the statement as it was before the time limit.
    bool prepareLimited(QSqlQuery &query, const QString &sColumns, const QString &sCondition,
                        const QVariantList &lValues, QString *pStatement = nullptr) const;

private:
    bool appendLineOfRow(const QAbstractItemModel *pLines, int row);
    bool appendConditionLine(const QString &sLeft, const QString &sField, const QString &sOperator,
                             const QString &sValue, const QString &sRight, const QString &sConnector);
    bool appendAuditConditionLine(const QString &sLeft, const QString &sField, const QString &sOperator,
                                  const QString &sValue, const QString &sRight, const QString &sConnector);
    bool askDates();
    void appendPiece(const QString &sLeft, const QString &sMiddle, const QString &sRight, const QString &sConnector);
    bool structureAllowed(const QString &sLeft, const QString &sField, const QString &sOperator,
                          const QString &sRight, const QString &sConnector) const;

    QWidget *m_pParent;
    const ZlcAdvSearchStore *m_pStore;
    ZlcOwnerLimit m_ownerLimit;
    QString m_sCondition;
    QVariantList m_lValues;
    bool m_bInitialDateNeeded = false;
    bool m_bFinalDateNeeded = false;
    bool m_bSqlCondition = false; // the condition being built is the user's text
};
