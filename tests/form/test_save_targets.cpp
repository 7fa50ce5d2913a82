// Saving onto something that is not a file, as the user meets it: one error
// box, and the thing at the name left as it was.
#include "FormFixture.h"
#include "settings/Einstellungsspeicher.h"
#include "tests/unit/test_file_failure_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

class SaveTargets : public FormFixture {
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        showPalette();
    }

    QString path(const QString& name) const
    {
        return m_dir.filePath(name);
    }

    QTemporaryDir m_dir;
};

TEST_F(SaveTargets, SavingOntoANamedPipeShowsTheErrorAndLeavesThePipe)
{
    const QString target = path(QStringLiteral("bild.png"));
    ASSERT_TRUE(filefailure::makeFifo(target));
    ToolForm->StartFertigBtnClick();

    ToolForm->saveToFile(target);

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].art, Meldungsart::Fehler);
    EXPECT_EQ(messages[0].text,
        QStringLiteral("Die Datei „%1“ konnte nicht gespeichert werden: "
                       "unter diesem Namen gibt es bereits eine benannte Pipe.")
            .arg(target));
    EXPECT_EQ(filefailure::snapshot(m_dir.path()), (filefailure::Snapshot { { target, "<fifo>" } }));
}

// The settings file made a link to a device, as a user might to keep the
// program from writing: writing the settings at the end of the run reports
// it, and the device stays one.
TEST_F(SaveTargets, SettingsLinkedToADeviceShowTheErrorAtTheEndAndTheDeviceStays)
{
    const QString device = path(QStringLiteral("geraet"));
    ASSERT_TRUE(filefailure::makeCharacterDevice(device));
    const QString settings = Einstellungsdatei();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(settings).absolutePath()));
    ASSERT_TRUE(filefailure::makeLink(QFile::encodeName(device).constData(), settings));
    const QByteArray deviceBefore = filefailure::entryContents(device);

    ToolForm->EinstellungenSpeichern();

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].art, Meldungsart::Fehler);
    EXPECT_EQ(messages[0].text,
        QStringLiteral("Die Einstellungen konnten nicht in „%1“ gespeichert werden: "
                       "unter diesem Namen gibt es bereits ein Gerät.")
            .arg(settings));
    EXPECT_EQ(filefailure::entryContents(device), deviceBefore);
    EXPECT_EQ(filefailure::entryContents(settings), "<link to " + QFile::encodeName(device) + ">");
}

} // namespace
