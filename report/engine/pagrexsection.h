#pragma once

#include "report/engine/pagrexaltrowbackground.h"
#include "report/engine/pagrexsectionpaging.h"

#include <QGraphicsScene>
#include <QList>
#include <QString>

#include <memory>

class PagrexDataSource;
class PagrexGroup;
class PagrexItem;
class PagrexSectionPrivate;
class PagrexSnapGrid;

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

    const QList<PagrexItem *> &reportItems() const { return m_items; }
    const QList<PagrexGroup *> &groups() const { return m_groups; }
    void appendGroup(PagrexGroup *group);
    // Takes the group out without deleting it.
    bool takeGroup(PagrexGroup *group);
    void setGroups(const QList<PagrexGroup *> &groups);

    // The designer's grid that items snap to.
    const PagrexSnapGrid &snapGrid() const;
    PagrexSnapGrid &snapGrid();
    const PagrexSectionPaging &paging() const { return m_paging; }
    PagrexSectionPaging &paging() { return m_paging; }
    // Only a detail paints one.
    const PagrexAltRowBackground &altRowBackground() const { return m_altRowBackground; }
    PagrexAltRowBackground &altRowBackground() { return m_altRowBackground; }
    int itemCounter() const;
    void setItemCounter(int value);
    int type() const { return m_type; }
    void setType(int value) { m_type = value; }
    double height() const { return m_height; }
    void setHeight(double value) { m_height = value; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool value) { m_enabled = value; }
    bool groupFootersDone() const { return m_groupFootersDone; }
    void setGroupFootersDone(bool value) { m_groupFootersDone = value; }
    bool autoHeight() const { return m_autoHeight; }
    void setAutoHeight(bool value) { m_autoHeight = value; }
    bool hideIfBlank() const { return m_hideIfBlank; }
    void setHideIfBlank(bool value) { m_hideIfBlank = value; }
    bool printedMark() const { return m_printedMark; }
    void setPrintedMark(bool value) { m_printedMark = value; }
    const QString &id() const { return m_id; }
    void setId(const QString &value) { m_id = value; }
    const QString &descriptor() const;
    void setDescriptor(const QString &value);
    const QString &tagName() const;
    void setTagName(const QString &value);
    const QString &dataSourceId() const;
    void setDataSourceId(const QString &value);
    const QString &dataSource2Id() const { return m_dataSource2Id; }
    void setDataSource2Id(const QString &value) { m_dataSource2Id = value; }
    int order() const;
    void setOrder(int value);
    const QString &printWhen() const { return m_printWhen; }
    void setPrintWhen(const QString &value) { m_printWhen = value; }
    PagrexGroup *group() const;
    void setGroup(PagrexGroup *value);
    const QString &htmlOpt() const;
    void setHtmlOpt(const QString &value);
    PagrexDataSource *dataSource() const;
    void setDataSource(PagrexDataSource *value);

    // The grid, paging and alternate-row fields one by one, as the section
    // dialogs and the definition's reader and writer know them.
    double snapX(double x) const;
    double snapY(double y) const;
    QPointF snapToGrid(const QPointF &point) const;
    bool snapXEnabled() const;
    void setSnapXEnabled(bool value);
    bool snapYEnabled() const;
    void setSnapYEnabled(bool value);
    int gridX() const;
    void setGridX(int value);
    int gridY() const;
    void setGridY(int value);
    int breakRole() const { return m_paging.breakRole; }
    void setBreakRole(int value) { m_paging.breakRole = value; }
    double orphanedTolerance() const { return m_paging.orphanedTolerance; }
    void setOrphanedTolerance(double value) { m_paging.orphanedTolerance = value; }
    const QString &pageBreakExp() const { return m_paging.pageBreakExp; }
    void setPageBreakExp(const QString &value) { m_paging.pageBreakExp = value; }
    bool startsOnNewPage() const { return m_paging.startsOnNewPage; }
    void setStartsOnNewPage(bool value) { m_paging.startsOnNewPage = value; }
    bool anchorToPageFooter() const { return m_paging.anchorToPageFooter; }
    void setAnchorToPageFooter(bool value) { m_paging.anchorToPageFooter = value; }
    bool notAlone() const { return m_paging.notAlone; }
    void setNotAlone(bool value) { m_paging.notAlone = value; }
    int altBackRowMode() const { return m_altRowBackground.mode; }
    void setAltBackRowMode(int value) { m_altRowBackground.mode = value; }
    QColor altBackRowColor() const { return m_altRowBackground.color; }
    void setAltBackRowColor(const QColor &value) { m_altRowBackground.color = value; }
    bool useDefaultAltBackRowColor() const { return m_altRowBackground.useDefaultColor; }
    void setUseDefaultAltBackRowColor(bool value) { m_altRowBackground.useDefaultColor = value; }

private:
    std::unique_ptr<PagrexSectionPrivate> d;
    // What the director reads of every section on every row, kept here so
    // that reading it is no call.
    int m_type = CustomSection;
    double m_height = 10;
    bool m_enabled = true;
    bool m_groupFootersDone = false;
    bool m_autoHeight = false;
    bool m_hideIfBlank = false;
    bool m_printedMark = false;
    QString m_id;
    QString m_dataSource2Id;
    QString m_printWhen;
    QList<PagrexItem *> m_items;
    QList<PagrexGroup *> m_groups;
    PagrexSectionPaging m_paging;
    PagrexAltRowBackground m_altRowBackground;
};
