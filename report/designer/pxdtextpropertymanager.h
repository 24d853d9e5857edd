#pragma once

#include "report/designer/pxdpropertymanager.h"

#include <QColor>
#include <QFont>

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

    // Checks the actions the flags name (a group none of them names keeps
    // its state) and makes the flags current; no slot runs. The label
    // dialog calls it after it changed a label's alignment.
    void updateAlignment(int flags);

    QFont currentFont() const { return m_font; }
    int currentAlignment() const { return m_nAlignment; }
    QColor currentColor() const { return m_color; }
    QFontComboBox *familyCombo() const { return m_pFamilyCombo; }
    QComboBox *sizeCombo() const { return m_pSizeCombo; }

    QAction *leftAction() const { return m_pLeft; }
    QAction *rightAction() const { return m_pRight; }
    QAction *centerAction() const { return m_pCenter; }
    QAction *justifyAction() const { return m_pJustify; }
    QAction *topAction() const { return m_pTop; }
    QAction *middleAction() const { return m_pMiddle; }
    QAction *bottomAction() const { return m_pBottom; }
    QAction *boldAction() const { return m_pBold; }
    QAction *italicAction() const { return m_pItalic; }
    QAction *underlineAction() const { return m_pUnderline; }
    QAction *colorAction() const { return m_pColor; }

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

    QAction *m_pLeft = nullptr;
    QAction *m_pRight = nullptr;
    QAction *m_pCenter = nullptr;
    QAction *m_pJustify = nullptr;
    QAction *m_pTop = nullptr;
    QAction *m_pMiddle = nullptr;
    QAction *m_pBottom = nullptr;
    QAction *m_pBold = nullptr;
    QAction *m_pItalic = nullptr;
    QAction *m_pUnderline = nullptr;
    QAction *m_pColor = nullptr;
    QActionGroup *m_pHorizontal = nullptr;
    QActionGroup *m_pVertical = nullptr;
    QFontComboBox *m_pFamilyCombo = nullptr;
    QComboBox *m_pSizeCombo = nullptr;
    QFont m_font;
    int m_nAlignment = 0;
    QColor m_color;
};
