#pragma once

// What the tests of the two unit-creation dialogs share: a stored range
// list, a label template that hands its UnitID list back, a hook that runs
// between two inserts of a creation run.

#include <QApplication>
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QProgressDialog>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QTimer>
#include <QWidget>

#include "report/engine/pagrexpreviewwindow.h"
#include "support/modalanswerer.h"

#include <functional>
#include <tuple>

#include "net/fieldcodec.h"
#include "report/engine/pagrexpreviewwindow.h"
#include "support/testdb.h"

namespace UnitCreation {

// The hex text of a stored list of ranges: start, end, default, hide.
inline QString rangesRecord(const QList<std::tuple<quint32, quint32, quint32, quint32>> &ranges)
{
    QByteArray record = packUInt32(quint32(ranges.size()));
    for (const auto &range : ranges)
        record += packString16(QStringLiteral("r")) + packUInt32(std::get<0>(range)) + packUInt32(std::get<1>(range))
                  + packUInt32(std::get<2>(range)) + packUInt32(std::get<3>(range));
    return QString::fromLatin1(record.toHex());
}

// A function of the test database that keeps the list it is given in a
// session variable of the connection that calls it. A template's statement
// may not assign a variable itself; a function of the database may.
inline QString listKeepingFunction()
{
    return QStringLiteral("CREATE OR REPLACE FUNCTION fKeepList(sList TEXT) RETURNS TEXT NO SQL "
                          "RETURN (@unitIdList := sList)");
}

// The label preview's query hands the list it was given to fKeepList, so
// that it stays in a session variable of the shared connection, where the
// test reads it back.
inline QString listKeepingLabelXml()
{
    return QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<Pagrex version=\"2.20.1\" name=\"new units\" type=\"report\">"
        "<options><orientation>portrait</orientation><pagesize width=\"60\" height=\"30\">CUSTOM</pagesize>"
        "<topmargin>2</topmargin><bottommargin>2</bottommargin><leftmargin>2</leftmargin>"
        "<rightmargin>2</rightmargin></options>"
        "<datasources><datasource id=\"ds\" type=\"sql\" connection=\"internal\">"
        "SELECT fKeepList('$P{UnitIDList}') AS L</datasource></datasources>"
        "<details><detail datasource=\"ds\" height=\"10\"><items>"
        "<field id=\"f\" posX=\"0\" posY=\"0\" width=\"50\" height=\"8\">$D{ds.L}</field>"
        "</items></detail></details></Pagrex>");
}

// Runs a callback once, on the first event-loop pass that finds the
// creation's progress dialog open: between two inserts of the run.
class DuringCreation : public QObject
{
public:
    explicit DuringCreation(std::function<void()> fn) : m_fn(std::move(fn))
    {
        connect(&m_timer, &QTimer::timeout, this, [this]() {
            for (QWidget *pWidget : QApplication::allWidgets()) {
                auto *pProgress = qobject_cast<QProgressDialog *>(pWidget);
                if (pProgress && pProgress->isVisible() && pProgress->value() >= 0 && m_fn) {
                    m_fn();
                    m_fn = nullptr;
                }
            }
        });
        m_timer.start(0);
    }

private:
    std::function<void()> m_fn;
    QTimer m_timer;
};

// Another station on the same database, taking one UnitID for a lot of
// its own while a creation run is under way (after the run's first insert).
class OtherStation
{
public:
    OtherStation(const QString &sDatabase, quint32 nUnitId)
        : m_bOpen(TestDb::open(name(), sDatabase).isOpen()), m_meanwhile([this, nUnitId]() {
              QSqlQuery query(QSqlDatabase::database(name()));
              query.prepare(QStringLiteral("INSERT INTO Units (UnitID, LotID) VALUES (:id, 9)"));
              query.bindValue(QStringLiteral(":id"), nUnitId);
              m_bInserted = query.exec();
          })
    {
    }
    ~OtherStation() { TestDb::close(name()); }
    bool isOpen() const { return m_bOpen; }
    bool hasInserted() const { return m_bInserted; }

private:
    static QString name() { return QStringLiteral("other station"); }
    bool m_bOpen;
    bool m_bInserted = false;
    DuringCreation m_meanwhile;
};

// Closes every label preview that opens while it lives, counting them.
class PreviewCloser : public ModalAnswerer
{
public:
    PreviewCloser()
    {
        onEvery<PagrexPreviewWindow>([this](PagrexPreviewWindow *pWindow) {
            ++count;
            pWindow->close();
        });
    }
    int count = 0;
};

} // namespace UnitCreation
