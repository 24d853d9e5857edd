#pragma once

#include <QObject>
#include <QPointer>

class QColor;
class QIcon;
class QMenu;
class QToolBar;
class QWidget;
class PagrexItem;
class PxdDocument;
class PxdSectionScene;

// The property codes a manager passes through the document to the
// selected items: 0 every property (a new item), 1 to 7 the text
// manager's (family, size, bold, italic, underline, alignment, text
// colour), 8 to 12 the shape manager's (line width, line colour, fill
// colour, fill pattern, line style).
namespace PxdPropertyCode {
enum Code {
    All = 0,
    FontFamily = 1,
    FontSize = 2,
    FontBold = 3,
    FontItalic = 4,
    FontUnderline = 5,
    TextAlignment = 6,
    TextColor = 7,
    LineWidth = 8,
    LineColor = 9,
    FillColor = 10,
    FillPattern = 11,
    LineStyle = 12
};
// Codes 1 to 7 reach only label, field and text items, 8 to 12 only
// lines, rectangles and ellipses; 0 reaches either kind.
inline bool isTextCode(int code)
{
    return code >= FontFamily && code <= TextColor;
}
inline bool isShapeCode(int code)
{
    return code >= LineWidth && code <= LineStyle;
}
} // namespace PxdPropertyCode

// The common ground of the designer's quick property controls: a manager
// builds its controls into a tool bar (and the text manager into the
// Format menu), shows the single selected item of its kind, and passes
// each change as a property code to the current document, whose scenes
// hand every selected item of the manager's kind back to applyToItem. The
// changes go to the items directly, not onto the undo stack.
class PxdPropertyManager : public QObject
{
    Q_OBJECT

public:
    // The parent is the designer main window, also the colour dialogs' parent.
    explicit PxdPropertyManager(QObject *parent = nullptr);

    void setScene(PxdSectionScene *scene);
    void setDocument(PxdDocument *document);
    PxdSectionScene *scene() const;
    PxdDocument *document() const;
    QToolBar *toolBar() const { return m_pToolBar; }
    QMenu *menu() const { return m_pMenu; }

public slots:
    // Base: the tool bar and the menu, each when there is one.
    virtual void setEnabled(bool enabled);
    virtual void addToMenu(QMenu *menu);
    virtual void buildToolBar(QToolBar *toolBar);
    virtual void applyToItem(PagrexItem *item, int code) = 0;
    virtual void loadFromItem(PagrexItem *item) = 0;
    virtual void resetToDefaults();
    // Hands the code to the document; nothing without one.
    virtual void notifyChange(int code);

protected:
    QWidget *mainWindowWidget() const;
    // A 14 by 14 pixel square of the colour, the colour actions' icon.
    static QIcon colorIcon(const QColor &color);
    // The platform colour dialog; an invalid colour when it was cancelled.
    QColor chooseColor(const QColor &initial) const;

    QToolBar *m_pToolBar = nullptr;
    QMenu *m_pMenu = nullptr;

private:
    QObject *m_pMainWindow;
    QPointer<PxdSectionScene> m_pScene;
    QPointer<PxdDocument> m_pDocument;
};
