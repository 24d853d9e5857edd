#pragma once

#include <QSize>
#include <QString>
#include <QWidget>

class PxdDesignArea;
class PxdDocument;
class PxdMainWindow;
class PxdResizerBar;
class PxdRuler;
class PxdSectionScene;
class PxdSectionTitle;

// One report section as the document shows it: the title bar, a vertical
// ruler beside the design area on the section's scene, and the resizer bar
// that changes the section's height by dragging. Its size follows the
// section's millimetres at the document's zoom: height = scene pixels + 28
// (title 21, bar 7), width = scene pixels + the ruler's 28.
class PxdDesignSection : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kTitleHeight = 21;
    static constexpr int kBarHeight = 7;

    PxdDesignSection(PxdMainWindow *mainWindow, PxdDocument *document, QWidget *parent);

    void setSectionScene(PxdSectionScene *scene);
    PxdSectionScene *sectionScene() const { return m_sectionScene; }
    PxdDesignArea *designArea() const { return m_designArea; }
    PxdRuler *ruler() const { return m_ruler; }
    PxdSectionTitle *titleBar() const { return m_titleBar; }
    PxdResizerBar *resizerBar() const { return m_resizerBar; }

    // Millimetres; the height is also written into the section.
    void setSectionHeight(double mm);
    void setSectionWidth(double mm);
    void setSectionTitle(const QString &text);

signals:
    void sectionResized(const QSize &size);

public slots:
    void resizeBarDragged(int d);

protected:
    void showEvent(QShowEvent *event) override;

private:
    double zoomScale() const;

    PxdSectionTitle *m_titleBar;
    PxdMainWindow *m_mainWindow;
    PxdSectionScene *m_sectionScene = nullptr;
    PxdRuler *m_ruler;
    PxdDesignArea *m_designArea;
    PxdResizerBar *m_resizerBar;
    PxdDocument *m_document;
};
