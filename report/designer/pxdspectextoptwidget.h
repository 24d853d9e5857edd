#pragma once

#include "report/designer/pxdspectextoptwidgetui.h"

#include <Qt>
#include <QWidget>

// The "Text" options page of the label and field dialogs. The owning dialog
// moves most values between its item and the controls itself; the vertical
// alignment goes through the two calls below, which keep the horizontal
// part of the item's alignment.
class PxdSpecTextOptWidget : public QWidget, public Ui::PxdSpecTextOptWidget
{
    Q_OBJECT

public:
    explicit PxdSpecTextOptWidget(QWidget *parent = nullptr);

    // Top, else vertical centre, else bottom, else top.
    void setVerticalAlignment(Qt::Alignment alignment);
    // The chosen vertical flag with the one horizontal flag of current
    // (left, else centre, else right, else none); justify is dropped.
    Qt::Alignment alignment(Qt::Alignment current) const;
};
