// Which links a save follows: in a folder that everyone may write to and
// that has the sticky bit, only the user's own and the folder owner's, and
// from there only into the user's own folders; elsewhere every link. Each
// case checks every file below its folder byte for byte afterwards.
#include "output/ReplacingFile.h"
#include "test_einstellungen_support.h"
#include "test_file_failure_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using einstellungentest::caseName;
using filefailure::Snapshot;
using filefailure::snapshot;

namespace {

// Owners besides the user running the test.
constexpr uid_t otherUser = 4242;
// Differs from otherUser, so that a link of the folder's owner and one of a stranger are told
// apart.
constexpr uid_t sharedFolderOwner = 4343;

// Unlike the new contents, so a file that was written to can be told from an untouched one.
const QByteArray oldContents("the victim's notes\n");
const QByteArray newContents("what the save writes\n");

// Builds the entries of a case below the test folder; fails the test when one cannot be made.
class Tree {
public:
    // The checks in these methods are fatal only to the method itself; the test has to look for
    // the failure after preparing.
    explicit Tree(const QDir& root)
        : m_root(root)
    {
    }

    void folder(const char* name, mode_t mode = 0755, uid_t owner = ::geteuid()) const
    {
        // Makes one level only, so a parent has to be listed before its child. The mode is set in
        // a second step because mkdir takes the umask's bits away: with umask 022, 0777 would
        // become 0755 and the folder would no longer be writable for everyone.
        const QByteArray path = encoded(name);
        ASSERT_EQ(::mkdir(path.constData(), 0700), 0) << name;
        ASSERT_EQ(::chmod(path.constData(), mode), 0) << name;
        ownedBy(path, owner);
    }

    // Sticky and writable for everyone, as the system's temporary folder.
    void sharedFolder(const char* name) const
    {
        folder(name, 01777, sharedFolderOwner);
    }

    void file(const char* name) const
    {
        QFile file(m_root.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(oldContents) == oldContents.size()) << name;
    }

    void link(const char* name, const char* text, uid_t owner = ::geteuid()) const
    {
        // The text is stored as it stands and read from the link's own folder:
        // "../private/notes.txt" in "shared" leads to "private/notes.txt". The target need not
        // exist, which allows dangling links and loops.
        const QByteArray path = encoded(name);
        ASSERT_EQ(::symlink(text, path.constData()), 0) << name;
        ownedBy(path, owner);
    }

    QByteArray encoded(const char* name) const
    {
        return QFile::encodeName(m_root.filePath(QString::fromUtf8(name)));
    }

private:
    static void ownedBy(const QByteArray& path, uid_t owner)
    {
        // Cases without foreign owners skip the change and so run without root.
        if (owner != ::geteuid()) {
            // lchown changes the link itself, where chown would give away the file it leads to. A
            // group of -1 leaves the group as it is.
            ASSERT_EQ(::lchown(path.constData(), owner, gid_t(-1)), 0)
                << "giving an entry to another user needs root: " << path.constData();
        }
    }

    QDir m_root;
};

// A case sets either `written` or `reason` and leaves the other null. The test reads `reason` only
// when `written` is null.
struct LinkRuleCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*prepare)(const Tree& tree);
    // The path saved to, below the test folder.
    const char* saved;
    // Where the new contents must end up; null when the save is refused.
    const char* written;
    // Part of the refusal's reason.
    const char* reason;
    TargetPath::MissingFolders missing = TargetPath::MissingFolders::Refuse;
};

// GoogleTest finds this by the argument's type, so it has to stay in the namespace of
// LinkRuleCase. Without it a failed case would be printed as raw bytes.
void PrintTo(const LinkRuleCase& rule, std::ostream* out)
{
    *out << rule.name;
}

// "private" is a folder of the user's with the file the other user is after.
void privateNotes(const Tree& t)
{
    t.folder("private", 0700);
    t.file("private/notes.txt");
}

