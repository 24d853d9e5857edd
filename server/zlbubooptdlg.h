#pragma once

// The boot options that the server hands the stations booting from the
// network: kernel switches for PXE with a BIOS, the same for UEFI (Apple
// netboot too), and two for the client programs. Opened with the last block
// the server sent; on "Accept" it builds the boot options request, which
// its caller sends. It sends and stores nothing itself.

#include <QByteArray>
#include <QDialog>
#include <QList>

class QCheckBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QStackedWidget;

class ZlbUbooptDlg : public QDialog
{
    Q_OBJECT
public:
    ZlbUbooptDlg(const QByteArray &baBlock, QWidget *parent);

    // The request built by "Accept"; empty when the dialog was not accepted.
    QByteArray requestPacket() const { return m_baRequest; }
    // Checks the boxes from the received block; false when it was empty.
    bool loadOptions();

public slots:
    void OnItemClicked(QListWidgetItem *item);
    void OnCancel();
    void OnAccept();

private:
    void buildForm();
    QWidget *buildPage(const QString &sName, const QList<int> &lFlags);

    QByteArray m_baBlock;
    QByteArray m_baRequest;
    QLabel *m_pLblPageName = nullptr;
    QListWidget *m_pLstOptions = nullptr;
    QStackedWidget *m_pWgtOptions = nullptr;
    // In block order.
    QList<QCheckBox *> m_lBoxes;
};
