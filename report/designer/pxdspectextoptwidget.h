#pragma once

#include <Qt>
#include <QChar>
#include <QWidget>

#include <memory>

class PagrexLabelItem;

// The "Text" options page of the label and field dialogs: loadItem and
// applyToItem move its values between the item and the controls; the
// vertical alignment keeps the horizontal part of the item's alignment.
class PxdSpecTextOptWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PxdSpecTextOptWidget(QWidget *parent = nullptr);
    ~PxdSpecTextOptWidget() override;

    // Top, else vertical centre, else bottom, else top.
    void setVerticalAlignment(Qt::Alignment alignment);
    // The chosen vertical flag with the one horizontal flag of current
    // (left, else centre, else right, else none); justify is dropped.
    Qt::Alignment alignment(Qt::Alignment current) const;

    // Rotation, letter spacing, capitalization, vertical alignment and fill
    // character; the field dialog moves the character length itself.
    void loadItem(PagrexLabelItem *item);
    void applyToItem(PagrexLabelItem *item) const;
    int charLength() const;
    void setCharLength(int length);

private:
    struct Form;
    std::unique_ptr<Form> m_form;
};
