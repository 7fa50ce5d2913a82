// The settings file: the first run, the round trip, files that cannot be
// read or are not ours, and writes that fail without harming the old file.
#include "test_einstellungen_support.h"
#include "test_file_failure_support.h"
#include "test_save_child_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <array>
#include <csignal>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace einstellungentest;

using filefailure::FileSizeLimit;
using filefailure::ModesEnforced;
using filefailure::Snapshot;
using filefailure::snapshot;

namespace {

// ---------------------------------------------------------------- helpers

void writeBytes(const QString& path, const QByteArray& bytes)
{
    // A failed ASSERT leaves only this function, so a test that must not go on wraps the call in
    // ASSERT_NO_FATAL_FAILURE. The file is closed, and its buffer written out, when the function
    // returns.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray readBytes(const QString& path)
{
    // A file that cannot be opened gives the same empty array as an empty file. The callers expect
    // text in it, so either one fails their comparison.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray randomBytes(qsizetype size, unsigned seed)
{
    // The standard fixes the numbers mt19937 yields for a seed, so a failing case gets the same
    // bytes again on the next run.
    std::mt19937 engine(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = char(engine() & 0xFF);
    return bytes;
}

// Gives each test a temporary folder of its own, which is removed with the fixture object.
class SettingsFileTest : public testing::Test {
protected:
    QString path(const QString& name) const
    {
        // Only puts the name together; neither the file nor the folders in it are made.
        return m_dir.filePath(name);
    }

    QTemporaryDir m_dir;
};

// The eighteen names in the order they are written, and our own after them.
const char* const valueNames[] = {
    "MauszeigerMode",
    "AutoOpen",
    "AutoClose",
    "MausradZoom",
    "StiftdickeMode",
    "FarbMode",
    "WerkzeugMode",
    "BereichRect-Left",
    "BereichRect-Top",
    "BereichRect-Right",
    "BereichRect-Bottom",
    "Drucken-LiRand",
    "Drucken-ObRand",
    "Drucken-Breite",
    "Drucken-Hoehe",
    "Drucken-SeitRatio",
    "WinPos-Left",
    "WinPos-Top",
    "BildschirmMode",
};

// The values of a file's lines in their order, "[...]" lines left out.
std::vector<std::pair<QByteArray, QByteArray>> lines(const QByteArray& text)
{
    std::vector<std::pair<QByteArray, QByteArray>> result;
    for (const QByteArray& line : text.split('\n')) {
        // The first equals sign parts name and value, so a value may hold more of them. In
        // "WinPos-Left=1868" it is at index 11: the name is the first 11 bytes and the value
        // starts at 12.
        const qsizetype equals = line.indexOf('=');
        // The index is -1 for a line without an equals sign, such as "[General]", and 0 for one
        // without a name; both are passed over.
        if (equals > 0)
            result.emplace_back(line.left(equals), line.mid(equals + 1));
    }
    return result;
}

// ---------------------------------------------------------------- first run and round trip

TEST_F(SettingsFileTest, FirstRunKeepsEveryStartValueAndCreatesNothing)
{
    const QString file = path(QStringLiteral("Kestrelworks/Scrawlpad.conf"));
    Einstellungen start;
    start.WinPosLeft = 1868;
    start.WinPosTop = 0;

    EXPECT_EQ(EinstellungenLesen(file, start), start);
    // An empty snapshot shows that reading made neither the file nor the folder it would lie in.
    EXPECT_TRUE(snapshot(m_dir.path()).empty());
}

TEST_F(SettingsFileTest, FirstSaveWritesAllEighteenValuesAndTheScreenChoice)
{
    // Neither of the two folders exists yet, so the save has to make both before it can write.
    const QString file = path(QStringLiteral("config/Kestrelworks/Scrawlpad.conf"));
    // What the palette hands over at the end of a first run: start values, the
    // print fields as read from their texts, the palette at the top right.
    Einstellungen start;
    start.DruckenLiRand = 2.5;
    start.DruckenObRand = 1.8;
    start.DruckenBreite = 16.0;
    start.DruckenHoehe = 17.0;
    start.WinPosLeft = 1868;

    const SaveResult result = EinstellungenSchreiben(file, start);

    ASSERT_TRUE(result.succeeded()) << result.message.toStdString();
    const auto written = lines(readBytes(file));
    // In the order of valueNames. Whole numbers of centimetres lose their decimals, so 16.0 is
    // written as 16, while 2.5 keeps its point.
    const char* const values[] = {
        "1",
        "0",
        "0",
        "1",
        "3",
        "1",
        "1",
        "-1",
        "-1",
        "-1",
        "-1",
        "2.5",
        "1.8",
        "16",
        "17",
        "1",
        "1868",
        "0",
        "1",
    };
    // Must stop the test on a difference, since the loop below uses the number of lines read as an
    // index into both arrays.
    ASSERT_EQ(written.size(), std::size(valueNames));
    for (std::size_t i = 0; i < written.size(); ++i) {
        EXPECT_EQ(written[i].first, valueNames[i]);
        EXPECT_EQ(written[i].second, values[i]) << valueNames[i];
    }
}

TEST_F(SettingsFileTest, RoundTripRestoresEveryValueButTheArea)
{
    const QString file = path(QStringLiteral("Scrawlpad.conf"));
    // Values unlike the start values, so that a line lost on the way shows up as a default in the
    // comparison.
    const Einstellungen gespeichert = ungewoehnlicheWerte();
    const Einstellungen vorgaben;

    ASSERT_TRUE(EinstellungenSchreiben(file, gespeichert).succeeded());

    // The area is the exception to the round trip, so ohneBereich builds the expected values from
    // both the saved ones and the defaults.
    EXPECT_EQ(EinstellungenLesen(file, vorgaben), ohneBereich(gespeichert, vorgaben));
}

TEST_F(SettingsFileTest, SecondSaveReplacesTheFirstAndLeavesNoTemporaryFile)
{
    const QString file = path(QStringLiteral("Scrawlpad.conf"));
    ASSERT_TRUE(EinstellungenSchreiben(file, ungewoehnlicheWerte()).succeeded());
    Einstellungen zweite;
    zweite.FarbMode = 0;
    zweite.DruckenLiRand = 2.5;
    zweite.DruckenObRand = 1.8;
    zweite.DruckenBreite = 16.0;
    zweite.DruckenHoehe = 12.0;

    ASSERT_TRUE(EinstellungenSchreiben(file, zweite).succeeded());

    // The values of the first save serve as defaults here. Anything the second save failed to
    // write would come back as a first value and not match.
    EXPECT_EQ(EinstellungenLesen(file, ungewoehnlicheWerte()), ohneBereich(zweite, ungewoehnlicheWerte()));
    // Hidden entries are listed too, so a leftover whose name starts with a dot would be seen.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "Scrawlpad.conf" });
}

TEST_F(SettingsFileTest, ReadsThroughALink)
{
    const QString real = path(QStringLiteral("echt.conf"));
    const QString link = path(QStringLiteral("Scrawlpad.conf"));
    ASSERT_NO_FATAL_FAILURE(writeBytes(real, "FarbMode=13\n"));
    ASSERT_TRUE(QFile::link(real, link));

    // The start value of FarbMode is 1, so 13 can only have come from the file behind the link.
    EXPECT_EQ(EinstellungenLesen(link, Einstellungen {}).FarbMode, 13);
}

// ---------------------------------------------------------------- files that are not ours

struct UnreadableCase {
    const char* name;
    // Puts whatever the case needs at the path.
    void (*prepare)(const QString& path);
};

// Valid lines for every value, repeated to the given size.
QByteArray validLinesOfSize(qsizetype size)
{
    // Each repeat sets the same values, so however many of them are read, the result is that of a
    // single copy.
    Einstellungen werte = ungewoehnlicheWerte();
    QByteArray text = EinstellungenAlsText(werte);
    // The division rounds down and one copy is added, so the text is longer than size before it is
    // cut.
    text = text.repeated(size / text.size() + 1);
    // Cut at a line end, then pad with a comment to the exact size.
    text.truncate(text.lastIndexOf('\n', size - 3) + 1);
    // The cut left at most size - 2 bytes, so the count of x cannot be negative. With 65500 bytes
    // left of 65536, the last line is a semicolon, 34 x and a line end, 36 bytes in all.
    text += ';' + QByteArray(size - text.size() - 2, 'x') + '\n';
    return text;
}

// Some of these would never end if simply opened and read: opening a pipe for reading waits for a
// writer, and /dev/zero has no end. The cases built from valid lines hold usable values, so
// reading any of them would show.
const UnreadableCase unreadableCases[] = {
    { "empty file", [](const QString& p) { writeBytes(p, QByteArray()); } },
    { "text garbage",
        [](const QString& p) {
            // Holds each way a line can miss being a setting: no equals sign, nothing before it,
            // an open bracket, and a name cut short.
            writeBytes(p, "Dies ist keine Einstellungsdatei.\n==\n[[[\nMauszeiger\n= 2\n");
        } },
    { "random bytes", [](const QString& p) { writeBytes(p, randomBytes(60000, 1)); } },
    { "random bytes without NUL",
        [](const QString& p) {
            QByteArray bytes = randomBytes(60000, 2);
            // With the NUL bytes gone, the contents of the lines have to be what yields no value.
            bytes.replace('\0', '\n');
            writeBytes(p, bytes);
        } },
    { "our text with a NUL byte in it",
        [](const QString& p) { writeBytes(p, EinstellungenAlsText(ungewoehnlicheWerte()) + '\0'); } },
    { "valid lines one byte over 64 KiB", [](const QString& p) { writeBytes(p, validLinesOfSize(65537)); } },
    { "valid lines of 50 MB", [](const QString& p) { writeBytes(p, validLinesOfSize(50 * 1024 * 1024)); } },
    { "a folder", [](const QString& p) { ASSERT_TRUE(QDir().mkdir(p)); } },
    { "a named pipe nobody writes to",
        [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); } },
    { "a link to nothing",
        [](const QString& p) { ASSERT_TRUE(QFile::link(p + QStringLiteral(".fehlt"), p)); } },
    { "a link to a device",
        [](const QString& p) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), p)); } },
};

// SettingsFileTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class UnreadableTest : public SettingsFileTest, public testing::WithParamInterface<UnreadableCase> { };

TEST_P(UnreadableTest, LoadsEveryDefault)
{
    const QString file = path(QStringLiteral("Scrawlpad.conf"));
    // A failed ASSERT inside prepare ends only that function. Without this wrapper the test would
    // go on with no file at the path, which also loads every default, and pass for the wrong
    // reason.
    ASSERT_NO_FATAL_FAILURE(GetParam().prepare(file));
    const Einstellungen vorgaben;

    EXPECT_EQ(EinstellungenLesen(file, vorgaben), vorgaben);
}

INSTANTIATE_TEST_SUITE_P(
    Dateien, UnreadableTest, testing::ValuesIn(unreadableCases), caseName<UnreadableCase>);

TEST_F(SettingsFileTest, ValidLinesOfExactly64KiBAreRead)
{
    const QString file = path(QStringLiteral("Scrawlpad.conf"));
    // 65536 bytes is the largest size still read; the case of 65537 bytes above holds the other
    // side of the limit.
    ASSERT_NO_FATAL_FAILURE(writeBytes(file, validLinesOfSize(65536)));
    const Einstellungen vorgaben;

    EXPECT_EQ(EinstellungenLesen(file, vorgaben), ohneBereich(ungewoehnlicheWerte(), vorgaben));
}

