#pragma once

// Small helpers of the run tests: report texts and outside PDF readers.

#include <QDir>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <QTest>

namespace RunSupport {

struct Page {
    QString size = QStringLiteral("<pagesize>A4</pagesize>");
    QString orientation = QStringLiteral("portrait");
    double margin = 10;
};

inline QString text(const QString &id, const QString &content, double y = 0, double height = 5)
{
    return QStringLiteral("<testtext id=\"%1\" posX=\"0\" posY=\"%2\" width=\"60\" height=\"%3\">%4</testtext>")
        .arg(id).arg(y).arg(height).arg(content);
}

// A report with the given sources, a detail over source `ds` of the given
// height holding `items`, and a page footer "Page n".
inline QString report(const QString &sources, const QString &items, double detailHeight,
                      const Page &page = Page(), const QString &extraSections = QString())
{
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
               "<Pagrex version=\"2.20.1\" name=\"run\" type=\"report\">"
               "<options><orientation>%1</orientation>%2"
               "<topmargin>%3</topmargin><bottommargin>%3</bottommargin>"
               "<leftmargin>%3</leftmargin><rightmargin>%3</rightmargin></options>"
               "<datasources>%4</datasources>"
               "<pagefooter height=\"10\">%5</pagefooter>%6"
               "<details><detail datasource=\"ds\" height=\"%7\"><items>%8</items></detail></details>"
               "</Pagrex>")
        .arg(page.orientation, page.size)
        .arg(page.margin)
        .arg(sources, text(QStringLiteral("pf"), QStringLiteral("Page $V{pageno}")), extraSections)
        .arg(detailHeight)
        .arg(items);
}

inline QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline int pdfPages(const QString &file)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(run(QStringLiteral("pdfinfo"), {file}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Page size of every page in millimetres, "210x297" rounded.
inline QStringList pdfPageSizes(const QString &file)
{
    const QString info = run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                         QStringLiteral("-l"), QStringLiteral("9999"), file});
    QStringList sizes;
    QRegularExpressionMatchIterator it =
        QRegularExpression(QStringLiteral("Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+) pts")).globalMatch(info);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        sizes << QStringLiteral("%1x%2")
                     .arg(qRound(m.captured(1).toDouble() * 25.4 / 72))
                     .arg(qRound(m.captured(2).toDouble() * 25.4 / 72));
    }
    return sizes;
}

inline QString pdfText(const QString &file)
{
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
}

// The words in the order they appear, restricted to those asked for.
inline QStringList inOrder(const QString &text, const QStringList &words)
{
    QList<QPair<int, QString>> found;
    for (const QString &word : words) {
        int at = -1;
        while ((at = text.indexOf(word, at + 1)) >= 0)
            found.append({at, word});
    }
    std::sort(found.begin(), found.end());
    QStringList order;
    for (const auto &entry : found)
        order << entry.second;
    return order;
}

// The cells between "|" marks of every line printed as "| a | b |", simplified.
inline QList<QStringList> barredRows(const QString &text)
{
    QList<QStringList> rows;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.size() < 2 || !trimmed.startsWith(QLatin1Char('|')) || !trimmed.endsWith(QLatin1Char('|')))
            continue;
        QStringList cells = trimmed.mid(1, trimmed.size() - 2).split(QLatin1Char('|'));
        for (QString &cell : cells)
            cell = cell.simplified();
        rows << cells;
    }
    return rows;
}

// The jobs a queue of the test CUPS server has written into jobsFolder, in
// the order of their job numbers ("<queue>-<job>.prn"): by name, job 10
// would come before job 9.
inline QStringList jobFiles(const QString &jobsFolder, const QString &queue)
{
    QStringList files = QDir(jobsFolder).entryList({queue + QStringLiteral("-*.prn")}, QDir::Files);
    const auto jobNumber = [&queue](const QString &file) {
        return file.mid(queue.size() + 1, file.size() - queue.size() - 5).toInt();
    };
    std::sort(files.begin(), files.end(),
              [&jobNumber](const QString &a, const QString &b) { return jobNumber(a) < jobNumber(b); });
    return files;
}

// The text of each job the queue has written after the first `from`, in
// job order, with its blanks simplified.
inline QStringList jobTexts(const QString &jobsFolder, const QString &queue, int from)
{
    QStringList texts;
    const QStringList files = jobFiles(jobsFolder, queue).mid(from);
    for (const QString &file : files)
        texts << pdfText(QDir(jobsFolder).filePath(file)).simplified();
    return texts;
}

// Waits for the queue's back-end to write one more job than before; the
// new job's path, or empty when none or more than one came.
inline QString waitForJob(const QString &jobsFolder, const QString &queue, int before)
{
    for (int i = 0; i < 200 && jobFiles(jobsFolder, queue).size() <= before; ++i)
        QTest::qWait(50);
    const QStringList files = jobFiles(jobsFolder, queue);
    return files.size() == before + 1 ? QDir(jobsFolder).filePath(files.last()) : QString();
}

} // namespace RunSupport
