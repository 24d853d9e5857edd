/*
 * Holds the table of report languages and runs the per-language text pages of an item dialog. The
 * caller first sets tabWidget, languages and currentLanguage, then calls createLanguageTabs, which
 * works out languageList and adds one page per code; transferTexts then copies texts between those
 * pages and a translation map, in either direction. Pages are not kept in a member: each bears the
 * object name tab_ plus its code, and findPage looks it up when needed. So languageList and those
 * names have to stay in step between calls.
 */
#include "report/designer/pxdlanguage.h"

#include "report/designer/pxdfieldexpwidget.h"
#include "report/designer/pxdfieldtextedit.h"

#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QTabWidget>

namespace {

// One selectable language. The name is only marked for translation in the table and translated
// when buildTable runs. The order of the rows is the order of the combo.
struct LanguageRow
{
    const char *code;
    // Some names hold letters outside ASCII, such as Guaraní; tr reads its source text as UTF-8,
    // so the file has to stay in that encoding.
    const char *name;
};

// By English name; "he" has two rows, there is no Herero and the old
// Bihari code stays.
const LanguageRow kLanguages[] = {
    {"00", QT_TRANSLATE_NOOP("PxdLanguage", "Default")},
    {"ab", QT_TRANSLATE_NOOP("PxdLanguage", "Abkhazian")},
    {"aa", QT_TRANSLATE_NOOP("PxdLanguage", "Afar")},
    {"af", QT_TRANSLATE_NOOP("PxdLanguage", "Afrikaans")},
    {"ak", QT_TRANSLATE_NOOP("PxdLanguage", "Akan")},
    {"sq", QT_TRANSLATE_NOOP("PxdLanguage", "Albanian")},
    {"am", QT_TRANSLATE_NOOP("PxdLanguage", "Amharic")},
    {"ar", QT_TRANSLATE_NOOP("PxdLanguage", "Arabic")},
    {"an", QT_TRANSLATE_NOOP("PxdLanguage", "Aragonese")},
    {"hy", QT_TRANSLATE_NOOP("PxdLanguage", "Armenian")},
    {"as", QT_TRANSLATE_NOOP("PxdLanguage", "Assamese")},
    {"av", QT_TRANSLATE_NOOP("PxdLanguage", "Avaric")},
    {"ae", QT_TRANSLATE_NOOP("PxdLanguage", "Avestan")},
    {"ay", QT_TRANSLATE_NOOP("PxdLanguage", "Aymara")},
    {"az", QT_TRANSLATE_NOOP("PxdLanguage", "Azerbaijani")},
    {"bm", QT_TRANSLATE_NOOP("PxdLanguage", "Bambara")},
    {"ba", QT_TRANSLATE_NOOP("PxdLanguage", "Bashkir")},
    {"eu", QT_TRANSLATE_NOOP("PxdLanguage", "Basque")},
    {"be", QT_TRANSLATE_NOOP("PxdLanguage", "Belarusian")},
    {"bn", QT_TRANSLATE_NOOP("PxdLanguage", "Bengali")},
    {"bh", QT_TRANSLATE_NOOP("PxdLanguage", "Bihari")},
    {"bi", QT_TRANSLATE_NOOP("PxdLanguage", "Bislama")},
    {"bs", QT_TRANSLATE_NOOP("PxdLanguage", "Bosnian")},
    {"br", QT_TRANSLATE_NOOP("PxdLanguage", "Breton")},
    {"bg", QT_TRANSLATE_NOOP("PxdLanguage", "Bulgarian")},
    {"my", QT_TRANSLATE_NOOP("PxdLanguage", "Burmese")},
    {"ca", QT_TRANSLATE_NOOP("PxdLanguage", "Catalan, Valencian")},
    {"km", QT_TRANSLATE_NOOP("PxdLanguage", "Central Khmer")},
    {"ch", QT_TRANSLATE_NOOP("PxdLanguage", "Chamorro")},
    {"ce", QT_TRANSLATE_NOOP("PxdLanguage", "Chechen")},
    {"ny", QT_TRANSLATE_NOOP("PxdLanguage", "Chichewa, Chewa, Nyanja")},
    {"zh", QT_TRANSLATE_NOOP("PxdLanguage", "Chinese")},
    {"cv", QT_TRANSLATE_NOOP("PxdLanguage", "Chuvash")},
    {"kw", QT_TRANSLATE_NOOP("PxdLanguage", "Cornish")},
    {"co", QT_TRANSLATE_NOOP("PxdLanguage", "Corsican")},
    {"cr", QT_TRANSLATE_NOOP("PxdLanguage", "Cree")},
    {"hr", QT_TRANSLATE_NOOP("PxdLanguage", "Croatian")},
    {"cs", QT_TRANSLATE_NOOP("PxdLanguage", "Czech")},
    {"da", QT_TRANSLATE_NOOP("PxdLanguage", "Danish")},
    {"dv", QT_TRANSLATE_NOOP("PxdLanguage", "Divehi, Dhivehi, Maldivian")},
    {"nl", QT_TRANSLATE_NOOP("PxdLanguage", "Dutch, Flemish")},
    {"dz", QT_TRANSLATE_NOOP("PxdLanguage", "Dzongkha")},
    {"en", QT_TRANSLATE_NOOP("PxdLanguage", "English")},
    {"eo", QT_TRANSLATE_NOOP("PxdLanguage", "Esperanto")},
    {"et", QT_TRANSLATE_NOOP("PxdLanguage", "Estonian")},
    {"ee", QT_TRANSLATE_NOOP("PxdLanguage", "Ewe")},
    {"fo", QT_TRANSLATE_NOOP("PxdLanguage", "Faroese")},
    {"fj", QT_TRANSLATE_NOOP("PxdLanguage", "Fijian")},
    {"fi", QT_TRANSLATE_NOOP("PxdLanguage", "Finnish")},
    {"fr", QT_TRANSLATE_NOOP("PxdLanguage", "French")},
    {"ff", QT_TRANSLATE_NOOP("PxdLanguage", "Fulah")},
    {"gd", QT_TRANSLATE_NOOP("PxdLanguage", "Gaelic, Scottish Gaelic")},
    {"gl", QT_TRANSLATE_NOOP("PxdLanguage", "Galician")},
    {"lg", QT_TRANSLATE_NOOP("PxdLanguage", "Ganda")},
    {"ka", QT_TRANSLATE_NOOP("PxdLanguage", "Georgian")},
    {"de", QT_TRANSLATE_NOOP("PxdLanguage", "German")},
    {"gn", QT_TRANSLATE_NOOP("PxdLanguage", "Guaraní")},
    {"gu", QT_TRANSLATE_NOOP("PxdLanguage", "Gujarati")},
    {"ht", QT_TRANSLATE_NOOP("PxdLanguage", "Haitian, Haitian Creole")},
    {"ha", QT_TRANSLATE_NOOP("PxdLanguage", "Hausa")},
    {"he", QT_TRANSLATE_NOOP("PxdLanguage", "Hebrew")},
    {"hi", QT_TRANSLATE_NOOP("PxdLanguage", "Hindi")},
    {"ho", QT_TRANSLATE_NOOP("PxdLanguage", "Hiri Motu")},
    {"hu", QT_TRANSLATE_NOOP("PxdLanguage", "Hungarian")},
    {"is", QT_TRANSLATE_NOOP("PxdLanguage", "Icelandic")},
    {"io", QT_TRANSLATE_NOOP("PxdLanguage", "Ido")},
    {"ig", QT_TRANSLATE_NOOP("PxdLanguage", "Igbo")},
    {"id", QT_TRANSLATE_NOOP("PxdLanguage", "Indonesian")},
    {"ia", QT_TRANSLATE_NOOP("PxdLanguage", "Interlingua (IALA)")},
    {"ie", QT_TRANSLATE_NOOP("PxdLanguage", "Interlingue, Occidental")},
    {"iu", QT_TRANSLATE_NOOP("PxdLanguage", "Inuktitut")},
    {"ik", QT_TRANSLATE_NOOP("PxdLanguage", "Inupiaq")},
    {"ga", QT_TRANSLATE_NOOP("PxdLanguage", "Irish")},
    {"it", QT_TRANSLATE_NOOP("PxdLanguage", "Italian")},
    {"ja", QT_TRANSLATE_NOOP("PxdLanguage", "Japanese")},
    {"jv", QT_TRANSLATE_NOOP("PxdLanguage", "Javanese")},
    {"kl", QT_TRANSLATE_NOOP("PxdLanguage", "Kalaallisut, Greenlandic")},
    {"kn", QT_TRANSLATE_NOOP("PxdLanguage", "Kannada")},
    {"kr", QT_TRANSLATE_NOOP("PxdLanguage", "Kanuri")},
    {"ks", QT_TRANSLATE_NOOP("PxdLanguage", "Kashmiri")},
    {"kk", QT_TRANSLATE_NOOP("PxdLanguage", "Kazakh")},
    {"ki", QT_TRANSLATE_NOOP("PxdLanguage", "Kikuyu, Gikuyu")},
    {"rw", QT_TRANSLATE_NOOP("PxdLanguage", "Kinyarwanda")},
    {"ky", QT_TRANSLATE_NOOP("PxdLanguage", "Kirghiz, Kyrgyz")},
    {"kv", QT_TRANSLATE_NOOP("PxdLanguage", "Komi")},
    {"kg", QT_TRANSLATE_NOOP("PxdLanguage", "Kongo")},
    {"ko", QT_TRANSLATE_NOOP("PxdLanguage", "Korean")},
    {"ku", QT_TRANSLATE_NOOP("PxdLanguage", "Kurdish")},
    {"kj", QT_TRANSLATE_NOOP("PxdLanguage", "Kwanyama, Kuanyama")},
    {"lo", QT_TRANSLATE_NOOP("PxdLanguage", "Lao")},
    {"la", QT_TRANSLATE_NOOP("PxdLanguage", "Latin")},
    {"lv", QT_TRANSLATE_NOOP("PxdLanguage", "Latvian")},
    {"li", QT_TRANSLATE_NOOP("PxdLanguage", "Limburgish, Limburgan, Limburger")},
    {"ln", QT_TRANSLATE_NOOP("PxdLanguage", "Lingala")},
    {"lt", QT_TRANSLATE_NOOP("PxdLanguage", "Lithuanian")},
    {"lu", QT_TRANSLATE_NOOP("PxdLanguage", "Luba-Katanga")},
    {"lb", QT_TRANSLATE_NOOP("PxdLanguage", "Luxembourgish, Letzeburgesch")},
    {"mk", QT_TRANSLATE_NOOP("PxdLanguage", "Macedonian")},
    {"mg", QT_TRANSLATE_NOOP("PxdLanguage", "Malagasy")},
    {"ms", QT_TRANSLATE_NOOP("PxdLanguage", "Malay")},
    {"ml", QT_TRANSLATE_NOOP("PxdLanguage", "Malayalam")},
    {"mt", QT_TRANSLATE_NOOP("PxdLanguage", "Maltese")},
    {"gv", QT_TRANSLATE_NOOP("PxdLanguage", "Manx")},
    {"mi", QT_TRANSLATE_NOOP("PxdLanguage", "Māori")},
    {"mr", QT_TRANSLATE_NOOP("PxdLanguage", "Marathi")},
    {"mh", QT_TRANSLATE_NOOP("PxdLanguage", "Marshallese")},
    {"el", QT_TRANSLATE_NOOP("PxdLanguage", "Modern Greek")},
    {"he", QT_TRANSLATE_NOOP("PxdLanguage", "Modern Hebrew")},
    {"mn", QT_TRANSLATE_NOOP("PxdLanguage", "Mongolian")},
    {"na", QT_TRANSLATE_NOOP("PxdLanguage", "Nauru")},
    {"nv", QT_TRANSLATE_NOOP("PxdLanguage", "Navajo, Navaho")},
    {"ng", QT_TRANSLATE_NOOP("PxdLanguage", "Ndonga")},
    {"ne", QT_TRANSLATE_NOOP("PxdLanguage", "Nepali")},
    {"nd", QT_TRANSLATE_NOOP("PxdLanguage", "North Ndebele")},
    {"se", QT_TRANSLATE_NOOP("PxdLanguage", "Northern Sami")},
    {"no", QT_TRANSLATE_NOOP("PxdLanguage", "Norwegian")},
    {"nb", QT_TRANSLATE_NOOP("PxdLanguage", "Norwegian Bokmål")},
    {"nn", QT_TRANSLATE_NOOP("PxdLanguage", "Norwegian Nynorsk")},
    {"oc", QT_TRANSLATE_NOOP("PxdLanguage", "Occitan (after 1500)")},
    {"oj", QT_TRANSLATE_NOOP("PxdLanguage", "Ojibwa")},
    {"or", QT_TRANSLATE_NOOP("PxdLanguage", "Oriya")},
    {"om", QT_TRANSLATE_NOOP("PxdLanguage", "Oromo")},
    {"os", QT_TRANSLATE_NOOP("PxdLanguage", "Ossetian, Ossetic")},
    {"pi", QT_TRANSLATE_NOOP("PxdLanguage", "Pāli")},
    {"pa", QT_TRANSLATE_NOOP("PxdLanguage", "Panjabi, Punjabi")},
    {"ps", QT_TRANSLATE_NOOP("PxdLanguage", "Pashto, Pushto")},
    {"fa", QT_TRANSLATE_NOOP("PxdLanguage", "Persian")},
    {"pl", QT_TRANSLATE_NOOP("PxdLanguage", "Polish")},
    {"pt", QT_TRANSLATE_NOOP("PxdLanguage", "Portuguese")},
    {"qu", QT_TRANSLATE_NOOP("PxdLanguage", "Quechua")},
    {"ro", QT_TRANSLATE_NOOP("PxdLanguage", "Romanian, Moldavian, Moldovan")},
    {"rm", QT_TRANSLATE_NOOP("PxdLanguage", "Romansh")},
    {"rn", QT_TRANSLATE_NOOP("PxdLanguage", "Rundi")},
    {"ru", QT_TRANSLATE_NOOP("PxdLanguage", "Russian")},
    {"sm", QT_TRANSLATE_NOOP("PxdLanguage", "Samoan")},
    {"sg", QT_TRANSLATE_NOOP("PxdLanguage", "Sango")},
    {"sa", QT_TRANSLATE_NOOP("PxdLanguage", "Sanskrit")},
    {"sc", QT_TRANSLATE_NOOP("PxdLanguage", "Sardinian")},
    {"sr", QT_TRANSLATE_NOOP("PxdLanguage", "Serbian")},
    {"sn", QT_TRANSLATE_NOOP("PxdLanguage", "Shona")},
    {"ii", QT_TRANSLATE_NOOP("PxdLanguage", "Sichuan Yi, Nuosu")},
    {"sd", QT_TRANSLATE_NOOP("PxdLanguage", "Sindhi")},
    {"si", QT_TRANSLATE_NOOP("PxdLanguage", "Sinhala, Sinhalese")},
    {"cu", QT_TRANSLATE_NOOP("PxdLanguage", "Slavic, Old Slavonic")},
    {"sk", QT_TRANSLATE_NOOP("PxdLanguage", "Slovak")},
    {"sl", QT_TRANSLATE_NOOP("PxdLanguage", "Slovene")},
    {"so", QT_TRANSLATE_NOOP("PxdLanguage", "Somali")},
    {"nr", QT_TRANSLATE_NOOP("PxdLanguage", "South Ndebele")},
    {"st", QT_TRANSLATE_NOOP("PxdLanguage", "Southern Sotho")},
    {"es", QT_TRANSLATE_NOOP("PxdLanguage", "Spanish, Castilian")},
    {"su", QT_TRANSLATE_NOOP("PxdLanguage", "Sundanese")},
    {"sw", QT_TRANSLATE_NOOP("PxdLanguage", "Swahili")},
    {"ss", QT_TRANSLATE_NOOP("PxdLanguage", "Swati")},
    {"sv", QT_TRANSLATE_NOOP("PxdLanguage", "Swedish")},
    {"tl", QT_TRANSLATE_NOOP("PxdLanguage", "Tagalog")},
    {"ty", QT_TRANSLATE_NOOP("PxdLanguage", "Tahitian")},
    {"tg", QT_TRANSLATE_NOOP("PxdLanguage", "Tajik")},
    {"ta", QT_TRANSLATE_NOOP("PxdLanguage", "Tamil")},
    {"tt", QT_TRANSLATE_NOOP("PxdLanguage", "Tatar")},
    {"te", QT_TRANSLATE_NOOP("PxdLanguage", "Telugu")},
    {"th", QT_TRANSLATE_NOOP("PxdLanguage", "Thai")},
    {"bo", QT_TRANSLATE_NOOP("PxdLanguage", "Tibetan")},
    {"ti", QT_TRANSLATE_NOOP("PxdLanguage", "Tigrinya")},
    {"to", QT_TRANSLATE_NOOP("PxdLanguage", "Tonga (Tonga Islands)")},
    {"ts", QT_TRANSLATE_NOOP("PxdLanguage", "Tsonga")},
    {"tn", QT_TRANSLATE_NOOP("PxdLanguage", "Tswana")},
    {"tr", QT_TRANSLATE_NOOP("PxdLanguage", "Turkish")},
    {"tk", QT_TRANSLATE_NOOP("PxdLanguage", "Turkmen")},
    {"tw", QT_TRANSLATE_NOOP("PxdLanguage", "Twi")},
    {"ug", QT_TRANSLATE_NOOP("PxdLanguage", "Uighur, Uyghur")},
    {"uk", QT_TRANSLATE_NOOP("PxdLanguage", "Ukrainian")},
    {"ur", QT_TRANSLATE_NOOP("PxdLanguage", "Urdu")},
    {"uz", QT_TRANSLATE_NOOP("PxdLanguage", "Uzbek")},
    {"ve", QT_TRANSLATE_NOOP("PxdLanguage", "Venda")},
    {"vi", QT_TRANSLATE_NOOP("PxdLanguage", "Vietnamese")},
    {"vo", QT_TRANSLATE_NOOP("PxdLanguage", "Volapük")},
    {"wa", QT_TRANSLATE_NOOP("PxdLanguage", "Walloon")},
    {"cy", QT_TRANSLATE_NOOP("PxdLanguage", "Welsh")},
    {"fy", QT_TRANSLATE_NOOP("PxdLanguage", "Western Frisian")},
    {"wo", QT_TRANSLATE_NOOP("PxdLanguage", "Wolof")},
    {"xh", QT_TRANSLATE_NOOP("PxdLanguage", "Xhosa")},
    {"yi", QT_TRANSLATE_NOOP("PxdLanguage", "Yiddish")},
    {"yo", QT_TRANSLATE_NOOP("PxdLanguage", "Yoruba")},
    {"za", QT_TRANSLATE_NOOP("PxdLanguage", "Zhuang, Chuang")},
    {"zu", QT_TRANSLATE_NOOP("PxdLanguage", "Zulu")},
};

// Finds a page by its object name, for example tab_de for the code de. The search has to be
// recursive, which is findChild's default, because QTabWidget keeps its pages in an inner stacked
// widget and not as direct children. Null means that no tab widget is set or the code has no page,
// and the callers skip such a code.
PxdFieldExpWidget *findPage(QTabWidget *tabWidget, const QString &code)
{
    if (!tabWidget)
        return nullptr;
    return tabWidget->findChild<PxdFieldExpWidget *>(QStringLiteral("tab_%1").arg(code));
}

} // namespace

