#pragma once

// Placeholder of the dialog-geometry helper until "Lay the designer's editing
// foundations" builds it: the object and its save/restore slots; it keeps
// nothing yet.

#include <QObject>
#include <QString>
#include <QWidget>

class QSplitter;

class PxdFormGeometry : public QObject
{
    Q_OBJECT
public:
    PxdFormGeometry(QWidget *form, QSplitter *splitter, const QString &name)
        : QObject(form)
    {
        Q_UNUSED(splitter)
        Q_UNUSED(name)
    }

public slots:
    void save() {}
    void restore() {}
};
