#include "FormFixture.h"

#include "palette/Kontextmenue.h"
#include "palette/ToolBar.h"
#include "settings/Uebersetzungsdatei.h"

#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolButton>

namespace {

class Translation : public FormFixture {
protected:
    void TearDown() override
    {
        setUebersetzungsdateiPfad({});
        FormFixture::TearDown();
    }

    void writeFile(const QByteArray& text)
    {
        const QString path = folder.filePath(QStringLiteral("scrawlpad_translation.ini"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        setUebersetzungsdateiPfad(path);
    }

    QTemporaryDir folder;
};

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

TEST_F(Translation, WithoutAFileTheBuiltInTextsStay)
{
    setUebersetzungsdateiPfad(folder.filePath(QStringLiteral("missing.ini")));
    showPalette();
    EXPECT_EQ(ToolForm->StartFertigBtn->text(), "Start");
    EXPECT_EQ(ToolForm->PopupMenu1->Item(QStringLiteral("Stift1"))->text(), "Stift");
}

} // namespace
