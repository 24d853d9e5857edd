#pragma once

#include <QColor>
#include <QGraphicsScene>
#include <QList>
#include <QPointF>
#include <QString>

#include <memory>

class PagrexDataSource;
class PagrexGroup;
class PagrexItem;
class PagrexSectionPrivate;

// One band of a report (page or report header/footer, detail, group header
// or footer, custom section) with its settings and report items. A scene so
// that the designer can edit it; the director renders it without the scene.
// A section owns its items and, for a detail, its groups; a group's header
// and footer belong to the definition.
class PagrexSection : public QGraphicsScene
{
    Q_OBJECT

public:
    enum Type {
        PageHeader = 0, PageFooter, GroupHeader, GroupFooter, Detail,
        ReportHeader, ReportFooter, CustomSection
    };
    enum BreakRole { BreakAlone = 0, BreakWithDetail, BreakWithTolerance };
    enum AltBackRowMode { AltBackRowDisabled = 0, AltBackRowOdd, AltBackRowEven };

    explicit PagrexSection(QObject *parent = nullptr);
    ~PagrexSection() override;

    // The designer's scene places the item and numbers it; here: nothing.
    virtual void addSceneItem(PagrexItem *item, bool fromDefinition);
    // Links the item to this section and takes it into the item list.
    virtual void addReportItem(PagrexItem *item);
    virtual void sectionModified();
    virtual void itemChanged(PagrexItem *item);

    QString title() const;
    int nextItemNumber();

    // Whole numbers; on the grid when snapping is on for that axis.
    double snapX(double x) const;
    double snapY(double y) const;
    QPointF snapToGrid(const QPointF &point) const;

    const QList<PagrexItem *> &reportItems() const;
    const QList<PagrexGroup *> &groups() const;
    void appendGroup(PagrexGroup *group);
    // Takes the group out without deleting it.
    bool takeGroup(PagrexGroup *group);
    void setGroups(const QList<PagrexGroup *> &groups);

    bool snapXEnabled() const;
    void setSnapXEnabled(bool value);
    bool snapYEnabled() const;
    void setSnapYEnabled(bool value);
    int gridX() const;
    void setGridX(int value);
    int gridY() const;
    void setGridY(int value);
    int itemCounter() const;
    void setItemCounter(int value);
    int type() const;
    void setType(int value);
    int breakRole() const;
    void setBreakRole(int value);
    double height() const;
    void setHeight(double value);
    double orphanedTolerance() const;
    void setOrphanedTolerance(double value);
    bool isEnabled() const;
    void setEnabled(bool value);
    bool groupFootersDone() const;
    void setGroupFootersDone(bool value);
    bool autoHeight() const;
    void setAutoHeight(bool value);
    bool hideIfBlank() const;
    void setHideIfBlank(bool value);
    bool printedMark() const;
    void setPrintedMark(bool value);
    const QString &id() const;
    void setId(const QString &value);
    const QString &descriptor() const;
    void setDescriptor(const QString &value);
    const QString &tagName() const;
    void setTagName(const QString &value);
    const QString &dataSourceId() const;
    void setDataSourceId(const QString &value);
    const QString &dataSource2Id() const;
    void setDataSource2Id(const QString &value);
    int order() const;
    void setOrder(int value);
    const QString &pageBreakExp() const;
    void setPageBreakExp(const QString &value);
    bool startsOnNewPage() const;
    void setStartsOnNewPage(bool value);
    const QString &printWhen() const;
    void setPrintWhen(const QString &value);
    PagrexGroup *group() const;
    void setGroup(PagrexGroup *value);
    bool anchorToPageFooter() const;
    void setAnchorToPageFooter(bool value);
    bool notAlone() const;
    void setNotAlone(bool value);
    const QString &htmlOpt() const;
    void setHtmlOpt(const QString &value);
    PagrexDataSource *dataSource() const;
    void setDataSource(PagrexDataSource *value);
    int altBackRowMode() const;
    void setAltBackRowMode(int value);
    QColor altBackRowColor() const;
    void setAltBackRowColor(const QColor &value);
    bool useDefaultAltBackRowColor() const;
    void setUseDefaultAltBackRowColor(bool value);

private:
    static double snapped(double c, bool on, int step);

    std::unique_ptr<PagrexSectionPrivate> d;
};
