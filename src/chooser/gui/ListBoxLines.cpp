#include "chooser/gui/ListBoxLines.h"

#include "chooser/FileList.h"

#include <QListWidget>

namespace {

void addFileItem(QListWidget* pList, const QString& pText, const QString& pName)
{
    auto* item = new QListWidgetItem(pText);
    item->setData(Qt::UserRole, pName);
    pList->addItem(item);
}

} // namespace

void SetListFromArray(const QStringList& pLines, QListWidget* pList)
{
    pList->setUpdatesEnabled(false);
    pList->clear();
    if (pLines.size() > 1)
        pList->addItems(pLines.mid(1));
    pList->setUpdatesEnabled(true);
}

void GetListItems(const QListWidget* pList, QStringList& oLines)
{
    oLines = QStringList{QString()};
    oLines.reserve(pList->count() + 1);
    for (int i = 0; i < pList->count(); ++i)
        oLines.append(pList->item(i)->text());
}

void SetFileList(const QStringList& pFiles, const QStringList& pStatus, const QVector<int>& pLineCnt,
                 const QVector<int>& pBqCnt, int pWidthName, int pWidthLine, int pWidthBq, QListWidget* pList)
{
    pList->clear();
    for (qsizetype i = 1; i < pFiles.size(); ++i)
        addFileItem(pList,
                    MakeFileEntry(pFiles.at(i), pStatus.value(i), pLineCnt.value(i), pBqCnt.value(i), pWidthName,
                                  pWidthLine, pWidthBq),
                    pFiles.at(i));
}

void FillFileList(const QString& pFolder, const QString& pExt, QListWidget* pList, chooser::FileStatusCache* pCache)
{
    const QVector<chooser::FileListItem> items = chooser::BuildFileList(pFolder, pExt, pCache);
    pList->setUpdatesEnabled(false);
    pList->clear();
    for (const auto& it : items)
        addFileItem(pList, it.text, it.name);
    pList->setUpdatesEnabled(true);
}

QString FileNameOfItem(const QListWidget* pList, int pRow)
{
    const QListWidgetItem* item = pRow >= 0 ? pList->item(pRow) : nullptr;
    return item ? item->data(Qt::UserRole).toString() : QString();
}
