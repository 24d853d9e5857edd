#pragma once

#include "report/designer/pxdpropertymanager.h"

#include <QColor>
#include <QFont>

#include <memory>

class QAction;
class QActionGroup;
class QComboBox;
class QFontComboBox;

// The "Text properties" tool bar and the "F&ormat" menu: font family and
// size, bold, italic, underline, horizontal and vertical alignment and text
// colour of label, field and text items. A change becomes the manager's
// current value and goes to every selected item of those kinds (labels and
// fields take the size as a whole number; a text item takes the whole font
// and colour); a new item takes all current values.
class PxdTextPropertyManager : public PxdPropertyManager
{
    Q_OBJECT

public:
    explicit PxdTextPropertyManager(QObject *parent = nullptr);
    ~PxdTextPropertyManager() override;

    // Checks the actions the flags name (a group none of them names keeps
    // its state) and makes the flags current; no slot runs. The label
    // dialog calls it after it changed a label's alignment.
    void updateAlignment(int flags);

    QFont currentFont() const { return m_font; }
    int currentAlignment() const { return m_nAlignment; }
    QColor currentColor() const { return m_color; }
    // Null until buildToolBar.
    QFontComboBox *familyCombo() const;
    QComboBox *sizeCombo() const;

    QAction *leftAction() const;
    QAction *rightAction() const;
    QAction *centerAction() const;
    QAction *justifyAction() const;
    QAction *topAction() const;
    QAction *middleAction() const;
    QAction *bottomAction() const;
    QAction *boldAction() const;
    QAction *italicAction() const;
    QAction *underlineAction() const;
    QAction *colorAction() const;

public slots:
    void setEnabled(bool enabled) override;
    void addToMenu(QMenu *menu) override;
    void buildToolBar(QToolBar *toolBar) override;
    void applyToItem(PagrexItem *item, int code) override;
    void loadFromItem(PagrexItem *item) override;
    void resetToDefaults() override;

    void textAlignHorizontal(QAction *action);
    void textAlignVertical(QAction *action);
    void textBold();
    void textItalic();
    void textUnderline();
    void textColor();
    void textFamily(const QString &f);
    void textSize(const QString &p);

private:
    QAction *makeAction(const char *text, const char *icon, QObject *parent);
    void showFont(const QFont &font);
    void showColor(const QColor &color);
    QList<QAction *> allActions() const;

    struct Form;
    std::unique_ptr<Form> m_form;
    QFont m_font;
    int m_nAlignment = 0;
    QColor m_color;
};
