#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class PagrexLabelItem;

// The "General" options page of the label and field dialogs. The owning
// dialog moves the values between its item and the controls itself.
class PxdLabelOptWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PxdLabelOptWidget(QWidget *parent = nullptr);
    ~PxdLabelOptWidget() override;

    // Labels have no description, template argument or hidden repeats.
    void hideFieldOptions();

    // The options labels and fields share: word wrap, automatic height,
    // background (the colour combo gets the standard colours, "More..." and
    // the item's colour, added when missing) and pinning. Description,
    // template argument and hidden repeats are the field dialog's.
    void loadItem(PagrexLabelItem *item);
    void applyToItem(PagrexLabelItem *item) const;

    // The field dialog's own three.
    void setFieldOptions(const QString &argument, const QString &description, bool hideRepeated);
    QString argument() const;
    QString description() const;
    bool hidesRepeated() const;

public slots:
    void setDescription(const QString &description);

private:
    struct Form;
    std::unique_ptr<Form> m_form;
};