PxdLanguage::PxdLanguage(QObject *parent)
    : QObject(parent)
{
    buildTable();
}

// Fills codes and names in parallel: the same index in both lists means the same language, which
// fillLanguageCombo relies on. It appends, so a second run would double the table. The repeated
// code he simply takes two places.
void PxdLanguage::buildTable()
{
    for (const LanguageRow &row : kLanguages) {
        codes << QString::fromLatin1(row.code);
        // Translated at this moment, so a later change of the program's language does not reach
        // the names already in the list.
        names << tr(row.name);
    }
}

// Shows the name and stores the code as the entry's user data, so a caller can read the choice
// with currentData and not from the translated text. Entries are appended to whatever the combo
// already holds. As he occurs twice, findData for it returns the first row, Hebrew, and not Modern
// Hebrew.
void PxdLanguage::fillLanguageCombo(QComboBox *combo) const
{
    for (int i = 0; i < codes.size(); ++i)
        combo->addItem(names.at(i), codes.at(i));
}

// Decides which pages exist and in what order: the report's languages first, as listed, then codes
// that only the item's translations have, so that their texts stay reachable. With languages
// "00,de" and translations for 00, cs and fr, the list becomes 00, de, cs, fr. It is built anew
// each time; with no languages and no translations it is empty and no pages appear.
void PxdLanguage::buildLanguageList(const QMap<QString, QString> &translations)
{
    // Empty parts are dropped, so "00,,de" gives two codes, but blanks are not trimmed: " de"
    // would count as a code other than de.
    languageList = languages.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (auto it = translations.cbegin(); it != translations.cend(); ++it) {
        if (!languageList.contains(it.key()))
            languageList << it.key();
    }
}

