// Where the save dialog opens: the user's pictures folder until a name has been chosen.
#include "FormFixture.h"
#include "test_druck_support.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>

#include <string>

namespace {

class SaveFolder : public FormFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        savedHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        FormFixture::SetUp();
        showPalette();
        ToolForm->StartFertigBtnClick();
    }

    void TearDown() override
    {
        FormFixture::TearDown();
        qputenv("HOME", savedHome);
    }

    QString inHome(const QString& relative) const
    {
        return QDir(home.path()).filePath(relative);
    }

    // The folder of the XDG user directories in the test's config folder.
    void namePicturesFolder(const QString& folder) const
    {
        const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
        QFile dirs(QDir(config).filePath(QStringLiteral("user-dirs.dirs")));
        ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_PICTURES_DIR=\"" + QFile::encodeName(folder) + "\"\n");
    }

    // Runs the save command; `inDialog` acts in the open dialog, which it
    // must close. Returns the folder the dialog opened in.
    std::string save(const std::function<void(QFileDialog&)>& inDialog)
    {
        QString openedIn;
        wennModal(nullptr, [&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog) {
                ADD_FAILURE() << "not the save dialog";
                qobject_cast<QDialog*>(modal)->reject();
                return;
            }
            openedIn = dialog->directory().absolutePath();
            inDialog(*dialog);
        });
        ToolForm->SaveBtnClick();
        return openedIn.toStdString();
    }

    QTemporaryDir home;
    QByteArray savedHome;
};

void cancelAfterGoingTo(QFileDialog& dialog, const QString& folder)
{
    dialog.setDirectory(folder);
    dialog.reject();
}

TEST_F(SaveFolder, ThePicturesFolderUntilANameIsChosenThenTheChosenOnesFolder)
{
    const QString pictures = inHome(QStringLiteral("Bilder"));
    const QString elsewhere = inHome(QStringLiteral("anderswo"));
    ASSERT_TRUE(QDir().mkpath(pictures) && QDir().mkpath(elsewhere));
    namePicturesFolder(pictures);

    EXPECT_EQ(save([&](QFileDialog& d) { cancelAfterGoingTo(d, elsewhere); }), pictures.toStdString());
    EXPECT_EQ(save([&](QFileDialog& d) { cancelAfterGoingTo(d, elsewhere); }), pictures.toStdString())
        << "a cancelled dialog chose no name";

    const QString chosen = QDir(elsewhere).filePath(QStringLiteral("bild.png"));
    EXPECT_EQ(save([&](QFileDialog& d) {
        // As the user goes there and types the name into the field, which has the focus.
        d.setDirectory(elsewhere);
        auto* name = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(name);
        name->setText(QStringLiteral("bild.png"));
        static_cast<QDialog&>(d).accept(); // QFileDialog's own, as its button runs it
    }),
        pictures.toStdString());
    ASSERT_TRUE(QFile::exists(chosen));

    QStringList offered;
    EXPECT_EQ(save([&](QFileDialog& d) {
        offered = d.selectedFiles();
        d.reject();
    }),
        elsewhere.toStdString());
    EXPECT_EQ(offered.join(u',').toStdString(), chosen.toStdString()) << "the last name is offered again";
}

TEST_F(SaveFolder, WithoutANamedFolderThePicturesFolderInHome)
{
    const QString pictures = inHome(QStringLiteral("Pictures"));
    ASSERT_TRUE(QDir().mkpath(pictures));
    EXPECT_EQ(save([](QFileDialog& d) { d.reject(); }), pictures.toStdString());
}

TEST_F(SaveFolder, APicturesFolderThatIsNotThereGivesHome)
{
    namePicturesFolder(inHome(QStringLiteral("Bilder")));
    EXPECT_EQ(save([](QFileDialog& d) { d.reject(); }), home.path().toStdString());
}

} // namespace
