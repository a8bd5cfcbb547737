#include "app/modMain.h"
#include "platform/SessionEnd.h"
#include "platform/gui/Desktop.h"
#include "platform/gui/MsgBoxPresenter.h"
#include "quiz/frmText.h"
#include "quiz/frmTextSessionEnd.h"
#include "signin/frmLogin.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::InstallSessionEndHandler(CompleteRunAtSessionEnd);
    platform::InstallMsgBoxPresenter();
    platform::InstallSoundPresenter();
    platform::InstallShellPresenter();
    SetStartupWindows({.showSignIn = ShowLoginForm, .showQuizWindow = ShowQuizWindow});
    Main();
    return app.exec();
}
