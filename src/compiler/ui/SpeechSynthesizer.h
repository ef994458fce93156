#pragma once
// Says a report line aloud through the desktop's speech synthesizer (espeak-ng, run as a process)
// when one is installed, so an engineer hears what the controller will say.
#include <QObject>
#include <QString>

#include <functional>

class QProcess;

class SpeechSynthesizer : public QObject {
    Q_OBJECT
public:
    static constexpr const char* ProgramName = "espeak-ng";
    // Finds a program by name on the PATH; empty when it is not installed.
    using ProgramLookup = std::function<QString(const QString& name)>;

    explicit SpeechSynthesizer(ProgramLookup lookup = {}, QObject* parent = nullptr);
    ~SpeechSynthesizer() override;

    bool available() const { return !program_.isEmpty(); }
    const QString& program() const { return program_; }
    // Stops what is being said and says text; false when there is no synthesizer or nothing to say.
    bool speak(const QString& text);
    QProcess* process() const { return process_; }

private:
    void stop();

    QString program_;
    QProcess* process_ = nullptr;
};
