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

} // namespace

// Tests run the real widgets; without a display they use Qt's offscreen platform.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshSettings(config.path()));
    return RUN_ALL_TESTS();
}
