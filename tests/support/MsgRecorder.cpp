#include "support/MsgRecorder.h"

#include "platform/MsgBox.h"

#include <cstdio>

namespace testsupport {

MsgRecorder::MsgRecorder()
{
    platform::SetMsgBoxHook([this](const QString& t) { mTexts.append(t); });
}

MsgRecorder::~MsgRecorder() { platform::SetMsgBoxHook(nullptr); }

void PrintMsgBoxesToStderr()
{
    platform::SetMsgBoxHook([](const QString& t) {
        std::fprintf(stderr, "MSGBOX[%s]\n", t.toUtf8().constData());
        std::fflush(stderr);
    });
}

} // namespace testsupport