TEST_F(SettingsFileTest, FileWithoutReadAccessLoadsEveryDefault)
{
    const QString file = path(QStringLiteral("Scrawlpad.conf"));
    ASSERT_NO_FATAL_FAILURE(writeBytes(file, EinstellungenAlsText(ungewoehnlicheWerte())));
    // Leaves the owner write access only. This comes after the contents are written, so that the
    // file does hold values that could be read.
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0200), 0);
    const Einstellungen vorgaben;

    // Declared outside the block so that the value outlives the ModesEnforced object.
    Einstellungen gelesen;
    {
        // Linux does not hold root to permission bits, and tests may run as root. Only the read
        // happens inside this block, and the test stops if the modes could not be made to count.
        const ModesEnforced modesEnforced;
        ASSERT_TRUE(modesEnforced.ok());
        gelesen = EinstellungenLesen(file, vorgaben);
    }

    EXPECT_EQ(gelesen, vorgaben);
}

TEST_F(SettingsFileTest, WrongTypedValuesKeepTheirDefaultsAndTheRestIsRead)
{
    const QString file = path(QStringLiteral("Scrawlpad.conf"));
    // Each refused value is close to a good one. 4294967297 is 2^32 + 1 and would become 1 if cut
    // to 32 bits, 7.0 is not written as an integer, 2,5 has a decimal comma, 1e400 is beyond the
    // range of double, and 12px starts with a number.
    ASSERT_NO_FATAL_FAILURE(writeBytes(file,
        "[General]\n"
        "MauszeigerMode=zwei\n"
        "AutoOpen=maybe\n"
        "AutoClose=1\n"
        "MausradZoom=\n"
        "StiftdickeMode=4294967297\n"
        "FarbMode=12\n"
        "WerkzeugMode=7.0\n"
        "Drucken-LiRand=2,5\n"
        "Drucken-ObRand=0.8\n"
        "Drucken-Breite=1e400\n"
        "Drucken-Hoehe=nan\n"
        "Drucken-SeitRatio=nein\n"
        "WinPos-Left=-12\n"
        "WinPos-Top=12px\n"));
    // Unusual values as defaults, so that a refused line set to zero or to the start value would
    // be told apart from one that kept its default.
    const Einstellungen vorgaben = ungewoehnlicheWerte();
    Einstellungen erwartet = vorgaben;
    // These four are the lines with valid values. They stand between refused ones, so a bad line
    // must not end the reading.
    erwartet.AutoClose = true;
    erwartet.FarbMode = 12;
    erwartet.DruckenObRand = 0.8;
    erwartet.WinPosLeft = -12;

    EXPECT_EQ(EinstellungenLesen(file, vorgaben), erwartet);
}

