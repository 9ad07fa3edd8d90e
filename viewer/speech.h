// Speaking the transcript: each phrase when it ends (see PhraseRules), one after another, on
// the machine's speech engine. Speaking never holds up the display: the engine works on its own
// and reports back on the event loop. Text that arrives faster than it can be spoken is not
// allowed to pile up: at most about a quarter of a minute of speech waits (kMaxWaiting), the
// oldest waiting phrases give way to newer ones, and an overlong phrase keeps its end.
#pragma once

#include <QByteArray>
#include <QLocale>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include "phrases.h"
#include "transcript.h"

class QThread;

namespace talvix::viewer {

class SpeechEngine;

class Speech : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxWaiting = 200;  // characters, about 15 s of speech
    static constexpr int kSilenceMs = 2000;  // a pause this long ends a phrase

    explicit Speech(QObject* parent = nullptr);
    ~Speech() override;

    // The engine used when speech is on; empty when none is installed.
    static QString engineName();

    // On: phrases are spoken from now on (the engine starts at the first time; phrases wait
    // for it). Off: what is spoken stops and nothing waits. False when no engine is installed;
    // an engine that cannot start reports failed().
    bool setOn(bool on);
    bool isOn() const { return m_on; }

    void received(unsigned char byte, Transcript::Effect effect);
    // After a batch of bytes: a phrase still open ends after the pause.
    void endReceive();

    // Adds a phrase to those waiting, within the limit: an overlong phrase keeps its end, from a
    // word's start, and the oldest waiting phrases give way until the newest fit.
    static void queueUp(QStringList& waiting, QString text);

    // The phrases waiting, oldest first (not the one being spoken).
    const QStringList& waiting() const { return m_waiting; }
    bool speaking() const { return m_speaking; }
    void setSilenceMs(int ms) { m_silence.setInterval(ms); }

    // The language to speak in: the engine is asked for a voice of it (the locale itself where
    // it has one, else another of the same language) when it starts and at each change.
    void setLocale(const QLocale& locale);
    // The locale the engine was last asked for; the C locale before the engine started.
    QLocale askedLocale() const { return m_askedLocale; }

signals:
    // The engine has started and speaks from now on.
    void ready();
    void allSpoken();
    // The engine failed; speech is off.
    void failed(const QString& reason);

private:
    void add(const QByteArray& phrase);
    void speakNext();
    void onStarted(bool ok, const QString& error);
    void onSpoken();
    void onError(const QString& error);

    PhraseRules m_rules;
    QTimer m_silence;
    // The engine lives on a thread of its own: starting it can take seconds (speech-dispatcher
    // lists every voice it has), and the display must not wait for that. Everything else stays
    // here; the two talk through queued calls.
    QThread* m_thread = nullptr;
    SpeechEngine* m_engine = nullptr;
    bool m_engineReady = false;
    QStringList m_waiting;
    bool m_on = false;
    bool m_speaking = false;
    QLocale m_locale;
    QLocale m_askedLocale = QLocale::c();
};

}  // namespace talvix::viewer
