#include "app/modMain.h"
#include "platform/gui/MsgBoxPresenter.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::InstallMsgBoxPresenter();
    Main();
    return app.exec();
}
