#pragma once

#include "report/designer/pxdlabeloptwidgetui.h"

#include <QWidget>

// The "General" options page of the label and field dialogs. The owning
// dialog moves the values between its item and the controls itself.
class PxdLabelOptWidget : public QWidget, public Ui::PxdLabelOptWidgetUI
{
    Q_OBJECT

public:
    explicit PxdLabelOptWidget(QWidget *parent = nullptr);

    // Labels have no description, template argument or hidden repeats.
    void hideFieldOptions();
};
