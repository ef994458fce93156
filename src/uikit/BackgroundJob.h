#pragma once
// Long work (the compile, the documentation) on a thread of its own, so that the window's event
// loop never waits for it. The work hands each progress step to the window's thread and waits
// until the window has shown it: what the window shows is never more than one step behind, so a
// Cancel pressed while a step is shown is seen by the work at its next step.
#include <QObject>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

class QThread;

class BackgroundJob : public QObject {
    Q_OBJECT
public:
    explicit BackgroundJob(QObject* parent);
    // Cancels and waits for the work, which must then end soon.
    ~BackgroundJob() override;

    // Runs work on its thread once the events already waiting have run (the window shows the
    // job first); done follows on the window's thread. False while a job runs.
    bool start(std::function<void()> work, std::function<void()> done);
    bool running() const { return running_; }

    // Window thread.
    void cancel();
    // Work thread: runs show on the window's thread and returns once it has run, or at a cancel.
    void report(std::function<void()> show);
    bool cancelRequested() const { return cancelRequested_; }

private:
    void launch();
    void finish();

    std::function<void()> work_;
    std::function<void()> done_;
    QThread* thread_ = nullptr;
    bool running_ = false;
    std::atomic<bool> cancelRequested_ {false};
    std::mutex mutex_;
    std::condition_variable shown_;
    int unshown_ = 0;  // steps handed over and not yet shown
};
