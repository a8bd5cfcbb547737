#include "platform/gui/MsgBoxPresenter.h"

#include "platform/AppInfo.h"
#include "platform/MsgBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace platform {

void InstallMsgBoxPresenter()
{
    SetMsgBoxPresenter([](const QString& pText) {
        QMessageBox box(QMessageBox::NoIcon, AppTitle(), pText, QMessageBox::NoButton, QApplication::activeWindow());
        box.setTextFormat(Qt::PlainText);
        QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.setDefaultButton(ok);
        box.setEscapeButton(ok);
        box.exec();
    });
}

} // namespace platform
