#pragma once

#include <QString>
#include <QUndoCommand>

class PagrexItem;
class PxdSectionScene;

// Base of the designer's undo commands: the scene a command works on, its
// item (single-item commands), and whether it did its work. Commands carry
// no text and never merge.
class PxdCommand : public QUndoCommand
{
public:
    explicit PxdCommand(PxdSectionScene *scene, PagrexItem *item = nullptr);

    PagrexItem *item() const { return m_item; }
    PxdSectionScene *scene() const { return m_scene; }
    bool isOk() const { return m_ok; }
    QString errorMessage() const { return m_errorMessage; }

protected:
    PxdSectionScene *m_scene;
    PagrexItem *m_item;
    bool m_ok = true;
    QString m_errorMessage;
};
