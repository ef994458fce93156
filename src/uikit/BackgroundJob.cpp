/*
 * Runs one job's work on a QThread made for it and brings control back to the window thread when
 * the work ends. start stores the callbacks and queues launch, launch creates and starts the
 * thread, and the thread's finished signal brings finish, which deletes the thread and then calls
 * done. cancel and report share mutex_, shown_ and unshown_ to hand each progress step across and
 * make the work wait until the step is shown.
 */
#include "uikit/BackgroundJob.h"

#include <QThread>

BackgroundJob::BackgroundJob(QObject* parent) : QObject(parent) {}

BackgroundJob::~BackgroundJob() {
    if (!thread_) return;
    cancel();
    thread_->wait();
    delete thread_;
}

bool BackgroundJob::start(std::function<void()> work, std::function<void()> done) {
    if (running_) return false;
    running_ = true;
    cancelRequested_ = false;
    unshown_ = 0;
    work_ = std::move(work);
    done_ = std::move(done);
    QMetaObject::invokeMethod(this, &BackgroundJob::launch, Qt::QueuedConnection);
    return true;
}

void BackgroundJob::launch() {
    thread_ = QThread::create(work_);
    connect(thread_, &QThread::finished, this, &BackgroundJob::finish);
    thread_->start();
}

void BackgroundJob::finish() {
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
    running_ = false;
    // done is moved out before it runs, so it stays alive even if it calls start for the next job,
    // which overwrites done_ and work_.
    const std::function<void()> done = std::exchange(done_, nullptr);
    work_ = nullptr;
    if (done) done();
}

void BackgroundJob::cancel() {
    if (!running_) return;
    {
        const std::lock_guard lock(mutex_);
        cancelRequested_ = true;
    }
    shown_.notify_all();
}

void BackgroundJob::report(std::function<void()> show) {
    std::unique_lock lock(mutex_);
    if (cancelRequested_) return;
    ++unshown_;
    QMetaObject::invokeMethod(
        this,
        [this, show = std::move(show)] {
            if (running_) show();
            {
                const std::lock_guard shownLock(mutex_);
                --unshown_;
            }
            shown_.notify_all();
        },
        Qt::QueuedConnection);
    shown_.wait(lock, [this] { return unshown_ == 0 || cancelRequested_; });
}
