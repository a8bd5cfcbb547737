#pragma once
#include "common/Sjis.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Question files written on the fly into a temporary folder, in CP932.
class QuestionFiles {
public:
    QString write(const QString& pName, const QByteArray& pBytes)
    {
        const QString path = mDir.filePath(pName);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        EXPECT_EQ(f.write(pBytes), pBytes.size());
        return path;
    }
    QString path(const QString& pName) const { return mDir.filePath(pName); }
    QString folder() const { return mDir.path(); }

    // Lines joined with CR LF after each, in CP932.
    static QByteArray crlf(const QStringList& pLines)
    {
        QByteArray b;
        for (const QString& l : pLines)
            b += ToSjis(l) + "\r\n";
        return b;
    }

private:
    QTemporaryDir mDir;
};
