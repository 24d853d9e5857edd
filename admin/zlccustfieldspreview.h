#pragma once

#include <QFrame>
#include <QPointer>
#include <QString>

#include <memory>

class QVBoxLayout;

// The right-hand pane of the custom-fields tab, "frm_Preview": a mock-up of
// the station's "Fields" page for one client kind, built from the fields
// stored for it. Only the fields page of its tab row is open; a kind other
// than PCX shows a plain band in place of the tab row and the bottom bar.
class ZlcCustFieldsPreview : public QFrame
{
    Q_OBJECT
public:
    explicit ZlcCustFieldsPreview(QWidget *pParent);
    ~ZlcCustFieldsPreview() override;

    // The tab row, the bars and the background logo of the client kind.
    void showClient(const QString &sClient);
    // The fields page anew from the client kind's stored fields, in order.
    void rebuild(const QString &sClient);
    // The width of the captions of the last rebuild.
    int labelWidth() const { return m_nLabelWidth; }

private:
    struct Form;
    QWidget *buildFieldsPage();
    void clear();

    std::unique_ptr<Form> m_pForm;
    QVBoxLayout *m_pFieldsLayout = nullptr;
    QPointer<QFrame> m_pBand;
    int m_nLabelWidth = 20;
    QString m_sFieldStyle;
};
