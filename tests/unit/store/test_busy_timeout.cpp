// Another program reading the database while a study run is recorded: the record's update waits for
// the reader's transaction to end; only a lock held past the time-out ends the program as locked.
#include "StoreFixture.h"

#include "platform/Clock.h"

#include <chrono>
#include <future>
#include <thread>

using namespace storetest;

namespace {

const QDateTime kSta{QDate(2024, 3, 3), QTime(10, 0, 0)};

// A reader in a thread of its own: a transaction that has read the table, so its lock is held, ended
// after pHoldMs (never, when negative). ready() returns once the lock is held.
class Reader {
public:
    Reader(const QString& pPath, int pHoldMs)
        : mThread([this, pPath, pHoldMs] {
              OtherConnection other(pPath);
              const bool ok = other.exec("BEGIN") == SQLITE_OK && !other.scalar("SELECT count(*) FROM t_tobira").isEmpty();
              mReady.set_value(ok);
              if (pHoldMs < 0)
                  for (;;)
                      std::this_thread::sleep_for(std::chrono::hours(1));
              std::this_thread::sleep_for(std::chrono::milliseconds(pHoldMs));
              other.exec("COMMIT");
          })
    {
    }
    ~Reader()
    {
        if (mThread.joinable())
            mThread.join();
    }
    bool ready() { return mFuture.get(); }

private:
    std::promise<bool> mReady;
    std::future<bool> mFuture = mReady.get_future();
    std::thread mThread;
};

TEST_F(StoreDeathTest, UpdateWaitsForAReaderThatEndsWithinTheTimeOut)
{
    EXPECT_EXIT(
        {
            openInChild();
            platform::SetTestClock(kSta);
            DBInsRecTobira(kSta, QStringLiteral("learner"), QStringLiteral("q"));
            platform::SetTestClock(kSta.addSecs(95));
            {
                Reader reader(inst.dbPath(), 2000);
                if (!reader.ready())
                    std::_Exit(8);
                DBUpdRecTobira(kSta, QStringLiteral("learner"), 7);
            }
            QStringList rows;
            SQLite3Query("SELECT dt_end, num_answer FROM t_tobira", rows);
            std::fprintf(stderr, "%s\n", rows.join(" | ").toUtf8().constData());
            std::_Exit(rows == QStringList{"dt_end\tnum_answer", "2024/03/03 10:01:35\t7"} ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(StoreDeathTest, ReaderPastTheTimeOutEndsTheProgramAsLocked)
{
    EXPECT_EXIT(
        {
            openInChild();
            platform::SetTestClock(kSta);
            DBInsRecTobira(kSta, QStringLiteral("learner"), QStringLiteral("q"));
            Reader reader(inst.dbPath(), -1);
            if (!reader.ready())
                std::_Exit(8);
            DBUpdRecTobira(kSta, QStringLiteral("learner"), 7);
            std::fprintf(stderr, "still running\n");
            std::_Exit(9);
        },
        ::testing::ExitedWithCode(1), "^" + MsgBoxPattern("The database file is locked") + "\n$");
}

} // namespace
