#pragma once

// Drives a real observation-codes editor: its lists chosen by mouse, its
// buttons and links clicked, and what it shows read back.

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include "defects/zlceditobscodesdlg.h"
#include "widgets/zlxqlabel.h"

namespace EditorDriver {

inline QListWidget *list(QWidget *pDialog, const char *pName)
{
    return pDialog->findChild<QListWidget *>(QLatin1String(pName));
}

inline QPushButton *button(QWidget *pDialog, const char *pName)
{
    return pDialog->findChild<QPushButton *>(QLatin1String(pName));
}

inline QLabel *label(QWidget *pDialog, const char *pName)
{
    return pDialog->findChild<QLabel *>(QLatin1String(pName));
}

inline QStringList texts(const QListWidget *pList)
{
    QStringList lTexts;
    for (int nRow = 0; nRow < pList->count(); ++nRow)
        lTexts << pList->item(nRow)->text();
    return lTexts;
}

inline QStringList modules(QWidget *pDialog)
{
    auto *pCombo = pDialog->findChild<QComboBox *>(QStringLiteral("cmb_Modules"));
    QStringList lLabels;
    for (int n = 0; n < pCombo->count(); ++n)
        lLabels << pCombo->itemText(n);
    return lLabels;
}

// Clicks the entry whose text starts with sText; false when there is none.
inline bool clickEntry(QListWidget *pList, const QString &sText)
{
    for (int nRow = 0; nRow < pList->count(); ++nRow) {
        QListWidgetItem *pItem = pList->item(nRow);
        if (!pItem->text().startsWith(sText))
            continue;
        pList->scrollToItem(pItem);
        QTest::mouseClick(pList->viewport(), Qt::LeftButton, {}, pList->visualItemRect(pItem).center());
        return true;
    }
    return false;
}

// Area, type and grade entries chosen in turn, as an operator does.
inline bool chooseCode(QWidget *pDialog, const QString &sArea, const QString &sType, const QString &sGrade)
{
    return clickEntry(list(pDialog, "lst_Area"), sArea + QStringLiteral(" - "))
        && clickEntry(list(pDialog, "lst_Type"), sType + QStringLiteral(" - "))
        && clickEntry(list(pDialog, "lst_Desc"), sGrade + QStringLiteral(" - "));
}

inline void click(QWidget *pWidget)
{
    QTest::mouseClick(pWidget, Qt::LeftButton, {}, pWidget->rect().center());
}

// A link label is right-aligned: its link ends a few pixels from the right.
inline void clickLink(QLabel *pLink)
{
    const QPoint at(pLink->width() - 12, pLink->height() / 2);
    QTest::mousePress(pLink, Qt::LeftButton, {}, at);
    QTest::mouseRelease(pLink, Qt::LeftButton, {}, at);
}

} // namespace EditorDriver