// ---------------------------------------------------------------- failed writes

const QByteArray previousContents = "[General]\nFarbMode=13\n; vom letzten Lauf\n";

// One way for a save to fail, together with the reason the user is shown for it. The prepare
// functions are plain function pointers, so their lambdas capture nothing and get the folder and
// the target as arguments.
struct WriteFailureCase {
    const char* name;
    // The settings file's path below the test folder.
    const char* fileName;
    // Makes what the case needs, the target's path given.
    void (*prepare)(const QDir& folder, const QString& target);
    // How the failure is brought about.
    enum class Means { Plain, ModesEnforced, FileSizeLimit } means;
    // Goes into the message after the colon; the full stop is part of the surrounding sentence.
    const char* reason;
};

const WriteFailureCase writeFailureCases[] = {
    { "folder is a regular file", "Kestrelworks/Scrawlpad.conf",
        [](const QDir& folder, const QString&) {
            // A file stands where the folder is needed. Its contents are part of the snapshot, so
            // replacing it with a folder would be noticed.
            writeBytes(folder.filePath(QStringLiteral("Kestrelworks")), previousContents);
        },
        WriteFailureCase::Means::Plain, "ein Teil des Pfades ist kein Ordner" },
    { "a parent of the folder is a regular file", "config/Kestrelworks/Scrawlpad.conf",
        [](const QDir& folder, const QString&) {
            // The same one level higher, so the failure comes while the missing folders are being
            // made.
            writeBytes(folder.filePath(QStringLiteral("config")), previousContents);
        },
        WriteFailureCase::Means::Plain, "ein Teil des Pfades ist kein Ordner" },
    { "a folder has the file's name", "Scrawlpad.conf",
        [](const QDir& folder, const QString& target) {
            ASSERT_TRUE(folder.mkdir(QStringLiteral("Scrawlpad.conf")));
            // Something inside the folder, so that the snapshot shows whether the folder was
            // emptied or replaced.
            writeBytes(target + QStringLiteral("/inhalt.txt"), previousContents);
        },
        WriteFailureCase::Means::Plain, "unter diesem Namen gibt es bereits einen Ordner" },
    { "a named pipe has the file's name", "Scrawlpad.conf",
        [](const QDir&, const QString& target) { ASSERT_TRUE(filefailure::makeFifo(target)); },
        WriteFailureCase::Means::Plain, "unter diesem Namen gibt es bereits eine benannte Pipe" },
    { "a character device has the file's name", "Scrawlpad.conf",
        [](const QDir&, const QString& target) { ASSERT_TRUE(filefailure::makeCharacterDevice(target)); },
        WriteFailureCase::Means::Plain, "unter diesem Namen gibt es bereits ein Gerät" },
    { "the file is a link to a character device", "Kestrelworks/Scrawlpad.conf",
        [](const QDir& folder, const QString& target) {
            ASSERT_TRUE(folder.mkdir(QStringLiteral("Kestrelworks")));
            ASSERT_TRUE(filefailure::makeCharacterDevice(folder.filePath(QStringLiteral("geraet"))));
            // A relative link is resolved from the folder it lies in, so "../geraet" names the
            // device in the test folder.
            ASSERT_TRUE(filefailure::makeLink("../geraet", target));
        },
        WriteFailureCase::Means::Plain, "unter diesem Namen gibt es bereits ein Gerät" },
    { "the file is a link to a named pipe", "Scrawlpad.conf",
        [](const QDir& folder, const QString& target) {
            ASSERT_TRUE(filefailure::makeFifo(folder.filePath(QStringLiteral("pipe"))));
            ASSERT_TRUE(filefailure::makeLink("pipe", target));
        },
        WriteFailureCase::Means::Plain, "unter diesem Namen gibt es bereits eine benannte Pipe" },
    { "a socket has the file's name", "Scrawlpad.conf",
        [](const QDir&, const QString& target) { ASSERT_TRUE(filefailure::makeSocket(target)); },
        WriteFailureCase::Means::Plain, "unter diesem Namen gibt es bereits einen Socket" },
    { "the file is a link to a folder", "Scrawlpad.conf",
        [](const QDir& folder, const QString& target) {
            ASSERT_TRUE(folder.mkdir(QStringLiteral("ordner")));
            ASSERT_TRUE(filefailure::makeLink("ordner", target));
        },
        WriteFailureCase::Means::Plain, "unter diesem Namen gibt es bereits einen Ordner" },
    { "the disk takes no more data", "Scrawlpad.conf",
        [](const QDir&, const QString& target) { writeBytes(target, previousContents); },
        WriteFailureCase::Means::FileSizeLimit, "die Datei wird zu groß" },
    { "read-only folder", "nur-lesen/Scrawlpad.conf",
        [](const QDir& folder, const QString& target) {
            ASSERT_TRUE(folder.mkdir(QStringLiteral("nur-lesen")));
            // The file has to be written before the folder loses its write permission, since
            // nothing can be created there afterwards.
            writeBytes(target, previousContents);
            ASSERT_EQ(
                ::chmod(QFile::encodeName(folder.filePath(QStringLiteral("nur-lesen"))).constData(), 0555),
                0);
        },
        WriteFailureCase::Means::ModesEnforced, "der Zugriff wurde verweigert" },
};

