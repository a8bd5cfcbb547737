#include "app/CommandLine.h"
#include "app/modMain.h"
#include "platform/SessionEnd.h"
#include "platform/gui/Desktop.h"
#include "platform/gui/MsgBoxPresenter.h"
#include "quiz/frmText.h"
#include "quiz/frmTextSessionEnd.h"
#include "signin/frmLogin.h"
#include "support/frmMsg.h"

#include <QApplication>

int main(int argc, char** argv)
{
    if (const int status = app::HandleCommandLine(argc, argv); status >= 0)
        return status;
    QApplication app(argc, argv);
    app::EndDisplayCheck();
    platform::InstallSessionEndHandler(CompleteRunAtSessionEnd);
    platform::InstallMsgBoxPresenter();
    platform::InstallSoundPresenter();
    platform::InstallShellPresenter();
    InstallCannotOpenPresenter();
    SetStartupWindows({.showSignIn = ShowLoginForm, .showQuizWindow = ShowQuizWindow});
    Main();
    return app.exec();
}
