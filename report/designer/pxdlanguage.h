#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

class QComboBox;
class QCompleter;
class QDialog;
class QTabWidget;
class PagrexItem;
class PxdDocument;

// The report languages of the designer. It is the table of selectable
// languages (code "00" "Default" first, then ISO 639-1 codes by English
// name) and it builds the per-language text pages of the label and field
// dialogs: one expression editor per language in the dialog's tab widget,
// named "tab_<code>", with the texts moved between the pages and the item's
// translation table (code to text, "00" the language-neutral text).
//
// Order of use in a dialog: construct; set currentLanguage, languages and
// tabWidget; createLanguageTabs; transferTexts(0, ...); setCompleter when
// the completer changes; on OK transferTexts(1, ...).
class PxdLanguage : public QObject
{
    Q_OBJECT

public:
    explicit PxdLanguage(QObject *parent = nullptr);

    // Appends one entry per language, the code as the entry's user data.
    void fillLanguageCombo(QComboBox *combo) const;

    // Replaces every page of tabWidget by one page per language of
    // buildLanguageList. The first page of code "00" is titled titlePrefix
    // alone, the others "titlePrefix [code]". Ctrl+Return in any page
    // accepts dialog. The combo and the completer may be null.
    void createLanguageTabs(PxdDocument *document, PagrexItem *item, QComboBox *sourceTypeCombo,
                            const QString &titlePrefix, bool showBuildButton,
                            QMap<QString, QString> &translations, QCompleter *completer, QDialog *dialog);
    // The report's languages in their order, then every further language
    // the item holds a text for.
    void buildLanguageList(const QMap<QString, QString> &translations);
    // 0 table to pages (a language without a text gains an empty entry),
    // 1 pages to table. The current language's page comes to the front
    // with its text selected.
    void transferTexts(int direction, QMap<QString, QString> &translations);
    // Every page's editor shares the one completer (not owned).
    void setCompleter(QCompleter *completer);

    // The language table: parallel lists, never changed after construction.
    QStringList codes;
    QStringList names;

    // Set by the owning dialog before the pages are built.
    QString currentLanguage;
    QString languages;
    QTabWidget *tabWidget = nullptr;
    // The codes that have a page, in page order.
    QStringList languageList;

signals:
    // For relaying a source-type index to the owner's combo.
    void itemSourceTypeChanged(int index);

private:
    void buildTable();
};
