#pragma once
#include <QStringList>

namespace testsupport {

// Records every platform message box text while alive; restores "no hook" afterwards.
class MsgRecorder {
public:
    MsgRecorder();
    ~MsgRecorder();
    MsgRecorder(const MsgRecorder&) = delete;
    MsgRecorder& operator=(const MsgRecorder&) = delete;
    const QStringList& texts() const { return mTexts; }

private:
    QStringList mTexts;
};

// For death tests: message box texts go to stderr (UTF-8), where EXPECT_EXIT's pattern can see them.
void PrintMsgBoxesToStderr();

} // namespace testsupport
