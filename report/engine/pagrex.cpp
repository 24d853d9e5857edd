#include "report/engine/pagrex.h"

#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexdirector.h"
#include "report/engine/pagrexerror.h"
#include "report/engine/pagrexoutput.h"
#include "report/engine/pagrexreportoptions.h"
#include "report/engine/pagrexsource.h"
#include "report/engine/pagrexsqldatasource.h"

#include <QInputDialog>

namespace {
const char *const kGetValue = "{GET}";
constexpr int kInputMinimum = -2147483647;
constexpr int kInputMaximum = 2147483647;
}

Pagrex::Pagrex(QObject *parent)
    : QObject(parent)
    , m_definition(new PagrexDef)
    , m_progressText(tr("Report is running (page %1)..."))
{
}

Pagrex::~Pagrex()
{
    delete m_definition;
    deleteOutputIfOwned();
    delete m_source;
}

QString Pagrex::infoText()
{
    return QStringLiteral("Pagrex 2.20.1  Part of Stalwen Manager by Kelvaro.");
}

void Pagrex::addParameter(const QString &name, const QVariant &value)
{
    m_definition->addParameter(name, value);
}

void Pagrex::setProgramContext(const QString &serverId, const QByteArray &codecKey,
                               const QString &connectionName)
{
    m_definition->setProgramContext(serverId, codecKey, connectionName);
}

void Pagrex::setOutput(PagrexOutput *output, bool deleteOld)
{
    if (deleteOld && m_output != output)
        deleteOutputIfOwned();
    m_output = output;
}

PagrexOutput *Pagrex::output() const
{
    return m_output.data();
}

void Pagrex::deleteOutputIfOwned()
{
    if (m_output && m_output->autoDelete())
        delete m_output.data();
    m_output.clear();
}

PagrexSource *Pagrex::ensureSource()
{
    if (!m_source)
        m_source = m_sourceProvider ? m_sourceProvider->createSource() : new PagrexSource;
    return m_source;
}

void Pagrex::setReportXml(const QString &xml)
{
    PagrexSource *source = ensureSource();
    source->setSourceType(PagrexSource::XmlTextSource);
    source->setXmlText(xml);
    const QVariantMap &parameters = m_definition->parameters();
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
        source->setParameter(it.key(), it.value().toString());
}

void Pagrex::setReportSource(PagrexSource *source)
{
    if (source)
        ensureSource()->copy(*source);
}

void Pagrex::reset(bool all)
{
    if (all)
        m_batchSources.clear();
    m_definition->reset(all, all, all, all, true);
    if (m_output && m_output->autoDelete())
        deleteOutputIfOwned();
}

bool Pagrex::hasError() const
{
    return m_definition->error().hasError();
}

QString Pagrex::lastErrorMessage() const
{
    return m_definition->error().message();
}

void Pagrex::setError(const QString &message)
{
    m_definition->error().setError(message, -1);
}

void Pagrex::setCurrentLanguage(const QString &code)
{
    PagrexReportOptions &options = m_definition->options();
    PagrexReportLanguages languages = options.languages();
    languages.setCurrent(code);
    options.setLanguages(languages);
}

void Pagrex::setZintPath(const QString &path)
{
    m_definition->programContext().zintPath = path;
}

void Pagrex::prepareDefinition(PagrexDef *)
{
}

void Pagrex::cancel()
{
    if (m_director)
        m_director->cancel();
}

void Pagrex::setLastPagePositionMM(const QPointF &position)
{
    m_lastPagePositionMM = position;
}

QPointF Pagrex::lastPagePositionMM() const
{
    return m_lastPagePositionMM;
}

// Parameters asked from the user.

bool Pagrex::getParameters()
{
    // Names first: the values change while prompting.
    const QStringList names = m_definition->parameterNames();
    for (const QString &name : names) {
        if (m_definition->parameter(name).toString() != QLatin1String(kGetValue))
            continue;
        const QVariant defaultValue = m_definition->parameter(name + QStringLiteral("_DEFAULT"));
        bool ok = false;
        inputParameterValue(name, defaultValue, m_parentWidget, tr("Get parameter"), name, &ok);
        if (!ok) {
            setError(tr("Parameter %1 input is cancelled by the user.").arg(name));
            return false;
        }
    }
    return true;
}

QVariant Pagrex::inputParameterValue(const QString &name, const QVariant &defaultValue, QWidget *parent,
                                     const QString &title, const QString &label, bool *ok)
{
    bool confirmed = false;
    QVariant value;
    const QString prompt = label + QLatin1Char(':');
    switch (int(defaultValue.type())) {
    case QMetaType::Int:
        value = QInputDialog::getInt(parent, title, prompt, defaultValue.toInt(), kInputMinimum, kInputMaximum,
                                     1, &confirmed);
        break;
    case QMetaType::Double:
        value = QInputDialog::getDouble(parent, title, prompt, defaultValue.toDouble(), double(kInputMinimum),
                                        double(kInputMaximum), 1, &confirmed);
        break;
    default:
        value = QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, defaultValue.toString(),
                                      &confirmed);
        break;
    }
    if (ok)
        *ok = confirmed;
    if (!confirmed)
        return QVariant();
    m_definition->addParameter(name, value);
    return value;
}

// Relays.

void Pagrex::emitDataSourceOpen(const QString &dsID)
{
    emit dataSourceOpen(tr("Opening data source: %1").arg(dsID));
}

void Pagrex::emitDataSourceOpened(const QString &dsID, int totalRows)
{
    emit dataSourceOpened(tr("Data source opened: %1").arg(dsID), totalRows);
}

void Pagrex::emitDataRowProgress(const QString &dsID, int row)
{
    emit dataRowProgress(dsID, row);
}

void Pagrex::emitDataRowProgress(int row)
{
    emit dataRowProgress(row);
}

void Pagrex::emitDataRowCount(int numRows)
{
    emit dataRowCount(numRows);
}

void Pagrex::emitPageProgress(int page)
{
    emit pageProgress(page);
    emit pageProgress(m_progressText.arg(page));
}

void Pagrex::onSectionProgress(const QString &sectionID)
{
    emit sectionProgress(sectionID);
}
