#pragma once

#include <QGraphicsScene>
#include <QList>
#include <QString>

#include <memory>

struct PagrexAltRowBackground;
class PagrexDataSource;
class PagrexGroup;
class PagrexItem;
struct PagrexSectionPaging;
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

    const QList<PagrexItem *> &reportItems() const;
    const QList<PagrexGroup *> &groups() const;
    void appendGroup(PagrexGroup *group);
    // Takes the group out without deleting it.
    bool takeGroup(PagrexGroup *group);
    void setGroups(const QList<PagrexGroup *> &groups);

    // The designer's grid that items snap to.
    const PagrexSnapGrid &snapGrid() const;
    PagrexSnapGrid &snapGrid();
    const PagrexSectionPaging &paging() const;
    PagrexSectionPaging &paging();
    // Only a detail paints one.
    const PagrexAltRowBackground &altRowBackground() const;
    PagrexAltRowBackground &altRowBackground();
    int itemCounter() const;
    void setItemCounter(int value);
    int type() const;
    void setType(int value);
    double height() const;
    void setHeight(double value);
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
    const QString &printWhen() const;
    void setPrintWhen(const QString &value);
    PagrexGroup *group() const;
    void setGroup(PagrexGroup *value);
    const QString &htmlOpt() const;
    void setHtmlOpt(const QString &value);
    PagrexDataSource *dataSource() const;
    void setDataSource(PagrexDataSource *value);

private:
    std::unique_ptr<PagrexSectionPrivate> d;
};
