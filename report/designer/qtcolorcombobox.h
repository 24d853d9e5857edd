#pragma once

#include <QColor>
#include <QComboBox>

// A combo box of named colours, each entry with a 12 x 12 swatch and the
// colour as its user data. With the colour dialog enabled the last entry is
// "More...": picking it asks for any colour and keeps the answer as a
// numbered "User color" entry; cancelling goes back to the colour that was
// current before. The item dialogs fill it with addStandardColors, enable
// the dialog, select the item's colour with setCurrentColor and read
// currentColor when they accept.
class QtColorComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit QtColorComboBox(QWidget *parent = nullptr);

    // The 17 named colours of the toolkit, black first.
    void addStandardColors();
    // Appended, or placed just above "More..." while that is shown; an
    // invalid colour gets a blank swatch.
    void addColor(const QColor &color, const QString &name);
    // Invalid for "More...", for an entry without a colour and out of range.
    QColor colorAt(int index) const;
    QColor currentColor() const;
    bool isColorDialogEnabled() const { return m_bColorDialogEnabled; }
    void setColorDialogEnabled(bool enabled = true);
    // Selects the first entry of that colour; a missing colour is added as
    // the next "User color" when addIfMissing is set, else nothing changes.
    void setCurrentColor(const QColor &color, bool addIfMissing = false);
    // The colour activated or set last; invalid until then.
    QColor lastActivatedColor() const { return m_lastActivated; }

    QSize sizeHint() const override;

signals:
    void activated(const QColor &color);
    void highlighted(const QColor &color);

public slots:
    void emitActivatedColor(int index);
    void emitHighlightedColor(int index);

private:
    bool isMoreEntry(int index) const;
    int colorEntryCount() const;
    // The first colour entry holding color, or -1.
    int indexOfColor(const QColor &color) const;
    QString nextUserColorName();

    QColor m_lastActivated;
    int m_nUserColors = 0;
    bool m_bColorDialogEnabled = false;
};
