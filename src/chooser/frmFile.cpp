#include "chooser/frmFile.h"

#include <QPointer>

bool gFrmFileHaveSelected = false;

frmFile* frmFile::Instance()
{
    static QPointer<frmFile> instance;
    if (!instance)
        instance = new frmFile;
    return instance;
}

frmFile::frmFile(QWidget* pParent) : QDialog(pParent)
{
    setObjectName(QStringLiteral("frmFile"));
}
