#pragma once

#include <QPixmap>
#include <QString>

#include "report/designer/pxditempropdialog.h"

#include <memory>

class QGroupBox;
class PagrexItem;
class PxdDocument;

// "Image properties": where an image item takes its picture from, its
// format (binary, Base64 or SVG), its alignment and size in HTML output,
// pinning, how it is scaled, and its print condition, with a 160 x 160
// preview. The preview's picture is what a static image keeps on OK; the
// file and preview buttons of the source panel reload it. Nothing here
// shows a message: an unreadable file only leaves the preview as it was.
class PxdImagePropDialog : public PxdItemPropDialog
{
    Q_OBJECT

public:
    PxdImagePropDialog(PagrexItem *item, PxdDocument *document);
    ~PxdImagePropDialog() override;

public slots:
    void accept() override;
    // Every image item scales, so nothing calls it with false yet.
    void updateEnabled(bool enabled);
    void updatePreview();
    void imageChanged();
    void selectFile();

private:
    struct Form;
    void buildForm();
    QGroupBox *buildFormatGroup(QWidget *parent);
    QGroupBox *buildScalingGroup(QWidget *parent);
    void load();
    void fetchImage();
    void storeScaling();

    std::unique_ptr<Form> m_form;
    QPixmap m_pixmap;
    QString m_sSvg;
};
