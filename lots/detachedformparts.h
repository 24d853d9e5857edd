#pragma once

#include <QComboBox>
#include <QCompleter>
#include <QFrame>
#include <QLabel>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "core/zlcglobal.h"

// The pieces the detached devices tab builds its form of: named widgets,
// captions, the editable combo boxes, the frames without a border, and the
// choice lists read into the combo boxes.
namespace DetachedFormParts {

inline const char *headingStyle()
{
    return "color: #0063B1;";
}

template <class Widget> Widget *named(QWidget *pParent, const char *pName)
{
    auto *pWidget = new Widget(pParent);
    pWidget->setObjectName(QLatin1String(pName));
    return pWidget;
}

inline QLabel *label(QWidget *pParent, const QString &sText, bool bHeading = false)
{
    auto *pLabel = new QLabel(sText, pParent);
    if (bHeading)
        pLabel->setStyleSheet(QLatin1String(headingStyle()));
    return pLabel;
}

inline QComboBox *editableCombo(QWidget *pParent, const char *pName)
{
    auto *pCombo = named<QComboBox>(pParent, pName);
    pCombo->setEditable(true);
    // A typed value stays as typed: letter case counts for the product type.
    pCombo->completer()->setCaseSensitivity(Qt::CaseSensitive);
    return pCombo;
}

inline QFrame *frame(QWidget *pParent, const char *pName)
{
    auto *pFrame = named<QFrame>(pParent, pName);
    pFrame->setFrameShape(QFrame::NoFrame);
    return pFrame;
}

inline void fillCombo(QComboBox *pCombo, const QStringList &lItems)
{
    for (const QString &sItem : lItems)
        pCombo->addItem(sItem);
}

// The first column of every row; what a failing statement gives is nothing.
inline QStringList firstColumn(const char *pStatement)
{
    QStringList lValues;
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    if (query.exec(QLatin1String(pStatement)))
        while (query.next())
            lValues << query.value(0).toString();
    return lValues;
}

} // namespace DetachedFormParts
