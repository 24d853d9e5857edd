#pragma once

// The small widgets of the administration forms, each made with its object
// name: the style sheets and the tests find them by it.

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLatin1String>
#include <QString>

inline QFrame *namedFrame(QWidget *pParent, const char *pName)
{
    auto *pFrame = new QFrame(pParent);
    pFrame->setObjectName(QLatin1String(pName));
    return pFrame;
}

inline QLabel *namedLabel(QWidget *pParent, const char *pName, const QString &sText)
{
    auto *pLabel = new QLabel(sText, pParent);
    pLabel->setObjectName(QLatin1String(pName));
    return pLabel;
}

inline QCheckBox *namedCheckBox(QWidget *pParent, const char *pName, const QString &sText)
{
    auto *pBox = new QCheckBox(sText, pParent);
    pBox->setObjectName(QLatin1String(pName));
    return pBox;
}
