/*
 * Fills area, type and grade list widgets from the choice queries of ObsCodes and handles the
 * pictures of codes taken off a unit. Every entry keeps its bare value as item data, and the
 * cascade reads that back instead of the caption. showTypes() stores the area and showGrades() the
 * type, and codeOf() joins both with the grade, so the calls have to follow that order. For
 * removals, the placeholders and their binding must be built from the same code list before the
 * count and the delete are handed over.
 */
#include "defects/obscodelists.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "core/sqlerrortext.h"

namespace ObsCodeLists {

namespace {

QString tr(const char *pText)
{
    return QCoreApplication::translate("ObsCodeLists", pText);
}

} // namespace

QListWidget *newList(QWidget *pParent, const char *pName, int nMinWidth)
{
    auto *pList = new QListWidget(pParent);
    pList->setObjectName(QLatin1String(pName));
    pList->setMinimumSize(nMinWidth, 192);
    pList->setSelectionMode(QAbstractItemView::SingleSelection);
    // Keeps the order of the query; sorted as text, "10 - ..." would come before "2 - ...".
    pList->setSortingEnabled(false);
    return pList;
}

void fill(QListWidget *pList, const ObsCodes::Choices &choices)
{
    for (const auto &choice : choices) {
        // The two-argument arg() fills both places in one pass, so a "%1" inside a value is not
        // replaced in turn. The list passed as parent appends the item and owns it.
        auto *pItem = new QListWidgetItem(QStringLiteral("%1 - %2").arg(choice.first, choice.second), pList);
        pItem->setData(Qt::UserRole, choice.first);
    }
}

QStringList texts(const QListWidget *pList)
{
    QStringList lTexts;
    for (int nRow = 0; nRow < pList->count(); ++nRow)
        lTexts << pList->item(nRow)->text();
    return lTexts;
}

// "%1" itself is passed as the second argument, so the result still holds one "%1" for a later
// arg() with the colour. Chained arg() calls would overwrite that mark with the link text.
QString linkTemplate(const char *pTarget, const QString &sText)
{
    return QStringLiteral("<a href=\"%1\" style=\"color:%2; text-decoration:none; font-size:12px\">%3</a>")
        .arg(QLatin1String(pTarget), QStringLiteral("%1"), sText);
}

void Cascade::showAreas(const QString &sTable, const QString &sModule)
{
    m_pAreas->clear();
    m_pTypes->clear();
    m_pGrades->clear();
    fill(m_pAreas, ObsCodes::areaChoices(sTable, sModule));
}

void Cascade::showTypes(QListWidgetItem *pArea, const QString &sTable, const QString &sModule)
{
    // Tested before any clearing, so an unusable item leaves the lists and the stored area as they
    // were.
    if (!pArea || pArea->data(Qt::UserRole).toString().isEmpty())
        return;
    m_pTypes->clear();
    m_pGrades->clear();
    m_sArea = pArea->data(Qt::UserRole).toString();
    fill(m_pTypes, ObsCodes::typeChoices(sTable, sModule, m_sArea));
}

// Queries with the area stored by the last showTypes() call as well as the type taken here.
void Cascade::showGrades(QListWidgetItem *pType, const QString &sTable, const QString &sModule)
{
    if (!pType || pType->data(Qt::UserRole).toString().isEmpty())
        return;
    m_pGrades->clear();
    m_sType = pType->data(Qt::UserRole).toString();
    fill(m_pGrades, ObsCodes::gradeChoices(sTable, sModule, m_sArea, m_sType, ObsCodes::textColumn()));
}

// With area "A", type "0" and grade "1" the result is "A01".
QString Cascade::codeOf(QListWidgetItem *pGrade) const
{
    if (!pGrade || pGrade->data(Qt::UserRole).toString().isEmpty())
        return QString();
    return m_sArea + m_sType + pGrade->data(Qt::UserRole).toString();
}

// Stored "A01 B02 A01" with "A01 listed once leaves "B02" and "A01".
QStringList removedCodes(const QString &sStoredCodes, const QStringList &lListed)
{
    QStringList lRemoved = ObsCodes::splitCodes(sStoredCodes);
    for (const QString &sCode : lListed)
        lRemoved.removeOne(sCode);
    return lRemoved;
}

// Two codes give ":Code0, :Code1". No codes give an empty text, which does not make a standard IN
// list, so callers need at least one code.
QString codePlaceholders(const QStringList &lCodes)
{
    QStringList lMarks;
    for (int n = 0; n < lCodes.size(); ++n)
        lMarks << QStringLiteral(":Code%1").arg(n);
    return lMarks.join(QStringLiteral(", "));
}

void bindCodes(QSqlQuery &query, const QStringList &lCodes)
{
    for (int n = 0; n < lCodes.size(); ++n)
        query.bindValue(QStringLiteral(":Code%1").arg(n), lCodes.at(n));
}

bool confirmRemovedCodePictures(QWidget *pParent, QSqlQuery &count, QSqlQuery &remove)
{
    const QString sTitle = tr("Stalwen Manager");
    if (!count.exec() || !count.next()) {
        QMessageBox::information(pParent, sTitle, sqlErrorText(count.lastError()));
        return false;
    }
    // Nothing is linked, so the caller may go on without a question and the delete is not run.
    if (count.value(0).toInt() == 0)
        return true;
    if (QMessageBox::question(pParent, sTitle,
                              tr("There are pictures in the database linked to the code(s) that have been removed. "
                                 "They will be deleted. Do you want to proceed?"),
                              QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return false;
    // The delete is executed here, so after a Yes a true result means that the statement has
    // already run.
    if (!remove.exec()) {
        QMessageBox::information(pParent, sTitle, sqlErrorText(remove.lastError()));
        return false;
    }
    return true;
}

} // namespace ObsCodeLists