// Looked for inside the failure's text, so it must match the wording there letter for letter.
const char* const foreignLink = "ist ein symbolischer Verweis eines anderen Benutzers in einem Ordner, "
                                "in den alle schreiben dürfen";
const char* const intoForeignFolder = "führt in einen Ordner eines anderen Benutzers";

const LinkRuleCase linkRuleCases[] = {
    { "own link in own folder",
        [](const Tree& t) {
            privateNotes(t);
            t.link("private/link.txt", "notes.txt");
        },
        "private/link.txt", "private/notes.txt", nullptr },
    { "own link in the shared folder into own folder",
        [](const Tree& t) {
            privateNotes(t);
            t.sharedFolder("shared");
            t.link("shared/shot.png", "../private/notes.txt");
        },
        "shared/shot.png", "private/notes.txt", nullptr },
    { "the shared folder owner's link is followed",
        [](const Tree& t) {
            privateNotes(t);
            t.sharedFolder("shared");
            // Owned by 4343 like the folder itself, which is what sets it apart from the refused
            // links of 4242.
            t.link("shared/shot.png", "../private/notes.txt", sharedFolderOwner);
        },
        "shared/shot.png", "private/notes.txt", nullptr },
    { "another user's link in the shared folder to an existing file",
        [](const Tree& t) {
            privateNotes(t);
            t.sharedFolder("shared");
            t.link("shared/shot.png", "../private/notes.txt", otherUser);
        },
        "shared/shot.png", nullptr, foreignLink },
    { "another user's dangling link in the shared folder",
        [](const Tree& t) {
            privateNotes(t);
            t.sharedFolder("shared");
            // The target does not exist, and the refusal must not depend on that: a followed link
            // would leave a new "private/new.txt" in the snapshot.
            t.link("shared/shot.png", "../private/new.txt", otherUser);
        },
        "shared/shot.png", nullptr, foreignLink },
    { "another user's link to a folder in the shared folder",
        [](const Tree& t) {
            privateNotes(t);
            t.sharedFolder("shared");
            // Here the link stands in the middle of the saved path, so checking the last component
            // alone would miss it.
            t.link("shared/pictures", "../private", otherUser);
        },
        "shared/pictures/notes.txt", nullptr, foreignLink },
    { "another user's link further down a chain",
        [](const Tree& t) {
            privateNotes(t);
            t.sharedFolder("shared");
            // The user's own shot.png may be followed, but it leads to this link, which has to
            // pass the same check again.
            t.link("shared/second.png", "../private/notes.txt", otherUser);
            t.link("shared/shot.png", "second.png");
        },
        "shared/shot.png", nullptr, foreignLink },
    { "own link in the shared folder into another user's folder",
        [](const Tree& t) {
            // The link is the user's and passes; the folder it leads to belongs to 4242, and that
            // refuses the save.
            t.folder("theirs", 0777, otherUser);
            t.sharedFolder("shared");
            t.link("shared/shot.png", "../theirs/new.png");
        },
        "shared/shot.png", nullptr, intoForeignFolder },
    { "own link in the shared folder to another name there",
        [](const Tree& t) {
            t.sharedFolder("shared");
            // The target stays in the shared folder. That one is not the user's either, yet the
            // save may create "real.png" there.
            t.link("shared/shot.png", "real.png");
        },
        "shared/shot.png", "shared/real.png", nullptr },
    { "another user's link in a folder without the sticky bit",
        [](const Tree& t) {
            privateNotes(t);
            t.folder("theirs", 0777, otherUser);
            // The same link is refused in "shared"; without the sticky bit on its folder it is
            // followed.
            t.link("theirs/shot.png", "../private/notes.txt", otherUser);
        },
        "theirs/shot.png", "private/notes.txt", nullptr },
    { "a loop of links",
        [](const Tree& t) {
            // Each link passes the ownership rule, so only the limit on the number of links ends
            // the walk.
            t.link("a.png", "b.png");
            t.link("b.png", "a.png");
        },
        "a.png", nullptr, "zu viele symbolische Verweise" },
    { "a link to itself in the shared folder",
        [](const Tree& t) {
            t.sharedFolder("shared");
            t.link("shared/shot.png", "shot.png");
        },
        "shared/shot.png", nullptr, "zu viele symbolische Verweise" },
    { "dot-dot components through the shared folder",
        [](const Tree& t) {
            privateNotes(t);
            t.sharedFolder("shared");
        },
        "shared/../private/./notes.txt", "private/notes.txt", nullptr },
    { "dot-dot after another user's folder link is never reached",
        [](const Tree& t) {
            privateNotes(t);
            t.folder("private/deep", 0700);
            t.sharedFolder("shared");
            // Followed step by step, "way" leads to "private/deep" and ".." from there to
            // "private", so the notes would be hit. Striking "way/.." from the text would instead
            // give "shared/notes.txt" and hide the link.
            t.link("shared/way", "../private/deep", otherUser);
        },
        "shared/way/../notes.txt", nullptr, foreignLink },
    { "missing folders refused", privateNotes, "private/new/deeper/file.conf", nullptr,
        "der Ordner existiert nicht" },
    { "missing folders made on the way", privateNotes, "private/new/deeper/file.conf",
        "private/new/deeper/file.conf", nullptr, TargetPath::MissingFolders::Make },
    { "no folder made through another user's link",
        [](const Tree& t) {
            privateNotes(t);
            t.sharedFolder("shared");
            // The link dangles, so making the missing folders through it would create
            // "private/config". The refusal has to come before the first folder is made.
            t.link("shared/config", "../private/config", otherUser);
        },
        "shared/config/app/file.conf", nullptr, foreignLink, TargetPath::MissingFolders::Make },
};

