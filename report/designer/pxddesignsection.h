#pragma once

#include <QSize>
#include <QString>
#include <QWidget>

#include <memory>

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
    ~PxdDesignSection() override;

    void setSectionScene(PxdSectionScene *scene);
    PxdSectionScene *sectionScene() const { return m_sectionScene; }
    PxdDesignArea *designArea() const;
    PxdRuler *ruler() const;
    PxdSectionTitle *titleBar() const;
    PxdResizerBar *resizerBar() const;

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
    struct Form;
    double zoomScale() const;

    std::unique_ptr<Form> m_form;
    PxdSectionScene *m_sectionScene = nullptr;
    PxdDocument *m_document;
};
