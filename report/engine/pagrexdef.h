#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class QAbstractItemModel;
class PagrexDataSource;
class PagrexDataSourceFactory;
class PagrexDefPrivate;
class PagrexError;
class PagrexGroup;
class PagrexItem;
class PagrexReportOptions;
class PagrexSection;
class PagrexVariable;

// A report definition in memory: options, sections with their items, details
// with their groups, data sources, variables, parameters and scripts, the
// lookup tables items and sources use, the error record, and the values the
// program hands over. It owns its sections, variables and data sources.
class PagrexDef : public QObject
{
    Q_OBJECT

public:
    using DataSourceTable = QMap<QString, PagrexDataSource *>;
    using VariableTable = QMap<QString, PagrexVariable *>;
    using ItemModelTable = QMap<QString, QAbstractItemModel *>;
    using ObjectTable = QMap<QString, QObject *>;

    // Layout orders of the sections the definition makes.
    static constexpr int kPageHeaderOrder = 1;
    static constexpr int kReportHeaderOrder = 5;
    static constexpr int kFirstDetailOrder = 150;
    static constexpr int kDetailOrderStep = 100;
    static constexpr int kReportFooterOrder = 999995;
    static constexpr int kPageFooterOrder = 999999;

    explicit PagrexDef(QObject *parent = nullptr);
    ~PagrexDef() override;

    // Makes an empty section owned by the definition; the designer makes its scenes.
    virtual PagrexSection *createSection();

    PagrexReportOptions &options();
    const PagrexReportOptions &options() const;
    PagrexError &error();
    const PagrexError &error() const;

    // Page and report headers and footers: create replaces an existing one.
    PagrexSection *createPageHeader();
    PagrexSection *createPageFooter();
    PagrexSection *createReportHeader();
    PagrexSection *createReportFooter();
    void deletePageHeader();
    void deletePageFooter();
    void deleteReportHeader();
    void deleteReportFooter();
    PagrexSection *pageHeader() const;
    PagrexSection *pageFooter() const;
    PagrexSection *reportHeader() const;
    PagrexSection *reportFooter() const;

    // Details in layout order, with their groups.
    PagrexSection *addDetail();
    void appendDetail(PagrexSection *detail);
    void removeDetail(PagrexSection *detail);
    void clearDetails();
    const QList<PagrexSection *> &details() const;
    void renumberDetails();
    PagrexGroup *addGroup(PagrexSection *detail);
    PagrexSection *createGroupHeader(PagrexGroup *group);
    PagrexSection *createGroupFooter(PagrexGroup *group);
    void removeGroupHeader(PagrexGroup *group);
    void removeGroupFooter(PagrexGroup *group);
    void removeGroup(PagrexSection *detail, PagrexGroup *group);
    // Orders the groups by level, when every level differs.
    void sortDetailGroups(PagrexSection *detail);
    const QList<PagrexSection *> &groupSections() const;

    void addDataSource(PagrexDataSource *source);
    PagrexDataSource *dataSource(const QString &id) const;
    const DataSourceTable &dataSources() const;
    // Ids of the enabled sources.
    QStringList dataSourceIds() const;
    void setDataSources(const DataSourceTable &sources);
    void removeDataSource(PagrexDataSource *source);
    void clearDataSources();
    PagrexDataSourceFactory *dataSourceFactory() const;
    // Null goes back to the shared factory that creates nothing.
    void setDataSourceFactory(PagrexDataSourceFactory *factory);

    // With an id already held, the held variable takes every member of the
    // given one and false is returned: the caller keeps the given object.
    bool addVariable(PagrexVariable *variable);
    void removeVariable(PagrexVariable *variable);
    const VariableTable &variables() const;
    QStringList variableIds() const;

    void addParameter(const QString &name, const QVariant &value);
    QVariant parameter(const QString &name) const;
    const QVariantMap &parameters() const;
    QStringList parameterNames() const;
    void removeParameter(const QString &name);
    void mergeParameters(const QVariantMap &parameters, bool clearFirst);

    void addScript(const QString &id, const QString &code);
    void removeScript(const QString &id);
    QString script(const QString &id) const;
    const QMap<QString, QString> &scripts() const;

    void addStringList(const QString &id, const QStringList &list);
    QStringList stringList(const QString &id) const;
    void addItemModel(const QString &id, QAbstractItemModel *model);
    void setItemModels(const ItemModelTable &models);
    const ItemModelTable &itemModels() const;
    void setItemRenderers(const ObjectTable &renderers);
    const ObjectTable &itemRenderers() const;
    void setObjectTable(const ObjectTable &functions);
    const ObjectTable &itemFunctionsRef() const;
    QObject *itemFunction(const QString &id) const;
    ObjectTable &tableViews();

    void addFieldItem(PagrexItem *item);
    const QList<PagrexItem *> &fieldItems() const;
    void addParameterRefreshItem(PagrexItem *item);
    const QList<PagrexItem *> &parameterRefreshItems() const;

    QString defaultConnectionId() const;
    QString defaultDataSourceId() const;

    void setProgramContext(const QString &serverId, const QByteArray &codecKey,
                           const QString &connectionName);
    QString serverId() const;
    // Only passed on to the program's own sources; never logged or stored.
    QByteArray codecKey() const;
    QString connectionName() const;
    int showInKind() const;
    void setShowInKind(int kind);
    int descriptionTransform() const;
    void setDescriptionTransform(int transform);
    // A text the caller keeps with the definition (the designer: its template folder).
    QString contextText() const;
    void setContextText(const QString &text);
    // The barcode library is linked in, so this stays empty unless set.
    QString zintPath() const;
    void setZintPath(const QString &path);

    // Drops what a load built; custom sources can be kept for the next load.
    void reset(bool clearItemRenderers, bool clearParameters, bool clearItemFunctions,
               bool clearStringLists, bool keepCustomDataSources);

signals:
    void zintNotFound();

private:
    PagrexSection *replaceSingleSection(PagrexSection *&member, int type, const QString &id, int order);
    void deleteSingleSection(PagrexSection *&member);
    void deleteSections();
    void deleteDataSources(bool keepCustom);
    int groupSectionOrder(const PagrexGroup *group, bool header) const;

    std::unique_ptr<PagrexDefPrivate> d;
};