class WriteFailureTest : public SettingsFileTest, public testing::WithParamInterface<WriteFailureCase> {
protected:
    // In the cases that have no such folder, chmod fails and changes nothing, so its result is not
    // looked at.
    void TearDown() override
    {
        // Lets the temporary folder be removed again by a user other than root.
        ::chmod(QFile::encodeName(path(QStringLiteral("nur-lesen"))).constData(), 0755);
    }

    // Saves under the condition the case asks for. The guard objects are local, so they end with
    // this function and the snapshot the test takes afterwards is made without them.
    SaveResult write(const QString& target)
    {
        using Means = WriteFailureCase::Means;
        switch (GetParam().means) {
        case Means::ModesEnforced: {
            const ModesEnforced modesEnforced;
            // EXPECT and not ASSERT, because a function that returns a value cannot use ASSERT.
            EXPECT_TRUE(modesEnforced.ok());
            return EinstellungenSchreiben(target, ungewoehnlicheWerte());
        }
        case Means::FileSizeLimit: {
            // Well below the size of the new text.
            const FileSizeLimit limit(64);
            EXPECT_TRUE(limit.ok());
            return EinstellungenSchreiben(target, ungewoehnlicheWerte());
        }
        case Means::Plain:
            break;
        }
        return EinstellungenSchreiben(target, ungewoehnlicheWerte());
    }
};

