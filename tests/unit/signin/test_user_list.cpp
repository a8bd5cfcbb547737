#include "common/Sjis.h"
#include "signin/UserList.h"
#include "support/TempInstall.h"

#include <gtest/gtest.h>

using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {

class UserList : public ::testing::Test {
protected:
    testsupport::TempInstall inst{false, {}};
    void SetUp() override { inst.activate(); }
    QString file() const { return inst.path("bin/ListUserName.txt"); }
};

TEST_F(UserList, FirstAppendCreatesTheFile)
{
    EXPECT_EQ(signin::UserListPath(), file());
    QStringList names;
    EXPECT_FALSE(signin::ReadUserList(names));
    EXPECT_EQ(names, QStringList{QString()});
    ASSERT_TRUE(signin::AppendUserName(QStringLiteral(" 山田 ")));
    EXPECT_EQ(ReadBytes(file()), " " + ToSjis(QStringLiteral("山田")) + " \r\n");
    ASSERT_TRUE(signin::AppendUserName("bob"));
    EXPECT_EQ(ReadBytes(file()), " " + ToSjis(QStringLiteral("山田")) + " \r\nbob\r\n");
}

TEST_F(UserList, ReadsLinesAsTheyStand)
{
    ASSERT_TRUE(WriteBytes(file(), "alice\r\n\r\nAlice\r\nalice\r\n" + ToSjis(QStringLiteral("花子"))));
    QStringList names;
    ASSERT_TRUE(signin::ReadUserList(names));
    EXPECT_EQ(names, (QStringList{"", "alice", "", "Alice", "alice", QStringLiteral("花子")}));
}

TEST_F(UserList, AppendNeverRunsIntoAnUnendedLastLine)
{
    const std::pair<QByteArray, QByteArray> cases[] = {
        {"alice", "alice\r\nbob\r\n"},
        {"alice\n", "alice\n\r\nbob\r\n"}, // a lone LF does not end a line of the list
        {"alice\r", "alice\rbob\r\n"},
        {"alice\r\n", "alice\r\nbob\r\n"},
        {"", "bob\r\n"},
    };
    for (const auto& [before, after] : cases) {
        ASSERT_TRUE(WriteBytes(file(), before));
        ASSERT_TRUE(signin::AppendUserName("bob"));
        EXPECT_EQ(ReadBytes(file()), after) << before.constData();
        QStringList names;
        signin::ReadUserList(names);
        EXPECT_EQ(names.back(), "bob");
    }
}

} // namespace
