#pragma once

#include <QColor>
#include <QWidget>

class QLineEdit;
class QToolButton;

// One colour as "#RRGGBB" text beside a swatch button that opens the
// toolkit's colour chooser. A typed colour applies as soon as the text is a
// whole short (#RGB) or long (#RRGGBB) form and stays as typed; text set by
// other code (a widget mapper bound to textEntry()) applies the same way.
// Only valid colours are ever taken; every application emits colorChanged,
// also when the colour did not change.
class VemkoColorPicker : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit VemkoColorPicker(QWidget *parent = nullptr);

    QColor color() const;
    // The owner binds the text to its own model through it.
    QLineEdit *textEntry() const;
    QToolButton *swatchButton() const;

signals:
    void colorChanged(const QColor &color);

public slots:
    // An invalid colour is ignored; a valid one also rewrites the text.
    void setColor(const QColor &color);
    // A colour picked in the chooser replaces the text, which keeps the focus
    // all selected and marked modified, so that a bound model takes it when
    // the focus leaves; cancelling changes nothing.
    void colorDia();
    void textChanged(const QString &txt);

private:
    void applyColor(const QColor &color, bool updateText);

    QLineEdit *m_pText;
    QToolButton *m_pSwatch;
    QColor m_color;
};