// Rebuilds all pages, so text typed in the old ones is lost unless transferTexts stored it before.
// The new pages get no text here; a transferTexts call with direction 0 has to follow. The
// translations only serve to find further codes and are not changed. The completer and the dialog
// may be null, and the label dialog passes null for the source type combo too.
void PxdLanguage::createLanguageTabs(PxdDocument *document, PagrexItem *item, QComboBox *sourceTypeCombo,
                                     const QString &titlePrefix, bool showBuildButton,
                                     QMap<QString, QString> &translations, QCompleter *completer,
                                     QDialog *dialog)
{
    if (!tabWidget)
        return;
    // removeTab only takes the page out of the tabs and leaves the widget alive as a child of the
    // inner stack. It is deleted at once, since a leftover page with the same object name could be
    // the one findPage returns.
    while (tabWidget->count() > 0) {
        QWidget *page = tabWidget->widget(0);
        tabWidget->removeTab(0);
        delete page;
    }
    buildLanguageList(translations);
    for (const QString &code : qAsConst(languageList)) {
        auto *page = new PxdFieldExpWidget;
        // This name is the page's only key; findPage builds the same string.
        page->setObjectName(QStringLiteral("tab_%1").arg(code));
        page->setItem(item);
        page->setDocument(document);
        page->setSourceTypeCombo(sourceTypeCombo);
        if (!showBuildButton)
            page->hideBuildButton();
        if (completer)
            page->editor()->setCompleter(completer);
        // Connecting to accept, which is virtual, runs the dialog's own override, so ctrlEnter
        // stores the texts just as the label dialog's accept does.
        if (dialog)
            connect(page->editor(), &PxdFieldTextEdit::ctrlEnter, dialog, &QDialog::accept);
        // Code 00 is the default language and shows the prefix alone: "Label" for 00, "Label [de]"
        // for de. Applying arg to the suffix only leaves a percent sign in the prefix untouched.
        const QString title = code == QLatin1String("00") ? titlePrefix
                                                            : titlePrefix + QStringLiteral(" [%1]").arg(code);
        // The page was created without a parent; addTab hands it over to the tab widget.
        tabWidget->addTab(page, title);
    }
}

