#pragma once

#include <QFrame>

class QLabel;
class QTimer;

// The strip at the foot of the main window: the server and user text on
// the left, the agent alert in the middle, which blinks with the strip's
// colour until it is taken back, and the link that opens the recycle bin
// on the right (hidden until the bin's rule shows it).
class ZlcStatusStrip : public QFrame
{
    Q_OBJECT
public:
    explicit ZlcStatusStrip(QWidget *parent);

    QLabel *statusLabel() const { return m_pLblStatus; }
    void setBinLinkVisible(bool bVisible);

signals:
    void binLinkActivated();

public slots:
    void OnShowAlertLabel(QString sLabelCaption);
    void OnHideAlertLabel();

private:
    void buildForm();
    void OnAlertBlink();
    void setColour(const QString &sColour);

    QLabel *m_pLblStatus = nullptr;
    QLabel *m_pLblUVKAlert = nullptr;
    QLabel *m_pLblRecycleBin = nullptr;
    QTimer *m_pBlinkTimer = nullptr;
};