TEST_P(WriteFailureTest, LeavesEverythingAsItWas)
{
    const QString target = path(QString::fromUtf8(GetParam().fileName));
    ASSERT_NO_FATAL_FAILURE(GetParam().prepare(QDir(m_dir.path()), target));
    // Taken after prepare, so that what the case itself put there counts as the old state.
    const Snapshot before = snapshot(m_dir.path());

    const SaveResult result = write(target);

    // The message names the path the caller gave, even where that is a link to something else.
    // Both texts go into one call of arg, so a percent sign in the path is not taken for a
    // placeholder.
    EXPECT_EQ(result.message.toStdString(),
        QStringLiteral("Die Einstellungen konnten nicht in „%1“ gespeichert werden: %2.")
            .arg(target, QString::fromUtf8(GetParam().reason))
            .toStdString());
    // Compares the whole folder, so a temporary file left behind or a folder made on the way fails
    // the test as much as a changed file.
    EXPECT_EQ(snapshot(m_dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Schreiben, WriteFailureTest, testing::ValuesIn(writeFailureCases), caseName<WriteFailureCase>);

// ---------------------------------------------------------------- links

TEST_F(SettingsFileTest, ALinkStaysALinkAndItsFileGetsTheSettings)
{
    const QString link = path(QStringLiteral("Kestrelworks/Scrawlpad.conf"));
    const QString real = path(QStringLiteral("dotfiles/scrawlpad.conf"));
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("Kestrelworks")));
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("dotfiles")));
    ASSERT_NO_FATAL_FAILURE(writeBytes(real, previousContents));
    // A newly made file usually gets a wider mode than 0600, so the check below can tell whether
    // the old mode was carried over.
    ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0600), 0);
    ASSERT_TRUE(filefailure::makeLink("../dotfiles/scrawlpad.conf", link));

    ASSERT_TRUE(EinstellungenSchreiben(link, ungewoehnlicheWerte()).succeeded());

    // Looks at the link itself. Had the save put a regular file in its place, reading through the
    // path would still give the right settings.
    EXPECT_EQ(filefailure::entryContents(link), "<link to ../dotfiles/scrawlpad.conf>");
    EXPECT_EQ(readBytes(real), EinstellungenAlsText(ungewoehnlicheWerte()));
    struct stat status { };
    ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &status), 0);
    // The mask drops the file type that st_mode also carries and keeps the permission, set-id and
    // sticky bits.
    EXPECT_EQ(status.st_mode & 07777, 0600u) << "the file keeps its mode";
    // A fifth entry would be a temporary file left in one of the two folders.
    EXPECT_EQ(snapshot(m_dir.path()).size(), 4u) << "two folders, the link and its file";
}

TEST_F(SettingsFileTest, ADanglingLinkCreatesTheFileItNames)
{
    const QString link = path(QStringLiteral("Scrawlpad.conf"));
    // Only the file is missing; the folder the link points into exists.
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("dotfiles")));
    ASSERT_TRUE(filefailure::makeLink("dotfiles/scrawlpad.conf", link));

    ASSERT_TRUE(EinstellungenSchreiben(link, ungewoehnlicheWerte()).succeeded());

    EXPECT_EQ(filefailure::entryContents(link), "<link to dotfiles/scrawlpad.conf>");
    // Read by its own path and not through the link, which shows that the file was made where the
    // link points.
    EXPECT_EQ(readBytes(path(QStringLiteral("dotfiles/scrawlpad.conf"))),
        EinstellungenAlsText(ungewoehnlicheWerte()));
    EXPECT_EQ(snapshot(m_dir.path()).size(), 3u) << "the folder, the link and its file";
}

// ---------------------------------------------------------------- killed writes

using savechild::Call;
using savechild::Step;

struct KillCase {
    const char* name;
    // Asked about the calls of the saving process; the first one it accepts is where that process
    // is killed.
    savechild::Moment moment;
    // Whether the new file has taken the old one's place at that moment.
    bool inPlace;
};

// The moments follow the order of a save: make the new file, write, sync, give it a name, rename.
// With entering true a call has not yet taken effect; with it false the call is done. Only the
// finished rename puts the new contents in place.
const KillCase killCases[] = {
    { "new file made, nothing written", [](const Call& c) { return c.step == Step::Made; }, false },
    { "at the write", [](const Call& c) { return c.step == Step::Write && c.entering; }, false },
    { "written, not yet synced", [](const Call& c) { return c.step == Step::Sync && c.entering; }, false },
    { "synced, not yet given a name", [](const Call& c) { return c.step == Step::Link && c.entering; },
        false },
    { "renamed over the old file", [](const Call& c) { return c.step == Step::Rename && !c.entering; },
        true },
};