// Direction 0 fills the pages from the map, any other value stores them into it. It walks
// languageList, so it does nothing before createLanguageTabs has run. Map entries whose code has
// no page are left as they are in both directions.
void PxdLanguage::transferTexts(int direction, QMap<QString, QString> &translations)
{
    for (const QString &code : qAsConst(languageList)) {
        PxdFieldExpWidget *page = findPage(tabWidget, code);
        if (!page)
            continue;
        if (direction == 0) {
            // Every page language gets an entry; the writer drops empty ones.
            page->editor()->setPlainText(translations[code]);
        } else {
            // An emptied page overwrites the old text with an empty string; the entry itself stays
            // in the map.
            translations[code] = page->editor()->toPlainText();
        }
        // Brings the current language's page to the front with its text selected, so typing
        // replaces it. On loading this has to follow setPlainText, which would drop the selection;
        // it also happens on storing. If the current language has no page, the front page does not
        // change.
        if (code == currentLanguage) {
            tabWidget->setCurrentWidget(page);
            page->editor()->setFocus(Qt::OtherFocusReason);
            page->editor()->selectAll();
        }
    }
}

// Sets the completer on the pages that exist now; pages made later get theirs from
// createLanguageTabs, so a rebuild has to be given it again. Unlike there, a null pointer is
// passed on to the editors as well.
void PxdLanguage::setCompleter(QCompleter *completer)
{
    for (const QString &code : qAsConst(languageList)) {
        if (PxdFieldExpWidget *page = findPage(tabWidget, code))
            page->editor()->setCompleter(completer);
    }
}
