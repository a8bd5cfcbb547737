// The support tools' command lines: --help, unknown options, operands that begin with "-".
#include <QProcess>
#include <QTemporaryDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

struct ArgsCase {
    const char* name;
    const char* tool;
    QStringList args;
    int status;
    const char* stdoutStart; // "" for nothing on stdout
    const char* stderrHas;   // "" for nothing on stderr
};
// Failure reports name the case, not its bytes.
void PrintTo(const ArgsCase& pCase, std::ostream* pOut) { *pOut << pCase.name; }

class ToolArgs : public ::testing::TestWithParam<ArgsCase> {};

TEST_P(ToolArgs, AnswerWithUsageAndStatus)
{
    const ArgsCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess p;
    p.setWorkingDirectory(dir.path());
    p.start(QStringLiteral(SOKUTOKU_BINARY_DIR "/tools/") + c.tool, c.args);
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), c.status) << out.toStdString() << err.toStdString();
    if (*c.stdoutStart)
        EXPECT_TRUE(out.startsWith(QString::fromUtf8(c.stdoutStart))) << out.toStdString();
    else
        EXPECT_EQ(out, "");
    if (*c.stderrHas)
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.stderrHas))) << err.toStdString();
    else
        EXPECT_EQ(err, "");
    // Only "--" lets a name that begins with "-" through; nothing else makes a file.
    const bool made = QFile::exists(dir.filePath("-x.sqlite3"));
    EXPECT_EQ(made, c.args == QStringList({"--", "-x.sqlite3"}) && QString(c.tool) == "mkdb");
}

INSTANTIATE_TEST_SUITE_P(
    Tools, ToolArgs,
    ::testing::Values(
        ArgsCase{"LogreadHelp", "logread", {"--help"}, 0, "usage: logread TRACE_LOG\n", ""},
        ArgsCase{"LogreadShortHelp", "logread", {"-h"}, 0, "usage: logread TRACE_LOG\n", ""},
        ArgsCase{"LogreadHelpAfterAFile", "logread", {"a.txt", "--help"}, 0, "usage: logread", ""},
        ArgsCase{"LogreadUnknownOption", "logread", {"--verbose"}, 2, "", "unknown option --verbose\nusage: logread"},
        ArgsCase{"LogreadUnknownShortOption", "logread", {"-x.txt"}, 2, "", "unknown option -x.txt\nusage: logread"},
        ArgsCase{"LogreadNoOperand", "logread", {}, 2, "", "usage: logread"},
        ArgsCase{"LogreadTwoOperands", "logread", {"a", "b"}, 2, "", "usage: logread"},
        ArgsCase{"LogreadMissingFile", "logread", {"--", "-none.txt"}, 2, "", "cannot read -none.txt"},
        ArgsCase{"MkdbHelp", "mkdb", {"--help"}, 0, "usage: mkdb DATABASE_FILE\n", ""},
        ArgsCase{"MkdbUnknownOption", "mkdb", {"-x.sqlite3"}, 2, "", "unknown option -x.sqlite3\nusage: mkdb"},
        ArgsCase{"MkdbNoOperand", "mkdb", {}, 2, "", "usage: mkdb"},
        ArgsCase{"MkdbDashNamedFile", "mkdb", {"--", "-x.sqlite3"}, 0, "mkdb: created -x.sqlite3", ""},
        ArgsCase{"MkwavHelp", "mkwav", {"--help"}, 0, "usage: mkwav FOLDER\n", ""},
        ArgsCase{"MkwavUnknownOption", "mkwav", {"-q"}, 2, "", "unknown option -q\nusage: mkwav"},
        ArgsCase{"MkiconHelp", "mkicon", {"--help"}, 0, "usage: mkicon FOLDER\n", ""},
        ArgsCase{"MkiconNoOperand", "mkicon", {}, 2, "", "usage: mkicon"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