class LinkRuleTest : public testing::TestWithParam<LinkRuleCase> {
protected:
    QTemporaryDir m_dir;
};

TEST_P(LinkRuleTest, FollowsOnlyTheLinksTheRuleAllows)
{
    ASSERT_TRUE(m_dir.isValid());
    const Tree tree { QDir(m_dir.path()) };
    // Stops the case when an entry could not be made, as a save into half a tree would prove
    // nothing.
    ASSERT_NO_FATAL_FAILURE(GetParam().prepare(tree));
    // Taken before the save, so that everything not changed below must stay as it was.
    Snapshot expected = snapshot(m_dir.path());

    ReplacingFile file(m_dir.filePath(QString::fromUtf8(GetParam().saved)), GetParam().missing);
    // Commit is reached only after a successful write, and a refusal at either step counts as not
    // saved.
    const bool saved = file.write(newContents.constData(), std::size_t(newContents.size())) && file.commit();

    if (GetParam().written) {
        EXPECT_TRUE(saved) << file.failureReason().toStdString();
        const QString written = m_dir.filePath(QString::fromUtf8(GetParam().written));
        // Adds the folders that the save had to make, going up until one was there before. For
        // "private/new/deeper/file.conf" these are "deeper" and "new"; "private" ends the loop.
        for (QString folder = QFileInfo(written).path(); !expected.count(folder);
             folder = QFileInfo(folder).path())
            expected[folder] = "<folder>";
        // Replaces the old contents of an existing file or adds the entry of a new one.
        expected[written] = newContents;
    } else {
        EXPECT_FALSE(saved);
        EXPECT_TRUE(file.failureReason().contains(QString::fromUtf8(GetParam().reason)))
            << file.failureReason().toStdString();
    }
    // Compares the whole tree, so a refused save must leave no trace and a successful one no
    // leftovers. `file` still exists at this point, so leftovers cannot count on its destructor.
    EXPECT_EQ(snapshot(m_dir.path()), expected);
}

INSTANTIATE_TEST_SUITE_P(Links, LinkRuleTest, testing::ValuesIn(linkRuleCases), caseName<LinkRuleCase>);

} // namespace
