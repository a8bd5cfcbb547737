#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace testsupport {

struct FrmMsgCall {
    QString msg;
    quint8 btn = 0;
    QString wav;
};

// While alive, DispFrmMsg shows nothing: each call is recorded and answered from the queue, or with the
// default answer once the queue is empty. Restores "no hook" afterwards.
class DispFrmMsgRecorder {
public:
    explicit DispFrmMsgRecorder(int pDefaultAnswer = 1);
    ~DispFrmMsgRecorder();
    DispFrmMsgRecorder(const DispFrmMsgRecorder&) = delete;
    DispFrmMsgRecorder& operator=(const DispFrmMsgRecorder&) = delete;

    void queue(int pAnswer) { mAnswers.append(pAnswer); }
    void queue(std::initializer_list<int> pAnswers)
    {
        for (int a : pAnswers)
            mAnswers.append(a);
    }
    const QList<FrmMsgCall>& calls() const { return mCalls; }
    QStringList messages() const;

private:
    int mDefault;
    QList<int> mAnswers;
    QList<FrmMsgCall> mCalls;
};

} // namespace testsupport
