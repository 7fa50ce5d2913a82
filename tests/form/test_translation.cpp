#include "FormFixture.h"
#include "output/DruckForm.h"
#include "palette/Kontextmenue.h"
#include "palette/ToolBar.h"
#include "palette/Uebersetzung.h"
#include "settings/EinstellungenForm.h"
#include "settings/InfoBox.h"
#include "settings/Uebersetzungsdatei.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolButton>

#include <cstring>
#include <optional>

namespace {

class Translation : public FormFixture {
protected:
    void TearDown() override
    {
        setTranslationFilePath({});
        FormFixture::TearDown();
    }

    void writeFile(const QByteArray& text)
    {
        const QString path = folder.filePath(QStringLiteral("scrawlpad_translation.ini"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        setTranslationFilePath(path);
    }

    QTemporaryDir folder;
};

// The form whose controls a key of the table sets.
QWidget* formNamed(const char* name)
{
    for (QWidget* form :
        std::initializer_list<QWidget*> { ToolForm, DruckForm, InfoBox, EinstellungenForm }) {
        if (form->objectName() == QLatin1String(name))
            return form;
    }
    return nullptr;
}

// The one object of type T called name in form, the form itself included.
template <typename T> T* onlyChild(QWidget* form, const char* name)
{
    const QString wanted = QString::fromLatin1(name);
    if (auto* self = qobject_cast<T*>(form); self && form->objectName() == wanted)
        return self;
    const QList<T*> found = form->findChildren<T*>(wanted);
    return found.size() == 1 ? found.first() : nullptr;
}

// What the target shows, read from the control the way the user sees it;
// nothing when the form has no such control (or more than one of that name).
std::optional<QString> shownBy(QWidget* form, const Uebersetzungsziel& ziel)
{
    switch (ziel.art) {
    case Zielart::Tabelleneintrag: {
        std::array<QString, 2>* table = nullptr;
        if (form == ToolForm && std::strcmp(ziel.objekt, "Beschriftungen") == 0)
            table = &ToolForm->Beschriftungen;
        else if (form == ToolForm && std::strcmp(ziel.objekt, "Hinweise") == 0)
            table = &ToolForm->Hinweise;
        if (!table || ziel.index < 0 || ziel.index >= int(table->size()))
            return std::nullopt;
        return (*table)[std::size_t(ziel.index)];
    }
    case Zielart::Menuepunkt:
        if (const QAction* item = onlyChild<QAction>(form, ziel.objekt))
            return item->text();
        return std::nullopt;
    case Zielart::Hinweis:
        if (const QToolButton* button = onlyChild<QToolButton>(form, ziel.objekt))
            return button->toolTip();
        return std::nullopt;
    case Zielart::Beschriftung:
        if (const QAbstractButton* button = onlyChild<QAbstractButton>(form, ziel.objekt))
            return button->text();
        if (const QLabel* label = onlyChild<QLabel>(form, ziel.objekt))
            return label->text();
        if (const QGroupBox* box = onlyChild<QGroupBox>(form, ziel.objekt))
            return box->title();
        return std::nullopt;
    case Zielart::Fenstertitel:
        if (const QWidget* window = onlyChild<QWidget>(form, ziel.objekt); window && window->isWindow())
            return window->windowTitle();
        return std::nullopt;
    case Zielart::Dateifilter:
        if (const QFileDialog* dialog = onlyChild<QFileDialog>(form, ziel.objekt))
            return dialog->nameFilters().join(u'|');
        return std::nullopt;
    }
    return std::nullopt;
}

// Each key gets a text of its own, so that a target showing another key's
// text shows too. The filter key's text is a filter, the form the file gives.
QString textFor(const Uebersetzungseintrag& eintrag, Zielart art)
{
    const QString text = QStringLiteral("T ") + QLatin1String(eintrag.schluessel);
    return art == Zielart::Dateifilter ? text + QStringLiteral("|*.t") : text;
}

QString shownTextFor(const Uebersetzungseintrag& eintrag, Zielart art)
{
    const QString text = QStringLiteral("T ") + QLatin1String(eintrag.schluessel);
    if (art == Zielart::Dateifilter)
        return text + QStringLiteral(" (*.t)");
    return QLatin1String(eintrag.vor) + text + QLatin1String(eintrag.nach);
}

TEST_F(Translation, AFileNextToTheProgramReplacesCaptionsHintsAndMenuItems)
{
    writeFile("[scrawlpad_translation]\r\n"
              "btn_start=Go\r\n"
              "btn_starthint=\"Freeze the <b>screen</b>\"\r\n"
              "btn_stift=Pen\r\n");
    showPalette();

    EXPECT_EQ(ToolForm->StartFertigBtn->text(), "Go");
    EXPECT_EQ(ToolForm->PopupMenu1->Item(QStringLiteral("StartFertig1"))->text(), "Go");
    EXPECT_EQ(ToolForm->PopupMenu1->Item(QStringLiteral("Stift1"))->text(), "Pen");
    EXPECT_EQ(ToolForm->ToolBar1->Button(QStringLiteral("StiftBtn"))->toolTip(), "Pen");
    // Shown as it stands: what the tooltip displays is the text with its tags.
    QTextDocument shown;
    shown.setHtml(ToolForm->StartFertigBtn->toolTip());
    EXPECT_EQ(shown.toPlainText(), "Freeze the <b>screen</b>");
}

// A misspelt object name in the table would leave its control with the
// built-in text and nobody told; here each target must exist in its form, be
// of the kind its key sets, and show its key's text.
TEST_F(Translation, EveryKeyReachesARealObjectAndShowsItsText)
{
    QByteArray file = "[scrawlpad_translation]\n";
    for (const Uebersetzungseintrag& eintrag : Uebersetzungstabelle())
        file += QByteArray(eintrag.schluessel) + '=' + textFor(eintrag, eintrag.ziel.art).toUtf8() + '\n';
    writeFile(file);
    showPalette();

    int targets = 0;
    for (const Uebersetzungseintrag& eintrag : Uebersetzungstabelle()) {
        QWidget* form = formNamed(eintrag.form);
        ASSERT_NE(form, nullptr) << eintrag.schluessel;
        for (const Uebersetzungsziel* ziel : { &eintrag.ziel, &eintrag.zweitesZiel }) {
            if (!ziel->objekt)
                continue;
            ++targets;
            SCOPED_TRACE(std::string(eintrag.schluessel) + " -> " + eintrag.form + "." + ziel->objekt);
            const std::optional<QString> shown = shownBy(form, *ziel);
            ASSERT_TRUE(shown.has_value()) << "no such object of that kind";
            EXPECT_EQ(*shown, shownTextFor(eintrag, ziel->art));
        }
    }
    // 70 keys, 32 of which set a menu item and a toolbar button.
    EXPECT_EQ(targets, 102);
}

TEST_F(Translation, WithoutAFileTheBuiltInTextsStay)
{
    setTranslationFilePath(folder.filePath(QStringLiteral("missing.ini")));
    showPalette();
    EXPECT_EQ(ToolForm->StartFertigBtn->text(), "Start");
    EXPECT_EQ(ToolForm->PopupMenu1->Item(QStringLiteral("Stift1"))->text(), "Stift");
}

} // namespace
