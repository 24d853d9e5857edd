#pragma once

#include "report/engine/pagrexdatasource.h"

#include <QPointer>

#include <QAbstractItemModel>

// Rows of a Qt item model that the caller registers with the definition
// under a model id (or sets directly), read cell by cell with the model's
// roles. On every open and update it asks the model's owner to refill it.
// The model is never owned here.
class PagrexItemModelDataSource : public PagrexDataSource
{
    Q_OBJECT

public:
    explicit PagrexItemModelDataSource(QObject *parent = nullptr);
    ~PagrexItemModelDataSource() override;

    QAbstractItemModel *model() const { return m_model; }
    void setModel(QAbstractItemModel *model) { m_model = model; }
    QString modelId() const { return m_modelId; }
    void setModelId(const QString &id) { m_modelId = id; }
    QString requestText() const { return m_requestText; }

    int rowCount() const override;
    int columnCount() const override;
    bool readXml(PagrexXMLReader *reader) override;
    bool writeXml(PagrexXMLWriter *writer) override;
    bool open() override;
    bool close() override;
    bool first() override;
    bool last() override;
    bool next() override;
    bool previous() override;
    bool hasNext() override;
    bool seek(int row) override;
    int size() override;
    bool update() override;
    QVariant value(int column, bool *found = nullptr, int role = -1) override;
    QVariant value(const QString &column, bool *found = nullptr, int role = -1) override;
    bool isValid() override;
    void evaluateSpec(PagrexEvaluator *evaluator) override;
    QString columnName(int column) const override;
    QString columnTitle(int column) const override;
    QString rowTitle(int row) const override;
    int indexOfColumn(const QString &name) const override;
    QString columnToolTip(int column) const override;
    // Reports a missing model through the error sink.
    virtual bool checkModel();

private:
    QVariant headerValue(int column, int role) const;
    void requestRefill();

    QPointer<QAbstractItemModel> m_model;
    QString m_modelId;
    QString m_requestText;
};
