#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Every test starts with a config folder of its own, whatever the tests
// before it saved, and none of them touches the user's.
class FreshSettings : public ::testing::EmptyTestEventListener {
public:
    explicit FreshSettings(QString folder)
        : m_folder(std::move(folder))
    {
    }
    void OnTestStart(const ::testing::TestInfo&) override
    {
        const QString fresh = QDir(m_folder).filePath(QString::number(++m_count));
        QDir().mkpath(fresh);
        qputenv("XDG_CONFIG_HOME", fresh.toLocal8Bit());
    }

private:
    QString m_folder;
    int m_count = 0;
};

// No test reaches a printer of this machine: CUPS is sought on a socket that
// nothing listens on, with no client.conf or lpoptions, and without the
// system bus no printer on the network is found either.
void closeOffPrinters(const QDir& folder)
{
    folder.mkdir(QStringLiteral("cups-client"));
    qputenv("CUPS_SERVER", folder.filePath(QStringLiteral("no-cups.sock")).toLocal8Bit());
    qputenv("CUPS_SERVERROOT", folder.filePath(QStringLiteral("cups-client")).toLocal8Bit());
    qputenv(
        "DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + folder.filePath(QStringLiteral("no-bus")).toLocal8Bit());
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");
}

} // namespace

// Tests run the real widgets; without a display they use Qt's offscreen platform.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QTemporaryDir printers;
    closeOffPrinters(QDir(printers.path()));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshSettings(config.path()));
    return RUN_ALL_TESTS();
}
