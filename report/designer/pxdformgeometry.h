#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QDialog;
class QSplitter;
class QWidget;

// Makes a designer dialog come back where and as large as it was last
// closed, with the position of its main splitter. Created as a child of the
// dialog at the end of its constructor, through keep(): restored at once and
// saved whenever the dialog finishes. Values live in the program settings
// under "geometry/<name>" and "geometry/splitter/<name>"; every instance of a
// dialog class shares them through the common name.
class PxdFormGeometry : public QObject
{
    Q_OBJECT

public:
    // A null name stands for the widget's object name at this moment; an
    // empty, non-null name is used as it is.
    PxdFormGeometry(QWidget *widget, QSplitter *splitter, const QString &name);

    // The usual way: a geometry for the dialog, restored at once and saved
    // whenever the dialog finishes.
    static PxdFormGeometry *keep(QDialog *dialog, QSplitter *splitter = nullptr, const QString &name = QString());

    QString geometryKey() const;
    QString splitterKey() const;

public slots:
    void save();
    // Without a stored splitter state the panes start at 150 and 400 pixels;
    // stored bytes the widget refuses leave it as it is.
    void restore();

private:
    QWidget *m_pWidget;
    QPointer<QSplitter> m_pSplitter;
    QString m_sName;
};