class KilledWriteTest : public SettingsFileTest, public testing::WithParamInterface<KillCase> { };

// A write killed with SIGKILL leaves the old file byte for byte and no
// temporary file, or the complete new one alone.
TEST_P(KilledWriteTest, LeavesTheOldFileOrTheCompleteNewOne)
{
    const QString target = path(QStringLiteral("Scrawlpad.conf"));
    ASSERT_NO_FATAL_FAILURE(writeBytes(target, previousContents));
    const Snapshot before = snapshot(m_dir.path());

    // The save runs in a process of its own, since SIGKILL cannot be caught and would end the test
    // program too. A moment that never came fails the test, because otherwise a finished or
    // missing save could be mistaken for a killed one.
    ASSERT_TRUE(savechild::killAt(
        { "settings", QFile::encodeName(target).toStdString() }, m_dir.path(), GetParam().moment))
        << "the write never came to that moment";

    // Both branches compare the whole folder. After the rename the target must be its only entry,
    // holding the complete text of the start values; before it, nothing may differ from the old
    // state.
    if (GetParam().inPlace)
        EXPECT_EQ(snapshot(m_dir.path()), (Snapshot { { target, EinstellungenAlsText(Einstellungen {}) } }));
    else
        EXPECT_EQ(snapshot(m_dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Moments, KilledWriteTest, testing::ValuesIn(killCases), caseName<KillCase>);

// ---------------------------------------------------------------- where the file lives

class UserFileTest : public SettingsFileTest {
protected:
    // Points the configuration folder at the temporary one, so that the tests below neither read
    // nor change the settings of the user who runs them.
    void SetUp() override
    {
        m_savedConfigHome = qgetenv("XDG_CONFIG_HOME");
        // Kept beside the value, because an unset variable and an empty one both read as an empty
        // array but have to be put back differently.
        m_hadConfigHome = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path()));
    }
    void TearDown() override
    {
        // Done here and not only in the test, so that a test that stops early does not leave its
        // file set for the next one.
        EinstellungsdateiSetzen(QString());
        if (m_hadConfigHome)
            qputenv("XDG_CONFIG_HOME", m_savedConfigHome);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }

private:
    QByteArray m_savedConfigHome;
    bool m_hadConfigHome = false;
};

TEST_F(UserFileTest, LivesInTheUsersConfigFolder)
{
    const QString expected = path(QStringLiteral("Kestrelworks/Scrawlpad.conf"));
    // Asked before anything is saved, so the path does not depend on the file or its folder
    // existing.
    EXPECT_EQ(Einstellungsdatei(), expected);

    // The calls without a path must use the one Einstellungsdatei gives; the next line looks for
    // the file there.
    ASSERT_TRUE(EinstellungenSchreiben(ungewoehnlicheWerte()).succeeded());

    EXPECT_TRUE(QFileInfo(expected).isFile());
    EXPECT_EQ(EinstellungenLesen(Einstellungen {}), ohneBereich(ungewoehnlicheWerte(), Einstellungen {}));
}

TEST_F(UserFileTest, AFileSetForTestsTakesItsPlaceUntilCleared)
{
    const QString gesetzt = path(QStringLiteral("anders/test.conf"));
    EinstellungsdateiSetzen(gesetzt);
    // Stops the test if the path was not taken over, since the save below would then go to another
    // file.
    ASSERT_EQ(Einstellungsdatei(), gesetzt);

    ASSERT_TRUE(EinstellungenSchreiben(ungewoehnlicheWerte()).succeeded());
    EXPECT_TRUE(QFileInfo(gesetzt).isFile());
    // Not even the folder of the usual file may appear while another file is set.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Kestrelworks"))));

    EinstellungsdateiSetzen(QString());
    // Back to the path under XDG_CONFIG_HOME, although the other file still exists.
    EXPECT_EQ(Einstellungsdatei(), path(QStringLiteral("Kestrelworks/Scrawlpad.conf")));
}

} // namespace
