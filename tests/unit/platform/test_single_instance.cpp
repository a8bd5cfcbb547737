#include "platform/SingleInstance.h"
#include "support/Privileges.h"
#include "support/TempInstall.h"

#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

class SingleInstance : public ::testing::Test {
protected:
    void SetUp() override { inst.activate(); }
    void TearDown() override { platform::ReleaseInstanceLock(); }
    QString lockPath() const { return inst.path("bin/sokutoku.lock"); }
    TempInstall inst{false, {}};
};

TEST_F(SingleInstance, ALiveHolderRefusesAndTheLockIsGivenBack)
{
    QLockFile other(lockPath());
    ASSERT_TRUE(other.tryLock(0));
    EXPECT_FALSE(platform::AcquireInstanceLock(inst.bin()));
    other.unlock();
    EXPECT_TRUE(platform::AcquireInstanceLock(inst.bin()));
    EXPECT_TRUE(platform::AcquireInstanceLock(inst.bin())); // this process holds it already
    platform::ReleaseInstanceLock();
    EXPECT_FALSE(QFile::exists(lockPath()));
}

TEST_F(SingleInstance, ALockOfAProcessThatIsGoneIsTakenOver)
{
    // The lock of a process that has ended, as a killed instance leaves it.
    QProcess p;
    p.start("true", {});
    ASSERT_TRUE(p.waitForStarted(30000));
    const qint64 deadPid = p.processId();
    ASSERT_TRUE(p.waitForFinished(30000));
    const QByteArray content =
        QByteArray::number(deadPid) + "\nsokutoku\n" + QSysInfo::machineHostName().toUtf8() + "\n";
    ASSERT_TRUE(WriteBytes(lockPath(), content));
    EXPECT_TRUE(platform::AcquireInstanceLock(inst.bin()));
}

TEST_F(SingleInstance, AFolderWithoutWriteAccessIsNoSecondInstance)
{
    OpenForOthers(inst.root(), {"bin"});
    EXPECT_EXIT(
        {
            DropPrivileges();
            std::_Exit(platform::AcquireInstanceLock(inst.bin()) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
