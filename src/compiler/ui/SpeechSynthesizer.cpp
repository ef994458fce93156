/*
 * Looks up the synthesizer program once, when the object is built, and then runs it as a child
 * process for each phrase. Any earlier process is killed first, so at most one phrase is spoken at
 * a time. The process's output is thrown away and its errors are forwarded.
 */
#include "compiler/ui/SpeechSynthesizer.h"

#include <QProcess>
#include <QStandardPaths>

SpeechSynthesizer::SpeechSynthesizer(ProgramLookup lookup, QObject* parent) : QObject(parent) {
    // With no lookup given, the program is searched for on the PATH; an empty result leaves
    // available() false for the object's lifetime.
    if (!lookup) lookup = [](const QString& name) { return QStandardPaths::findExecutable(name); };
    program_ = lookup(ProgramName);
}

SpeechSynthesizer::~SpeechSynthesizer() { stop(); }

void SpeechSynthesizer::stop() {
    if (!process_) return;
    // Signals are cut before the kill, so nothing connected to the process runs while it is being
    // killed and deleted.
    process_->disconnect();
    if (process_->state() != QProcess::NotRunning) {
        process_->kill();
        process_->waitForFinished(1000);
    }
    delete process_;
    process_ = nullptr;
}

bool SpeechSynthesizer::speak(const QString& text) {
    if (!available() || text.trimmed().isEmpty()) return false;
    stop();
    process_ = new QProcess(this);
    process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_->setStandardOutputFile(QProcess::nullDevice());
    // The text goes in on standard input: a phrase beginning with "-" must not read as an option.
    process_->start(program_, {"--stdin"});
    process_->write(text.toUtf8());
    process_->closeWriteChannel();
    return true;
}
