#pragma once

#include <QString>
#include <QStringList>

#include "defects/obscodes.h"

class QListWidget;
class QListWidgetItem;
class QSqlQuery;
class QWidget;

// What the codes editors share of their form: the choice lists with their
// cascade (area, then type, then grade), the chosen-codes list, the picture
// links, and the question before the pictures of removed codes go.
namespace ObsCodeLists {

QListWidget *newList(QWidget *pParent, const char *pName, int nMinWidth);
// "%1 - %2" entries (value, name), the value as item data.
void fill(QListWidget *pList, const ObsCodes::Choices &choices);
QStringList texts(const QListWidget *pList);
// A rich-text link of the picture row; its colour stays "%1".
QString linkTemplate(const char *pTarget, const QString &sText);

// The area, type and grade lists of one code table and module.
class Cascade
{
public:
    Cascade(QListWidget *pAreas, QListWidget *pTypes, QListWidget *pGrades)
        : m_pAreas(pAreas), m_pTypes(pTypes), m_pGrades(pGrades)
    {
    }
    // Empties the three lists and fills the areas.
    void showAreas(const QString &sTable, const QString &sModule);
    // An area or type entry made current; null items and items without a
    // value change nothing.
    void showTypes(QListWidgetItem *pArea, const QString &sTable, const QString &sModule);
    void showGrades(QListWidgetItem *pType, const QString &sTable, const QString &sModule);
    // The code of a grade entry (area, type and grade run together); empty
    // for a null item or one without a value.
    QString codeOf(QListWidgetItem *pGrade) const;

private:
    QListWidget *m_pAreas;
    QListWidget *m_pTypes;
    QListWidget *m_pGrades;
    QString m_sArea;
    QString m_sType;
};

// The codes of a stored codes text that the list no longer holds; one
// listed code takes out one occurrence.
QStringList removedCodes(const QString &sStoredCodes, const QStringList &lListed);
// The placeholders ":Code0, :Code1, ..." of an IN list of the codes, and
// the binding of the codes to them.
QString codePlaceholders(const QStringList &lCodes);
void bindCodes(QSqlQuery &query, const QStringList &lCodes);

// Runs the prepared count of the removed codes' picture rows; when there
// are any, asks whether they may go and runs the prepared delete. False
// when the user declines or a statement fails (its error is shown).
bool confirmRemovedCodePictures(QWidget *pParent, QSqlQuery &count, QSqlQuery &remove);

} // namespace ObsCodeLists
