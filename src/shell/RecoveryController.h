#pragma once
// The window's side of the recovery copies: a timer that offers the session's project to the
// core's Recovery while it is modified, and the start-up question about copies a crash left behind.
// A clean exit (the window going) removes this session's copy.
#include "session/Recovery.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class TZ7set1;

class RecoveryController : public QObject {
    Q_OBJECT
public:
    static constexpr int PollMs = 1000;

    explicit RecoveryController(TZ7set1& window);
    ~RecoveryController() override;

    // Asks about each copy newer than its project until one is restored or its project opened.
    void offerCopies();
    // One timer tick (tests call it with their own time).
    void tick(std::int64_t nowSeconds);
    z7::Recovery& recovery() { return recovery_; }

private:
    TZ7set1& window_;
    z7::Recovery recovery_;
    QTimer poll_;
    QElapsedTimer clock_;
};
