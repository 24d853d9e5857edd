#pragma once

// What the fit tests of the dialogs and the tabs share: the labels, check
// boxes, radio buttons and push buttons of a shown window whose text does
// not fit them at the font they show it in.

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QWidget>

namespace CutWidgets {

// What is cut in the shown window: one line per widget narrower than its
// text, or, for a wrapping label, lower than its wrapped text.
inline QStringList cutWidgets(QWidget *pWindow)
{
    QStringList cut;
    auto check = [&](QWidget *pWidget, bool bWraps, int textNeeds = 0) {
        if (!pWidget->isVisibleTo(pWindow))
            return;
        QSize hint = pWidget->sizeHint();
        hint.setWidth(qMax(hint.width(), textNeeds));
        const bool bCut = bWraps ? pWidget->height() < pWidget->heightForWidth(pWidget->width())
                                 : pWidget->width() < hint.width();
        if (bCut)
            cut << QStringLiteral("%1 %2 \"%3\": %4x%5, needs %6x%7")
                       .arg(QLatin1String(pWidget->metaObject()->className()), pWidget->objectName(),
                            pWidget->property("text").toString())
                       .arg(pWidget->width())
                       .arg(pWidget->height())
                       .arg(hint.width())
                       .arg(hint.height());
    };
    for (QLabel *pLabel : pWindow->findChildren<QLabel *>())
        if (!pLabel->text().isEmpty())
            check(pLabel, pLabel->wordWrap());
    // A check box or radio button draws its mark, a gap and then its text at
    // its own font, whatever its hint says.
    auto markAndText = [](QAbstractButton *pButton, QStyle::PixelMetric mark, QStyle::PixelMetric gap) {
        const QStyle *pStyle = pButton->style();
        const QString sText = QString(pButton->text()).remove(QLatin1Char('&'));
        if (sText.isEmpty())
            return pStyle->pixelMetric(mark, nullptr, pButton);
        return pStyle->pixelMetric(mark, nullptr, pButton) + pStyle->pixelMetric(gap, nullptr, pButton)
               + pButton->fontMetrics().horizontalAdvance(sText);
    };
    for (QCheckBox *pBox : pWindow->findChildren<QCheckBox *>())
        check(pBox, false, markAndText(pBox, QStyle::PM_IndicatorWidth, QStyle::PM_CheckBoxLabelSpacing));
    for (QRadioButton *pRadio : pWindow->findChildren<QRadioButton *>())
        check(pRadio, false,
              markAndText(pRadio, QStyle::PM_ExclusiveIndicatorWidth, QStyle::PM_RadioButtonLabelSpacing));
    // A push button's hint carries the style's minimum button width; a
    // narrower button is fine as long as its text and margins fit.
    for (QPushButton *pButton : pWindow->findChildren<QPushButton *>()) {
        if (pButton->text().isEmpty() || !pButton->isVisibleTo(pWindow))
            continue;
        const QStyle *pStyle = pButton->style();
        int needed = pButton->fontMetrics().horizontalAdvance(pButton->text())
                     + 2 * pStyle->pixelMetric(QStyle::PM_ButtonMargin, nullptr, pButton)
                     + 2 * pStyle->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, pButton);
        if (!pButton->icon().isNull())
            needed += pButton->iconSize().width() + 4;
        needed = qMin(needed, pButton->sizeHint().width());
        if (pButton->width() < needed)
            cut << QStringLiteral("QPushButton %1 \"%2\": %3 wide, needs %4")
                       .arg(pButton->objectName(), pButton->text())
                       .arg(pButton->width())
                       .arg(needed);
    }
    return cut;
}

} // namespace CutWidgets
